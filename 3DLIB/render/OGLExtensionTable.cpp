/*
 * Looks up and stores, by row number, whether an OpenGL or WGL extension is present and which
 * function pointers belong to it. The names come from two static tables shared by all instances,
 * while the flags and pointers belong to the instance. FindRow turns an extension name into a row,
 * and a row plus an index within it leads to one slot that is common to the name list and the
 * pointer array. Presence and pointers are set separately, and neither setter touches the other.
 * Bad rows, indices and names yield false, zero, null, -1 or an empty string, and the setters
 * ignore them.
 */
#include "render/OGLExtensionTable.h"

#include <cstring>

// The row is checked first, so the -1 of a failed FindRow can be passed straight in and reads as
// not present.
bool OGLExtensionTable::IsPresent(int row) const
{
    return IsValidRow(row) && present[static_cast<size_t>(row)] != 0;
}

// An invalid row is dropped silently. Clearing the flag leaves the row's function pointers in
// place.
void OGLExtensionTable::SetPresent(int row, bool isPresent)
{
    if (IsValidRow(row)) {
        present[static_cast<size_t>(row)] = isPresent ? 1 : 0;
    }
}

// Scans the rows from the start and compares whole names, case included, so "GL_ARB_shadow" does
// not match the row "GL_ARB_shadow_ambient". The argument must be a single name, not a
// space-separated extension list.
int OGLExtensionTable::FindRow(const char* name)
{
    // strcmp must not be given a null pointer, so null is answered as an unknown name.
    if (name == nullptr) {
        return -1;
    }
    for (int row = 0; row < ROW_COUNT; ++row) {
        if (std::strcmp(ROWS[row].name, name) == 0) {
            return row;
        }
    }
    return -1;
}

// An invalid row gives an empty string and not null, so the result can be compared or printed
// without a check.
const char* OGLExtensionTable::GetName(int row)
{
    return IsValidRow(row) ? ROWS[row].name : "";
}

// Zero has two meanings: the row is invalid, or it is a valid extension without functions, such as
// GL_ARB_texture_env_add. The index checks of the other methods rely on the zero for invalid rows.
int OGLExtensionTable::GetEntryCount(int row)
{
    return IsValidRow(row) ? ROWS[row].entryCount : 0;
}

const char* OGLExtensionTable::GetEntryName(int row, int index)
{
    // This one test covers the row as well: an invalid row has a count of 0, so no index passes
    // and ROWS is not read out of bounds below.
    if (index < 0 || index >= GetEntryCount(row)) {
        return "";
    }
    // The index is relative to the row. Row 17, GL_ARB_multitexture, starts at 46, so index 1
    // reads slot 47, "glClientActiveTextureARB".
    return ENTRY_NAMES[ROWS[row].firstEntry + index];
}

// Null means either that the row or index is out of range or that no pointer has been stored in
// the slot; the caller can't tell the two apart.
void* OGLExtensionTable::GetEntry(int row, int index) const
{
    if (index < 0 || index >= GetEntryCount(row)) {
        return nullptr;
    }
    // Uses the same slot number as GetEntryName, which is what ties a pointer to its name. For row
    // 245, WGL_EXT_swap_control, index 1 gives 958 + 1 = 959, the slot of "wglGetSwapIntervalEXT".
    return entries[static_cast<size_t>(ROWS[row].firstEntry + index)];
}

// Searches only the names of the given row, so a function that is listed under another extension
// is not found here. Each call compares strings, so a caller that needs the pointer often may
// prefer to keep it.
void* OGLExtensionTable::GetEntry(int row, const char* functionName) const
{
    if (functionName == nullptr) {
        return nullptr;
    }
    // For an invalid row the count is 0, the loop body does not run and the result is null.
    for (int i = 0; i < GetEntryCount(row); ++i) {
        if (std::strcmp(GetEntryName(row, i), functionName) == 0) {
            // A matching name can still return null, when its pointer was not stored or was stored
            // as null.
            return GetEntry(row, i);
        }
    }
    return nullptr;
}

// Stores the pointer as given, null included, which clears the slot. An index outside the row is
// ignored, so a write can't spill into the slots of the next row.
void OGLExtensionTable::SetEntry(int row, int index, void* pointer)
{
    if (index >= 0 && index < GetEntryCount(row)) {
        entries[static_cast<size_t>(ROWS[row].firstEntry + index)] = pointer;
    }
}
