/*
 * Simulates water on a grid and draws it over a floor. Disturb adds to the heights and velocities;
 * Update advances them in fixed steps, lays a cosine wave over them and derives the drawn
 * positions, normals and shifted floor coordinates. DrawCaustics draws the floor and
 * DrawReflection the surface from these arrays. Init sizes the arrays and comes before the rest;
 * the wave is never written back into the simulated heights.
 */
#include "app/scene/GVWater.h"

#include "core/OLog.h"
#include "render/OBlend.h"
#include "render/ODepthTest.h"
#include "render/OGLFunctions.h"
#include "render/ORenderer.h"
#include "render/OTexObject.h"
#include "render/OTextureLoader.h"

#include <GL/glext.h>

#include <climits>
#include <cmath>

namespace {
// The single-precision 2π the phase wraps at.
constexpr double TWO_PI = static_cast<double>(6.2831854820251465f);
// A simulated height of 1000 lifts the drawn surface by one unit.
constexpr double HEIGHT_SCALE = 0.001;
// A grid of 64 x 64 runs 128 * 0.0005 = 0.064 steps a millisecond, about one in a 16 ms frame.
constexpr double STEPS_PER_CELL_MS = 0.0005;
constexpr float DEFAULT_DAMPING = 0.96f;
constexpr int DEPTH_LESS = 1;

bool HasImage(const OTexture& texture)
{
    const OTexObject* image = texture.GetImage();
    return image != nullptr && (image->textureName != 0 || image->pixels != nullptr);
}
}

GVWater::GVWater() : floorTexture(3, 1), reflectionTexture(3, 1)
{
    material.flags = (material.flags & ~OMaterial::FLAG_LIT) | OMaterial::FLAG_FRONT | OMaterial::FLAG_BACK;
    material.ambient = OVector4(0.0f, 0.3f, 0.75f, 1.0f);
    material.SetAlpha(0.5f);
    LoadCaustics();
}

void GVWater::LoadCaustics()
{
    // One caustics texture serves all instances through the global. After a failed load the next
    // instance tries again.
    if (g_CausticsTexture != nullptr) {
        return;
    }
    g_CausticsTexture = LoadTexture("DATA/caustics.bmp", 2, true);
    if (g_CausticsTexture != nullptr) {
        g_CausticsTexture->flagsLow |= OTexture::GEN_SPHERE_MAP_S | (OTexture::GEN_SPHERE_MAP_S << 1);
        g_CausticsTexture->flagsHigh |= OTexture::ENV_ADD;
        // DrawStrips sends its coordinates to unit 0, so the caustics on unit 1 rely on the
        // sphere-map bits set above.
        g_CausticsTexture->unit = 1;
    }
}

GVWater::~GVWater()
{
    FreeArrays();
}

// The range is tested before the cast, because converting a double that int cannot hold is
// undefined. The fraction is cut towards zero, so 2.9 gives 2 and -0.5 gives 0.
std::optional<int> GVWater::CellIndex(double coordinate)
{
    if (!std::isfinite(coordinate)) {
        return std::nullopt;
    }
    const double cell = std::trunc(coordinate);
    if (cell < static_cast<double>(INT_MIN) || cell > static_cast<double>(INT_MAX)) {
        return std::nullopt;
    }
    return static_cast<int>(cell);
}

