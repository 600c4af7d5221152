#pragma once

#include "core/OMatrix4.h"
#include "core/OVector3.h"

#include <cstdint>

class OChunkReader;
class OChunkWriter;

// The base scene node: a local frame, an active flag and a debug-axes word.
// The frame's axes are in the parent's coordinates and their lengths are the
// node's scale. All angles are in radians.
class O3D {
public:
    // The node's chunk; its fields 1 and 2 also sit in every subclass's chunk.
    static constexpr uint32_t CHUNK_ID = 29;
    static constexpr uint32_t FIELD_FRAME = 1;
    static constexpr uint32_t FIELD_ACTIVE = 2;

    O3D();
    O3D(const O3D&) = default;
    O3D& operator=(const O3D&) = default;

    virtual void Write(OChunkWriter& writer, const char* name);
    virtual bool Read(OChunkReader& reader, int index);
    virtual ~O3D();
    virtual void Update(float dt);
    // The debug axes, in the coordinates current when called.
    virtual void Draw();
    // Right-handed, about (x, y, z) in the parent's coordinates, through the
    // position; a zero axis changes nothing.
    virtual void Rotate(float angle, float x, float y, float z);
    virtual void Translate(float x, float y, float z);
    // Sets the axis lengths, keeping their directions; an axis of length 0
    // grows again along the direction it last had, turned as the node was.
    virtual void Scale(float x, float y, float z);
    // Turns the node so that direction is carried onto the direction to point.
    virtual void TurnTo(OVector3 point, OVector3 direction);
    // Points the z axis at the point with world +z as the up reference; the
    // axes come out with length 1.
    virtual void LookAt(float x, float y, float z);
    virtual void LookAt(const OVector3& target, const OVector3& up);
    virtual void Apply();

    void RotateX(float a);
    void RotateY(float a);
    void RotateZ(float a);
    void RotateWorldY(float a);
    void RotateWorldZ(float a);
    void RotateEuler(const OVector3& angles);
    // Mode 0 points z at the other node and takes up from its y axis; mode 1
    // keeps y at world +z and takes z from the other's z axis. The axis
    // lengths stay. Other modes change nothing.
    void FaceCamera(const O3D& other, int mode);
    void SetScale(float s);
    void SetScale3(float x, float y, float z);

    OVector3 GetAxis(int i) const { return frame.GetColumn(i); }
    OVector3 GetPosition() const { return frame.GetColumn(3); }
    void SetAxis(int i, const OVector3& axis) { frame.SetColumn(i, axis); }
    void SetPosition(const OVector3& position) { frame.SetColumn(3, position); }

    OMatrix4 frame;
    // Persisted; its meaning belongs to the subclasses (models skip inactive nodes).
    int active = 1;
    // Non-zero shows the axes: bits 8-15 length - 1, 16-23 line width - 1,
    // 24-31 colour intensity x 255. Not persisted.
    uint32_t axisDisplay = 0;

private:
    void RotateAxes(const OVector3& unitAxis, float angle);
    // The axes' unit directions as they last were, turned with every turn of
    // the node: a zero axis has none of its own.
    void KeepDirections();

    OMatrix4 directions;
};

// Push (pop) the current renderer's matrix and render states; nothing without one.
void RendererPushMatrix();
void RendererPopMatrix();
