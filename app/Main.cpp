#include "core/OLog.h"

int main()
{
    g_Log.Print("%s", "Glimmerdeep");
    return 0;
}
