#pragma once

#include "core/OMatrix4.h"
#include "core/OVector3.h"
#include "core/OVector4.h"
#include "render/O3DState.h"
#include "core/O3D.h"

// A view: viewport, perspective or orthographic projection, clear colour and
// the buffers to clear, placed by its frame. It looks down the frame's -z axis
// with x right and y up in the picture. The viewport and the window matrix
// follow OpenGL: window y grows upward from the bottom.
class OCamera : public virtual O3DState, public virtual O3D {
public:
    static constexpr int CLEAR_NOTHING = 1;
    static constexpr int CLEAR_COLOR = 2;
    static constexpr int CLEAR_DEPTH = 4;
    static constexpr int CLEAR_STENCIL = 8;
    static constexpr int CLEAR_ACCUM = 16;

    OCamera();
    OCamera(const OCamera& other);
    OCamera& operator=(const OCamera& other);

    void SetClearColor(float r, float g, float b, float a) { clearColor.Set(r, g, b, a); }
    OVector4 GetClearColor() const { return clearColor; }
    void SetClearFlags(int flags) { clearFlags = flags; }
    int GetClearFlags() const { return clearFlags; }

    void SetViewport(int x, int y, int width, int height);
    // Truncated toward zero.
    void GetViewport(int& x, int& y, int& width, int& height) const;
    // A plane height below 0.0001 leaves the height to follow the viewport's
    // aspect. perspective 0 is orthographic.
    void SetProjection(float planeWidth, float planeHeight, float nearDistance, float farDistance,
        unsigned char perspective);
    void GetProjection(float& planeWidth, float& planeHeight, float& nearDistance, float& farDistance,
        unsigned char& perspective) const;
    void SetFov(float degrees);
    // Brings aspect, view plane and field of view into agreement.
    void UpdateProjection();

    // Unit world direction of the ray through window point (x, y); window y
    // grows downward here, as the mouse gives it.
    OVector3 GetPickRay(float x, float y) const;
    // World to window: x and y in pixels, depth 0 to 1 after division by w. All
    // zeros for a degenerate camera.
    const OMatrix4& ComputeWindowMatrix();

    void Apply() override;
    void Draw() override;
    void TurnTo(OVector3 target, OVector3 direction) override;
    void LookAt(float x, float y, float z) override;
    void LookAt(const OVector3& target, const OVector3& up) override;

    OMatrix4 windowMatrix;
    float viewportWidth = 800.0f;
    float viewportHeight = 600.0f;
    float viewportX = 0.0f;
    float viewportY = 0.0f;
    float nearDistance = 1.0f;
    float farDistance = 1000.0f;
    // Degrees, across the view plane's height.
    float fov = 60.0f;
    // Width over height.
    float aspect = 1.33f;
    int aspectFromViewport = 1;
    OVector4 clearColor = OVector4(0.0f, 0.0f, 0.0f, 1.0f);
    int clearFlags = CLEAR_COLOR | CLEAR_DEPTH | CLEAR_STENCIL;
    unsigned char orthographic = 0;
    // The view window at the near distance, or the orthographic box.
    float planeWidth = 0.0f;
    float planeHeight = 0.0f;
    unsigned char fovDriven = 1;
};

// The camera the screens are drawn through; their root interface sets its viewport.
extern OCamera g_UICamera;
// The 2D screen camera: screen-space texts and the cursor, in 1024 × 768 units.
extern OCamera g_ScreenCamera;

// The screen camera as it is set up before start: viewport (0, 0, 1024, 768),
// an orthographic 1024 × 768 view from 0.5 to 1000, clear flags 0, eye at
// (512, 384, 100).
OCamera MakeScreenCamera();
