/*
 * Keeps a camera's projection values in agreement and derives pick rays, the world-to-window
 * matrix and the outline drawing from them. SetViewport, SetProjection and SetFov store their
 * input and call UpdateProjection, which recomputes the dependent values. Whichever of
 * SetProjection and SetFov ran last decides whether the plane size or the angle is the source.
 * Code that writes the public fields directly must call UpdateProjection itself.
 */
#include "render/OCamera.h"

#include "render/ORenderer.h"

#include <cmath>

namespace {
constexpr float PI = 3.1415927f;

OVector3 Normalized(OVector3 v)
{
    v.Normalize();
    return v;
}
}

OCamera::OCamera() : O3DState(0), O3D()
{
    aspect = 800.0f / 600.0f;
    UpdateProjection();
}

OCamera::OCamera(const OCamera& other) : O3DState(other), O3D(other)
{
    *this = other;
}

// Copies field by field, and the copy constructor relies on it, so a field added to the class must
// be added here or both kinds of copy miss it.
OCamera& OCamera::operator=(const OCamera& other)
{
    O3DState::operator=(other);
    O3D::operator=(other);
    windowMatrix = other.windowMatrix;
    viewportWidth = other.viewportWidth;
    viewportHeight = other.viewportHeight;
    viewportX = other.viewportX;
    viewportY = other.viewportY;
    nearDistance = other.nearDistance;
    farDistance = other.farDistance;
    fov = other.fov;
    aspect = other.aspect;
    aspectFromViewport = other.aspectFromViewport;
    clearColor = other.clearColor;
    clearFlags = other.clearFlags;
    orthographic = other.orthographic;
    planeWidth = other.planeWidth;
    planeHeight = other.planeHeight;
    fovDriven = other.fovDriven;
    return *this;
}

void OCamera::SetViewport(int x, int y, int width, int height)
{
    viewportX = static_cast<float>(x);
    viewportY = static_cast<float>(y);
    viewportWidth = static_cast<float>(width);
    viewportHeight = static_cast<float>(height);
    UpdateProjection();
}

void OCamera::GetViewport(int& x, int& y, int& width, int& height) const
{
    x = static_cast<int>(viewportX);
    y = static_cast<int>(viewportY);
    width = static_cast<int>(viewportWidth);
    height = static_cast<int>(viewportHeight);
}

void OCamera::SetProjection(float newPlaneWidth, float newPlaneHeight, float newNear, float newFar,
    unsigned char perspective)
{
    fovDriven = 0;
    planeWidth = newPlaneWidth;
    // planeHeight keeps its old value here; UpdateProjection then replaces it with planeWidth /
    // aspect.
    if (newPlaneHeight < 0.0001f) {
        aspectFromViewport = 1;
    } else {
        aspectFromViewport = 0;
        planeHeight = newPlaneHeight;
    }
    nearDistance = newNear;
    farDistance = newFar;
    orthographic = perspective == 0 ? 1 : 0;
    UpdateProjection();
}

void OCamera::GetProjection(float& outPlaneWidth, float& outPlaneHeight, float& outNear, float& outFar,
    unsigned char& perspective) const
{
    outPlaneWidth = planeWidth;
    outPlaneHeight = planeHeight;
    outNear = nearDistance;
    outFar = farDistance;
    perspective = orthographic == 0 ? 1 : 0;
}

void OCamera::SetFov(float degrees)
{
    // aspectFromViewport is left alone, so after a SetProjection with an explicit height the
    // aspect stays that plane's ratio instead of following the viewport.
    fovDriven = 1;
    fov = degrees;
    UpdateProjection();
}

void OCamera::UpdateProjection()
{
    // A window minimised to 0 × 0 keeps the aspect it had rather than NaN.
    if (aspectFromViewport == 1 && viewportHeight != 0.0f) {
        aspect = viewportWidth / viewportHeight;
    }
    // The angle drives: with fov 60, near 1 and an 800 × 600 viewport, planeHeight is 2 · tan(30°)
    // = 1.155 and planeWidth 1.155 · 1.333 = 1.540.
    if (fovDriven == 1) {
        planeHeight = 2.0f * std::tan(PI * fov / 360.0f) * nearDistance;
        planeWidth = planeHeight * aspect;
        return;
    }
    if (aspectFromViewport == 1) {
        planeHeight = planeWidth / aspect;
    } else {
        aspect = planeWidth / planeHeight;
    }
    // The inverse of the formula above, so a later switch to SetFov or a pick ray finds an angle
    // that matches the plane.
    fov = std::atan(planeHeight / (2.0f * nearDistance)) * 360.0f / PI;
}

