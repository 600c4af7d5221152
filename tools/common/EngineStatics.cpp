// The engine's static objects for the tools and tests, in the game's order.
#include "core/OLog.h"
#include "render/OCamera.h"
#include "render/OVideoBuffer.h"

// The screens' camera comes first; it logs nothing while it is built.
OCamera g_UICamera;

OLog g_Log("Report.html");

// The pixel-format record, then the 2D screen camera.
OVideoBuffer g_FrameBufferFormat;
OCamera g_ScreenCamera = MakeScreenCamera();

// The grid pitch, after the colour table (a constant) among the grid constants.
#include "game/GGridConstants.h"
float g_GridDistance = GRID_DISTANCE_AT_START;

// The presentation the game rules reach; set by whoever builds the scene and shell.
#include "game/GIShell.h"
#include "game/GIVisualSpace.h"
GIVisualSpace* g_VisualSpace = nullptr;
GIShell* g_Shell = nullptr;
