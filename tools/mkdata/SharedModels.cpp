#include "SharedModels.h"

#include "Manifest.h"
#include "MkRandom.h"
#include "ModelKit.h"

#include "scene/OMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr float PI = 3.14159265f;
// The ball every bubble shares: about 200 triangles, drawn 100+ times a frame.
constexpr int BALL_SLICES = 12;
constexpr int BALL_STACKS = 9;

MkLook Look(float r, float g, float b, float shininess = 40.0f, float specular = 0.5f, float alpha = 1.0f)
{
    MkLook look;
    look.diffuse = OVector4(r, g, b, alpha);
    look.ambient = OVector4(r * 0.3f, g * 0.3f, b * 0.3f, alpha);
    look.specular = OVector4(specular, specular, specular, alpha);
    look.shininess = shininess;
    return look;
}

// The game scene lights its models with two white lights from about the
// camera, so a face toward the viewer gets twice its diffuse colour: half
// the colour meant reads as that colour instead of clamping toward white.
// The ambient term keeps the full colour for the sides turned away.
MkLook SceneLook(float r, float g, float b, float shininess, float specular)
{
    MkLook look = Look(r, g, b, shininess, specular);
    look.diffuse = OVector4(r * 0.8f, g * 0.8f, b * 0.8f, look.diffuse.w);
    return look;
}

// Scales the mesh by s and moves it by t, in place; normals follow the
// scaling (the inverse-transpose of a diagonal matrix).
void Reshape(OModel& model, const OVector3& s, const OVector3& t)
{
    OMesh& mesh = model.GetMesh();
    for (int i = 0; i < mesh.vertexCount; ++i) {
        OVector3& v = mesh.vertices[i];
        v = OVector3(v.x * s.x + t.x, v.y * s.y + t.y, v.z * s.z + t.z);
    }
    for (int i = 0; i < mesh.normalCount; ++i) {
        OVector3& n = mesh.normals[i];
        n = OVector3(n.x / s.x, n.y / s.y, n.z / s.z);
        n.Normalize();
    }
}

// Pushes every vertex out along its direction from the centre by a smooth
// random amount: a rounded stone rather than a ball.
void Lumpy(OModel& model, uint32_t seed, float amount)
{
    MkRandom random(seed);
    const float a = static_cast<float>(random.Uniform(1.0, 3.0));
    const float b = static_cast<float>(random.Uniform(1.0, 3.0));
    const float c = static_cast<float>(random.Uniform(0.0, 2.0 * PI));
    OMesh& mesh = model.GetMesh();
    for (int i = 0; i < mesh.vertexCount; ++i) {
        OVector3& v = mesh.vertices[i];
        const float k = 1.0f + amount * std::sin(v.x * a + c) * std::cos(v.y * b + v.z * a);
        v = OVector3(v.x * k, v.y * k, v.z * k);
    }
}

OPtr<OModel> Box(const char* name, float sx, float sy, float sz, const MkLook& look, float x, float y, float z,
    float turnZ = 0.0f)
{
    OPtr<OModel> box = MkBox(name, OVector3(sx, sy, sz), look);
    if (turnZ != 0.0f) {
        box->RotateZ(turnZ);
    }
    box->SetPosition(OVector3(x, y, z));
    return box;
}

OPtr<OModel> Ball(const char* name, float radius, const MkLook& look, int slices = 10, int stacks = 6)
{
    return MkSphere(name, radius, slices, stacks, look);
}

OPtr<OModel> Placed(OPtr<OModel> model, float x, float y, float z)
{
    model->SetPosition(OVector3(x, y, z));
    return model;
}

// The ball of a bubble: white, the game tints it.
OPtr<OModel> BubbleBall(const char* name)
{
    return MkSphere(name, 1.0f, BALL_SLICES, BALL_STACKS, Look(1.0f, 1.0f, 1.0f, 40.0f, 0.6f));
}

