#pragma once

#include <string>
#include <vector>

// Where the named nodes of each generated screen file appear in the game's
// window, so that tests driving the real program can click on them.
struct MkNodeCentre {
    // As written below the run folder, e.g. "data/main_menu.yrn".
    std::string file;
    std::string node;
    // Window pixels, y counted down from the top edge (as X and xdotool count).
    int x = 0;
    int y = 0;
};

constexpr int MK_LAYOUT_WIDTH = 1024;
constexpr int MK_LAYOUT_HEIGHT = 768;

// Every manifest node of every screen file, projected as the screens draw
// them once opened (full size): the centre of the node's box corners seen
// through the UI camera. Read from the current folder, which must hold the
// generated data; false (with a line on stderr) when a file cannot be read or
// lacks a node.
[[nodiscard]] bool MkScreenLayout(std::vector<MkNodeCentre>& out);
