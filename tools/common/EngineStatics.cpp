// The engine's static objects for the tools and tests, in the game's order.
#include "core/OLog.h"

OLog g_Log("Report.html");