OVector3 Caustic(int x, int y)
{
    const float a = std::sin(x * 0.39f) + std::sin(y * 0.31f + x * 0.17f);
    const float w = 0.55f + 0.2f * a;
    return OVector3(w * 0.7f, w * 0.9f, w);
}

OVector3 StoneGrain(int x, int y)
{
    const uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
    const float noise = static_cast<float>((h >> 8) % 1000) / 1000.0f;
    const float band = 0.5f + 0.5f * std::sin(x * 0.2f + y * 0.45f);
    const float g = 0.42f + 0.12f * noise + 0.1f * band;
    return OVector3(g * 1.05f, g * 0.95f, g * 0.85f);
}

// Three looks of a glass plate side by side: calm, bright, sunk; three bars
// on each, the menu sign.
OVector3 MenuFrames(int x, int y)
{
    constexpr int W = 512, H = 128;
    const int frame = std::min(2, x * 3 / W);
    const float fx = (x - frame * W / 3.0f) / (W / 3.0f);
    const float fy = static_cast<float>(y) / H;
    const float edge = std::min(std::min(fx, 1.0f - fx) * 3.0f, std::min(fy, 1.0f - fy));
    const float base[3] = {0.35f, 0.55f, 0.22f};
    float light = base[frame] + 0.25f * fy;
    if (edge < 0.05f) {
        light = 0.9f;
    }
    const bool bar = fx > 0.3f && fx < 0.7f
        && (std::fabs(fy - 0.3f) < 0.06f || std::fabs(fy - 0.5f) < 0.06f || std::fabs(fy - 0.7f) < 0.06f);
    if (bar) {
        light = frame == 2 ? 0.7f : 1.0f;
    }
    return OVector3(light * 0.8f, light * 0.93f, light);
}

bool Save(const std::string& out, const char* gameName, OPtr<OModel> group)
{
    return MkSaveModels(out + "/" + MkWrittenName(gameName), {group});
}

// The symbols sit on the ball's front (+z), which the visuals turn toward the viewer.
constexpr float FRONT = 0.95f;

OPtr<OModel> BonusGroup(const char* name, std::initializer_list<OPtr<OModel>> symbol)
{
    OPtr<OModel> group = MkGroup(name, {BubbleBall("ball")});
    OGroupModel* g = static_cast<OGroupModel*>(group.Get());
    for (const OPtr<OModel>& part : symbol) {
        g->AddChild(part);
    }
    return group;
}