void GVWater::Init(OVector3 origin, float newWidth, float newHeight, unsigned columns, unsigned rows)
{
    // The old grid goes first, so a size of zero leaves the water empty.
    FreeArrays();
    if (columns == 0 || rows == 0) {
        return;
    }
    floorOrigin = origin;
    // An odd size is rounded up, 63 to 64, which puts a column exactly at the centre.
    nx = columns + columns % 2;
    ny = rows + rows % 2;
    // An odd size at the top of the range rounds up past it.
    if (nx < columns || ny < rows) {
        // The largest unsigned value plus 1 wraps to 0, which is how the test above notices it.
        g_Log.Error("GVWater::Init: grid %u x %u is too large", columns, rows);
        nx = ny = 0;
        return;
    }
    const size_t count = static_cast<size_t>(nx) * ny;
    heights.assign(count, 0.0f);
    velocities.assign(count, 0.0f);
    waveOffsets.assign(count, 0.0f);
    positions.resize(count);
    normals.resize(count);
    floorPositions.resize(count);
    floorTexCoords.resize(count);
    baseTexCoords.resize(count);
    width = newWidth;
    height = newHeight;
    // Divided by nx, not nx - 1: a width of 8 with 4 columns gives x = -4, -2, 0 and 2, so the
    // last column stops one step short of the right edge.
    const double dx = static_cast<double>(width) / nx;
    const double dy = static_cast<double>(height) / ny;
    // Both sizes are even, so at least 2.
    const double du = 0.999 / (nx - 1);
    // The coordinates run from 0 to 0.999, so the last row stays just below 1.
    const double dv = 0.999 / (ny - 1);
    for (unsigned i = 0; i < nx; ++i) {
        for (unsigned j = 0; j < ny; ++j) {
            const size_t k = Index(i, j);
            positions[k] = OVector3(static_cast<float>((i - nx / 2.0) * dx), static_cast<float>((j - ny / 2.0) * dy),
                0.0f);
            normals[k] = OVector3(0.0f, 0.0f, 1.0f);
            floorPositions[k] = positions[k];
            baseTexCoords[k] = OVector2(static_cast<float>(i * du), static_cast<float>(j * dv));
            floorTexCoords[k] = baseTexCoords[k];
        }
    }
    // Needs nx and ny, and replaces a damping set earlier, so a caller's own factor has to be set
    // after Init.
    SetDamping(DEFAULT_DAMPING);
}

void GVWater::SetWave(const float& speed, const float& amplitude, const OVector3& direction)
{
    waveSpeed = speed;
    waveAmplitude = amplitude;
    waveDirection = direction;
}

void GVWater::SetDamping(float d)
{
    // Without a grid the exponent below would divide by zero.
    if (nx + ny == 0) {
        return;
    }
    // Written as a negated comparison so that NaN is refused too.
    if (!(d > 0.0f) || !std::isfinite(d)) {
        g_Log.Error("GVWater::SetDamping: %g is not a positive factor", static_cast<double>(d));
        return;
    }
    // This is d to the power 100 / (nx + ny). Larger grids take more steps a millisecond, so each
    // step must damp less: 0.96 stays 0.96 on 50 x 50 but becomes about 0.98 on 100 x 100, where
    // twice as many steps run.
    damping = static_cast<float>(std::exp(std::log(static_cast<double>(d)) * 100.0 / (nx + ny)));
}

void GVWater::SetTextures(const OProjTexture& projected, const OTexture& reflection)
{
    projTexture = projected;
    reflectionTexture = reflection;
}

void GVWater::SetBackground(const OTexture& background)
{
    // Only the image is taken over; the floor keeps its own flags and adds to them.
    floorTexture.image = background.image;
    floorTexture.flagsHigh |= OTexture::ENV_REPLACE | OTexture::ENV_ADD;
}

void GVWater::SetColor(const OMaterial& m)
{
    // Replaces the whole material, including the flags and the alpha the constructor chose.
    material = m;
}

void GVWater::Disturb(unsigned i, unsigned j, float dh, float dv)
{
    // One NaN would spread over the whole field and stay.
    if (i >= nx || j >= ny || !std::isfinite(dh) || !std::isfinite(dv)) {
        return;
    }
    const size_t k = Index(i, j);
    // Step leaves the two outer rings alone, so a height added there stays until the next Init.
    // Elsewhere it spreads as a ripple.
    heights[k] += dh;
    velocities[k] += dv;
}

float GVWater::GetHeight(unsigned i, unsigned j) const
{
    // The drawn height of the last update that stepped, wave and scale included, not the simulated
    // one.
    return i < nx && j < ny ? positions[Index(i, j)].z : 0.0f;
}

void GVWater::GetNormal(unsigned i, unsigned j, OVector3& normal) const
{
    // Compared without adding, so that a wrapped negative cell stays outside.
    if (nx >= 2 && ny >= 2 && i >= 1 && j >= 1 && i <= nx - 2 && j <= ny - 2) {
        normal = normals[Index(i, j)];
    } else {
        normal = OVector3(0.0f, 0.0f, 1.0f);
    }
}

