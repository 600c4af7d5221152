/*
 * Switches a state by storing its flag before the derived Apply runs.
 */
#include "render/O3DState.h"

void O3DState::Enable()
{
    enabled = 1;
    Apply();
}

void O3DState::Disable()
{
    enabled = 0;
    Apply();
}