bool MakeBonusModels(const std::string& out)
{
    const MkLook dark = Look(0.12f, 0.12f, 0.14f, 60.0f, 0.8f);
    const MkLook gold = Look(1.0f, 0.8f, 0.2f, 50.0f, 0.7f);
    const MkLook white = Look(0.95f, 0.95f, 0.95f, 30.0f, 0.4f);
    const MkLook red = Look(0.9f, 0.15f, 0.1f, 40.0f, 0.5f);
    const MkLook green = Look(0.25f, 0.6f, 0.2f, 30.0f, 0.3f);

    OPtr<OModel> fuse = MkCylinder("fuse", 0.07f, 0.4f, 6, gold);
    fuse->RotateZ(-0.5f);
    fuse->SetPosition(OVector3(0.2f, 0.55f, FRONT));
    const bool bomb = Save(out, "data/bomb.yrn",
        BonusGroup("bomb", {Placed(Ball("bomb_body", 0.45f, dark), 0.0f, 0.05f, FRONT), fuse,
                               Placed(Ball("spark", 0.1f, gold, 6, 4), 0.33f, 0.75f, FRONT)}));

    // A cross through the colour.
    const bool destroy = Save(out, "data/bondc.yrn",
        BonusGroup("bondc", {Box("bar_a", 1.2f, 0.22f, 0.15f, white, 0.0f, 0.0f, FRONT, PI / 4),
                                Box("bar_b", 1.2f, 0.22f, 0.15f, white, 0.0f, 0.0f, FRONT, -PI / 4)}));

    // A small bomb in a burst of rays.
    std::vector<OPtr<OModel>> rays;
    const bool explode = Save(out, "data/boneb.yrn",
        BonusGroup("boneb", {Placed(Ball("bomb_body", 0.3f, dark), 0.0f, 0.0f, FRONT),
                                Box("ray_a", 1.3f, 0.1f, 0.1f, gold, 0.0f, 0.0f, FRONT - 0.05f, 0.0f),
                                Box("ray_b", 1.3f, 0.1f, 0.1f, gold, 0.0f, 0.0f, FRONT - 0.05f, PI / 3),
                                Box("ray_c", 1.3f, 0.1f, 0.1f, gold, 0.0f, 0.0f, FRONT - 0.05f, -PI / 3)}));

    // A lightning mark: three slanted strokes.
    const bool super = Save(out, "data/bonsuper.yrn",
        BonusGroup("bonsuper", {Box("bolt_top", 0.18f, 0.6f, 0.15f, gold, 0.1f, 0.35f, FRONT, -0.45f),
                                   Box("bolt_mid", 0.5f, 0.14f, 0.15f, gold, 0.0f, 0.05f, FRONT, 0.2f),
                                   Box("bolt_low", 0.18f, 0.6f, 0.15f, gold, -0.1f, -0.3f, FRONT, -0.45f)}));

    OPtr<OModel> shell = Ball("shell", 0.5f, Look(0.3f, 0.55f, 0.25f, 30.0f, 0.4f));
    Reshape(*shell, OVector3(1.0f, 0.8f, 0.45f), OVector3(0.0f, 0.0f, FRONT));
    const bool turtle = Save(out, "data/turtle.yrn",
        BonusGroup("turtle", {shell, Placed(Ball("head", 0.16f, green, 8, 5), 0.0f, 0.5f, FRONT),
                                 Placed(Ball("leg_a", 0.1f, green, 6, 4), 0.42f, 0.3f, FRONT),
                                 Placed(Ball("leg_b", 0.1f, green, 6, 4), -0.42f, 0.3f, FRONT),
                                 Placed(Ball("leg_c", 0.1f, green, 6, 4), 0.4f, -0.35f, FRONT),
                                 Placed(Ball("leg_d", 0.1f, green, 6, 4), -0.4f, -0.35f, FRONT)}));

    // A rainbow of three bands: new colours.
    const bool repaint = Save(out, "data/bonrep.yrn",
        BonusGroup("bonrep", {Box("band_red", 0.9f, 0.16f, 0.12f, red, 0.0f, 0.25f, FRONT),
                                 Box("band_gold", 0.9f, 0.16f, 0.12f, gold, 0.0f, 0.0f, FRONT),
                                 Box("band_blue", 0.9f, 0.16f, 0.12f, Look(0.2f, 0.4f, 1.0f), 0.0f, -0.25f, FRONT)}));

    // ×2: a cross and a seven-segment two.
    const bool multiply = Save(out, "data/x2.yrn",
        BonusGroup("x2", {Box("x_a", 0.5f, 0.1f, 0.12f, white, -0.3f, 0.0f, FRONT, PI / 4),
                             Box("x_b", 0.5f, 0.1f, 0.12f, white, -0.3f, 0.0f, FRONT, -PI / 4),
                             Box("two_top", 0.36f, 0.09f, 0.12f, white, 0.3f, 0.3f, FRONT),
                             Box("two_right", 0.09f, 0.3f, 0.12f, white, 0.44f, 0.15f, FRONT),
                             Box("two_mid", 0.36f, 0.09f, 0.12f, white, 0.3f, 0.0f, FRONT),
                             Box("two_left", 0.09f, 0.3f, 0.12f, white, 0.16f, -0.15f, FRONT),
                             Box("two_low", 0.36f, 0.09f, 0.12f, white, 0.3f, -0.3f, FRONT)}));

    // The finish-level ball carries its colour's symbol texture, set by the game.
    MkLook levelLook = Look(1.0f, 1.0f, 1.0f, 40.0f, 0.5f);
    levelLook.texture = MkTexture(8, 8, [](int, int) { return OVector3(1.0f, 1.0f, 1.0f); });
    OPtr<OModel> levelBall = MkSphere("ball", 1.0f, BALL_SLICES, BALL_STACKS, levelLook);
    const bool levelUp = Save(out, "data/level_up.yrn", MkGroup("level_up", {levelBall}));

    // A row of dots: the path shown.
    const bool path = Save(out, "data/path.yrn",
        BonusGroup("path", {Placed(Ball("dot_a", 0.12f, white, 6, 4), 0.0f, 0.45f, FRONT),
                               Placed(Ball("dot_b", 0.12f, white, 6, 4), 0.0f, 0.0f, FRONT),
                               Placed(Ball("dot_c", 0.12f, white, 6, 4), 0.0f, -0.45f, FRONT)}));

    // A double arrow across, sliding to and fro.
    OPtr<OModel> arrow = MkGroup("arrow", {Box("shaft", 0.9f, 0.12f, 0.12f, white, 0.0f, 0.0f, 0.0f),
                                              Box("head_l_a", 0.3f, 0.1f, 0.12f, white, -0.36f, 0.09f, 0.0f, 0.6f),
                                              Box("head_l_b", 0.3f, 0.1f, 0.12f, white, -0.36f, -0.09f, 0.0f, -0.6f),
                                              Box("head_r_a", 0.3f, 0.1f, 0.12f, white, 0.36f, 0.09f, 0.0f, -0.6f),
                                              Box("head_r_b", 0.3f, 0.1f, 0.12f, white, 0.36f, -0.09f, 0.0f, 0.6f)});
    // Its visual turns this body a quarter about x where the others turn half
    // a turn: the arrow lies on +y, turned the same quarter, and so ends up
    // facing the viewer the way the other symbols do.
    arrow->RotateX(-PI / 2);
    arrow->SetPosition(OVector3(0.0f, FRONT, 0.0f));
    MkMoveTrack(*arrow,
        {OVector3(0.0f, FRONT, 0.0f), OVector3(0.12f, FRONT, 0.0f), OVector3(0.0f, FRONT, 0.0f),
            OVector3(-0.12f, FRONT, 0.0f), OVector3(0.0f, FRONT, 0.0f)},
        1200.0f);
    const bool remove = Save(out, "data/bonrem.yrn", BonusGroup("bonrem", {arrow}));

    return bomb && destroy && explode && super && turtle && repaint && multiply && levelUp && path && remove;
}

