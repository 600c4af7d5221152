// Picking: window points onto the playing plane.
#include "app/scene/GVisualSpace.h"

#include <cmath>

namespace {
// The lowest pixels pick as if they were this far above the bottom edge.
constexpr int BOTTOM_MARGIN = 60;
} // namespace

GVector2& GVisualSpace::Pick(GVector2& out, int x, int y) const
{
    int viewX = 0;
    int viewY = 0;
    int viewWidth = 0;
    int viewHeight = 0;
    camera.GetViewport(viewX, viewY, viewWidth, viewHeight);
    if (y > viewHeight - BOTTOM_MARGIN) {
        y = viewHeight - BOTTOM_MARGIN;
    }
    const OVector3 dir = camera.GetPickRay(static_cast<float>(x), static_cast<float>(y));
    const OVector3 c = camera.GetPosition();
    if (dir.z == 0.0f) {
        return out;
    }
    // The line through the camera meets the plane in front of it or behind.
    const double t = static_cast<double>(c.z) / dir.z;
    const double px = c.x - dir.x * t;
    const double py = c.y - dir.y * t;
    // A degenerate camera gives no ray; the fish pick every frame and keep
    // the last point.
    if (std::isfinite(px) && std::isfinite(py)) {
        out = GVector2(px, py);
    }
    return out;
}
