/*
 * Keeps a scene node's frame together with a second matrix, directions, which remembers a unit
 * direction for each axis. The turning methods apply one rotation to both, and Scale falls back on
 * directions when an axis has length 0. Read and both LookAt overloads replace the axes outright
 * and then call KeepDirections. SetAxis writes only the frame, so a method that changes an axis
 * through it must bring directions along as well.
 */
#include "core/O3D.h"

#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
#include "core/ONodeRenderer.h"

#include <cmath>

namespace {
OVector3 Normalized(OVector3 v)
{
    return v.Normalize();
}

// Turns the axes a and b of m within their plane: a' = a c + b s, b' = -a s + b c.
void TurnPair(OMatrix4& m, int a, int b, float c, float s)
{
    // Both columns are copied first, because the second assignment still needs the old a: with c =
    // 0 and s = 1, a becomes the old b and b becomes the old -a.
    const OVector3 u = m.GetColumn(a);
    const OVector3 v = m.GetColumn(b);
    m.SetColumn(a, u * c + v * s);
    m.SetColumn(b, -u * s + v * c);
}

// Rodrigues' turn of v about the unit axis k.
OVector3 Turned(const OVector3& v, const OVector3& k, float c, float s)
{
    // The part of v along k survives the turn. k = (0, 0, 1), v = (1, 0, 0), c = 0 and s = 1 give
    // along = 0 and the result (0, 1, 0).
    float along = static_cast<float>(OVector3::Dot(k, v));
    return v * c + k * (along * (1.0f - c)) + OVector3::Cross(k, v) * s;
}
} // namespace

O3D::O3D()
{
    frame.SetIdentity();
    directions.SetIdentity();
}

void O3D::KeepDirections()
{
    for (int i = 0; i < 3; ++i) {
        const OVector3 axis = GetAxis(i);
        if (!(axis == 0.0f)) {
            directions.SetColumn(i, Normalized(axis));
        }
    }
}

O3D::~O3D() = default;

void O3D::Write(OChunkWriter& writer, const char* name)
{
    writer.BeginChunk(CHUNK_ID, name, this);
    writer.WriteField(OChunkReader::CODE_MATRIX, FIELD_FRAME, &frame, 1, 0);
    writer.WriteField(OChunkReader::CODE_INTEGER, FIELD_ACTIVE, &active, 1, 0);
    writer.EndChunk();
}

bool O3D::Read(OChunkReader& reader, int index)
{
    // If a subclass has already begun a chunk for this object, this only raises that chunk's
    // reentry count, and the fields below are looked up in the subclass's chunk.
    if (!reader.BeginChunk(CHUNK_ID, index, this)) {
        return false;
    }
    // A field that is missing or cannot be read leaves the current value.
    if (reader.FindField(OChunkReader::CODE_MATRIX, FIELD_FRAME) != 0) {
        OMatrix4 stored = frame;
        if (reader.ReadField(&stored, 1)) {
            frame = stored;
            // directions is not stored in the file, so it is derived from the new frame.
            KeepDirections();
        }
    }
    if (reader.FindField(OChunkReader::CODE_INTEGER, FIELD_ACTIVE) != 0) {
        int stored = active;
        if (reader.ReadField(&stored, 1)) {
            active = stored;
        }
    }
    return reader.EndChunk();
}

void O3D::Update(float /*dt*/) {}

void O3D::Apply() {}

void O3D::Draw()
{
    ONodeRenderer* renderer = CurrentNodeRenderer();
    if (axisDisplay == 0 || renderer == nullptr) {
        return;
    }
    // The word 0x80020900 gives length 9 + 1 = 10, width 2 + 1 = 3 and intensity 128 / 255, about
    // 0.5.
    float length = static_cast<float>(((axisDisplay >> 8) & 0xFF) + 1);
    float width = static_cast<float>(((axisDisplay >> 16) & 0xFF) + 1);
    float intensity = static_cast<float>((axisDisplay >> 24) & 0xFF) / 255.0f;
    RendererPushMatrix();
    const OVector3 position = GetPosition();
    OVector3 points[6];
    OVector3 colours[3];
    for (int i = 0; i < 3; ++i) {
        // Points go in pairs, start then end. The axis keeps its scale, so an axis of length 2
        // with length = 10 is drawn 20 long.
        points[2 * i] = position;
        points[2 * i + 1] = position + GetAxis(i) * length;
        colours[i][i] = intensity;
    }
    renderer->DrawLines(points, colours, 3, width);
    RendererPopMatrix();
}

