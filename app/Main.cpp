#include "app/OMainWindow.h"
#include "app/scene/GVisualSpace.h"
#include "render/OPixelFormat.h"

int main()
{
    g_Scene = nullptr;
    // The window's frame buffer cannot change once made, so it is made as
    // the renderer will ask for it.
    g_MainWindow.SetGLRequest(OPixelFormat::ToGLAttributes(GVisualSpace::RendererRequest()));
    // A window that cannot be made has said so already.
    if (g_MainWindow.Create(OMainWindow::TITLE, OMainWindow::TITLE, 1024, 768, 1)) {
        (void)g_MainWindow.Run();
    }
    return 0;
}
