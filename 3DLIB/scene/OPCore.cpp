/*
 * Runs a fixed pool of particles whose records move between two doubly linked lists, free and
 * live, without allocating after the pool is made. An update ages the live particles and returns
 * expired ones to the free list, then calls the replaceable procedures for position, size, colour
 * and emission, which share the step length in seconds. Emission takes records from the free list
 * and places them with the core's frame. Drawing walks the live list and builds one quad per
 * particle from the camera's axes.
 */
#include "scene/OPCore.h"

#include "core/OMath.h"
#include "platform/PRandom.h"
#include "render/OCamera.h"
#include "render/OGLFunctions.h"
#include "render/ORenderer.h"

#include <climits>
#include <cmath>

namespace {
// Thresholds of the jitter factor 1 + jitter: ageing is jittered only from
// 1.001 on, sizes and emission already from just above 1.
constexpr float AGE_JITTER_FROM = 1.001f;
// As a float this is the first value above 1, so f >= JITTER_FROM holds for even the smallest
// jitter that changes f.
constexpr float JITTER_FROM = 1.0000001f;

// Leaves out the translation in m[12] to m[14]: a direction is turned and scaled by the frame but
// not moved.
OVector3 TransformDirection(const OMatrix4& m, const OVector3& v)
{
    return {m.m[0] * v.x + m.m[4] * v.y + m.m[8] * v.z, m.m[1] * v.x + m.m[5] * v.y + m.m[9] * v.z,
            m.m[2] * v.x + m.m[6] * v.y + m.m[10] * v.z};
}

// The whole particles of the accumulator, which keeps the rest. A rate or a
// step that is no finite number spawns nothing and starts the count afresh.
int TakeWholeParticles(float& accumulator)
{
    if (!std::isfinite(accumulator)) {
        accumulator = 0.0f;
        return 0;
    }
    // An accumulator of 2.75 yields 2 particles and keeps 0.75 for the next update. A negative
    // one, say -1.5, yields none and keeps -0.5.
    const float whole = std::trunc(accumulator);
    accumulator -= whole;
    // Converting a float beyond the int range is undefined, so such counts are capped before the
    // cast.
    if (whole >= static_cast<float>(INT_MAX)) {
        return INT_MAX;
    }
    return whole > 0.0f ? static_cast<int>(whole) : 0;
}
}

