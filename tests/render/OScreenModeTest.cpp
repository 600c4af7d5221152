/*
 * Checks the switch between windowed and full-screen modes against a display held in memory, which
 * writes down each change as text. The code under test keeps its state in globals: the mode in
 * force, the window it was set for, and the saved desktop mode and window frame. The first
 * full-screen change saves the desktop, later ones leave that copy alone, and a reset, a windowed
 * request or the loss of the window gives it back. The tests compare the order of the display
 * calls and the lines added to the log.
 */
#include "render/OScreenMode.h"

#include "FakeSurface.h"
#include "core/OLog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
PDisplayMode Mode(int w, int h, int bits, int hz)
{
    PDisplayMode m;
    m.width = w;
    m.height = h;
    m.bitsPerPixel = bits;
    m.refreshRate = hz;
    return m;
}

// Gives a mode as one text such as 1024x768x32@85, so that call lists and saved modes can be
// compared as strings.
std::string Text(const PDisplayMode& m)
{
    return std::to_string(m.width) + "x" + std::to_string(m.height) + "x" + std::to_string(m.bitsPerPixel) + "@"
        + std::to_string(m.refreshRate);
}

// A display with a desktop mode and a list of modes; switching to a listed
// mode makes it current, returning to the desktop brings the desktop back.
class FakeDisplay : public PDisplay {
public:
    std::optional<PDisplayMode> GetCurrentMode() override
    {
        // Makes the current mode unreadable while the list of modes can still be read.
        if (!readable) {
            return std::nullopt;
        }
        return current;
    }
    std::vector<PDisplayMode> ListModes() override { return modes; }
    bool SetFullScreenMode(PWindow* window, const PDisplayMode& mode) override
    {
        // The attempt is recorded before it can be refused, so a test sees that it was made and
        // that it had no window.
        calls.push_back("set " + Text(mode) + (window != nullptr ? "" : " (no window)"));
        if (window == nullptr) {
            return false;
        }
        // Changed just on success. After a refusal the display still reports its old mode, and
        // that is the mode the code under test then stores.
        current = mode;
        return true;
    }
    void ApplyFullScreenStyle(PWindow* window) override { calls.push_back(window != nullptr ? "fullscreen" : "fullscreen (none)"); }
    void ReturnToDesktop(PWindow*) override
    {
        calls.push_back("desktop");
        current = desktop;
    }
    PWindowFrame GetFrame(PWindow*) override { return frame; }
    void SetStyle(PWindow*, uint32_t style) override { calls.push_back("style " + std::to_string(style)); }
    void PlaceWindow(PWindow*, int x, int y, int w, int h) override
    {
        calls.push_back("place " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x"
            + std::to_string(h));
    }
    PWindow* FindThreadWindow() override { return threadWindow; }
    // Kept apart from calls, so that forgetting a window does not show up among the display
    // changes.
    void ForgetWindow(PWindow* window) override { forgotten.push_back(window); }

    PDisplayMode desktop;
    PDisplayMode current;
    std::vector<PDisplayMode> modes;
    bool readable = true;
    PWindowFrame frame;
    PWindow* threadWindow = nullptr;
    std::vector<std::string> calls;
    std::vector<PWindow*> forgotten;
};

class OScreenModeTest : public testing::Test {
protected:
    // Also called in the middle of tests, to start a new case with fresh globals. It leaves the
    // fake display's own fields as they are, so such tests clear the calls themselves.
    void SetUp() override
    {
        g_Log.Close(); // reopens in the test's folder
        g_ScreenMode = OScreenMode{};
        g_ScreenModeWindow = nullptr;
        g_SavedWindowStyle = PWindowFrame{};
        g_SavedDisplayMode.reset();
        SetScreenModeDisplay(&display);
    }
    void TearDown() override
    {
        // The fake window dies with the test: leave nothing pointing at it.
        g_ScreenModeWindow = nullptr;
        // A saved mode left behind would be given back by the next reset, in a test that never
        // changed the mode.
        g_SavedDisplayMode.reset();
        SetScreenModeDisplay(nullptr);
    }

