#include "ShotContext.h"

#include "render/OGLRenderer.h"
#include "render/OPixelFormat.h"
#include "render/OVideoBuffer.h"

#include <cstdio>
#include <filesystem>

bool OpenShotWindow(const std::string& runDir, const char* title, ShotWindow& window, const OVideoBuffer& request,
    int width, int height)
{
    std::error_code error;
    std::filesystem::current_path(runDir, error);
    if (error) {
        std::fprintf(stderr, "sceneshot: cannot enter %s\n", runDir.c_str());
        return false;
    }
    window.SetGLRequest(OPixelFormat::ToGLAttributes(request));
    if (!window.Create(title, "sceneshot", width, height, 0)) {
        std::fprintf(stderr, "sceneshot: no window\n");
        return false;
    }
    window.Show();
    return true;
}

bool OpenShot(const std::string& runDir, const char* title, ShotWindow& window, OGLRenderer& renderer, int width,
    int height)
{
    OVideoBuffer request;
    request.colorBits = 24;
    request.depthBits = 24;
    if (!OpenShotWindow(runDir, title, window, request, width, height)) {
        return false;
    }
    if (!renderer.Open(&window, &request)) {
        std::fprintf(stderr, "sceneshot: the renderer did not open\n");
        return false;
    }
    return true;
}

PpmPicture ReducePicture(const PpmPicture& full, int factor)
{
    PpmPicture small;
    small.width = full.width / factor;
    small.height = full.height / factor;
    small.rgb.resize(static_cast<size_t>(small.width) * small.height * 3);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx) {
                        const size_t at = (static_cast<size_t>(y * factor + dy) * full.width
                                              + static_cast<size_t>(x * factor + dx)) * 3 + c;
                        sum += full.rgb[at];
                    }
                }
                small.rgb[(static_cast<size_t>(y) * small.width + x) * 3 + c] =
                    static_cast<unsigned char>(sum / (factor * factor));
            }
        }
    }
    return small;
}