// k must have length 1, or Turned would distort the axes. Column 3 is not touched, so the node
// turns on the spot.
void O3D::RotateAxes(const OVector3& k, float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    for (int i = 0; i < 3; ++i) {
        SetAxis(i, Turned(GetAxis(i), k, c, s));
        directions.SetColumn(i, Turned(directions.GetColumn(i), k, c, s));
    }
}

void O3D::Rotate(float angle, float x, float y, float z)
{
    OVector3 axis(x, y, z);
    if (axis == 0.0f) {
        return;
    }
    RotateAxes(axis.Normalize(), angle);
}

void O3D::Translate(float x, float y, float z)
{
    SetPosition(GetPosition() + OVector3(x, y, z));
}

void O3D::Scale(float x, float y, float z)
{
    const float lengths[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        OVector3 axis = GetAxis(i);
        double current = std::sqrt(OVector3::Dot(axis, axis));
        if (current == 0.0) {
            // A node scaled to 0 must grow again, along the direction it had.
            SetAxis(i, directions.GetColumn(i) * lengths[i]);
        } else {
            // The direction is saved before the axis is resized, so a later call can undo a length
            // of 0. Axis (0, 2, 0) with length 6 stores (0, 1, 0) and becomes (0, 6, 0).
            directions.SetColumn(i, axis * static_cast<float>(1.0 / current));
            SetAxis(i, axis * static_cast<float>(lengths[i] / current));
        }
    }
}

void O3D::TurnTo(OVector3 point, OVector3 direction)
{
    OVector3 position = GetPosition();
    if (point == position || direction == 0.0f) {
        return;
    }
    OVector3 d = point - position;
    // The order of the operands sets the sense of the turn: direction (1, 0, 0) and d (0, 5, 0)
    // give k = (0, 0, 1), a quarter turn from x to y.
    OVector3 k = OVector3::Cross(direction, d).Normalize();
    RotateAxes(k, OVector3::AngleTo(d, direction));
}

void O3D::LookAt(float x, float y, float z)
{
    OVector3 point(x, y, z);
    OVector3 position = GetPosition();
    if (point == position) {
        return;
    }
    OVector3 axisZ = Normalized(point - position);
    // Takes away the part of world +z that lies along axisZ, so up is perpendicular to it: axisZ
    // (0.6, 0, 0.8) gives (-0.48, 0, 0.36), normalised to (-0.8, 0, 0.6).
    OVector3 up = OVector3(0.0f, 0.0f, 1.0f) - axisZ * axisZ.z;
    OVector3 axisY = GetAxis(1);
    if (up == 0.0f) {
        axisY = -axisY;
    } else {
        axisY = up.Normalize();
    }
    SetAxis(2, axisZ);
    SetAxis(1, axisY);
    SetAxis(0, OVector3::Cross(axisY, axisZ));
    KeepDirections();
}

void O3D::LookAt(const OVector3& target, const OVector3& up)
{
    OVector3 position = GetPosition();
    if (target == position || up == 0.0f) {
        return;
    }
    OVector3 axisZ = Normalized(target - position);
    OVector3 axisX = OVector3::Cross(up, axisZ);
    float lengthSquared = axisX.LengthSquared();
    // For an up of length 1 this limit means a sine of about 0.003: up is nearly parallel to
    // axisZ, so the node's current y axis takes its place.
    if (lengthSquared < 1e-5f) {
        axisX = OVector3::Cross(GetAxis(1), axisZ).Normalize();
    } else {
        axisX /= std::sqrt(lengthSquared);
    }
    SetAxis(2, axisZ);
    SetAxis(0, axisX);
    // y is computed from the other two axes, so the caller's up need not be perpendicular to the
    // line of sight.
    SetAxis(1, OVector3::Cross(axisZ, axisX));
    KeepDirections();
}

void O3D::RotateX(float a)
{
    float c = std::cos(a);
    float s = std::sin(a);
    // Mixing the node's own columns turns it about its own x axis, not the parent's, and leaves
    // the position alone.
    TurnPair(frame, 1, 2, c, s);
    TurnPair(directions, 1, 2, c, s);
}

