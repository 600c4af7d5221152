#pragma once

// sceneshot play RUNDIR OUT.ppm [options]: the real application object runs
// the real rules and scene at a fixed frame time, takes scripted mouse and
// key events in window pixels through its own handlers, and writes the last
// frame; optional probes check pixels of that frame. 0 written (and every
// probe held), 1 a probe failed, 2 an error.
int PlayShot(int argc, char** argv);
