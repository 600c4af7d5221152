/*
 * Integrates one model's motion and reports whether it still moves.
 */
#include "game/GPhysicalModel.h"

#include <cmath>

void GPhysicalModel::Step(float dt)
{
    position += velocity * dt;
    velocity += acceleration * dt;
    // Squash falls to 1/e in 800 ms.
    squash *= float(std::exp(-double(dt) / 800.0));
    phase += float(2.0 * M_PI * dt / 1000.0);
}

bool GPhysicalModel::IsMoving() const
{
    return velocity.x != 0 || velocity.y != 0 || velocity.z != 0 || acceleration.x != 0 ||
           acceleration.y != 0 || acceleration.z != 0;
}
