#include "app/OBlankWindow.h"

namespace {
// The exit code of every fatal start-up failure.
constexpr int START_FAILED = 255;
}

int main()
{
    OBlankWindow window;
    if (!window.Create("Glimmerdeep", "Glimmerdeep", 1024, 768, 1)) {
        return START_FAILED;
    }
    (void)window.Run();
    return 0;
}