void O3D::RotateY(float a)
{
    float c = std::cos(a);
    float s = std::sin(a);
    // The sine is negated because a right-handed turn about y carries z to x: at a quarter turn x
    // becomes -z and z becomes x.
    TurnPair(frame, 0, 2, c, -s);
    TurnPair(directions, 0, 2, c, -s);
}

void O3D::RotateZ(float a)
{
    float c = std::cos(a);
    float s = std::sin(a);
    TurnPair(frame, 0, 1, c, s);
    TurnPair(directions, 0, 1, c, s);
}

void O3D::RotateWorldY(float a)
{
    // Multiplying on the left turns in the parent's coordinates, so the position swings about the
    // parent's origin too.
    frame = OMatrix4::RotationY(a) * frame;
    directions = OMatrix4::RotationY(a) * directions;
}

void O3D::RotateWorldZ(float a)
{
    frame = OMatrix4::RotationZ(a) * frame;
    directions = OMatrix4::RotationZ(a) * directions;
}

void O3D::RotateEuler(const OVector3& angles)
{
    OMatrix4 rotation = OMatrix4::RotationEuler(angles.x, angles.y, angles.z);
    for (int i = 0; i < 3; ++i) {
        // The 3 x 3 part only: an axis is a direction.
        SetAxis(i, rotation.TransformPoint(GetAxis(i)) - rotation.GetColumn(3));
        directions.SetColumn(i, rotation.TransformPoint(directions.GetColumn(i)) - rotation.GetColumn(3));
    }
}

void O3D::FaceCamera(const O3D& other, int mode)
{
    if (mode != 0 && mode != 1) {
        return;
    }
    float lengths[3];
    for (int i = 0; i < 3; ++i) {
        // The lengths are taken before the axes are replaced, as they are put back at the end.
        lengths[i] = GetAxis(i).Length();
    }
    OVector3 axisX;
    OVector3 axisY;
    OVector3 axisZ;
    if (mode == 0) {
        axisZ = Normalized(other.GetPosition() - GetPosition());
        OVector3 otherY = other.GetAxis(1);
        axisY = otherY - axisZ * static_cast<float>(OVector3::Dot(otherY, axisZ));
        if (axisY == 0.0f) {
            axisX.Set(1.0f, 0.0f, 0.0f);
            axisY.Set(0.0f, 1.0f, 0.0f);
        } else {
            axisY.Normalize();
            axisX = OVector3::Cross(axisY, axisZ);
        }
    } else {
        axisY.Set(0.0f, 0.0f, 1.0f);
        OVector3 otherZ = other.GetAxis(2);
        // Flattens the other node's z axis into the xy plane: (0, 3, 4) becomes (0, 3, 0), then
        // (0, 1, 0) once normalised.
        axisZ = otherZ - axisY * static_cast<float>(OVector3::Dot(otherZ, axisY));
        if (axisZ == 0.0f) {
            // The other node looks straight up or down, so a fixed pair is used that still
            // satisfies x = y cross z.
            axisZ.Set(0.0f, -1.0f, 0.0f);
            axisX.Set(1.0f, 0.0f, 0.0f);
        } else {
            axisZ.Normalize();
            axisX = OVector3::Cross(axisY, axisZ);
        }
    }
    SetAxis(0, axisX * lengths[0]);
    SetAxis(1, axisY * lengths[1]);
    SetAxis(2, axisZ * lengths[2]);
    // The unit axes are stored even where a length is 0, so Scale can grow that axis along the new
    // facing.
    directions.SetColumn(0, axisX);
    directions.SetColumn(1, axisY);
    directions.SetColumn(2, axisZ);
}

void O3D::SetScale(float s)
{
    SetScale3(s, s, s);
}

void O3D::SetScale3(float x, float y, float z)
{
    // Scale is virtual, so a subclass's override also serves SetScale and SetScale3.
    Scale(x, y, z);
}

void RendererPushMatrix()
{
    // The renderer is looked up on each call, so a push and its pop match only while the same
    // renderer stays current.
    if (ONodeRenderer* renderer = CurrentNodeRenderer()) {
        renderer->PushState(true);
    }
}

void RendererPopMatrix()
{
    if (ONodeRenderer* renderer = CurrentNodeRenderer()) {
        renderer->PushState(false);
    }
}
