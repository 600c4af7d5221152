#pragma once

class PWindow;

// The calling thread's current OpenGL context, whichever window owns it.
bool PGLHasCurrentContext();
// Leaves the thread with no current context; false when the driver refuses.
bool PGLReleaseCurrentContext();

// A further context on a system window's surface that shares textures with
// the window's own context; the off-screen targets draw with these into
// framebuffer objects. Null when the window is not a system window or the
// driver refuses. The new context is left current.
void* PGLCreateSharedContext(PWindow& window);
bool PGLMakeSharedContextCurrent(PWindow& window, void* context);
bool PGLIsContextCurrent(const void* context);
void PGLDeleteSharedContext(void* context);
