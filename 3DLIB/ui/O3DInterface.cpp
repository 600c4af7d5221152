/*
 * Sets up the global UI camera through which the 3D controls project their hit areas.
 */
#include "ui/O3DInterface.h"

#include "render/OCamera.h"

O3DInterface::O3DInterface()
{
    g_UICamera.SetClearFlags(0);
}

void O3DInterface::SetViewportSize(unsigned width, unsigned height)
{
    OInterface::SetViewportSize(width, height);
    g_UICamera.SetViewport(0, 0, static_cast<int>(width), static_cast<int>(height));
}
