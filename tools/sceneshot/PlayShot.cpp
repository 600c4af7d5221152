/*
 * Turns the command line into a script of settings and timed input, then plays it frame by frame
 * on g_MainWindow and saves the last frame. ParseScript must accept every option before Play makes
 * a folder or a window. Play moves into a PrivateRunFolder, creates the window with a grabbing
 * renderer, loads the resources and starts the level. In each frame the scripted events go in
 * first, then RunFrame advances the rules and the scene. The probes and the written picture share
 * the one grabbed frame, which is read before OnClose deletes its renderer.
 */
#include "PlayShot.h"

#include "GrabbingRenderer.h"
#include "PlayProbes.h"
#include "PpmPicture.h"
#include "app/GOptions.h"
#include "app/OMainWindow.h"
#include "app/scene/GResources.h"
#include "app/scene/GVWater.h"
#include "app/scene/GVisualSpace.h"
#include "app/screens/GCommand.h"
#include "game/GGame.h"
#include "game/GLevelConfig.h"
#include "platform/PEvent.h"
#include "platform/PRandom.h"
#include "render/OGLRenderer.h"
#include "render/OPixelFormat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int LEFT_BUTTON = 1;
constexpr int RIGHT_BUTTON = 2;

// One scripted input, handed to the window before the frame it belongs to.
struct ScriptEvent {
    int frame = 0;
    PEvent event;
};

// What ParseScript fills and Play reads; the values here hold for options that are not given, so a
// plain run is 60 frames of 20 ms, or 1200 ms of game time.
struct Script {
    int kind = 0;
    int level = 0;
    unsigned seed = 1;
    int frames = 60;
    double dt = 20.0;
    int reduce = 1;
    // Frames count from 0, so -1 matches none and no demo starts.
    int demoFrame = -1;
    // From this frame on another window has the focus.
    int blurFrame = -1;
    std::vector<ScriptEvent> events;
    std::vector<std::string> probes;
};

// Takes the whole text or nothing: "12x" and "" fail and leave out as it was. A number too big for
// long comes back from strtol as its limit, which the range test refuses, so the cast to int
// cannot overflow.
bool ParseInt(const char* text, int& out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < -100000 || v > 100000) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// "F:X,Y" or, for keys, "F:CODE".
bool ParseAt(const char* text, int& frame, int* x, int* y, int* code)
{
    std::string s = text;
    const size_t colon = s.find(':');
    if (colon == std::string::npos || !ParseInt(s.substr(0, colon).c_str(), frame) || frame < 0) {
        return false;
    }
    const std::string rest = s.substr(colon + 1);
    if (code != nullptr) {
        return ParseInt(rest.c_str(), *code) && *code > 0 && *code < 256;
    }
    const size_t comma = rest.find(',');
    return comma != std::string::npos && ParseInt(rest.substr(0, comma).c_str(), *x)
        && ParseInt(rest.substr(comma + 1).c_str(), *y);
}

void AddEvent(Script& script, int frame, PEventType type, int x, int y, int button, int key)
{
    ScriptEvent e;
    e.frame = frame;
    e.event.type = type;
    e.event.x = x;
    e.event.y = y;
    e.event.button = button;
    e.event.key = key;
    script.events.push_back(e);
}

