// Opens the real game window, runs ten frames and closes it; then checks the
// log. Run it where a display is (CI: under Xvfb). Exit 0 when all held.
#include "core/OLog.h"
#include "core/OWindow.h"
#include "render/OGLExtensions.h"
#include "render/OScreenMode.h"

#include <GL/gl.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {
constexpr int FRAMES = 10;

// The window under test. OnCreate prepares OpenGL and asks for full screen, OnIdle draws and
// counts frames until it closes the window, and OnClose puts the screen mode back. main later
// looks for traces of these steps in the log.
class SmokeWindow : public OWindow {
public:
    SmokeWindow()
        : OWindow(nullptr, 0, 0, -1, -1)
    {
    }

    bool OnCreate() override
    {
        // The context has to be current before the GL strings are read and the extensions loaded
        // below.
        if (GetHandle() == nullptr || !GetHandle()->MakeContextCurrent()) {
            g_Log.Error("%s", "SmokeWindow::OnCreate: no GL context");
            return false;
        }
        PGLAttributes gl = GetHandle()->GetGLAttributes();
        g_Log.Print("GL %s, %s; depth %d, stencil %d, samples %d", Text(GL_VENDOR).c_str(),
            Text(GL_RENDERER).c_str(), gl.depthBits, gl.stencilBits, gl.samples);
        if (!GetHandle()->SetSwapInterval(0)) {
            g_Log.Print("%s", "swap interval refused");
        }
        LoadGLExtensions(nullptr);
        g_Log.Print("GL version %d", g_GLVersion);
        Show();
        OScreenMode request;
        request.width = 1024;
        request.height = 768;
        request.bitsPerPixel = 32;
        // The result of the mode change is dropped, because main checks the log for the 1024x768
        // full-screen line instead.
        request.fullScreen = 1;
        (void)ChangeScreenMode(GetHandle(), &request);
        SetFrameRate(1.0, false);
        return true;
    }

    void OnClose() override
    {
        ResetScreenMode(true);
    }

    void OnIdle(double) override
    {
        // Runs from 0 to 0.9 over the ten frames; at frame 5 it is 0.5, which gives green 0.15 and
        // blue 0.25.
        float shade = static_cast<float>(frames) / FRAMES;
        glClearColor(0.0f, shade * 0.3f, shade * 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GetHandle()->SwapBuffers();
        // Equality asks for the close just once. Any frame drawn after that still raises the
        // count, and main then reports a failure.
        if (++frames == FRAMES) {
            Close(false);
        }
    }

    int frames = 0;

private:
    static std::string Text(GLenum name)
    {
        // glGetString returns null on an error, and a std::string must not be built from null.
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return s != nullptr ? s : "";
    }
};

bool InOrder(const std::string& log, std::initializer_list<const char*> lines)
{
    // Each search starts one character past the start of the previous match, so other log lines
    // may lie between, but the same text listed twice needs two occurrences.
    size_t at = 0;
    for (const char* line : lines) {
        size_t found = log.find(line, at);
        if (found == std::string::npos) {
            std::fprintf(stderr, "windowsmoke: \"%s\" missing or out of order\n", line);
            return false;
        }
        at = found + 1;
    }
    return true;
}
}

int main()
{
    // It plays the game's part and checks the game's log lines, so it keeps a log file as the game does.
    g_Log.UseFile("Report.html");
    SmokeWindow window;
    PGLAttributes gl;
    gl.depthBits = 16;
    gl.stencilBits = 8;
    gl.samples = 8; // more than llvmpipe gives: the fallback must find a lower count
    // The request has to be in place before Create makes the window.
    window.SetGLRequest(gl);
    if (!window.Create("Glimmerdeep", "Glimmerdeep", 1024, 768, 1)) {
        std::fprintf(stderr, "windowsmoke: no window\n");
        return 1;
    }
    // The size is taken before Run, while the window is still open.
    int width = window.GetClientWidth();
    int height = window.GetClientHeight();
    (void)window.Run();
    // The log is closed before it is read back, so the checks see the finished file.
    g_Log.Close();
    std::ifstream in("Report.html");
    std::stringstream text;
    text << in.rdbuf();
    bool ok = InOrder(text.str(), {"> OnCreate \n", "Current screen mode is res=1024x768 bits=32 fullscreen=1", "> Ok\n",
        "> OnClose\n", "Reset screen mode to res=1024x768 bits=32 fullscreen=0", "> Close3D\n"});
    // A failed check only clears ok, so one run reports the log, size and frame count problems
    // together.
    if (width != 1024 || height != 768) {
        std::fprintf(stderr, "windowsmoke: client area %dx%d\n", width, height);
        ok = false;
    }
    if (window.frames != FRAMES) {
        std::fprintf(stderr, "windowsmoke: %d frames\n", window.frames);
        ok = false;
    }
    std::printf("windowsmoke: %s, %dx%d, %d frames\n", ok ? "ok" : "FAILED", width, height, window.frames);
    return ok ? 0 : 1;
}
