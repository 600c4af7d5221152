/*
 * Sets up the window, and if wanted the renderer, that the shots draw in, and reads the drawn
 * frame back. OpenShot builds on OpenShotWindow and gives the same buffer request to window and
 * renderer.
 */
#include "ShotContext.h"

#include "render/OGLRenderer.h"
#include "render/OPixelFormat.h"
#include "render/OVideoBuffer.h"

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>

bool OpenShotWindow(const std::string& runDir, const char* title, ShotWindow& window, const OVideoBuffer& request,
    int width, int height)
{
    std::error_code error;
    // This changes the folder for the whole process and is not undone, so callers make their
    // output paths absolute first.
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

PpmPicture ReadShotFrame(int width, int height)
{
    glFinish();
    // Call this before presenting: after a swap the back buffer's contents are undefined.
    glReadBuffer(g_FrameBufferFormat.doubleBuffered != 0 ? GL_BACK : GL_FRONT);
    return PpmPicture::ReadFrameBuffer(0, 0, width, height);
}
