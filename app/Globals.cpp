// Every static object of the game, in the one order they are built in: C++
// does not order statics across files, and the log must outlive everything
// that logs.
#include "core/OLog.h"
#include "render/OCamera.h"
#include "render/OVideoBuffer.h"

// The screens' camera comes first; it logs nothing while it is built.
OCamera g_UICamera;

OLog g_Log("Report.html");

// The pixel-format record.
OVideoBuffer g_FrameBufferFormat;

// The display-mode records.
#include "render/OScreenMode.h"
OScreenMode g_ScreenMode;
PWindow* g_ScreenModeWindow = nullptr;
PWindowFrame g_SavedWindowStyle;
std::optional<PDisplayMode> g_SavedDisplayMode;

// The 2D screen camera.
OCamera g_ScreenCamera = MakeScreenCamera();

// The set of live OpenGL texture names.
#include "render/OGLRenderer.h"
std::set<unsigned int> g_TextureNames;

// The OpenGL version and extension table: plain data, filled when the renderer opens.
#include "render/OGLExtensionTable.h"
#include "render/OGLExtensions.h"
int g_GLVersion = GL_VERSION_BEFORE_LOAD;
char g_GLExtensions[GL_EXTENSIONS_BUFFER_SIZE] = {};
OGLExtensionTable g_GLExtensionTable;

// The options record with its Reset values, then the two top-ten tables, cleared.
#include "app/GOptions.h"
#include "app/GTop10Table.h"
GOptions g_Options;
GTop10Table g_Top10Tables[2];

// The grid pitch, after the colour table (a constant) among the grid constants.
#include "game/GGridConstants.h"
float g_GridDistance = GRID_DISTANCE_AT_START;

// The presentation the game rules reach; set by whoever builds the scene and shell.
#include "game/GIShell.h"
#include "game/GIVisualSpace.h"
GIVisualSpace* g_VisualSpace = nullptr;
GIShell* g_Shell = nullptr;
