#pragma once

#include "core/O3D.h"
#include "core/OVector2.h"
#include "core/OVector3.h"
#include "render/OMaterial.h"
#include "render/OProjTexture.h"
#include "render/OTexture.h"

#include <optional>
#include <vector>

// The pool under the playing field: a height field of nx × ny cells, rippled
// by a damped nine-point filter and a travelling cosine wave, drawn as a floor
// whose picture bends with the surface (caustics pass) and as the translucent
// surface itself (reflection pass). Cell (i, j) is element i·ny + j of every
// array. The two outermost rings of cells never move by themselves.
class GVWater : public O3D {
public:
    // Loads the caustics pattern into g_CausticsTexture unless it is loaded already.
    GVWater();
    ~GVWater() override;
    GVWater(const GVWater&) = delete;
    GVWater& operator=(const GVWater&) = delete;

    // dt in milliseconds: advances the wave phase and runs the simulation
    // steps owed, then the wave, the normals and the bent floor coordinates.
    void Update(float dt) override;
    // Nothing without a current renderer.
    virtual void DrawCaustics();
    virtual void DrawReflection();

    // A new grid centred on the node; odd sizes are rounded up to even, a
    // zero size leaves the grid empty. Keeps the phase and the accumulator.
    void Init(OVector3 origin, float width, float height, unsigned nx, unsigned ny);
    // speed in radians per millisecond; the direction's length is the spatial frequency.
    void SetWave(const float& speed, const float& amplitude, const OVector3& direction);
    // d is the factor per 100 steps over nx + ny cells; needs a grid.
    void SetDamping(float d);
    void SetTextures(const OProjTexture& projected, const OTexture& reflection);
    // The floor shares the background's image and shows it unmodulated.
    void SetBackground(const OTexture& background);
    void SetColor(const OMaterial& m);
    // Cells outside the grid are ignored.
    void Disturb(unsigned i, unsigned j, float dh, float dv);
    // The shown height (wave included, scaled); 0 outside the grid.
    float GetHeight(unsigned i, unsigned j) const;
    // (0, 0, 1) on the outer ring and outside the grid.
    void GetNormal(unsigned i, unsigned j, OVector3& normal) const;
    void FreeArrays();

    // The cell a coordinate truncates to (toward zero, so up to one cell
    // outside still gives cell 0); none for a value that is not finite or
    // whose integer part is outside the int range.
    static std::optional<int> CellIndex(double coordinate);
    // Loads g_CausticsTexture from the current folder unless it is loaded:
    // the first water does it, and a process started away from its data
    // calls it again once it is there.
    static void LoadCaustics();

    unsigned GetColumns() const { return nx; }
    unsigned GetRows() const { return ny; }
    float GetWidth() const { return width; }
    float GetDepth() const { return height; }
    float GetVelocity(unsigned i, unsigned j) const { return velocities[Index(i, j)]; }
    const OVector3& GetSurfacePosition(unsigned i, unsigned j) const { return positions[Index(i, j)]; }
    const OVector3& GetCellNormal(unsigned i, unsigned j) const { return normals[Index(i, j)]; }
    const OVector2& GetFloorTexCoord(unsigned i, unsigned j) const { return floorTexCoords[Index(i, j)]; }
    const OVector2& GetBaseTexCoord(unsigned i, unsigned j) const { return baseTexCoords[Index(i, j)]; }

    float waveSpeed = 0.0f;
    float waveAmplitude = 0.0f;
    OVector3 waveDirection;
    OVector3 floorOrigin;
    OMaterial material;
    // Unit 0 of the floor pass.
    OTexture floorTexture;
    OProjTexture projTexture;
    OTexture reflectionTexture;
    float damping = 0.0f;
    // Simulation steps owed.
    double accumulator = 0.0;
    // Radians, in [0, 2π].
    double phase = 0.0;

private:
    size_t Index(unsigned i, unsigned j) const { return static_cast<size_t>(i) * ny + j; }
    void Step();
    // One quad strip a row pair; texCoords null sends none.
    void DrawStrips(const std::vector<OVector3>& vertices, const std::vector<OVector2>* texCoords) const;

    unsigned nx = 0;
    unsigned ny = 0;
    float width = 0.0f;
    float height = 0.0f;
    std::vector<float> heights;
    std::vector<float> velocities;
    std::vector<float> waveOffsets;
    std::vector<OVector3> positions;
    std::vector<OVector3> normals;
    std::vector<OVector3> floorPositions;
    std::vector<OVector2> floorTexCoords;
    std::vector<OVector2> baseTexCoords;
};

// The caustics pattern, loaded once and kept for the whole process; null when
// "DATA/caustics.bmp" did not load.
extern OTexture* g_CausticsTexture;

// The one water surface, built before the entry point.
extern GVWater g_Water;
// Handed to the water by the scene: the projector (default state) and the
// reflection picture.
extern OProjTexture g_ProjTexture;
extern OTexture g_ReflectionTexture;
