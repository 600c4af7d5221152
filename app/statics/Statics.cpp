// The static objects of the engine and the game rules, in the one order they
// are built in. C++ does not order statics across files, so every object with
// a constructor is given the same early priority here: they are all built
// before any other static of the program (the application's own, in
// app/Globals.cpp, come after) and destroyed after them, and the log outlives
// everything that logs. Within this file declaration order holds.
#include "core/OLog.h"
#include "core/OMusic.h"
#include "core/ONodeRenderer.h"
#include "core/OSound.h"
#include "core/OWindow.h"
#include "game/GGridConstants.h"
#include "game/GIShell.h"
#include "game/GIVisualSpace.h"
#include "render/OCamera.h"
#include "render/OGLExtensionTable.h"
#include "render/OGLExtensions.h"
#include "render/OGLRenderer.h"
#include "render/ORenderer.h"
#include "render/OScreenMode.h"
#include "render/OVideoBuffer.h"

// The screens' camera comes first; it logs nothing while it is built.
__attribute__((init_priority(200))) OCamera g_UICamera;

__attribute__((init_priority(200))) OLog g_Log("Report.html");

// The pixel-format record.
__attribute__((init_priority(200))) OVideoBuffer g_FrameBufferFormat;

// The display-mode records.
__attribute__((init_priority(200))) OScreenMode g_ScreenMode;
PWindow* g_ScreenModeWindow = nullptr;
__attribute__((init_priority(200))) PWindowFrame g_SavedWindowStyle;
std::optional<PDisplayMode> g_SavedDisplayMode;

// The 2D screen camera.
__attribute__((init_priority(200))) OCamera g_ScreenCamera = MakeScreenCamera();

// The set of live OpenGL texture names.
__attribute__((init_priority(200))) std::set<unsigned int> g_TextureNames;

// The OpenGL version and extension table: plain data, filled when the renderer opens.
int g_GLVersion = GL_VERSION_BEFORE_LOAD;
char g_GLExtensions[GL_EXTENSIONS_BUFFER_SIZE] = {};
__attribute__((init_priority(200))) OGLExtensionTable g_GLExtensionTable;

// The grid pitch, after the colour table (a constant) among the grid constants.
float g_GridDistance = GRID_DISTANCE_AT_START;

// The players and the presentation are made later, by the application;
// until then, and after it has deleted them, these are null.
ORenderer* g_Renderer = nullptr;
OSound* g_Sound = nullptr;
OMusic* g_Music = nullptr;
GIVisualSpace* g_VisualSpace = nullptr;
GIShell* g_Shell = nullptr;

// What core reaches of the layers above it, bound here where their objects live.
ONodeRenderer* CurrentNodeRenderer()
{
    return g_Renderer;
}

void ForgetSystemWindow(PWindow* window)
{
    ForgetScreenModeWindow(window);
}
