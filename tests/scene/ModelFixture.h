#pragma once

#include "scene/OModel.h"

#include <cmath>
#include <initializer_list>
#include <vector>

// A mesh of vertex i at (i, 2i, -i) with normal (0, 0, 1) and texture
// coordinate (i / 10, 1 - i / 10) where the model has them; part p holds
// faceCounts[p] faces over consecutive vertices (0 1 2, 1 2 3, ...), so that
// every corner is told apart by its position.
inline void BuildStripMesh(OModel& model, std::initializer_list<int> faceCounts, bool normals = true,
    bool texCoords = true)
{
    int corners = 2;
    for (int count : faceCounts) {
        corners += count;
    }
    model.CreateMesh(corners, normals ? corners : 0, texCoords ? corners : 0, static_cast<int>(faceCounts.size()));
    OMesh& mesh = model.GetMesh();
    for (int i = 0; i < corners; ++i) {
        const float f = static_cast<float>(i);
        mesh.vertices[i].Set(f, 2.0f * f, 0.0f - f);
        if (normals) {
            mesh.normals[i].Set(0.0f, 0.0f, 1.0f);
        }
        if (texCoords) {
            mesh.texCoords[i].Set(f / 10.0f, 1.0f - f / 10.0f);
        }
    }
    int first = 0;
    int p = 0;
    for (int count : faceCounts) {
        OModelPart& part = mesh.parts[p++];
        (void)part.SetFaceCount(count);
        for (int f = 0; f < count; ++f, ++first) {
            (void)mesh.SetFace(part.faces[f], first, first + 1, first + 2);
        }
    }
}

// One part of one face over the given corners.
inline void BuildTriangle(OModel& model, const OVector3& a, const OVector3& b, const OVector3& c)
{
    model.CreateMesh(3, 3, 3, 1);
    OMesh& mesh = model.GetMesh();
    const OVector3 corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        mesh.vertices[i] = corners[i];
        mesh.normals[i].Set(0.0f, 0.0f, 1.0f);
        mesh.texCoords[i].Set(static_cast<float>(i == 1), static_cast<float>(i == 2));
    }
    (void)mesh.parts[0].SetFaceCount(1);
    (void)mesh.SetFace(mesh.parts[0].faces[0], 0, 1, 2);
}

// A sphere of 2 * slices * stacks triangles in one part (those at the poles
// have two corners in one place), with unit normals and texture coordinates
// wrapped once around it and once from pole to pole.
inline void BuildSphereMesh(OModel& model, float radius, int slices, int stacks)
{
    const int columns = slices + 1;
    const int count = columns * (stacks + 1);
    model.CreateMesh(count, count, count, 1);
    OMesh& mesh = model.GetMesh();
    const float pi = 3.14159265f;
    for (int j = 0; j <= stacks; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(stacks);
        const float polar = v * pi;
        for (int i = 0; i <= slices; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(slices);
            const float around = u * 2.0f * pi;
            const OVector3 n(std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around));
            const int k = j * columns + i;
            mesh.normals[k] = n;
            mesh.vertices[k] = n * radius;
            mesh.texCoords[k].Set(u, 1.0f - v);
        }
    }
    OModelPart& part = mesh.parts[0];
    (void)part.SetFaceCount(2 * slices * stacks);
    int f = 0;
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < slices; ++i) {
            const int a = j * columns + i;
            const int b = a + columns;
            // Counter-clockwise seen from outside.
            (void)mesh.SetFace(part.faces[f++], a, a + 1, b + 1);
            (void)mesh.SetFace(part.faces[f++], a, b + 1, b);
        }
    }
}
