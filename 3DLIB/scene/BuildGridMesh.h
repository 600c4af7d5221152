#pragma once

class OModel;

// Gives the model a new mesh (default materials, no attached states): a flat
// grid of n x m cells centred on its origin in the x-y plane, x from -width/2
// to width/2, y from depth/2 down to -depth/2, normals +z, texture
// coordinates spread over repeatU x repeatV, two triangles a cell facing +z.
// n or m below 1 (or a grid too large to allocate) leaves the mesh empty,
// with a log line.
void BuildGridMesh(OModel& model, float width, float depth, int n, int m, float repeatU, float repeatV);