// Options come in pairs of name and value; a name left without a value, an unknown name or a bad
// value refuses the whole line. A repeated setting overwrites the earlier one, while events and
// probes add up.
bool ParseScript(int argc, char** argv, Script& script)
{
    for (int i = 0; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const char* value = argv[++i];
        int frame = 0;
        int x = 0;
        int y = 0;
        int code = 0;
        if (option == "--kind") {
            if (std::strcmp(value, "strategy") == 0) {
                script.kind = 0;
            } else if (std::strcmp(value, "arcade") == 0) {
                script.kind = 1;
            } else {
                return false;
            }
        } else if (option == "--level") {
            if (!ParseInt(value, script.level) || script.level < 0) {
                return false;
            }
        } else if (option == "--seed") {
            // Read as a signed int first, so that a negative seed is refused instead of wrapping
            // to a large unsigned one.
            if (!ParseInt(value, x) || x < 0) {
                return false;
            }
            script.seed = static_cast<unsigned>(x);
        } else if (option == "--frames") {
            if (!ParseInt(value, script.frames) || script.frames < 1) {
                return false;
            }
        } else if (option == "--dt") {
            if (!ParseInt(value, x) || x < 1 || x > 100) {
                return false;
            }
            script.dt = x;
        } else if (option == "--reduce") {
            if (!ParseInt(value, script.reduce) || script.reduce < 1 || script.reduce > 8) {
                return false;
            }
        } else if (option == "--demo") {
            if (!ParseInt(value, script.demoFrame) || script.demoFrame < 0) {
                return false;
            }
        } else if (option == "--blur") {
            if (!ParseInt(value, script.blurFrame) || script.blurFrame < 0) {
                return false;
            }
        } else if (option == "--move") {
            if (!ParseAt(value, frame, &x, &y, nullptr)) {
                return false;
            }
            AddEvent(script, frame, PEventType::MOUSE_MOVE, x, y, 0, 0);
        } else if (option == "--click" || option == "--rclick") {
            if (!ParseAt(value, frame, &x, &y, nullptr)) {
                return false;
            }
            // As a hand does it: the pointer gets there, then presses and lets go.
            const int button = option == "--click" ? LEFT_BUTTON : RIGHT_BUTTON;
            AddEvent(script, frame, PEventType::MOUSE_MOVE, x, y, 0, 0);
            AddEvent(script, frame, PEventType::MOUSE_DOWN, x, y, button, 0);
            AddEvent(script, frame, PEventType::MOUSE_UP, x, y, button, 0);
        } else if (option == "--key") {
            if (!ParseAt(value, frame, nullptr, nullptr, &code)) {
                return false;
            }
            // Press and release fall in the same frame, so both are handled before that frame's
            // update.
            AddEvent(script, frame, PEventType::KEY_DOWN, 0, 0, 0, code);
            AddEvent(script, frame, PEventType::KEY_UP, 0, 0, 0, code);
        } else if (option == "--probe") {
            // Checked here so that a mistyped probe name stops the run before a window opens.
            if (!IsPlayProbe(value)) {
                return false;
            }
            script.probes.emplace_back(value);
        } else {
            return false;
        }
    }
    return true;
}

