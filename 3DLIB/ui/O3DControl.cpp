/*
 * Ties each 3D control to the one shared UI camera.
 */
#include "ui/O3DControl.h"

#include "render/OCamera.h"

O3DControl::O3DControl()
    : camera(&g_UICamera)
{
}
