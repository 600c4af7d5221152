// glimmersim: runs whole games of the rules on the headless presentation.
//
//   glimmersim [--config PATH] [--kind 0|1] [--sniper] [--level N] [--seed N]
//              [--dt MS] [--frames N] [--autoplay | --demo] [--log FILE]
//
// Prints one line per level played and a final line. Exit status: 0 the game
// ended (a demonstration: the frame budget was used up), 1 the frame budget ran
// out before the end, 2 bad arguments, 3 the level file cannot be used, 4 the
// demonstration could not save the player's game. Errors go to stderr, or with
// --log to that file.
#include "core/ODataFileKind.h"
#include "core/OEncryptedFile.h"
#include "core/OLog.h"
#include "game/GGame.h"
#include "game/GGameArcade.h"
#include "game/GGun.h"
#include "game/GLevelConfig.h"
#include "game/GScoreCounter.h"
#include "game/GSoundId.h"
#include "game/headless/GHeadlessShell.h"
#include "game/headless/GHeadlessVisualSpace.h"
#include "platform/PNumber.h"
#include "platform/PRandom.h"

#include "ToolLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Options {
    std::string config;
    int kind = 0;
    bool sniper = false;
    int level = 0;
    int seed = 1;
    double dt = 16.0;
    long long frames = 200000;
    bool demo = false;
};

int Usage(const char* why)
{
    std::fprintf(stderr, "glimmersim: %s\n"
                         "usage: glimmersim [--config PATH] [--kind 0|1] [--sniper] [--level N] [--seed N]\n"
                         "                  [--dt MS] [--frames N] [--autoplay | --demo] [--log FILE]\n",
                 why);
    return 2;
}

constexpr int EXIT_SAVE_FAILED = 4;

// A whole decimal number within [lo, hi]. Not the saturating reader of the
// data files: a number beyond the range is refused, not taken as its end.
bool ParseInt(const char* text, long long lo, long long hi, long long& out)
{
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || value < lo || value > hi) {
        return false;
    }
    out = value;
    return true;
}

std::string RangeError(const std::string& option, const char* text, long long lo, long long hi)
{
    return option + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + text;
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        long long n = 0;
        if (a == "--sniper") {
            o.sniper = true;
        } else if (a == "--autoplay") {
            o.demo = false;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (!hasValue) {
            error = "unknown option or missing value: " + a;
            return false;
        } else if (a == "--config") {
            o.config = argv[++i];
        } else if (a == "--kind") {
            if (!ParseInt(argv[++i], 0, 1, n)) {
                error = "--kind takes 0 or 1";
                return false;
            }
            o.kind = int(n);
        } else if (a == "--level") {
            if (!ParseInt(argv[++i], 0, 1000000, n)) {
                error = RangeError(a, argv[i], 0, 1000000);
                return false;
            }
            o.level = int(n);
        } else if (a == "--seed") {
            if (!ParseInt(argv[++i], 0, 2147483647, n)) {
                error = RangeError(a, argv[i], 0, 2147483647);
                return false;
            }
            o.seed = int(n);
        } else if (a == "--frames") {
            if (!ParseInt(argv[++i], 1, 2147483647, n)) {
                error = RangeError(a, argv[i], 1, 2147483647);
                return false;
            }
            o.frames = n;
        } else if (a == "--dt") {
            const char* text = argv[++i];
            const char* end = nullptr;
            const double dt = PParseDouble(text, &end);
            // The window runs no frame before 1 ms, and the physics moves in whole ms.
            if (!end || end == text || *end != '\0' || !(dt >= 1 && dt <= 100)) {
                error = "--dt takes milliseconds from 1 to 100";
                return false;
            }
            o.dt = dt;
        } else {
            error = "unknown option: " + a;
            return false;
        }
    }
    return true;
}