OPCore::OPCore()
{
    blend.enabled = 1;
    blend.source = {1, 3};
    blend.destination = {0, 1};
    material.flags = OMaterial::FLAG_FRONT;
    // White that fades out: delta is (0, 0, 0, -1), so at phase 0.25 the alpha is 0.75.
    colorRanges[0].Set({1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
}

OPCore::~OPCore()
{
    SetPoolSize(0);
}

// Pointers to old particles are invalid after this call. The members are reset before the
// allocation, so that a throwing new leaves a valid empty pool. The emission accumulator is kept.
void OPCore::SetPoolSize(uint32_t n)
{
    particles.reset();
    poolSize = 0;
    liveCount = 0;
    freeHead = nullptr;
    liveHead = nullptr;
    if (n == 0) {
        return;
    }
    particles.reset(new OParticle[n]);
    poolSize = n;
    for (uint32_t i = 0; i < n; ++i) {
        particles[i].previous = i > 0 ? &particles[i - 1] : nullptr;
        particles[i].next = i + 1 < n ? &particles[i + 1] : nullptr;
    }
    freeHead = &particles[0];
}

// Sets just the links, the alive flag and the count. The other fields still hold what the record's
// last use left in them, so the caller has to fill them in, as DefaultEmitProc does.
OParticle* OPCore::Spawn()
{
    OParticle* p = freeHead;
    if (p == nullptr) {
        return nullptr;
    }
    freeHead = p->next;
    if (freeHead != nullptr) {
        freeHead->previous = nullptr;
    }
    p->previous = nullptr;
    p->next = liveHead;
    if (liveHead != nullptr) {
        liveHead->previous = p;
    }
    liveHead = p;
    p->alive = 1;
    ++liveCount;
    return p;
}

// The alive flag makes a second Kill of the same particle harmless to the lists and the count. The
// particle must come from this core's pool, or the lists of two cores would be joined.
void OPCore::Kill(OParticle* p)
{
    if (p == nullptr || p->alive == 0) {
        return;
    }
    // A live particle without a predecessor is the head of the live list, so the head has to move
    // on.
    if (p->previous != nullptr) {
        p->previous->next = p->next;
    } else {
        liveHead = p->next;
    }
    if (p->next != nullptr) {
        p->next->previous = p->previous;
    }
    p->previous = nullptr;
    p->next = freeHead;
    if (freeHead != nullptr) {
        freeHead->previous = p;
    }
    freeHead = p;
    p->alive = 0;
    --liveCount;
}

int OPCore::GetUsedColorRanges() const
{
    return colorRangeCount > static_cast<uint32_t>(MAX_COLOR_RANGES) ? MAX_COLOR_RANGES
                                                                      : static_cast<int>(colorRangeCount);
}

void OPCore::Update(float dt)
{
    OModel::Update(dt);
    // Set before the procedures run, since they read it: with a time unit of 1000, a dt of 16
    // gives 0.016.
    seconds = dt / timeUnit;
    const float f = 1.0f + jitter;
    for (OParticle* p = liveHead; p != nullptr;) {
        // Killing relinks p onto the free list.
        OParticle* next = p->next;
        // Drawn anew for each particle and used for both age and phase, so the two advance
        // together.
        const float a = f >= AGE_JITTER_FROM ? RandomRange(1.0f, f) * seconds : seconds;
        p->age += a;
        if (p->age < lifetime) {
            p->phase += a;
            // The phase restarts at 0 and drops the excess: 0.98 + 0.05 becomes 0, not 0.03. A
            // lifetime above 1 therefore runs through the colours more than once.
            if (p->phase > 1.0f) {
                p->phase = 0.0f;
            }
        } else {
            Kill(p);
        }
        p = next;
    }
    // Expired particles are gone by now, so their records are free for this update's emission.
    // Emission comes last, so new particles are first drawn where they were emitted, not yet moved
    // or resized.
    UpdatePositions();
    UpdateSizes();
    UpdateColors();
    Emit();
}

// A null procedure switches its step off; the same holds for colours, positions and emission.
void OPCore::UpdateSizes()
{
    if (sizeProc != nullptr) {
        sizeProc(this);
    }
}

void OPCore::UpdateColors()
{
    if (colorProc != nullptr) {
        colorProc(this);
    }
}

void OPCore::UpdatePositions()
{
    if (positionProc != nullptr) {
        positionProc(this);
    }
}

void OPCore::Emit()
{
    if (emitProc != nullptr) {
        emitProc(this);
    }
}

// With the default sizes 0.5 and 0.1, d is -0.4, so a step of 0.016 seconds takes 0.0064 off the
// size. Without jitter the end size is reached after one particle second, whatever the lifetime.
void OPCore::DefaultSizeProc(OPCore* core)
{
    const float d = core->endSize - core->startSize;
    const float f = 1.0f + core->jitter;
    for (OParticle* p = core->liveHead; p != nullptr; p = p->next) {
        if (f >= JITTER_FROM) {
            p->size += RandomRange(1.0f, f) * core->seconds * d;
        } else {
            p->size += d * core->seconds;
        }
        p->halfSize = p->size / 2.0f;
    }
}

void OPCore::DefaultColorProc(OPCore* core)
{
    for (OParticle* p = core->liveHead; p != nullptr; p = p->next) {
        // The modulo keeps the index inside the array even if a replaced emission procedure stored
        // a larger one.
        const OPColorRange& range = core->colorRanges[p->colorRange % MAX_COLOR_RANGES];
        p->color = range.start + range.GetDelta() * p->phase;
    }
}

void OPCore::DefaultPositionProc(OPCore* core)
{
    for (OParticle* p = core->liveHead; p != nullptr; p = p->next) {
        p->position += p->velocity * core->seconds;
    }
}

void OPCore::DefaultEmitProc(OPCore* core)
{
    const OMesh& mesh = core->GetMesh();
    if (mesh.parts == nullptr || mesh.partCount < 1) {
        return;
    }
    const OModelPart& part = mesh.parts[0];
    if (part.faces == nullptr || part.faceCount < 1) {
        return;
    }
    // Computed in 64 bits because three times a large face count can overflow an int.
    const int64_t corners = int64_t{3} * part.faceCount;
    const bool useNormals = mesh.normals != nullptr && mesh.normalCount > 0;
    const float f = 1.0f + core->jitter;
    // Reached only when there are faces to emit from, so a core without them saves up no particles
    // for later. A rate of 1000 over 0.016 seconds adds 16.
    core->emissionAccumulator += core->emissionRate * core->seconds;
    const int n = TakeWholeParticles(core->emissionAccumulator);
    const bool jittered = f >= JITTER_FROM;
    OVector3 offset;
    if (f > JITTER_FROM) {
        // Drawn once per call, so the particles of one update share the same shift.
        const float h = f / 2.0f;
        offset.z = h - RandomScaled(f);
        offset.y = h - RandomScaled(f);
        offset.x = h - RandomScaled(f);
    }
    const OMatrix4& frame = core->frame;
    const int ranges = core->GetUsedColorRanges();
    for (int i = 0; i < n; ++i) {
        // One number selects both face and corner: r = 7 means face 2, corner 1.
        const int64_t r = PRandom() % corners;
        const OModelFace& face = part.faces[r / 3];
        const int corner = static_cast<int>(r % 3);
        OParticle* p = core->Spawn();
        if (p == nullptr) {
            // The remaining particles are dropped for good, since the accumulator has already been
            // reduced by n.
            return;
        }
        // A face whose indices were bad has null references: take the
        // origin for a missing vertex and no motion for a missing normal.
        const OVector3 vertex = face.vertices[corner] != nullptr ? *face.vertices[corner] : OVector3();
        const OVector3* normal = useNormals ? face.normals[corner] : nullptr;
        p->velocity = OVector3();
        if (jittered) {
            p->SetSize((1.0f + RandomScaled(core->jitter)) * core->startSize);
            if (normal != nullptr) {
                p->velocity = (offset + *normal) * (RandomRange(1.0f, f) * core->emissionSpeed);
            }
            p->position = offset + vertex;
            // A random head start in age keeps particles emitted together from expiring together.
            p->age = RandomRange(0.0f, core->jitter);
            p->phase = p->age;
        } else {
            p->SetSize(core->startSize);
            if (normal != nullptr) {
                p->velocity = *normal * core->emissionSpeed;
            }
            p->position = vertex;
            p->age = 0.0f;
            p->phase = 0.0f;
        }
        // The offset, vertex and normal are in the core's own space, so the conversion has to
        // follow their use. The frame's scale also applies to the speed: a frame that doubles
        // sizes doubles it.
        p->position = frame.TransformPoint(p->position);
        p->velocity = TransformDirection(frame, p->velocity);
        // The test also covers a count of 0, which would otherwise divide by zero; range 0 is used
        // then.
        p->colorRange = ranges < 2 ? 0u : static_cast<uint32_t>(PRandom() % ranges);
        p->color = core->colorRanges[p->colorRange].start;
    }
}

void OPCore::Draw()
{
    if (drawParticles == 0) {
        return;
    }
    OModel::Draw();
    if (liveHead != nullptr && g_Renderer != nullptr) {
        DrawParticles();
    }
}

void OPCore::DrawParticles()
{
    g_Renderer->PushState(true);
    material.Apply();
    depthTest.Apply();
    blend.Apply();
    alphaTest.Apply();
    OVector3 axisX(1.0f, 0.0f, 0.0f);
    OVector3 axisY(0.0f, 1.0f, 0.0f);
    // Without a camera the quads lie in the xy plane.
    if (const OCamera* camera = g_Renderer->GetCamera()) {
        axisX = camera->frame.GetColumn(0);
        axisY = camera->frame.GetColumn(1);
    }
    g_Renderer->ApplyStates();
    if (const OGLFunctions* gl = g_Renderer->GetGL()) {
        static const float CORNER_UV[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        gl->begin(GL_QUADS);
        for (const OParticle* p = liveHead; p != nullptr; p = p->next) {
            // a and b are half diagonals. With the default axes and a half size of 0.25 they are
            // (0.25, 0.25) and (0.25, -0.25), which gives the corners lower left, lower right,
            // upper right and upper left, in the order of CORNER_UV.
            const OVector3 a = (axisX + axisY) * p->halfSize;
            const OVector3 b = (axisX - axisY) * p->halfSize;
            const OVector3 corners[4] = {p->position - a, p->position + b, p->position + a, p->position - b};
            gl->color4fv(p->color.ToFloatPtr());
            for (int c = 0; c < 4; ++c) {
                gl->texCoord2fv(CORNER_UV[c]);
                gl->vertex3fv(&corners[c].x);
            }
        }
        gl->end();
    }
    g_Renderer->PushState(false);
}
