#include "app/OBlankWindow.h"

#include "core/OLog.h"

#include <GL/gl.h>

OBlankWindow::OBlankWindow()
    : OWindow(nullptr, 0, 0, -1, -1)
{
}

bool OBlankWindow::OnCreate()
{
    if (GetHandle() == nullptr || !GetHandle()->MakeContextCurrent()) {
        g_Log.Error("%s", "OBlankWindow::OnCreate: no GL context");
        return false;
    }
    Show();
    // Nothing moves, so there is no need to poll without pause.
    SetFrameRate(30.0, true);
    return true;
}

void OBlankWindow::OnIdle(double)
{
    glClearColor(0.02f, 0.12f, 0.22f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GetHandle()->SwapBuffers();
}
