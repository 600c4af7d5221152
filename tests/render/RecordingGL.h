#pragma once

#include "render/OGLFunctions.h"
#include "render/OVideoBuffer.h"

#include <map>
#include <string>
#include <vector>

// A renderer function table that calls no driver: every call is written as
// text ("glEnable(GL_FOG)", "glFogf(GL_FOG_START, 1)") into one list, and the
// queries answer from the settings. One recording at a time (tests run in
// their own processes).
class RecordingGL {
public:
    struct Settings {
        // What loadExtensions puts in force: the version (times ten) and the
        // extension string, whose names set the table's presence flags.
        int glVersion = 15;
        std::string extensions = "GL_ARB_multitexture GL_EXT_texture_filter_anisotropic";
        std::map<GLenum, GLint> integers;
        bool makeCurrentSucceeds = true;
        bool contextIsCurrent = false;
        bool readFormatSucceeds = true;
        OVideoBuffer format;
        GLuint nextTextureName = 1;
        GLuint nextListName = 1;
        GLenum framebufferStatus = 0x8CD5; // complete
        bool sharedContextSucceeds = true;
        // Off-screen contexts are numbered from 1; null while the window's is current.
        unsigned nextSharedContext = 1;
        void* currentShared = nullptr;
        // What glGetError reports, oldest first; then GL_NO_ERROR.
        std::vector<GLenum> errors;
    };

    // Fresh settings and an empty list.
    static void Reset();
    static Settings& Get();
    static OGLFunctions Table();
    static std::vector<std::string>& Calls();
    // The calls since the last Clear, then clears.
    static std::vector<std::string> Take();
    static void Clear() { Calls().clear(); }
    // Calls whose text starts with prefix.
    static std::vector<std::string> Matching(const std::string& prefix);
    static int Count(const std::string& call);

    static std::string Name(GLenum value);
};
