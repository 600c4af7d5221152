// The scene's construction and destruction, the display mode and the small
// helpers its decorations share.
#include "app/scene/GVisualSpace.h"

#include "app/OMainWindow.h"
#include "app/scene/GVWater.h"
#include "app/visuals/GCreateBubbleVisual.h"
#include "app/visuals/GVBubble.h"
#include "app/visuals/GVGun.h"
#include "app/visuals/GVPath.h"
#include "app/visuals/GVScore.h"
#include "app/visuals/GVTryLeft.h"
#include "core/OLog.h"
#include "core/OWindow.h"
#include "render/OGLRenderer.h"
#include "render/OScreenMode.h"
#include "render/OTextureLoader.h"

#include <cmath>
#include <cstdlib>

GVisualSpace* g_Scene = nullptr;
OGLRenderer* g_SceneRenderer = nullptr;
PWindow* g_SceneWindow = nullptr;

namespace {
constexpr int DISPLAY_BITS = 32;
constexpr int REQUEST_DEPTH_BITS = 16;
constexpr int ACCELERATION_FULL = 2;
constexpr int NO_ACCELERATION = 0;
const char* const NO_ACCELERATION_TEXT =
    "Your current video driver does not support OpenGL 3D acceleration.\nPlease install the latest driver to "
    "continue.";
} // namespace

OVideoBuffer GVisualSpace::RendererRequest()
{
    OVideoBuffer request;
    request.doubleBuffered = 1;
    request.depthBits = REQUEST_DEPTH_BITS;
    request.acceleration = ACCELERATION_FULL;
    return request;
}

GVisualSpace::GVisualSpace(OWindow* window, GSceneHooks sceneHooks)
    : owner(window)
    , hooks(std::move(sceneHooks))
{
    // Stored before anything else because SetDisplayMode below takes its window from this global,
    // not from a parameter.
    g_SceneWindow = window != nullptr ? window->GetHandle() : nullptr;
    // Skipped while a renderer exists, so a further scene changes neither the display mode nor the
    // reflection map. The destructor sets the pointer back to null, after which the next
    // construction runs the whole block again.
    if (g_SceneRenderer == nullptr) {
        SetDisplayMode(DISPLAY_BITS, window != nullptr ? window->GetClientWidth() : 0,
            window != nullptr ? window->GetClientHeight() : 0, 0, true);
        const OVideoBuffer request = RendererRequest();
        // A hook, when set, decides alone: if it returns null there is no fallback to the engine's
        // renderer, and the Open call below is skipped.
        std::unique_ptr<OGLRenderer> renderer =
            hooks.makeRenderer ? hooks.makeRenderer() : std::make_unique<OGLRenderer>();
        // From here the raw global owns the renderer, and the destructor deletes it through that
        // pointer.
        g_SceneRenderer = renderer.release();
        if (g_SceneRenderer != nullptr) {
            (void)g_SceneRenderer->Open(window, &request);
            // The return value of Open is dropped; whether the start goes on depends on the frame
            // buffer format found after the call.
            if (g_FrameBufferFormat.acceleration == NO_ACCELERATION) {
                // Deletes the half-built renderer, which gives the desktop
                // its own mode back, and ends the process.
                ExitStartFailed(NO_ACCELERATION_TEXT);
            }
        }
        // Runs after the renderer has been opened, and also when the hook gave none.
        LoadReflection();
    }
    arcade = false;
    fadeCover.Create();
    // The scene draws its own pointer.
    ShowSystemCursor(false);
}

void GVisualSpace::LoadReflection()
{
    if (OTexture* loaded = LoadTexture("DATA/water_sphere_reflection.tga", 2, true)) {
        // The loaded object is only a carrier: its value goes into the global texture, then the
        // object is deleted.
        g_ReflectionTexture = *loaded;
        delete loaded;
    }
    // Set also without a picture: the water then adds nothing.
    g_ReflectionTexture.flagsLow |= OTexture::GEN_SPHERE_MAP_S | (OTexture::GEN_SPHERE_MAP_S << 1);
    // The flags and the unit are set after the assignment above, which would overwrite them, and
    // before SetTextures, so that the water is handed the finished settings.
    g_ReflectionTexture.flagsHigh |= OTexture::ENV_ADD;
    g_ReflectionTexture.unit = 1;
    g_Water.SetTextures(g_ProjTexture, g_ReflectionTexture);
}

GVisualSpace::~GVisualSpace()
{
    // Resetting the pointer after the delete keeps the null test in the constructor valid for a
    // later scene.
    if (g_SceneRenderer != nullptr) {
        delete g_SceneRenderer;
        g_SceneRenderer = nullptr;
    }
    ShowSystemCursor(true);
}

// Works on the window stored in g_SceneWindow, so that has to be set first. The outcome of the
// switch is not reported to the caller.
void SetDisplayMode(int bits, int width, int height, int frequency, bool fullScreen)
{
    OScreenMode mode;
    mode.frequency = static_cast<unsigned int>(frequency);
    mode.width = static_cast<unsigned int>(width);
    mode.height = static_cast<unsigned int>(height);
    mode.bitsPerPixel = static_cast<unsigned int>(bits);
    mode.fullScreen = fullScreen ? 1 : 0;
    (void)ChangeScreenMode(g_SceneWindow, &mode);
}

// Builds three perpendicular unit axes: x along the direction, z fixed at (0, 0, 1) and y as their
// cross product. For (3, 4) x becomes (0.6, 0.8, 0) and y becomes (-0.8, 0.6, 0).
void AlignXAxis(O3D& node, const float direction[2])
{
    // A zero vector has no direction to normalise, so the node keeps its axes.
    if (direction[0] == 0.0f && direction[1] == 0.0f) {
        return;
    }
    OVector3 x(direction[0], direction[1], 0.0f);
    x.Normalize();
    const OVector3 z(0.0f, 0.0f, 1.0f);
    const OVector3 y = OVector3::Cross(z, x);
    node.SetAxis(0, x);
    node.SetAxis(1, y);
    node.SetAxis(2, z);
}

// v must be greater than the smallest int, whose negation does not fit an int.
int IAbs(const int& v)
{
    return v < 0 ? -v : v;
}

// The class of the kind, without models and with kind unset: the rules call
// Create and set kind themselves. A kind the rules do not know gets a plain one.
std::unique_ptr<GIVBubble> GVisualSpace::CreateBubbleVisual(int kind)
{
    std::unique_ptr<GVBubble> visual = GNewBubbleVisual(kind);
    if (!visual) {
        visual = std::make_unique<GVBubble>();
    }
    return visual;
}

// The caller owns the new gun; the scene's launcher pointer is not set here.
std::unique_ptr<GIVGun> GVisualSpace::CreateGunVisual()
{
    return std::make_unique<GVGun>();
}

std::unique_ptr<GIVPath> GVisualSpace::CreatePathVisual()
{
    return std::make_unique<GVPath>();
}

std::unique_ptr<GIVTryLeft> GVisualSpace::CreateTryLeftVisual()
{
    return std::make_unique<GVTryLeft>();
}

std::unique_ptr<GIVScore> GVisualSpace::CreateScoreVisual()
{
    return std::make_unique<GVScore>();
}
