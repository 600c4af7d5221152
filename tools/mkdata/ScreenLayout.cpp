#include "ScreenLayout.h"

#include "Manifest.h"

#include "core/OChunkReader.h"
#include "render/OCamera.h"
#include "scene/OGroupModel.h"

#include <cmath>
#include <cstdio>

namespace {
// As the screens set themselves up: the intro's camera (eye at z 10, the
// 1024 x 768 plane at 0.1), and every scene but the intro's turned a quarter
// about x at full size.
constexpr float QUARTER_TURN = 1.5707964f;
constexpr const char* UNTURNED_SCREEN = "DATA/intro.yrn";

OCamera ScreenCamera()
{
    OCamera camera;
    OVector3 eye = camera.GetPosition();
    eye.z = 10.0f;
    camera.SetPosition(eye);
    camera.LookAt(0.0f, 0.0f, 0.0f);
    camera.SetViewport(0, 0, MK_LAYOUT_WIDTH, MK_LAYOUT_HEIGHT);
    camera.SetProjection(static_cast<float>(MK_LAYOUT_WIDTH), static_cast<float>(MK_LAYOUT_HEIGHT), 0.1f, 1000.0f,
        0);
    return camera;
}

OVector3 ToWindow(const OMatrix4& world, const OMatrix4& window, const OVector3& p)
{
    const OVector3 w = world.TransformPoint(p);
    const OVector3 q = window.TransformPoint(w);
    const float h = window.m[3] * w.x + window.m[7] * w.y + window.m[11] * w.z + window.m[15];
    return h != 0.0f ? q / h : q;
}

bool IsScreenFile(const MkFile& file)
{
    const std::string& name = file.gameName;
    return !file.nodes.empty() && name.size() > 4 && name.compare(name.size() - 4, 4, ".yrn") == 0;
}
} // namespace

bool MkScreenLayout(std::vector<MkNodeCentre>& out)
{
    OCamera camera = ScreenCamera();
    const OMatrix4 window = camera.ComputeWindowMatrix();
    for (const MkFile& file : MkManifest()) {
        if (!IsScreenFile(file)) {
            continue;
        }
        const std::string written = MkWrittenName(file.gameName);
        OChunkReader reader;
        OGroupModel scene;
        if (reader.Open(written.c_str()) != 1 || !scene.Read(reader, 0)) {
            std::fprintf(stderr, "mkdata: cannot read %s for its layout\n", written.c_str());
            return false;
        }
        if (file.gameName != UNTURNED_SCREEN) {
            scene.RotateX(QUARTER_TURN);
        }
        scene.SetScale(1.0f);
        for (const MkNode& node : file.nodes) {
            const OPtr<OModel> model = scene.FindModel(node.name.c_str());
            if (!model) {
                std::fprintf(stderr, "mkdata: %s has no node %s\n", written.c_str(), node.name.c_str());
                return false;
            }
            OVector3 min, max;
            model->GetBoundingBox(min, max);
            OMatrix4 world;
            model->GetWorldMatrix(world);
            // The middle of the two projected corners is the middle of the
            // hit rectangle a button takes from the same box.
            const OVector3 a = ToWindow(world, window, min);
            const OVector3 b = ToWindow(world, window, max);
            const float up = (a.y + b.y) * 0.5f;
            MkNodeCentre centre;
            centre.file = written;
            centre.node = node.name;
            centre.x = static_cast<int>(std::lround((a.x + b.x) * 0.5f));
            // The controls count y up from the bottom row, the window down from the top.
            centre.y = static_cast<int>(std::lround(static_cast<float>(MK_LAYOUT_HEIGHT) - 1.0f - up));
            out.push_back(centre);
        }
    }
    return true;
}
