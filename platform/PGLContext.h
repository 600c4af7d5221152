#pragma once

// The calling thread's current OpenGL context, whichever window owns it.
bool PGLHasCurrentContext();
// Leaves the thread with no current context; false when the driver refuses.
bool PGLReleaseCurrentContext();
