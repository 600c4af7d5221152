// Draws a lit, textured test scene through the OpenGL renderer in a real
// window and saves the frame as a binary PPM; compares two such pictures.
//   glshot shot OUT.ppm
//   glshot compare A.ppm B.ppm   (exit 1 when they differ beyond the tolerance)
// Run the shot where a display is (CI: under Xvfb with SDL_VIDEODRIVER=x11).
#include "PictureCompare.h"
#include "PpmPicture.h"
#include "core/OLog.h"
#include "core/OWindow.h"
#include "render/OBlend.h"
#include "render/OCamera.h"
#include "render/OGLRenderer.h"
#include "render/OLight.h"
#include "render/OMaterial.h"
#include "render/OPixelFormat.h"
#include "render/OTexture.h"
#include "render/OVideoBuffer.h"

#include "ToolLog.h"

#include <GL/gl.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {
constexpr int WIDTH = 160;
constexpr int HEIGHT = 120;
// An 8 × 8 checker of two colours, bottom row first.
void MakeChecker(OTexture& texture)
{
    texture.Create(2, 8, 8, 9, true);
    OTexObject& image = *texture.GetImage();
    image.filterMode = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            unsigned char* pixel = image.pixels.get() + y * image.pitch + x * 3;
            const bool light = ((x + y) & 1) == 0;
            pixel[0] = light ? 240 : 40;
            pixel[1] = light ? 200 : 60;
            pixel[2] = light ? 80 : 160;
        }
    }
}

class ShotWindow : public OWindow {
public:
    ShotWindow() : OWindow(nullptr, 0, 0, -1, -1) {}
    bool OnCreate() override { return GetHandle() != nullptr; }
};

void DrawScene(OGLRenderer& renderer)
{
    OCamera camera;
    camera.enabled = 1;
    camera.frame.SetIdentity();
    camera.SetPosition(OVector3(0.0f, 0.0f, 4.0f));
    camera.SetViewport(0, 0, WIDTH, HEIGHT);
    camera.SetFov(50.0f);
    camera.SetClearColor(0.05f, 0.15f, 0.3f, 1.0f);
    camera.SetClearFlags(OCamera::CLEAR_COLOR | OCamera::CLEAR_DEPTH);
    renderer.SetCamera(&camera);

    OLight light(0);
    light.enabled = 1;
    light.frame.SetIdentity();
    // Shining along its +z axis: turned to come from the upper left, front.
    light.SetAxis(2, OVector3(0.5f, -0.5f, -0.7071f));
    light.SetAmbient(0.2f, 0.2f, 0.2f, 1.0f);
    light.SetDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
    renderer.SetLight(&light);

    OMaterial material;
    material.diffuse.Set(1.0f, 1.0f, 1.0f, 1.0f);
    material.ambient.Set(0.4f, 0.4f, 0.4f, 1.0f);
    renderer.SetMaterial(&material);

    OTexture checker(3, 1);
    MakeChecker(checker);
    renderer.SetTexture(&checker);
    // A square turned about y, so that the light falls unevenly across it.
    glBegin(GL_QUADS);
    glNormal3f(0.3f, 0.0f, 0.954f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-1.4f, -1.0f, -0.4f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(0.6f, -1.0f, 0.2f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(0.6f, 1.0f, 0.2f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-1.4f, 1.0f, -0.4f);
    glEnd();

    // An untextured, lit, half-transparent triangle in front of it.
    renderer.SetTexture(nullptr);
    OMaterial red;
    red.flags = OMaterial::FLAG_LIT | OMaterial::FLAG_FRONT | OMaterial::FLAG_TRACK_AMBIENT_DIFFUSE;
    red.ambient.Set(0.9f, 0.1f, 0.1f, 0.6f);
    renderer.SetMaterial(&red);
    OBlend blend;
    blend.enabled = 1;
    renderer.SetBlend(&blend);
    glBegin(GL_TRIANGLES);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, -0.8f, 1.0f);
    glVertex3f(1.5f, -0.8f, 1.0f);
    glVertex3f(0.75f, 0.9f, 1.0f);
    glEnd();
}

int Shot(const std::string& path)
{
    OVideoBuffer request;
    request.colorBits = 24;
    request.depthBits = 24;
    ShotWindow window;
    window.SetGLRequest(OPixelFormat::ToGLAttributes(request));
    if (!window.Create("Glimmerdeep renderer shot", "shot", WIDTH, HEIGHT, 0)) {
        std::fprintf(stderr, "glshot: no window\n");
        return 2;
    }
    window.Show();
    OGLRenderer renderer;
    if (!renderer.Open(&window, &request)) {
        std::fprintf(stderr, "glshot: the renderer did not open\n");
        return 2;
    }
    DrawScene(renderer);
    glFinish();
    glReadBuffer(g_FrameBufferFormat.doubleBuffered != 0 ? GL_BACK : GL_FRONT);
    const PpmPicture picture = PpmPicture::ReadFrameBuffer(0, 0, WIDTH, HEIGHT);
    renderer.Present(false);
    if (!picture.Write(path)) {
        std::fprintf(stderr, "glshot: cannot write %s\n", path.c_str());
        return 2;
    }
    return 0;
}
}

int main(int argc, char** argv)
{
    if (!TakeLogOption(argc, argv)) {
        return 2;
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "shot" && argc == 3) {
        return Shot(argv[2]);
    }
    if (mode == "compare" && argc == 4) {
        return ComparePictureFiles("glshot", argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: glshot shot OUT.ppm | glshot compare A.ppm B.ppm\n");
    return 2;
}
