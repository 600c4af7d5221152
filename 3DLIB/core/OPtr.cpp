/*
 * Allocates the count for a new handle; nothrow turns exhaustion into a null that is logged.
 */
#include "core/OPtr.h"

#include "core/OLog.h"

#include <cstdlib>
#include <new>

int* ONewHandleCount(const char* where)
{
    int* count = new (std::nothrow) int(1);
    if (count == nullptr) {
        g_Log.Error("%s: out of memory for the reference count", where);
        g_Log.Close();
        std::abort();
    }
    return count;
}