    // Sets the desktop and the current mode alike, which is the state before a switch. The list
    // need not contain the desktop mode.
    void Desktop(const PDisplayMode& mode, std::vector<PDisplayMode> listed)
    {
        display.desktop = mode;
        display.current = mode;
        display.modes = std::move(listed);
    }

    // A frequency of 0 leaves the choice of a rate to the code under test.
    static OScreenMode Request(unsigned int w, unsigned int h, unsigned int bits, bool full, unsigned int hz = 0)
    {
        OScreenMode r;
        r.width = w;
        r.height = h;
        r.bitsPerPixel = bits;
        r.fullScreen = full ? 1 : 0;
        r.frequency = hz;
        return r;
    }

    // The log's lines since the last call, without their clock column.
    std::vector<std::string> NewLogLines()
    {
        // Closed so that everything logged so far is in the file before it is read. A later
        // message opens the log again.
        g_Log.Close();
        std::vector<std::string> lines;
        FILE* f = std::fopen("Report.html", "r");
        if (f == nullptr) {
            return lines;
        }
        // A log line longer than 1023 characters would arrive in pieces and be counted more than
        // once.
        char buffer[1024];
        int index = 0;
        while (std::fgets(buffer, sizeof(buffer), f) != nullptr) {
            // The index counts skipped lines as well, so after the loop it is the length of the
            // file and the starting point for the next call.
            if (index++ < logLinesSeen) {
                continue;
            }
            std::string line(buffer);
            size_t mark = line.find("> ");
            // Takes off the two characters of the mark and the newline. For "12:00> Hi" and a
            // newline the mark is at 5 and the size is 10, so 10 - 5 - 3 = 2 characters are taken
            // from position 7.
            lines.push_back(line.substr(mark == std::string::npos ? 0 : mark + 2, line.size() - mark - 3));
        }
        logLinesSeen = index;
        std::fclose(f);
        return lines;
    }

    TempFolder folder;
    FakeDisplay display;
    // Its address gives the tests a window handle that is not null and is theirs alone.
    int windowObject = 0;
    PWindow* window = reinterpret_cast<PWindow*>(&windowObject); // never used but as a handle
    int logLinesSeen = 0;
};

TEST_F(OScreenModeTest, PickRefreshRate)
{
    struct Case {
        std::vector<int> rates; // listed at 1024x768x32
        unsigned int frequency;
        unsigned int expected;
    };
    // With no rate asked for, the picks fit a target of 85 Hz: 80 and 90 are both 5 away, so the
    // order of the list decides. With 70 asked for, 75 is 5 away and 60 is 10 away. An empty list
    // gives 0.
    const Case cases[] = {
        {{60, 75, 85}, 0, 85},
        {{60, 72}, 0, 72},
        {{80, 90}, 0, 80}, // a tie: the first listed
        {{90, 80}, 0, 90},
        {{60, 75}, 70, 75},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        // Two modes at 85 Hz that must not be picked, one with the wrong size and one with the
        // wrong depth. They would win in the row with 60 and 72 if either were ignored.
        std::vector<PDisplayMode> listed{Mode(800, 600, 32, 85), Mode(1024, 768, 16, 85)};
        for (int hz : c.rates) {
            listed.push_back(Mode(1024, 768, 32, hz));
        }
        Desktop(Mode(1280, 1024, 32, 60), listed);
        EXPECT_EQ(PickRefreshRate(1024, 768, 32, c.frequency), c.expected);
    }
    EXPECT_EQ(PickRefreshRate(0, 768, 32, 0), 0u);
    EXPECT_EQ(PickRefreshRate(1024, 768, 0, 0), 0u);
}