OPtr<OModel> Stone(const char* name, uint32_t seed, const OVector3& scale)
{
    MkLook look = Look(0.75f, 0.7f, 0.62f, 20.0f, 0.15f);
    look.texture = MkTexture(64, 64, StoneGrain);
    OPtr<OModel> stone = MkSphere(name, 1.0f, BALL_SLICES, BALL_STACKS, look);
    Lumpy(*stone, seed, 0.12f);
    Reshape(*stone, scale, OVector3(0.0f, 0.0f, 0.0f));
    return stone;
}

// A stalk and a cup of five petals that sway; the next bubble waits above it.
OPtr<OModel> Flower()
{
    const MkLook stalkLook = SceneLook(0.25f, 0.55f, 0.3f, 20.0f, 0.2f);
    const MkLook petalLook = SceneLook(1.0f, 0.3f, 0.2f, 30.0f, 0.4f);
    const MkLook heartLook = SceneLook(1.0f, 0.85f, 0.3f, 30.0f, 0.4f);
    OPtr<OModel> stalk = MkCylinder("stalk", 0.2f, 2.0f, 8, stalkLook);
    stalk->SetPosition(OVector3(0.0f, -1.0f, 0.0f));
    OPtr<OModel> heart = Placed(Ball("heart", 0.5f, heartLook, 10, 6), 0.0f, 0.1f, 0.0f);
    std::vector<OPtr<OModel>> petals;
    OPtr<OModel> cup = MkGroup("cup", {heart});
    OGroupModel* cupGroup = static_cast<OGroupModel*>(cup.Get());
    static const char* const names[] = {"petal_1", "petal_2", "petal_3", "petal_4", "petal_5"};
    for (int i = 0; i < 5; ++i) {
        const float around = 2.0f * PI * static_cast<float>(i) / 5.0f;
        OPtr<OModel> petal = Ball(names[i], 0.5f, petalLook, 8, 5);
        Reshape(*petal, OVector3(1.1f, 0.22f, 2.0f), OVector3(0.0f, 0.0f, 0.9f));
        petal->RotateY(around);
        petal->RotateX(-0.45f);
        cupGroup->AddChild(petal);
    }
    // One unit is a bounce of the cup: down, up, settle; at 0 and 1 at rest.
    MkMoveTrack(*cup,
        {OVector3(0.0f, 0.0f, 0.0f), OVector3(0.0f, -0.25f, 0.0f), OVector3(0.0f, 0.12f, 0.0f),
            OVector3(0.0f, -0.04f, 0.0f), OVector3(0.0f, 0.0f, 0.0f)},
        600.0f);
    MkTurnTrack(*cup, OVector3(0.0f, 1.0f, 0.0f), {0.0f, 0.3f, 0.6f, 0.9f, 1.2566371f}, 600.0f);
    return MkGroup("flower_r", {cup, stalk});
}