// The game writes its options, saves and log into the current folder: a
// private one, seeing the run folder's data through links.
class PrivateRunFolder {
public:
    PrivateRunFolder(const fs::path& runDir)
    {
        // The calls that take this error code report through it instead of throwing.
        std::error_code error;
        home = fs::current_path(error);
        std::string pattern = (fs::temp_directory_path(error) / "sceneshot.XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs a writable string. On
        // failure folder stays empty and entered false, and the destructor then has nothing to
        // remove.
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        folder = pattern;
        for (const fs::directory_entry& entry : fs::directory_iterator(runDir, error)) {
            // Only folders are linked: RUNDIR/data shows up as data here, but loose files of the
            // run folder do not. The targets are made absolute, since a relative link would be
            // resolved from the private folder.
            if (entry.is_directory()) {
                fs::create_directory_symlink(fs::absolute(entry.path()), folder / entry.path().filename(), error);
            }
        }
        fs::current_path(folder, error);
        entered = !error;
    }
    ~PrivateRunFolder()
    {
        std::error_code error;
        // Leaves the folder before it is removed. remove_all deletes the links themselves and does
        // not follow them, so the run folder's data stays.
        fs::current_path(home, error);
        if (!folder.empty()) {
            fs::remove_all(folder, error);
        }
    }
    // A copy would remove the same folder a second time.
    PrivateRunFolder(const PrivateRunFolder&) = delete;
    PrivateRunFolder& operator=(const PrivateRunFolder&) = delete;

    bool entered = false;

private:
    fs::path home;
    fs::path folder;
};

// One pass of the program's per-frame hook with no screen open: a game in
// the background pauses, then the rules, the scene's update and its
// presented frame.
void RunFrame(double dt, bool focused)
{
    GGame* game = g_MainWindow.GetGame();
    if (!focused && !g_MainWindow.IsScreenOpen() && game != nullptr) {
        game->Pause();
    }
    if (!g_MainWindow.IsScreenOpen() && game != nullptr) {
        (void)game->Update(dt, dt);
    }
    // The scene is fetched after the rules have run, and is drawn even when a screen is open or
    // there is no game.
    if (GIShellScene* scene = g_MainWindow.GetScene()) {
        scene->Update(dt);
        scene->Draw();
    }
}

int Play(const std::string& runDir, const std::string& out, const Script& script)
{
    // Fixed before the current folder changes; a relative path would otherwise end up in the
    // private folder and be deleted with it.
    const std::string path = fs::absolute(out).string();
    if (!fs::is_directory(runDir)) {
        std::fprintf(stderr, "sceneshot: the shared resources do not load from %s\n", runDir.c_str());
        return 2;
    }
    // Declared ahead of the window work, so it is destroyed when Play returns, after OnClose has
    // saved into it.
    PrivateRunFolder folder(runDir);
    if (!folder.entered) {
        std::fprintf(stderr, "sceneshot: cannot make a private folder for %s\n", runDir.c_str());
        return 2;
    }
    // The water looked for its floor picture where the process started.
    GVWater::LoadCaustics();
    GrabbingRenderer* renderer = nullptr;
    GShellHooks hooks;
    // No intro and no menu: the level runs from the first frame.
    hooks.makeScreen = [](int) -> GInterface* { return nullptr; };
    // The maker is handed this pointer to fill in; if it is still null after Create, there is no
    // renderer to grab from and the run stops.
    hooks.makeRenderer = GrabbingRenderer::Maker(WIDTH, HEIGHT, renderer);
    g_MainWindow.SetHooks(hooks);
    g_MainWindow.SetGLRequest(OPixelFormat::ToGLAttributes(GVisualSpace::RendererRequest()));
    if (!g_MainWindow.Create(OMainWindow::TITLE, OMainWindow::TITLE, WIDTH, HEIGHT, 1) || renderer == nullptr) {
        std::fprintf(stderr, "sceneshot: no window\n");
        return 2;
    }
    int status = 0;
    if (!g_LevelConfig->Load() || !g_Resources.Load()) {
        std::fprintf(stderr, "sceneshot: the shared resources do not load from %s\n", runDir.c_str());
        status = 2;
    } else {
        g_LoadingPending = false;
        // After the window's own seeding from the clock.
        PSeedRandom(script.seed);
        g_Options.GameKind = script.kind;
        g_Options.iLevel = script.level;
        g_Options.iGameMode = 0;
        g_GameChosen = true;
        (void)g_MainWindow.Dispatch(CMD_NEW_GAME);
        for (int frame = 0; frame < script.frames; ++frame) {
            // The whole list is scanned each frame, so events of one frame keep their command line
            // order, whatever order the frames were given in. An event at or past the frame count
            // is not delivered.
            for (const ScriptEvent& e : script.events) {
                if (e.frame == frame) {
                    (void)g_MainWindow.WindowProc(e.event);
                }
            }
            if (frame == script.demoFrame) {
                (void)g_MainWindow.Dispatch(CMD_DEMO);
            }
            // Set before the frame is drawn, and true for the last one only: frame 59 of 60.
            renderer->grab = frame == script.frames - 1;
            // With a blur frame of 10, frames 0 to 9 have the focus and 10 onwards do not.
            RunFrame(script.dt, script.blurFrame < 0 || frame < script.blurFrame);
        }
        if (!renderer->grabbed) {
            std::fprintf(stderr, "sceneshot: the last frame was not presented\n");
            status = 2;
        } else {
            for (const std::string& probe : script.probes) {
                // A failed probe does not stop the others or the writing, so the picture is there
                // to look at. A failed write then replaces status 1 with 2.
                if (!RunPlayProbe(probe, renderer->frame, renderer->capture)) {
                    status = 1;
                }
            }
            // The probes saw the full-size frame; only the written copy is reduced.
            if (!renderer->frame.Reduced(script.reduce).Write(path)) {
                std::fprintf(stderr, "sceneshot: cannot write %s\n", path.c_str());
                status = 2;
            }
        }
    }
    // Saves into the private folder and deletes the scene and its renderer.
    g_MainWindow.OnClose();
    return status;
}
} // namespace

// argv starts at RUNDIR, with the program and mode names already dropped. The count is tested
// first, so argv + 2 is not used when the two paths are missing.
int PlayShot(int argc, char** argv)
{
    Script script;
    if (argc < 2 || !ParseScript(argc - 2, argv + 2, script)) {
        std::fprintf(stderr,
            "usage: sceneshot play RUNDIR OUT.ppm [--kind strategy|arcade] [--level N] [--seed N] [--frames N] "
            "[--dt MS] [--reduce N] [--demo FRAME] [--blur FRAME] [--move F:X,Y] [--click F:X,Y] [--rclick F:X,Y] [--key F:CODE] "
            "[--probe %s]...\n",
            PlayProbeNames());
        return 2;
    }
    return Play(argv[0], argv[1], script);
}