TEST_F(OScreenModeTest, AWindowGoingAwayGivesTheDesktopBackAndIsForgotten)
{
    Desktop(Mode(1280, 1024, 32, 60), {Mode(1280, 1024, 32, 60), Mode(1024, 768, 32, 60)});
    OScreenMode request = Request(1024, 768, 32, true);
    EXPECT_TRUE(ChangeScreenMode(window, &request));
    // Called to move past the lines of the change, so that the next call returns just the line of
    // the reset.
    NewLogLines();
    display.calls.clear();
    // Three things have to follow: the desktop comes back, the remembered window is cleared, and
    // the display is told to forget the handle too.
    ForgetScreenModeWindow(window);
    EXPECT_EQ(display.calls, (std::vector<std::string>{"desktop"}));
    EXPECT_EQ(g_ScreenModeWindow, nullptr);
    EXPECT_EQ(display.forgotten, (std::vector<PWindow*>{window}));
    EXPECT_EQ(NewLogLines(),
        (std::vector<std::string>{"Reset screen mode to res=1280x1024 bits=32 fullscreen=0 freq=60Hz."}));

    display.calls.clear();
    ResetScreenMode(true); // a renderer closing later touches no window
    ForgetScreenModeWindow(window);
    EXPECT_TRUE(display.calls.empty());
}

// Run and Close clear the window's handle; the window it made is forgotten
// all the same when it goes, and a child window forgets nothing of its parent's.
TEST_F(OScreenModeTest, AWindowIsForgottenWhenItGoesAfterANormalRun)
{
    Desktop(Mode(1280, 1024, 32, 60), {Mode(1280, 1024, 32, 60), Mode(1024, 768, 32, 60)});
    auto owner = std::make_unique<SurfaceWindow>();
    ASSERT_TRUE(owner->Create("Glimmerdeep", "Glimmerdeep", 64, 64, 1));
    // Taken now because the owner's handle is null after Close and Run. Later it is used just for
    // comparing, as the window behind it is gone by the end.
    PWindow* made = owner->GetHandle();
    OScreenMode request = Request(1024, 768, 32, true);
    EXPECT_TRUE(ChangeScreenMode(made, &request));
    owner->Close(false);
    (void)owner->Run();
    ASSERT_EQ(owner->GetHandle(), nullptr);
    {
        // The child is destroyed at the end of this block, while the parent's window is still the
        // one the screen mode was set for.
        OWindow child(owner.get(), 0, 0, 10, 10);
    }
    EXPECT_EQ(g_ScreenModeWindow, made);
    display.calls.clear();
    // Destroying the owner, not closing it, is what gives the desktop back.
    owner.reset();
    EXPECT_EQ(g_ScreenModeWindow, nullptr);
    EXPECT_EQ(display.calls, (std::vector<std::string>{"desktop"}));
    EXPECT_EQ(display.forgotten, (std::vector<PWindow*>{made}));
}

TEST_F(OScreenModeTest, SavesTheDesktopOnceAndRestoresIt)
{
    Desktop(Mode(1280, 1024, 32, 60), {Mode(1280, 1024, 32, 60), Mode(1024, 768, 32, 60), Mode(1024, 768, 32, 75),
                                          Mode(1024, 768, 32, 85), Mode(800, 600, 32, 60)});
    // Style, left, top, right and bottom: a window of 1024 by 768 at 10, 20.
    display.frame = PWindowFrame{7, 10, 20, 1034, 788};
    OScreenMode first = Request(1024, 768, 32, true);
    // Three rates are listed for this size and none is asked for, so 85 Hz is picked.
    EXPECT_TRUE(ChangeScreenMode(window, &first));
    EXPECT_EQ(display.calls, (std::vector<std::string>{"set 1024x768x32@85", "fullscreen"}));
    EXPECT_EQ(g_ScreenModeWindow, window);
    EXPECT_EQ(g_SavedWindowStyle.style, 7u);
    ASSERT_TRUE(g_SavedDisplayMode.has_value());
    EXPECT_EQ(Text(*g_SavedDisplayMode), "1280x1024x32@60");
    EXPECT_EQ(NewLogLines(), (std::vector<std::string>{"Screen mode changed...",
                                 "Current screen mode is res=1024x768 bits=32 fullscreen=1 freq=85Hz."}));

    display.calls.clear();
    OScreenMode second = Request(800, 600, 32, true);
    // The display is now at 1024x768, so saving the current mode again would lose the desktop. The
    // saved mode must stay at 1280x1024.
    EXPECT_TRUE(ChangeScreenMode(window, &second));
    EXPECT_EQ(display.calls, (std::vector<std::string>{"set 800x600x32@60", "fullscreen"}));
    EXPECT_EQ(Text(*g_SavedDisplayMode), "1280x1024x32@60"); // still the desktop
    EXPECT_EQ(NewLogLines(), (std::vector<std::string>{"Screen mode changed...",
                                 "Current screen mode is res=800x600 bits=32 fullscreen=1 freq=60Hz."}));

    display.calls.clear();
    ResetScreenMode(true);
    EXPECT_EQ(display.calls, (std::vector<std::string>{"desktop"}));
    EXPECT_EQ(g_ScreenMode.width, 1280u);
    EXPECT_EQ(g_ScreenMode.fullScreen, 0);
    // Clearing the saved mode is what makes the second reset below do nothing.
    EXPECT_FALSE(g_SavedDisplayMode.has_value());
    EXPECT_EQ(NewLogLines(),
        (std::vector<std::string>{"Reset screen mode to res=1280x1024 bits=32 fullscreen=0 freq=60Hz."}));

    display.calls.clear();
    ResetScreenMode(true); // nothing saved: nothing happens
    EXPECT_TRUE(display.calls.empty());
    EXPECT_TRUE(NewLogLines().empty());
}