// Kelp: a strand of segments, each bending a little further with the sway.
OPtr<OModel> Kelp(const char* name, float height, float phase, float msPerUnit)
{
    const MkLook look = Look(0.2f, 0.5f + phase * 0.05f, 0.25f, 15.0f, 0.1f);
    OPtr<OModel> blade = MkBox(name, OVector3(0.35f, height, 0.06f), look);
    Reshape(*blade, OVector3(1.0f, 1.0f, 1.0f), OVector3(0.0f, height / 2.0f, 0.0f));
    const float a = 0.18f;
    MkTurnTrack(*blade, OVector3(0.0f, 0.0f, 1.0f),
        {a * std::sin(phase), a * std::sin(phase + PI / 2), a * std::sin(phase + PI), a * std::sin(phase + 1.5f * PI),
            a * std::sin(phase + 2.0f * PI)},
        msPerUnit);
    return blade;
}

// Rocks and kelp round the pool, below the water (the files' y is up, so
// the landscape lies in their x-z plane and sinks along -y).
OPtr<OModel> Landscape(const char* name, bool arcade)
{
    OPtr<OModel> group = MkGroup(name, {});
    OGroupModel* g = static_cast<OGroupModel*>(group.Get());
    MkRandom random(arcade ? 2020 : 1919);
    static const char* const rockNames[] = {"rock_1", "rock_2", "rock_3", "rock_4", "rock_5", "rock_6", "rock_7",
        "rock_8"};
    const float halfWidth = arcade ? 16.0f : 14.0f;
    for (int i = 0; i < 8; ++i) {
        const bool left = i % 2 == 0;
        const float x = (left ? -1.0f : 1.0f) * (halfWidth + static_cast<float>(random.Uniform(-1.0, 2.0)));
        const float z = static_cast<float>(random.Uniform(-18.0, 14.0));
        const float s = static_cast<float>(random.Uniform(1.5, 3.2));
        OPtr<OModel> rock = Stone(rockNames[i], 300u + static_cast<uint32_t>(i),
            OVector3(s * 1.3f, s * 0.8f, s));
        rock->SetPosition(OVector3(x, -2.0f, z));
        g->AddChild(rock);
    }
    if (!arcade) {
        static const char* const kelpNames[] = {"kelp_1", "kelp_2", "kelp_3", "kelp_4", "kelp_5", "kelp_6"};
        for (int i = 0; i < 6; ++i) {
            const bool left = i % 2 == 0;
            OPtr<OModel> kelp = Kelp(kelpNames[i], static_cast<float>(random.Uniform(4.0, 7.0)),
                static_cast<float>(i) * 1.1f, 3000.0f + 400.0f * static_cast<float>(i));
            kelp->SetPosition(OVector3((left ? -1.0f : 1.0f) * (halfWidth - 1.5f), -3.0f,
                static_cast<float>(random.Uniform(-16.0, 12.0))));
            g->AddChild(kelp);
        }
    }
    return group;
}