void GVWater::FreeArrays()
{
    heights = {};
    velocities = {};
    waveOffsets = {};
    positions = {};
    normals = {};
    floorPositions = {};
    floorTexCoords = {};
    baseTexCoords = {};
    // The sizes fall to zero with the arrays, so the loops and index tests elsewhere do not reach
    // into empty vectors.
    nx = ny = 0;
    width = height = 0.0f;
}

void GVWater::Update(float dt)
{
    // A frame time that is not finite would stall the step loop or poison the phase.
    if (!std::isfinite(dt)) {
        return;
    }
    double next = phase + static_cast<double>(dt) * waveSpeed;
    if (std::isfinite(next)) {
        // fmod is exact: the result of taking off one turn at a time.
        if (next > TWO_PI) {
            // A phase of 7.0 becomes about 0.717.
            next = std::fmod(next, TWO_PI);
            // Taking off whole turns stops at 2π, never at 0.
            if (next == 0.0) {
                next = TWO_PI;
            }
        } else if (next < 0.0) {
            // A phase of -1 becomes about 5.283.
            next = std::fmod(next, TWO_PI) + TWO_PI;
        }
        phase = next;
    }
    // Steps are run ahead of time and the debt is kept: 1.024 runs two steps and leaves -0.976,
    // and the next frame of the same length then runs one.
    accumulator += (static_cast<double>(nx) + ny) * dt * STEPS_PER_CELL_MS;
    if (accumulator < 0.0) {
        // Without a step the surface keeps its last shape, although the phase has moved on.
        return;
    }
    do {
        Step();
        accumulator -= 1.0;
    } while (accumulator > 0.0);

    const size_t count = static_cast<size_t>(nx) * ny;
    for (size_t k = 0; k < count; ++k) {
        // The length of waveDirection sets how close the crests lie. As the phase grows they move
        // against that direction.
        const double argument = static_cast<double>(positions[k].x) * waveDirection.x
            + static_cast<double>(positions[k].y) * waveDirection.y + phase;
        const double wave = waveAmplitude * std::cos(argument);
        waveOffsets[k] = static_cast<float>(wave);
        positions[k].z = static_cast<float>((heights[k] + wave) * HEIGHT_SCALE);
    }
    // A pass of its own, because a normal reads neighbours on both sides and their z must already
    // be this update's.
    for (unsigned i = 0; i < nx; ++i) {
        for (unsigned j = 0; j < ny; ++j) {
            const size_t k = Index(i, j);
            // The outermost ring lacks a neighbour on one side and gets a straight normal.
            if (i < 1 || j < 1 || i + 2 > nx || j + 2 > ny) {
                normals[k] = OVector3(0.0f, 0.0f, 1.0f);
                continue;
            }
            // The difference spans two cells and is not divided by their spacing.
            const double sx = static_cast<double>(positions[Index(i + 1, j)].z) - positions[Index(i - 1, j)].z;
            const double sy = static_cast<double>(positions[Index(i, j + 1)].z) - positions[Index(i, j - 1)].z;
            const double length = std::sqrt(sx * sx + sy * sy + 1.0);
            normals[k] = OVector3(static_cast<float>(sx / length), static_cast<float>(sy / length),
                static_cast<float>(1.0 / length));
        }
    }
    for (size_t k = 0; k < count; ++k) {
        // Taken from the base coordinates each time, so the shifts do not add up; none is more
        // than a tenth of the texture.
        floorTexCoords[k] = OVector2(static_cast<float>(baseTexCoords[k].x - 0.1 * normals[k].x),
            static_cast<float>(baseTexCoords[k].y - 0.1 * normals[k].y));
    }
}

