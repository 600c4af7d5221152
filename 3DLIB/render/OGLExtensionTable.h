#pragma once

#include <array>
#include <cstdint>

// The OpenGL and WGL extension rows: per row a presence flag and the entry
// points fetched for it. The rows and their order are fixed: 230 GL rows,
// then 24 WGL rows, each group in ASCII order of the names. A flag may be
// set while a pointer is null, and a pointer may be set (a driver stub)
// while the flag is not: callers test the flag and the pointer first.
class OGLExtensionTable {
public:
    static constexpr int ROW_COUNT = 254;
    static constexpr int GL_ROW_COUNT = 230;
    static constexpr int WGL_ROW_COUNT = 24;
    static constexpr int ENTRY_COUNT = 998;

    // The rows the system reads.
    static constexpr int ARB_MULTITEXTURE = 17;
    static constexpr int ARB_TEXTURE_ENV_ADD = 28;
    static constexpr int ARB_TEXTURE_ENV_COMBINE = 29;
    static constexpr int ARB_TEXTURE_ENV_DOT3 = 31;
    static constexpr int EXT_DRAW_RANGE_ELEMENTS = 72;
    static constexpr int EXT_TEXTURE_FILTER_ANISOTROPIC = 102;
    static constexpr int SGIS_GENERATE_MIPMAP = 166;
    static constexpr int WGL_ARB_EXTENSIONS_STRING = 232;
    static constexpr int WGL_ARB_MULTISAMPLE = 234;
    static constexpr int WGL_ARB_PBUFFER = 235;
    static constexpr int WGL_ARB_PIXEL_FORMAT = 236;
    static constexpr int WGL_ARB_RENDER_TEXTURE = 237;
    static constexpr int WGL_EXT_SWAP_CONTROL = 245;

    struct RowInfo {
        const char* name;
        int firstEntry;
        int entryCount;
    };

    [[nodiscard]] bool IsPresent(int row) const;
    void SetPresent(int row, bool isPresent);

    // -1 when no row has that name.
    static int FindRow(const char* name);
    static const char* GetName(int row);
    static int GetEntryCount(int row);
    static const char* GetEntryName(int row, int index);

    void* GetEntry(int row, int index) const;
    // Null also when the row has no entry of that name.
    void* GetEntry(int row, const char* functionName) const;
    void SetEntry(int row, int index, void* pointer);

    // The entry as the caller's function type, e.g. PFNGLACTIVETEXTUREARBPROC.
    template <typename Function>
    Function GetFunction(int row, const char* functionName) const
    {
        return reinterpret_cast<Function>(GetEntry(row, functionName));
    }

private:
    static bool IsValidRow(int row) { return row >= 0 && row < ROW_COUNT; }

    static const RowInfo ROWS[ROW_COUNT];
    static const char* const ENTRY_NAMES[ENTRY_COUNT];

    std::array<uint8_t, ROW_COUNT> present{};
    std::array<void*, ENTRY_COUNT> entries{};
};

extern OGLExtensionTable g_GLExtensionTable;