// The glass plate of the menu; its u covers the first of three frames.
OPtr<OModel> Menu()
{
    MkLook look = Look(1.0f, 1.0f, 1.0f, 30.0f, 0.3f);
    look.texture = MkTexture(512, 128, MenuFrames);
    OPtr<OModel> plate = MkPlane("menu_plate", 3.0f, 2.25f, look);
    OMesh& mesh = plate->GetMesh();
    for (int i = 0; i < mesh.texCoordCount; ++i) {
        mesh.texCoords[i].x /= 3.0f;
    }
    return MkGroup("menu", {plate});
}

// Turns the mesh about the unit axis by angle, in place (the frame stays).
void TurnMesh(OModel& model, const OVector3& axis, float angle)
{
    const float c = std::cos(angle);
    const float sn = std::sin(angle);
    auto turn = [&](const OVector3& v) {
        return v * c + OVector3::Cross(axis, v) * sn + axis * (OVector3::Dot(axis, v) * (1.0f - c));
    };
    OMesh& mesh = model.GetMesh();
    for (int i = 0; i < mesh.vertexCount; ++i) {
        mesh.vertices[i] = turn(mesh.vertices[i]);
    }
    for (int i = 0; i < mesh.normalCount; ++i) {
        mesh.normals[i] = turn(mesh.normals[i]);
    }
}

// Pale glassy membrane with dark veins: cross veins along the wing, a few
// long ones from root to tip.
OVector3 WingVeins(int x, int y)
{
    const bool vein = x % 8 == 0 || y % 16 == 0;
    const float shimmer = 0.06f * std::sin(static_cast<float>(x) * 0.2f);
    if (vein) {
        return OVector3(0.25f, 0.35f, 0.4f);
    }
    return OVector3(0.72f + shimmer, 0.86f, 0.95f - shimmer);
}

// Iridescent thorax: green on the back shading to blue at the sides.
OVector3 ThoraxSheen(int x, int y)
{
    const float around = 0.5f + 0.5f * std::cos(static_cast<float>(x) * 2.0f * PI / 32.0f);
    const float t = static_cast<float>(y) / 32.0f;
    return OVector3(0.08f + 0.08f * t, 0.45f + 0.25f * around, 0.55f + 0.25f * (1.0f - around));
}

// Compound eyes: dark green-blue with a grid of lighter facets.
OVector3 EyeFacets(int x, int y)
{
    const bool facet = (x % 4 == 1) && (y % 4 == 1);
    return facet ? OVector3(0.35f, 0.7f, 0.6f) : OVector3(0.05f, 0.25f, 0.3f);
}

// The abdomen's segments: blue-green bands with dark joints, pole to pole.
OVector3 TailBands(int, int y)
{
    const bool joint = y % 8 < 2;
    const float t = static_cast<float>(y) / 64.0f;
    return joint ? OVector3(0.05f, 0.12f, 0.2f) : OVector3(0.1f + 0.15f * t, 0.55f - 0.2f * t, 0.75f);
}