void GVWater::Step()
{
    const auto h = [this](unsigned i, unsigned j) { return static_cast<double>(heights[Index(i, j)]); };
    // Stops two cells short of each edge. Written as i + 3 <= nx because nx - 3 would wrap round
    // on a grid of two columns.
    for (unsigned i = 2; i + 3 <= nx; ++i) {
        for (unsigned j = 2; j + 3 <= ny; ++j) {
            // Side neighbours weigh 4 and corners 1, which makes 20 in all.
            const double s = 4.0 * (h(i - 1, j) + h(i + 1, j) + h(i, j - 1) + h(i, j + 1)) + h(i - 1, j - 1)
                + h(i + 1, j - 1) + h(i - 1, j + 1) + h(i + 1, j + 1);
            float& v = velocities[Index(i, j)];
            // Dividing by 25 rather than 20 also pulls a flat surface back to zero: at height 35
            // everywhere s is 700, s / 25 is 28, and the velocity grows by 7 / 7 = 1 before
            // damping.
            v = static_cast<float>((v + (h(i, j) - s / 25.0) / 7.0) * damping);
        }
    }
    // Heights move only after all velocities are done, so every cell has seen the same field. The
    // velocity is subtracted, so a positive one lowers the surface.
    for (unsigned i = 2; i + 3 <= nx; ++i) {
        for (unsigned j = 2; j + 3 <= ny; ++j) {
            const size_t k = Index(i, j);
            heights[k] = static_cast<float>(static_cast<double>(heights[k]) - velocities[k]);
        }
    }
}

// Both callers have tested g_Renderer before coming here. Null texCoords means that no coordinates
// are sent.
void GVWater::DrawStrips(const std::vector<OVector3>& vertices, const std::vector<OVector2>* texCoords) const
{
    const OGLFunctions* gl = g_Renderer->GetGL();
    if (gl == nullptr || nx == 0 || ny == 0) {
        return;
    }
    // Each strip joins rows k and k + 1, so ny rows give ny - 1 strips.
    for (unsigned k = 0; k + 1 < ny; ++k) {
        gl->begin(GL_QUAD_STRIP);
        for (unsigned i = 0; i < nx; ++i) {
            for (unsigned j = k; j <= k + 1; ++j) {
                const size_t c = Index(i, j);
                if (texCoords != nullptr) {
                    gl->multiTexCoord2fvARB(GL_TEXTURE0_ARB, &(*texCoords)[c].x);
                }
                // OpenGL ties the current normal and coordinates to a vertex when the vertex is
                // sent, so they go first.
                gl->normal3fv(&normals[c].x);
                gl->vertex3fv(&vertices[c].x);
            }
        }
        gl->end();
    }
}

void GVWater::DrawCaustics()
{
    if (g_Renderer == nullptr) {
        return;
    }
    RendererPushMatrix();
    // Moves the floor by its origin on top of the water's frame; DrawReflection uses the frame
    // alone.
    const OMatrix4 placed = OMatrix4::Translation(floorOrigin) * frame;
    g_Renderer->MultMatrix(placed.ToFloatPtr(), ORenderer::MATRIX_MODELVIEW);
    material.Disable();
    ODepthTest depth(DEPTH_LESS, 0);
    depth.Apply();
    const bool floorApplied = HasImage(floorTexture);
    if (floorApplied) {
        floorTexture.Apply();
    }
    if (g_CausticsTexture != nullptr) {
        g_CausticsTexture->Apply();
    }
    g_Renderer->ApplyStates();
    const OGLFunctions* gl = g_Renderer->GetGL();
    // The multitexture function is an extension and may be missing, and a null pointer must not be
    // called.
    const bool sendTexCoords = floorApplied && gl != nullptr && gl->multiTexCoord2fvARB != nullptr;
    DrawStrips(floorPositions, sendTexCoords ? &floorTexCoords : nullptr);
    RendererPopMatrix();
}

void GVWater::DrawReflection()
{
    if (g_Renderer == nullptr) {
        return;
    }
    RendererPushMatrix();
    g_Renderer->SetTexture(nullptr);
    if (HasImage(projTexture)) {
        projTexture.Apply();
    }
    if (HasImage(reflectionTexture)) {
        reflectionTexture.Apply();
    }
    g_Renderer->MultMatrix(frame.ToFloatPtr(), ORenderer::MATRIX_MODELVIEW);
    material.Apply();
    OBlend blend;
    // Blending mixes the surface with what is already drawn, so the floor has to be drawn before
    // it to show through.
    blend.enabled = 1;
    blend.Apply();
    g_Renderer->ApplyStates();
    DrawStrips(positions, nullptr);
    RendererPopMatrix();
}