OVector3 OCamera::GetPickRay(float x, float y) const
{
    if (viewportWidth <= 0 || viewportHeight <= 0) {
        // A minimised window has no pixels to pick through: the centre ray.
        return Normalized(-GetAxis(2));
    }
    // The height in pixels that the aspect implies for this width. It equals viewportHeight when
    // the aspect comes from the viewport; otherwise a / viewportHeight below rescales vertical
    // distances.
    const float a = viewportWidth / aspect;
    float s = 1.0f;
    if (!orthographic) {
        // Distance from the eye to the picture measured in pixels. For 800 × 600 and fov 60 it is
        // 300 / tan(30°) = 519.6, so a point on the right edge gives dx = 400 / 519.6 = 0.77.
        s = (a * 0.5f) / std::tan(fov * 0.5f * PI / 180.0f);
    }
    const float dx = ((x - viewportX) - viewportWidth * 0.5f) / s;
    const float dy = ((viewportY - y) + viewportHeight * 0.5f) * (a / viewportHeight) / s;
    OVector3 ray = GetAxis(0) * dx + GetAxis(1) * dy - GetAxis(2);
    ray.Normalize();
    return ray;
}

const OMatrix4& OCamera::ComputeWindowMatrix()
{
    const float d = farDistance - nearDistance;
    // Equal near and far distances or a plane without area would divide by zero below.
    if (std::fabs(d * planeWidth * planeHeight) <= 0.00001f) {
        windowMatrix = OMatrix4();
        for (float& v : windowMatrix.m) {
            v = 0.0f;
        }
        return windowMatrix;
    }
    OMatrix4 p;
    for (float& v : p.m) {
        v = 0.0f;
    }
    if (orthographic) {
        p.m[0] = 2.0f / planeWidth;
        p.m[5] = 2.0f / planeHeight;
        p.m[10] = -2.0f / d;
        p.m[14] = -(nearDistance + farDistance) / d;
        p.m[15] = 1.0f;
    } else {
        p.m[0] = 2.0f * nearDistance / planeWidth;
        p.m[5] = 2.0f * nearDistance / planeHeight;
        p.m[10] = -(nearDistance + farDistance) / d;
        // Makes w the distance in front of the eye, which gives the perspective division.
        p.m[11] = -1.0f;
        p.m[14] = -2.0f * nearDistance * farDistance / d;
    }
    OMatrix4 v;
    for (float& e : v.m) {
        e = 0.0f;
    }
    // Maps -1..1 to the viewport and to depth 0..1. With near 1 and far 1000, a point at the near
    // distance leaves the projection as -1 and ends at depth 0; one at the far distance ends at 1.
    v.m[0] = viewportWidth / 2.0f;
    v.m[5] = viewportHeight / 2.0f;
    v.m[10] = 0.5f;
    v.m[12] = viewportWidth / 2.0f + viewportX;
    v.m[13] = viewportHeight / 2.0f + viewportY;
    v.m[14] = 0.5f;
    v.m[15] = 1.0f;
    // The rightmost factor acts first: world to camera, then projection, then viewport.
    windowMatrix = (v * p) * frame.InverseOfFrame();
    return windowMatrix;
}

void OCamera::Apply()
{
    if (g_Renderer != nullptr) {
        g_Renderer->SetCamera(this);
    }
}

void OCamera::TurnTo(OVector3 target, OVector3 direction)
{
    O3D::TurnTo(target, direction);
}

