/*
 * Builds a flat grid mesh in one call: it checks the size, allocates the vertices and one part,
 * fills the vertices row by row from the top, then joins them into two triangles a cell. The face
 * loop relies on the numbering j * columns + i that the vertex loop sets.
 */
#include "scene/BuildGridMesh.h"

#include "core/OLog.h"
#include "scene/OModel.h"

#include <cstdint>

namespace {
// Keeps the vertex count and 6 n m corner indices well inside int.
constexpr int64_t MAX_CELLS = 16 * 1024 * 1024;
}

void BuildGridMesh(OModel& model, float width, float depth, int n, int m, float repeatU, float repeatV)
{
    // The product is formed in 64 bits because n * m could overflow int before the comparison.
    // Rejecting values below 1 also keeps the divisions by n and m away from zero.
    if (n < 1 || m < 1 || static_cast<int64_t>(n) * m > MAX_CELLS) {
        g_Log.Error("BuildGridMesh: bad grid of %d x %d cells", n, m);
        model.CreateMesh(0, 0, 0, 0);
        return;
    }
    // Cells share their edge vertices, so a 2 x 1 grid has 3 * 2 = 6 vertices and 4 triangles.
    const int columns = n + 1;
    const int count = columns * (m + 1);
    model.CreateMesh(count, count, count, 1);
    OMesh& mesh = model.GetMesh();
    // The part count is tested before parts[0] is touched. Either failure empties the mesh, so no
    // vertices remain without faces.
    if (mesh.partCount != 1 || !mesh.parts[0].SetFaceCount(2 * n * m)) {
        model.CreateMesh(0, 0, 0, 0);
        return;
    }
    for (int j = 0; j <= m; ++j) {
        const float fy = static_cast<float>(j) / static_cast<float>(m);
        for (int i = 0; i <= n; ++i) {
            const float fx = static_cast<float>(i) / static_cast<float>(n);
            const int k = j * columns + i;
            mesh.vertices[k].Set(-width / 2.0f + fx * width, depth / 2.0f - fy * depth, 0.0f);
            mesh.normals[k].Set(0.0f, 0.0f, 1.0f);
            // v grows with y, as the picture stands upright seen from +z.
            mesh.texCoords[k].Set(fx * repeatU, (1.0f - fy) * repeatV);
        }
    }
    OModelPart& part = mesh.parts[0];
    int f = 0;
    for (int j = 0; j < m; ++j) {
        for (int i = 0; i < n; ++i) {
            // With n = 2, cell i = 1, j = 0 has the corners 1, 2 above and 4, 5 below; its
            // triangles share the diagonal from 4 to 2.
            const int topLeft = j * columns + i;
            const int topRight = topLeft + 1;
            const int bottomLeft = topLeft + columns;
            const int bottomRight = bottomLeft + 1;
            // Counter-clockwise seen from +z.
            const bool inside = mesh.SetFace(part.faces[f++], bottomLeft, bottomRight, topRight)
                && mesh.SetFace(part.faces[f++], bottomLeft, topRight, topLeft);
            if (!inside) {
                g_Log.Error("BuildGridMesh: corner outside the grid at cell %d, %d", i, j);
            }
        }
    }
}
