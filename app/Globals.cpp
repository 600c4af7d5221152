// Every static object of the game, in the one order they are built in: C++
// does not order statics across files, and the log must outlive everything
// that logs.
#include "core/OLog.h"

OLog g_Log("Report.html");