void OCamera::LookAt(float x, float y, float z)
{
    const OVector3 target(x, y, z);
    const OVector3 position = GetPosition();
    if (target == position) {
        return;
    }
    const OVector3 zAxis = Normalized(position - target);
    // World up with its part along the view axis removed, which leaves it perpendicular. An eye at
    // (0, -10, 0) looking at the origin has zAxis (0, -1, 0), yAxis (0, 0, 1) and xAxis (1, 0, 0).
    OVector3 yAxis = OVector3(0.0f, 0.0f, 1.0f) - zAxis * zAxis.z;
    OVector3 xAxis;
    if (yAxis == 0.0f) {
        xAxis = OVector3(1.0f, 0.0f, 0.0f);
        yAxis = OVector3(0.0f, 1.0f, 0.0f);
    } else {
        yAxis.Normalize();
        xAxis = OVector3::Cross(yAxis, zAxis);
    }
    SetAxis(0, xAxis);
    SetAxis(1, yAxis);
    SetAxis(2, zAxis);
}

void OCamera::LookAt(const OVector3& target, const OVector3& up)
{
    const OVector3 position = GetPosition();
    // Neither case defines a direction, so the frame stays as it is.
    if (target == position || up == 0.0f) {
        return;
    }
    const OVector3 zAxis = Normalized(position - target);
    OVector3 xAxis = OVector3::Cross(up, zAxis);
    const float lengthSquared = xAxis.LengthSquared();
    // up is nearly parallel to the view, so the current y axis stands in for it. up is not
    // normalized first, so its length affects this test.
    if (lengthSquared < 0.00001f) {
        xAxis = Normalized(OVector3::Cross(GetAxis(1), zAxis));
    } else {
        xAxis = xAxis / std::sqrt(lengthSquared);
    }
    SetAxis(0, xAxis);
    // Both inputs are perpendicular unit vectors, so the result needs no normalizing.
    SetAxis(1, OVector3::Cross(zAxis, xAxis));
    SetAxis(2, zAxis);
}

void OCamera::Draw()
{
    O3D::Draw();
    if (g_Renderer == nullptr) {
        return;
    }
    RendererPushMatrix();
    const OVector3 position = GetPosition();
    const OVector3 zAxis = GetAxis(2);
    const OVector3 a = GetAxis(0) * planeWidth;
    const OVector3 b = GetAxis(1) * planeHeight;
    // In perspective the far rectangle is larger than the near one by the ratio of the distances;
    // an orthographic box keeps its size.
    const float k = orthographic ? 1.0f : farDistance / nearDistance;
    const OVector3 c0 = position - zAxis * nearDistance - a / 2.0f - b / 2.0f;
    const OVector3 c[4] = {c0, c0 + a, c0 + a + b, c0 + b};
    const OVector3 f0 = position - zAxis * farDistance - a * (k / 2.0f) - b * (k / 2.0f);
    const OVector3 f[4] = {f0, f0 + a * k, f0 + a * k + b * k, f0 + b * k};

    // The near and far rectangles and their joining edges in red, the rays
    // from the eye to the near corners in white.
    constexpr int PAIRS = 16;
    OVector3 points[2 * PAIRS];
    OVector3 colours[PAIRS];
    for (int i = 0; i < 4; ++i) {
        points[2 * i] = c[i];
        points[2 * i + 1] = c[(i + 1) % 4];
        points[8 + 2 * i] = f[i];
        points[8 + 2 * i + 1] = f[(i + 1) % 4];
        points[16 + 2 * i] = c[i];
        points[16 + 2 * i + 1] = f[i];
        points[24 + 2 * i] = c[i];
        points[24 + 2 * i + 1] = position;
    }
    for (int i = 0; i < PAIRS; ++i) {
        colours[i] = i < 12 ? OVector3(1.0f, 0.0f, 0.0f) : OVector3(1.0f, 1.0f, 1.0f);
    }
    g_Renderer->DrawLines(points, colours, PAIRS, 1.0f);
    RendererPopMatrix();
}

// The eye sits at the middle of the 1024 × 768 plane, so with an unrotated frame world x and y
// equal window x and y, (0, 0) being the bottom-left corner. Changing the plane or the position
// alone breaks this.
OCamera MakeScreenCamera()
{
    OCamera camera;
    camera.SetViewport(0, 0, 1024, 768);
    camera.SetProjection(1024, 768, 0.5f, 1000, 0);
    camera.SetClearFlags(0);
    camera.SetPosition(OVector3(512.0f, 384.0f, 100.0f));
    return camera;
}