// The game stands it up and shrinks it to 0.4, so it is authored 2.5 times
// its size, front toward +z and y up: thorax, two large eyes, a long striped
// abdomen and four translucent veined wings hinged along the body; each wing
// beats about the body's axis, the pairs out of step.
OPtr<OModel> DragonFly()
{
    // Every part carries its own picture.
    MkLook thoraxLook = Look(1.0f, 1.0f, 1.0f, 60.0f, 0.6f);
    thoraxLook.texture = MkTexture(32, 32, ThoraxSheen);
    MkLook eyeLook = Look(1.0f, 1.0f, 1.0f, 80.0f, 0.8f);
    eyeLook.texture = MkTexture(16, 16, EyeFacets);
    MkLook tailLook = Look(1.0f, 1.0f, 1.0f, 60.0f, 0.7f);
    tailLook.texture = MkTexture(16, 64, TailBands);
    MkLook wingLook = Look(1.0f, 1.0f, 1.0f, 90.0f, 0.9f, 0.55f);
    wingLook.texture = MkTexture(64, 64, WingVeins);

    OPtr<OModel> thorax = Ball("thorax", 0.5f, thoraxLook, 8, 5);
    Reshape(*thorax, OVector3(1.15f, 1.15f, 1.8f), OVector3(0.0f, 0.0f, 0.0f));
    OPtr<OModel> eyeL = Placed(Ball("eye_l", 0.48f, eyeLook, 6, 4), -0.38f, 0.12f, 1.15f);
    OPtr<OModel> eyeR = Placed(Ball("eye_r", 0.48f, eyeLook, 6, 4), 0.38f, 0.12f, 1.15f);
    OPtr<OModel> tail = Ball("tail", 0.5f, tailLook, 8, 8);
    // Poles along the body, so that the bands ring it; from just behind the
    // thorax to the tip.
    Reshape(*tail, OVector3(0.5f, 6.75f, 0.5f), OVector3(0.0f, 0.0f, 0.0f));
    TurnMesh(*tail, OVector3(1.0f, 0.0f, 0.0f), PI / 2.0f);
    Reshape(*tail, OVector3(1.0f, 1.0f, 1.0f), OVector3(0.0f, 0.0f, -4.0f));
    OPtr<OModel> group = MkGroup("dragonfly", {thorax, eyeL, eyeR, tail});
    OGroupModel* g = static_cast<OGroupModel*>(group.Get());
    static const char* const names[] = {"wing_fl", "wing_fr", "wing_bl", "wing_br"};
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const bool front = i < 2;
        OPtr<OModel> w = Ball(names[i], 0.5f, wingLook, 10, 4);
        // A flat blade, its veins radiating from the middle, laid out along
        // the side with a slight sweep and its root at the hinge.
        Reshape(*w, OVector3(1.25f, 0.075f, 5.25f), OVector3(0.0f, 0.0f, 0.0f));
        const float sweep = front ? 0.12f : -0.2f;
        const OVector3 out(side * std::cos(sweep), 0.0f, std::sin(sweep));
        TurnMesh(*w, OVector3(0.0f, 1.0f, 0.0f), std::atan2(out.x, out.z));
        Reshape(*w, OVector3(1.0f, 1.0f, 1.0f), out * 2.55f);
        w->SetPosition(OVector3(side * 0.35f, 0.6f, front ? 0.4f : -0.4f));
        // Tips up and down about the body's axis, the sides mirrored.
        const float beat = (front ? 0.5f : -0.42f) * side;
        MkTurnTrack(*w, OVector3(0.0f, 0.0f, 1.0f), {beat, -beat, beat}, 120.0f);
        g->AddChild(w);
    }
    return group;
}