bool LoadConfig(const Options& o, GLevelConfig& config)
{
    if (o.config.empty()) {
        return config.Load();
    }
    const ODataFileKind* kind = FindDataFileKindByName("config");
    std::string text;
    if (!kind || !ReadEncryptedFile(o.config.c_str(), text, kind->key, PPathOrigin::USER)) {
        g_Log.Error("glimmersim: %s cannot be read or decrypted", o.config.c_str());
        return false;
    }
    return config.LoadFromText(text);
}

// Follows one game and prints a line for every level that ends. A shot is
// counted by the launcher's fire sound, whoever aimed it.
class Recorder {
public:
    Recorder(GGame& g, const GHeadlessShell& s)
        : game(g)
        , shell(s)
    {
    }
    void AfterFrame()
    {
        for (; heard < shell.sounds.size(); ++heard) {
            shots += shell.sounds[heard] == SOUND_FIRE ? 1 : 0;
        }
        const int state = game.GameState;
        if (state == GGame::STATE_LEVEL_END && lastState != GGame::STATE_LEVEL_END) {
            std::printf("level %d: %s, shots %d, score %d\n", game.LevelNumber, game.is_ok_game ? "cleared" : "lost",
                        shots, game.GetScore());
            ++levels;
            shots = 0;
        }
        lastState = state;
    }
    int Levels() const { return levels; }

private:
    GGame& game;
    const GHeadlessShell& shell;
    size_t heard = 0;
    int lastState = -1;
    int shots = 0;
    int levels = 0;
};

} // namespace

int main(int argc, char** argv)
{
    Options o;
    std::string error;
    if (!TakeLogOption(argc, argv)) {
        return Usage("--log takes a file name");
    }
    if (!ParseOptions(argc, argv, o, error)) {
        return Usage(error.c_str());
    }
    GHeadlessVisualSpace scene;
    GHeadlessShell shell;
    GLevelConfig config;
    if (!LoadConfig(o, config)) {
        std::fprintf(stderr, "glimmersim: cannot use the level file %s\n",
                     o.config.empty() ? GLevelConfig::FILE_NAME : o.config.c_str());
        return 3;
    }
    PSeedRandom(unsigned(o.seed));
    const std::unique_ptr<GGame> owned = o.kind != 0 ? std::make_unique<GGameArcade>() : std::make_unique<GGame>();
    GGame& game = *owned;
    if (!game.Init(&config)) {
        std::fprintf(stderr, "glimmersim: the game cannot start\n");
        return 3;
    }
    game.NewGame(o.level, o.sniper);
    bool saveFailed = false;
    if (o.demo) {
        // The demonstration parks the player's game in a file first; that
        // save is all that logs an error here.
        const int errors = g_Log.GetErrorCount();
        game.StartDemo();
        saveFailed = g_Log.GetErrorCount() > errors;
        if (saveFailed) {
            std::fprintf(stderr, "glimmersim: the demonstration could not save the game to %s\n",
                         GGame::DEMO_SAVE_FILE);
        }
    }

    Recorder recorder(game, shell);
    long long frame = 0;
    bool over = false;
    for (; frame < o.frames && !over; ++frame) {
        scene.Update(o.dt);
        game.Update(o.dt, o.dt);
        recorder.AfterFrame();
        over = std::find(shell.commands.begin(), shell.commands.end(), int(GIShell::CMD_GAME_OVER)) !=
               shell.commands.end();
        if (over || o.demo) {
            continue;
        }
        // The player answers every wait for a click, once no banner blocks it.
        if (game.input_ack == 0 && !scene.IsBannerShowing()) {
            game.OnMouseUp(0, 0);
        }
        // The player aims as the demonstration does.
        if (game.CanShoot(true)) {
            const GVector2 aim = game.ComputeAim();
            game.Shoot(aim.x, aim.y, true);
        }
    }
    std::printf("score %d, levels %d, frames %lld, errors %d\n", game.GetScore(), recorder.Levels(), frame,
                g_Log.GetErrorCount());
    if (saveFailed) {
        return EXIT_SAVE_FAILED;
    }
    return (over || o.demo) ? 0 : 1;
}
