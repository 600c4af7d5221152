/*
 * Swaps the global shell for this one during its lifetime and counts recorded sounds.
 */
#include "game/headless/GHeadlessShell.h"

#include <algorithm>


GHeadlessShell::GHeadlessShell()
    : previous(g_Shell)
{
    g_Shell = this;
}

// Nested shells must go in reverse order of creation, or g_Shell is left pointing to a destroyed
// one.
GHeadlessShell::~GHeadlessShell() { g_Shell = previous; }

int GHeadlessShell::CountSound(int id) const { return int(std::count(sounds.begin(), sounds.end(), id)); }