TEST_F(OScreenModeTest, RequestsAtTheDesktopSize)
{
    struct Case {
        const char* name;
        PDisplayMode desktop;
        std::vector<PDisplayMode> listed;
        OScreenMode request;
        std::vector<std::string> calls;
        const char* logged;
    };
    // A size counts as changed when both sides differ, so 1024x768 on a 1024x1024 desktop keeps
    // 1024x1024 although the smaller mode is listed. 640x480 differs on both sides but is not
    // listed: no mode is set, the window still gets the full-screen style, and the log shows the
    // desktop's size. When the size stays, a new depth or rate alone still leads to a mode change,
    // such as 70 Hz asked for and 75 Hz set.
    const Case cases[] = {
        // No 80 Hz: the rate is dropped and the mode in force is kept.
        {"already at the mode", Mode(1024, 768, 32, 60), {Mode(1024, 768, 32, 60)}, Request(1024, 768, 32, true),
            {"set 1024x768x32@60", "fullscreen"}, "res=1024x768 bits=32 fullscreen=1 freq=60Hz."},
        {"80 Hz offered", Mode(1024, 768, 32, 60), {Mode(1024, 768, 32, 60), Mode(1024, 768, 32, 80)},
            Request(1024, 768, 32, true), {"set 1024x768x32@80", "fullscreen"},
            "res=1024x768 bits=32 fullscreen=1 freq=80Hz."},
        {"depth change at the size", Mode(1024, 768, 16, 60), {Mode(1024, 768, 16, 60), Mode(1024, 768, 32, 60)},
            Request(1024, 768, 32, true), {"set 1024x768x32@60", "fullscreen"},
            "res=1024x768 bits=32 fullscreen=1 freq=60Hz."},
        {"a rate at the current size", Mode(1024, 768, 32, 60), {Mode(1024, 768, 32, 60), Mode(1024, 768, 32, 75)},
            Request(1024, 768, 32, true, 70), {"set 1024x768x32@75", "fullscreen"},
            "res=1024x768 bits=32 fullscreen=1 freq=75Hz."},
        {"size not listed", Mode(1280, 1024, 32, 60), {Mode(1280, 1024, 32, 60)}, Request(640, 480, 32, true),
            {"fullscreen"}, "res=1280x1024 bits=32 fullscreen=1 freq=60Hz."},
        {"one side equal is no size change", Mode(1024, 1024, 32, 60), {Mode(1024, 1024, 32, 60), Mode(1024, 768, 32, 60)},
            Request(1024, 768, 32, true), {"set 1024x1024x32@60", "fullscreen"},
            "res=1024x1024 bits=32 fullscreen=1 freq=60Hz."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the desktop saved by the previous row would still count as saved in the
        // next.
        SetUp();
        display.calls.clear();
        Desktop(c.desktop, c.listed);
        // The table is constant, and ChangeScreenMode can write to the request it is given.
        OScreenMode request = c.request;
        EXPECT_TRUE(ChangeScreenMode(window, &request));
        EXPECT_EQ(display.calls, c.calls);
        std::vector<std::string> lines = NewLogLines();
        // Calling back() on an empty list is undefined, so the test stops here if nothing was
        // logged.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), std::string("Current screen mode is ") + c.logged);
    }
}

TEST_F(OScreenModeTest, WindowedRequests)
{
    Desktop(Mode(1280, 1024, 32, 60), {Mode(1280, 1024, 32, 60), Mode(800, 600, 32, 60)});
    ResetScreenMode(false); // nothing saved yet: g_ScreenMode stays unread
    EXPECT_EQ(g_ScreenMode.width, 0u);

    OScreenMode big = Request(1600, 1200, 32, false);
    // The size is larger than the screen, so it is cut to 1280x1024, and the cut size is written
    // back into the caller's request.
    EXPECT_TRUE(ChangeScreenMode(window, &big)); // before anything was read: the display's size
    EXPECT_EQ(big.width, 1280u);
    EXPECT_EQ(big.height, 1024u);
    OScreenMode small = Request(801, 600, 32, false);
    EXPECT_TRUE(ChangeScreenMode(window, &small));
    // The smaller window is centred with whole numbers: (1280 - 801) / 2 = 239, with the half
    // dropped, and (1024 - 600) / 2 = 212.
    EXPECT_EQ(display.calls, (std::vector<std::string>{"place 0,0 1280x1024", "place 239,212 801x600"}));
    // Windowed changes write nothing to the log when there is no full-screen mode to leave.
    EXPECT_TRUE(NewLogLines().empty());

    // Full screen, then back: reset, the saved frame (kept inside the
    // screen), then the window centred.
    display.frame = PWindowFrame{3, 1000, 900, 1400, 1200};
    OScreenMode full = Request(800, 600, 32, true);
    // The frame set above is saved by this change and put back by the next one.
    EXPECT_TRUE(ChangeScreenMode(window, &full));
    display.calls.clear();
    OScreenMode back = Request(640, 480, 32, false);
    // No window is passed, yet one is styled and placed: the window of the full-screen change is
    // still remembered. It is cleared afterwards.
    EXPECT_TRUE(ChangeScreenMode(nullptr, &back));
    // The saved frame is 400 by 300 and would reach 1400, 1200, so it moves to 1280 - 400 = 880
    // and 1024 - 300 = 724. The requested window is then centred at (1280 - 640) / 2 = 320 and
    // (1024 - 480) / 2 = 272.
    EXPECT_EQ(display.calls,
        (std::vector<std::string>{"desktop", "style 3", "place 880,724 400x300", "place 320,272 640x480"}));
    EXPECT_EQ(g_ScreenModeWindow, nullptr);
    EXPECT_FALSE(g_SavedDisplayMode.has_value());
}

TEST_F(OScreenModeTest, NoWindowAndUnreadableDisplay)
{
    Desktop(Mode(1280, 1024, 32, 60), {Mode(1280, 1024, 32, 60), Mode(1024, 768, 32, 60)});
    OScreenMode request = Request(1024, 768, 32, true);
    EXPECT_TRUE(ChangeScreenMode(nullptr, &request)); // no window given, none current
    EXPECT_EQ(display.calls, (std::vector<std::string>{"set 1024x768x32@60 (no window)", "fullscreen (none)"}));
    EXPECT_EQ(g_SavedWindowStyle.style, 0u);
    // The display refused the switch, so the stored mode is the one still in force and not the
    // requested 1024. The call returns true all the same.
    EXPECT_EQ(g_ScreenMode.width, 1280u);
    EXPECT_EQ(NewLogLines().size(), 2u);

    // Starts again with empty globals, so that the zeros logged below are not left over from the
    // first half.
    SetUp();
    display.calls.clear();
    display.readable = false;
    EXPECT_TRUE(ChangeScreenMode(window, &request));
    EXPECT_TRUE(display.calls.empty()); // no valid fields: nothing tried
    EXPECT_EQ(NewLogLines(),
        (std::vector<std::string>{"Current screen mode is res=0x0 bits=0 fullscreen=0 freq=0Hz."}));
    // A null request is accepted and also returns true.
    EXPECT_TRUE(ChangeScreenMode(window, nullptr));
}
}
