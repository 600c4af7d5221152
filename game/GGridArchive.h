#pragma once

class GGrid;
class OKeyValueStore;

// The grid's part of a saved game: its fields under "<prefix>.Grid." and every
// cell's bubble by its kind. A damaged save is refused before the field changes.
class GGridArchive {
public:
    static void Save(const GGrid& grid, OKeyValueStore& store, const char* prefix);
    [[nodiscard]] static bool Load(GGrid& grid, OKeyValueStore& store, const char* prefix);
};
