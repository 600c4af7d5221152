// The application's static objects, in the order they are built in. They come
// after the engine's and the game rules' (app/statics/Statics.cpp, built
// first and destroyed last, so the log outlives them): the options record,
// the two top-ten tables, the shared-resource tables, the water surface with
// its textures and last the application object each go here, in that order.
#include "app/GOptions.h"
#include "app/GTop10Table.h"
#include "app/OMainWindow.h"
#include "app/scene/GResources.h"
#include "app/scene/GVWater.h"

// The options record with its Reset values, then the two top-ten tables, cleared.
GOptions g_Options;
GTop10Table g_Top10Tables[2];

// The shared textures and models, empty until the first frame loads them.
GResources g_Resources;

// Constant-initialised: set by the water's constructor below.
OTexture* g_CausticsTexture = nullptr;
// Reads "DATA/caustics.bmp" from the current folder; needs no renderer.
GVWater g_Water;
OProjTexture g_ProjTexture;
OTexture g_ReflectionTexture(3, 1);

// Last, so that it goes first: its destructor may still reach everything above.
OMainWindow g_MainWindow;
