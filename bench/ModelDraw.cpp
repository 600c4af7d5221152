// 200 clones of a 320-triangle sphere drawn per frame on the offscreen
// llvmpipe context, through immediate mode, display lists and vertex arrays:
// the triangle rate the game scene's frame time rests on. Without an offscreen
// context the benchmark reports that it skipped.
#include "render/OCamera.h"
#include "render/OGLRenderer.h"
#include "render/OLight.h"
#include "render/OTexture.h"
#include "scene/OModel.h"
#include "tests/render/OffscreenWindow.h"
#include "tests/scene/ModelFixture.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
constexpr int CLONES = 200;
constexpr int SIZE = 512;
constexpr int SLICES = 16;
constexpr int STACKS = 10;
// The rate counter relies on this product and not on a count taken from the mesh: 2 * 16 * 10 =
// 320. A change in how the sphere is built has to be carried over here.
constexpr int TRIANGLES = 2 * SLICES * STACKS;

// The values travel as the benchmark's argument and are cast back from state.range(0), so each
// registered Arg must be one of them.
enum Path { IMMEDIATE, DISPLAY_LIST, VERTEX_ARRAYS };

void BM_DrawClones(benchmark::State& state)
{
    OVideoBuffer request = OffscreenRequest();
    std::unique_ptr<SurfaceWindow> window = OpenOffscreenWindow(request, SIZE, SIZE);
    if (window == nullptr) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    auto renderer = std::make_unique<OGLRenderer>();
    if (!renderer->Open(window.get(), &request)) {
        state.SkipWithError("the renderer did not open");
        return;
    }
    OCamera camera;
    camera.enabled = 1;
    camera.frame.SetIdentity();
    camera.SetPosition(OVector3(0.0f, 0.0f, 30.0f));
    camera.SetViewport(0, 0, SIZE, SIZE);
    camera.SetProjection(32.0f, 32.0f, 1.0f, 100.0f, false);
    OLight light(0);
    light.enabled = 1;
    light.frame.SetIdentity();

    OPtr<OTexture> texture(new OTexture(3, 1));
    texture->Create(2, 64, 64, 9, true);
    OTexObject& image = *texture->GetImage();
    // Fills 64 rows of pitch bytes with a varied pattern. The cast keeps the low eight bits, so
    // byte 37 holds 259 - 256 = 3.
    for (int i = 0; i < image.pitch * 64; ++i) {
        image.pixels[i] = static_cast<unsigned char>(i * 7);
    }
    auto prototype = std::make_unique<OModel>();
    BuildSphereMesh(*prototype, 1.0f, SLICES, STACKS);
    (void)prototype->GetMaterial(0)->AddTexture(texture);
    const Path path = static_cast<Path>(state.range(0));
    // The prototype is prepared before it is cloned and outside the timed loop; IMMEDIATE needs no
    // preparation.
    if (path == DISPLAY_LIST) {
        prototype->CompileDisplayLists();
    } else if (path == VERTEX_ARRAYS) {
        prototype->BuildVertexArrays();
    }
    std::vector<std::unique_ptr<OModel>> clones;
    for (int i = 0; i < CLONES; ++i) {
        clones.push_back(std::make_unique<OModel>(prototype.get()));
        // Fifteen clones to a row, 2.0 apart, which is the diameter of a sphere of radius 1. Clone
        // 199 has column 4 and row 13, so it stands at (-6.0, 14.6).
        clones.back()->SetPosition(OVector3(-14.0f + 2.0f * (i % 15), -14.0f + 2.2f * (i / 15), 0.0f));
    }
    for (auto _ : state) {
        renderer->SetCamera(&camera);
        renderer->SetLight(&light);
        for (const auto& clone : clones) {
            clone->Draw();
        }
        // Waits until the frame is really drawn; without it the loop would time little more than
        // the submission of commands.
        glFinish();
    }
    // kIsRate divides the total by the elapsed time. Each iteration adds 320 * 200 = 64,000
    // triangles.
    state.counters["triangles_per_second"] = benchmark::Counter(
        static_cast<double>(TRIANGLES) * CLONES * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The clones go before the prototype they were built from, and the models before the renderer.
    // The window stays open until the function returns.
    clones.clear();
    prototype.reset();
    renderer.reset();
}
// llvmpipe rasterises on worker threads, which the main thread's CPU time would leave out, hence
// the wall clock.
BENCHMARK(BM_DrawClones)->ArgName("path")->Arg(IMMEDIATE)->Arg(DISPLAY_LIST)->Arg(VERTEX_ARRAYS)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_MAIN();
