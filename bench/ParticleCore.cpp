// One frame of a particle core with 2,000 live particles: the update alone,
// and the update with the drawing on an offscreen Mesa context (finished, so
// that the rasteriser's work counts too). Times per frame in microseconds.
#include "platform/PRandom.h"
#include "render/OCamera.h"
#include "render/OGLRenderer.h"
#include "scene/OPCore.h"
#include "tests/render/OffscreenWindow.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {
constexpr uint32_t LIVE = 2000;

// A full pool over one triangle: the particles never die, so every frame
// ages, moves, sizes and colours all of them and emits none.
void FillCore(OPCore& core)
{
    PSeedRandom(26);
    core.CreateMesh(3, 3, 3, 1);
    OMesh& mesh = core.GetMesh();
    mesh.vertices[0].Set(-0.5f, -1.0f, 0.0f);
    mesh.vertices[1].Set(0.5f, -1.0f, 0.0f);
    mesh.vertices[2].Set(0.0f, -0.5f, 0.0f);
    for (int i = 0; i < 3; ++i) {
        mesh.normals[i].Set(0.0f, 1.0f, 0.0f);
    }
    (void)mesh.parts[0].SetFaceCount(1);
    (void)mesh.SetFace(mesh.parts[0].faces[0], 0, 1, 2);
    core.lifetime = 1e9f;
    core.jitter = 0.3f;
    core.emissionSpeed = 0.01f;
    core.SetPoolSize(LIVE);
    core.emissionRate = static_cast<float>(LIVE);
    core.Update(1000.0f);
}

void ParticleUpdate(benchmark::State& state)
{
    OPCore core;
    FillCore(core);
    for (auto _ : state) {
        core.Update(16.0f);
        benchmark::DoNotOptimize(core.GetLiveHead()->position);
    }
    state.counters["live"] = static_cast<double>(core.GetLiveCount());
}
BENCHMARK(ParticleUpdate)->Unit(benchmark::kMicrosecond);

void ParticleUpdateAndDraw(benchmark::State& state)
{
    const OVideoBuffer request = OffscreenRequest();
    std::unique_ptr<SurfaceWindow> window = OpenOffscreenWindow(request, 512, 512);
    if (window == nullptr) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    auto renderer = std::make_unique<OGLRenderer>();
    if (!renderer->Open(window.get(), &request)) {
        state.SkipWithError("the renderer does not open");
        return;
    }
    OCamera camera;
    camera.enabled = 1;
    camera.frame.SetIdentity();
    camera.SetPosition(OVector3(0.0f, 0.0f, 5.0f));
    camera.SetViewport(0, 0, 512, 512);
    camera.SetProjection(4.0f, 4.0f, 0.5f, 10.0f, false);
    OPCore core;
    FillCore(core);
    core.startSize = core.endSize = 0.05f;
    for (auto _ : state) {
        core.Update(16.0f);
        renderer->SetCamera(&camera);
        core.Draw();
        glFinish();
    }
    state.counters["live"] = static_cast<double>(core.GetLiveCount());
    renderer.reset();
    window.reset();
}
BENCHMARK(ParticleUpdateAndDraw)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