// A fish swimming toward -x: an oval body, a wagging tail and two eyes.
OPtr<OModel> Fish(const char* name, int kind, int variant)
{
    static const float colours[3][3] = {{1.0f, 0.45f, 0.05f}, {1.0f, 0.75f, 0.05f}, {0.95f, 0.3f, 0.15f}};
    const float* c = colours[variant];
    const MkLook skin = Look(c[0], c[1], c[2], 40.0f, 0.5f);
    const MkLook fin = Look(c[0] * 0.9f, c[1] * 0.7f, c[2] * 0.6f, 30.0f, 0.3f);
    const MkLook eye = Look(0.05f, 0.05f, 0.05f, 80.0f, 0.9f);
    OPtr<OModel> body = Ball("body", 0.5f, skin, 10, 6);
    if (kind == 0) {
        Reshape(*body, OVector3(1.6f, 0.9f, 0.5f), OVector3(0.0f, 0.0f, 0.0f));
    } else {
        Reshape(*body, OVector3(1.2f, 1.3f, 0.4f), OVector3(0.0f, 0.0f, 0.0f));
    }
    OPtr<OModel> tail = MkBox("tail", OVector3(0.5f, 0.6f, 0.05f), fin);
    Reshape(*tail, OVector3(1.0f, 1.0f, 1.0f), OVector3(0.25f, 0.0f, 0.0f));
    tail->SetPosition(OVector3(kind == 0 ? 0.7f : 0.55f, 0.0f, 0.0f));
    MkTurnTrack(*tail, OVector3(0.0f, 1.0f, 0.0f), {0.5f, -0.5f, 0.5f}, 500.0f + 60.0f * static_cast<float>(variant));
    OPtr<OModel> fins = MkBox("dorsal", OVector3(0.4f, 0.25f, 0.04f), fin);
    fins->SetPosition(OVector3(0.0f, kind == 0 ? 0.45f : 0.65f, 0.0f));
    OPtr<OModel> eyeL = Placed(Ball("eye_l", 0.07f, eye, 6, 4), -0.5f, 0.1f, 0.2f);
    OPtr<OModel> eyeR = Placed(Ball("eye_r", 0.07f, eye, 6, 4), -0.5f, 0.1f, -0.2f);
    return MkGroup(name, {body, tail, fins, eyeL, eyeR});
}
} // namespace

bool MakeSharedModels(const std::string& outDir)
{
    const std::string& out = outDir;
    bool ok = Save(out, "data/gsphere.yrn", MkGroup("gsphere", {BubbleBall("sphere")}));
    ok = ok && Save(out, "data/white.yrn", MkGroup("white", {BubbleBall("sphere")}));
    MkLook shellLook = Look(1.0f, 1.0f, 1.0f, 60.0f, 0.6f, 0.35f);
    shellLook.texture = MkTexture(64, 64, Caustic);
    ok = ok && Save(out, "data/empty.yrn",
        MkGroup("empty", {MkSphere("shell", 1.0f, BALL_SLICES, BALL_STACKS, shellLook)}));
    ok = ok && MakeBonusModels(out);
    ok = ok && Save(out, "data/stone.yrn", MkGroup("stone", {Stone("stone", 12, OVector3(1.0f, 0.95f, 0.9f))}));
    ok = ok && Save(out, "data/stone2.yrn", MkGroup("stone2", {Stone("stone", 13, OVector3(0.95f, 1.0f, 0.85f))}));
    ok = ok && Save(out, "data/flower_r.yrn", Flower());
    ok = ok && Save(out, "data/lnd_str.yrn", Landscape("lnd_str", false));
    ok = ok && Save(out, "data/lnd_arc.yrn", Landscape("lnd_arc", true));
    ok = ok && Save(out, "data/menu.yrn", Menu());
    ok = ok && Save(out, "data/dragonfly.yrn", DragonFly());
    static const char* const fishNames[6] = {"DATA/fish1_1.yrn", "DATA/fish1_2.yrn", "DATA/fish1_3.yrn",
        "DATA/fish2_1.yrn", "DATA/fish2_2.yrn", "DATA/fish2_3.yrn"};
    static const char* const fishGroups[6] = {"fish1_1", "fish1_2", "fish1_3", "fish2_1", "fish2_2", "fish2_3"};
    for (int i = 0; i < 6 && ok; ++i) {
        ok = Save(out, fishNames[i], Fish(fishGroups[i], i / 3, i % 3));
    }
    return ok;
}
