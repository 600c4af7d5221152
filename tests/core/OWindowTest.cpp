/*
 * Runs the OWindow message loop without a real window system or clock. TestWindow installs a
 * factory that hands out a FakeWindow; Create takes it, Run polls it for scripted events, and the
 * window's callbacks and a RecordingInterface write down what reaches them. Time comes from a
 * clock source set on the window's timer, so a test decides when a frame is due. A test must call
 * Create before it touches the fake, and must have something close the window, or Run would not
 * return.
 */
#include "core/OWindow.h"

#include "core/OLog.h"
#include "platform/PKeys.h"
#include "ui/OInterface.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {
// A window system that hands out scripted events and records what the
// window asks of it.
class FakeWindow : public PWindow {
public:
    // The hook runs before the queue is looked at, so an event it pushes is delivered by this same
    // poll. That lets a test move the clock or close the window at an exact pass.
    bool PollEvent(PEvent& event) override
    {
        ++polls;
        if (onPoll) {
            onPoll(polls);
        }
        if (events.empty()) {
            return false;
        }
        event = events.front();
        events.pop_front();
        return true;
    }
    // Only notes the time asked for. It neither sleeps nor moves the test's clock, so a wait does
    // not change the measured dt.
    void WaitForEvent(int ms) override { waits.push_back(ms); }
    int GetModifiers() const override { return modifiers; }
    void SetCapture(bool capture) override { captured = capture; }
    void GetClientSize(int& width, int& height) const override
    {
        width = clientWidth;
        height = clientHeight;
    }
    void Show() override { shown = true; }
    bool SetPosition(int, int, int, int) override { return true; }
    // The argument says whether to restore, so false means minimise.
    void Restore(bool restore) override { minimized = !restore; }
    bool MakeContextCurrent() override { return true; }
    void SwapBuffers() override {}
    bool SetSwapInterval(int) override { return true; }
    PGLAttributes GetGLAttributes() const override { return {}; }

    std::deque<PEvent> events;
    std::function<void(int)> onPoll;
    std::vector<int> waits;
    int polls = 0;
    int modifiers = 0;
    bool captured = false;
    bool shown = false;
    bool minimized = false;
    // Fixed, whatever size Create asked for. This shows whether the window uses the size it
    // requested or the one it read back.
    int clientWidth = 1024;
    int clientHeight = 768;
};

// Stands in for the user interface and records what the window passes on. Key events also go to
// the base class, which keeps the state of held keys; without that, the tests of key release would
// have nothing to release.
class RecordingInterface : public OInterface {
public:
    void Update(float dt) override { updates.push_back(dt); }
    void OnMouseMove(int x, int y, bool* handled) override
    {
        // The window must pass the flag in already set to true.
        EXPECT_TRUE(*handled);
        calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnKeyDown(int key, bool* handled) override
    {
        OInterface::OnKeyDown(key, handled);
        calls.push_back("down " + std::to_string(key));
    }
    void OnKeyUp(int key, bool* handled) override
    {
        OInterface::OnKeyUp(key, handled);
        calls.push_back("up " + std::to_string(key));
    }
    void OnChar(int character, bool*) override { calls.push_back("char " + std::to_string(character)); }

    std::vector<float> updates;
    std::vector<std::string> calls;
};

// An OWindow whose callbacks only record. The names and arguments go into calls in the order they
// arrive, so a test can compare the whole sequence with one vector.
class TestWindow : public OWindow {
public:
    TestWindow()
        : OWindow(nullptr, 0, 0, -1, -1)
    {
        // Installed in the constructor, so that it is in place before any Create. The caller owns
        // the returned window; fake is only a second, non-owning pointer to it.
        SetWindowFactory([this](const PWindowRequest& request) -> std::unique_ptr<PWindow> {
            // Stored before the refusal, so even a failed Create leaves its request to look at.
            lastRequest = request;
            if (refuseWindow) {
                return nullptr;
            }
            auto window = std::make_unique<FakeWindow>();
            fake = window.get();
            return window;
        });
    }
    bool OnCreate() override
    {
        calls.push_back("OnCreate");
        // False makes Create fail after the window has already been made.
        return createResult;
    }
    void OnClose() override { calls.push_back("OnClose"); }
    void OnIdle(double dt) override
    {
        idles.push_back(dt);
        // Runs inside the frame, so a test can close the window from there.
        if (onIdle) {
            onIdle();
        }
    }
    void OnMouseMove(int x, int y) override { Record("OnMouseMove", x, y); }
    void OnLMouseDown(int x, int y) override { Record("OnLMouseDown", x, y); }
    void OnLMouseUp(int x, int y) override { Record("OnLMouseUp", x, y); }
    void OnRMouseDown(int x, int y) override { Record("OnRMouseDown", x, y); }
    void OnLDblClick(int x, int y) override { Record("OnLDblClick", x, y); }
    void OnMouseWheel(int, int, int steps) override { calls.push_back("OnMouseWheel " + std::to_string(steps)); }
    void OnKeyDown(int key, int mods) override { Record("OnKeyDown", key, mods); }
    void OnKeyUp(int key, int mods) override { Record("OnKeyUp", key, mods); }
    void OnChar(int c, int mods) override { Record("OnChar", c, mods); }
    void OnResize() override { calls.push_back("OnResize"); }
    void OnPaint(int context) override { calls.push_back("OnPaint " + std::to_string(context)); }
    void OnActivate() override { calls.push_back("OnActivate"); }
    void OnDeactivate() override { calls.push_back("OnDeactivate"); }

    void Record(const std::string& name, int a, int b)
    {
        calls.push_back(name + " " + std::to_string(a) + "," + std::to_string(b));
    }

    // Runs the loop over the given events; the loop is closed once they are
    // all taken, by a last event, so that no further frame runs.
    void RunEvents(std::vector<PEvent> list)
    {
        // Queued up front; the window must have been created already, as fake is null until then.
        for (const PEvent& e : list) {
            fake->events.push_back(e);
        }
        fake->onPoll = [this](int) {
            // Close alone would let this poll return false and the pass go on as an idle one. The
            // empty event makes it a pass that handled an event.
            if (fake->events.empty()) {
                Close(false);
                fake->events.push_back(PEvent{});
                fake->onPoll = nullptr;
            }
        };
        // The clock stands still: no frame runs while events are handled.
        GetTimer().SetClockSource([] { return int64_t{0}; });
        (void)Run();
    }

    FakeWindow* fake = nullptr;
    PWindowRequest lastRequest;
    bool refuseWindow = false;
    bool createResult = true;
    // Create adds OnCreate here, so tests that care only about later calls clear the list first.
    std::vector<std::string> calls;
    std::vector<double> idles;
    std::function<void()> onIdle;
};

// Builds an event from up to three numbers whose meaning depends on the type: x and y for a move,
// but button, x and y for a press or release. Types without a case, such as the focus events,
// ignore the numbers.
PEvent Event(PEventType type, int a = 0, int b = 0, int c = 0)
{
    PEvent e;
    e.type = type;
    switch (type) {
    case PEventType::MOUSE_MOVE: e.x = a; e.y = b; break;
    case PEventType::MOUSE_DOWN:
    case PEventType::MOUSE_UP: e.button = a; e.x = b; e.y = c; break;
    case PEventType::MOUSE_WHEEL: e.delta = a; break;
    case PEventType::KEY_DOWN:
    case PEventType::KEY_UP: e.key = a; break;
    case PEventType::CHARACTER: e.character = a; break;
    case PEventType::QUIT: e.code = a; break;
    default: break;
    }
    return e;
}

std::string LogText()
{
    // The global log is closed first so that its text is complete in the file. A file that can't
    // be opened gives an empty string.
    g_Log.Close();
    FILE* f = std::fopen("Report.html", "r");
    std::string text;
    if (f != nullptr) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) {
            text.append(buffer, n);
        }
        std::fclose(f);
    }
    return text;
}

// One idle pass: the milliseconds since the start, the two pacing settings, and the waits and the
// frame expected from them.
struct PacingCase {
    double dt;
    bool idleSleep;
    double interval;
    std::vector<int> waits;
    bool frame;
};

TEST(OWindow, PacingOfOnePass)
{
    // Waiting and drawing are decided separately. With idle sleep on and dt above 8 the loop waits
    // (int)dt - 4, so 12.9 gives 12 - 4 = 8, whether or not a frame follows. A frame runs once dt
    // reaches the interval.
    const PacingCase cases[] = {
        {8.0, true, 30.0, {}, false},   // exactly 8.0: no wait
        {8.5, true, 30.0, {4}, false},  // (int)8.5 - 4
        {12.9, true, 30.0, {8}, false},
        {30.0, true, 30.0, {26}, true}, // equal to the interval: a frame
        {29.9, false, 30.0, {}, false}, // below it: nothing
        {50.0, false, 30.0, {}, true},  // no waiting without idle sleep
        {1.0, false, 1.0, {}, true},
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " sleep " << c.idleSleep);
        TempFolder folder;
        // The log is global and outlives a single case, so a file left open earlier is closed
        // before this window starts to log.
        g_Log.Close();
        TestWindow window;
        ASSERT_TRUE(window.Create("Glimmerdeep", "Glimmerdeep", 1024, 768, 1));
        RecordingInterface ui;
        window.SetInterface(&ui);
        window.SetFrameRate(c.interval, c.idleSleep);
        int64_t start = 1'000'000'000;
        int64_t now = start;
        // Set before Run, so the loop takes its starting time from start and the first poll then
        // moves the clock by exactly dt.
        window.GetTimer().SetClockSource([&] { return now; });
        // First pass: dt as given; second pass: an event, then the handle is gone.
        window.fake->onPoll = [&](int poll) {
            if (poll == 1) {
                // Milliseconds to nanoseconds: 8.5 becomes 8'500'000. The queue is still empty, so
                // this poll finds no event and the pass goes on to the pacing.
                now = start + static_cast<int64_t>(c.dt * 1e6);
            } else {
                window.Close(false);
                window.fake->events.push_back(PEvent{});
            }
        };
        (void)window.Run();
        EXPECT_EQ(window.fake->waits, c.waits);
        // These two must stop the test on failure, because idles[0] and updates[0] are read below.
        ASSERT_EQ(window.idles.size(), c.frame ? 1u : 0u);
        ASSERT_EQ(ui.updates.size(), window.idles.size());
        if (c.frame) {
            EXPECT_DOUBLE_EQ(window.idles[0], c.dt);
            // The interface gets the same dt as OnIdle, still in milliseconds but narrowed to
            // float.
            EXPECT_FLOAT_EQ(ui.updates[0], static_cast<float>(c.dt));
        }
    }
}

TEST(OWindow, FrameDtIsMeasuredFromTheLastFrameAndUnlimited)
{
    TempFolder folder;
    g_Log.Close();
    TestWindow window;
    ASSERT_TRUE(window.Create("Glimmerdeep", "Glimmerdeep", 1024, 768, 1));
    window.SetFrameRate(1.0, false);
    int64_t now = 0;
    window.GetTimer().SetClockSource([&] { return now; });
    // Four passes give three frames. After 0.5 ms none is due and the time is kept, so the next
    // pass sees 0.5 + 0.6 = 1.1. The 250 ms step must arrive whole, with no upper limit on dt.
    const double steps[] = {0.5, 0.6, 250.0, 3.0};
    size_t pass = 0;
    window.fake->onPoll = [&](int) {
        // Once the steps are used up, the loop is closed with an event so that no fourth frame
        // runs.
        if (pass < std::size(steps)) {
            now += static_cast<int64_t>(steps[pass++] * 1e6);
        } else {
            window.Close(false);
            window.fake->events.push_back(PEvent{});
        }
    };
    (void)window.Run();
    ASSERT_EQ(window.idles.size(), 3u);
    EXPECT_NEAR(window.idles[0], 1.1, 1e-9); // 0.5 alone was too short
    EXPECT_NEAR(window.idles[1], 250.0, 1e-9);
    EXPECT_NEAR(window.idles[2], 3.0, 1e-9);
}

TEST(OWindow, EventsReachWindowAndInterface)
{
    struct Case {
        const char* name;
        std::vector<PEvent> events;
        // Positions here are in window coordinates, with y counted from the top. The second number
        // of the key and character calls is the modifiers; 3 is shift and control together, as set
        // on the fake below.
        std::vector<std::string> window;
        // The interface counts y from the bottom of the 768-pixel client area: 0 becomes 767 and
        // 800 becomes 767 - 800 = -33. Mouse buttons reach it as key codes, 1 for left and 2 for
        // right.
        std::vector<std::string> ui;
        // Only the left button captures the mouse. Its release, or the loss of focus, must give
        // the capture back.
        bool capturedAfter;
    };
    // Some values change on the way. A wheel delta is divided by 120 and cut, so 60 gives 0 steps.
    // Character 0xE4 reaches the window as a signed char, 228 - 256 = -28, but the interface as
    // 228. On focus loss or minimising, held keys are released in the order of their codes (1, 16,
    // 40), not of pressing, and only the interface hears of it.
    const Case cases[] = {
        {"move at the top", {Event(PEventType::MOUSE_MOVE, 10, 0)}, {"OnMouseMove 10,0"}, {"move 10,767"}, false},
        {"captured move left of the window", {Event(PEventType::MOUSE_MOVE, -5, 800)}, {"OnMouseMove -5,800"},
            {"move -5,-33"}, false},
        {"left down captures", {Event(PEventType::MOUSE_DOWN, 1, 3, 4)}, {"OnLMouseDown 3,4"}, {"down 1"}, true},
        {"left up releases", {Event(PEventType::MOUSE_DOWN, 1, 3, 4), Event(PEventType::MOUSE_UP, 1, 3, 4)},
            {"OnLMouseDown 3,4", "OnLMouseUp 3,4"}, {"down 1", "up 1"}, false},
        {"double click is two downs",
            {Event(PEventType::MOUSE_DOWN, 1, 3, 4), Event(PEventType::MOUSE_UP, 1, 3, 4),
                Event(PEventType::MOUSE_DOWN, 1, 3, 4)},
            {"OnLMouseDown 3,4", "OnLMouseUp 3,4", "OnLMouseDown 3,4"}, {"down 1", "up 1", "down 1"}, true},
        {"right down", {Event(PEventType::MOUSE_DOWN, 2, 7, 8)}, {"OnRMouseDown 7,8"}, {"down 2"}, false},
        {"middle button is not handled", {Event(PEventType::MOUSE_DOWN, 4, 7, 8)}, {}, {}, false},
        {"wheel", {Event(PEventType::MOUSE_WHEEL, 120), Event(PEventType::MOUSE_WHEEL, -120),
                      Event(PEventType::MOUSE_WHEEL, 60)},
            {"OnMouseWheel 1", "OnMouseWheel -1", "OnMouseWheel 0"}, {}, false},
        {"repeated key", {Event(PEventType::KEY_DOWN, 'A'), Event(PEventType::KEY_DOWN, 'A')},
            {"OnKeyDown 65,3", "OnKeyDown 65,3"}, {"down 65", "down 65"}, false},
        {"character above 127", {Event(PEventType::CHARACTER, 0xE4)}, {"OnChar -28,3"}, {"char 228"}, false},
        {"backspace", {Event(PEventType::KEY_DOWN, VK_BACK), Event(PEventType::CHARACTER, 8)},
            {"OnKeyDown 8,3", "OnChar 8,3"}, {"down 8", "char 8"}, false},
        {"focus", {Event(PEventType::FOCUS_GAINED)}, {"OnActivate"}, {}, false},
        {"paint", {Event(PEventType::EXPOSED), Event(PEventType::SHOWN)}, {"OnPaint 0", "OnPaint 0"}, {}, false},
        {"focus loss releases keys and capture",
            {Event(PEventType::MOUSE_DOWN, 1, 0, 0), Event(PEventType::KEY_DOWN, 40),
                Event(PEventType::KEY_DOWN, 16), Event(PEventType::FOCUS_LOST)},
            {"OnLMouseDown 0,0", "OnKeyDown 40,3", "OnKeyDown 16,3", "OnDeactivate"},
            {"down 1", "down 40", "down 16", "up 1", "up 16", "up 40"}, false},
        {"minimising releases keys too",
            {Event(PEventType::MOUSE_DOWN, 1, 0, 0), Event(PEventType::KEY_DOWN, 'X'),
                Event(PEventType::MINIMIZED)},
            {"OnLMouseDown 0,0", "OnKeyDown 88,3"}, {"down 1", "down 88", "up 1", "up 88"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        g_Log.Close();
        TestWindow window;
        ASSERT_TRUE(window.Create("Glimmerdeep", "Glimmerdeep", 1024, 768, 1));
        // The same for every case; the window asks for the modifiers when it handles a key, as the
        // events don't carry them.
        window.fake->modifiers = OWindow::MOD_SHIFT | OWindow::MOD_CONTROL;
        RecordingInterface ui;
        window.SetInterface(&ui);
        window.calls.clear();
        window.RunEvents(c.events);
        std::vector<std::string> windowCalls(window.calls.begin(), window.calls.end() - 1); // less OnClose
        EXPECT_EQ(windowCalls, c.window);
        EXPECT_EQ(ui.calls, c.ui);
        EXPECT_EQ(window.fake->captured, c.capturedAfter);
        // Proves that the stopped clock kept frames out, so the recorded calls come from the
        // events alone.
        EXPECT_TRUE(window.idles.empty());
    }
}

TEST(OWindow, WithoutInterfaceOnlyTheWindowHears)
{
    TempFolder folder;
    g_Log.Close();
    TestWindow window;
    ASSERT_TRUE(window.Create("Glimmerdeep", "Glimmerdeep", 1024, 768, 1));
    window.calls.clear();
    window.RunEvents({Event(PEventType::MOUSE_MOVE, 17, 23), Event(PEventType::KEY_DOWN, 'Q'),
        Event(PEventType::FOCUS_LOST)});
    // Focus loss with a key held must work with no interface to release it to. The modifiers are 0
    // because the fake reports none here.
    EXPECT_EQ(window.calls,
        (std::vector<std::string>{"OnMouseMove 17,23", "OnKeyDown 81,0", "OnDeactivate", "OnClose"}));
    int x = 0, y = 0;
    // The last move is remembered in window coordinates; y is not flipped as it is for the
    // interface.
    window.GetMousePos(x, y);
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 23);
}

TEST(OWindow, ResizeAndInterfaceViewport)
{
    TempFolder folder;
    g_Log.Close();
    TestWindow window;
    // Asks for 800x600, while the fake reports 1024x768. The request must carry the first size and
    // the viewport the second.
    ASSERT_TRUE(window.Create("Glimmerdeep", "Glimmerdeep", 800, 600, 1));
    EXPECT_EQ(window.lastRequest.title, "Glimmerdeep");
    EXPECT_EQ(window.lastRequest.clientWidth, 800);
    RecordingInterface first;
    window.SetInterface(&first);
    EXPECT_EQ(first.GetViewportWidth(), 1024u); // the client size read back
    EXPECT_EQ(first.GetViewportHeight(), 768u);
    // Changed behind the window's back. The window keeps its stored size until a RESIZED event
    // makes it read the new one, so the second interface still starts with 1024.
    window.fake->clientWidth = 640;
    window.fake->clientHeight = 480;
    bool handled = true;
    // Marks key 13 as held directly, without the window, so that replacing the interface has a key
    // to release.
    first.OnKeyDown(13, &handled);
    first.calls.clear();
    RecordingInterface second;
    window.SetInterface(&second); // replacing releases the old one's keys
    EXPECT_EQ(first.calls, (std::vector<std::string>{"up 13"}));
    EXPECT_EQ(second.GetViewportWidth(), 1024u);
    window.calls.clear();
    window.RunEvents({Event(PEventType::RESIZED)});
    EXPECT_EQ(window.calls.front(), "OnResize");
    EXPECT_EQ(window.GetClientWidth(), 640);
    EXPECT_EQ(second.GetViewportWidth(), 640u);
    EXPECT_EQ(second.GetViewportHeight(), 480u);
    second.OnKeyDown(13, &handled);
    // Removing the interface without a successor must release its keys as well.
    window.SetInterface(nullptr);
    EXPECT_FALSE(second.IsKeyDown(13));
    EXPECT_EQ(window.GetInterface(), nullptr);
}

TEST(OWindow, LifecycleLogsInOrder)
{
    TempFolder folder;
    g_Log.Close();
    TestWindow window;
    PGLAttributes gl;
    gl.samples = 8;
    gl.stencilBits = 8;
    // Has to come before Create, which copies these values into the request.
    window.SetGLRequest(gl);
    ASSERT_TRUE(window.Create("Glimmerdeep", "Glimmerdeep", 1024, 768, 1));
    EXPECT_EQ(window.lastRequest.gl.samples, 8);
    EXPECT_EQ(window.lastRequest.gl.stencilBits, 8);
    EXPECT_FALSE(g_Log.IsOpen()); // closed after "Ok"
    EXPECT_EQ(window.GetWindowStyle(), 0x06CA0000u);
    window.Show();
    EXPECT_TRUE(window.fake->shown);
    EXPECT_FALSE(window.fake->minimized);
    window.SetFrameRate(1.0, false);
    int64_t now = 0;
    // Each reading moves the clock on by 2 ms, more than the 1 ms interval, so a frame is due on
    // every pass without anyone stepping the time.
    window.GetTimer().SetClockSource([&] { return now += 2'000'000; });
    int frames = 0;
    window.onIdle = [&] {
        if (++frames == 3) {
            // Closes from inside a frame: Run must finish that pass, start no other, and return 0.
            window.Close(false);
        }
    };
    EXPECT_EQ(window.Run(), 0);
    EXPECT_EQ(frames, 3); // the pass that closed was the last
    EXPECT_EQ(window.GetHandle(), nullptr);
    // OnClose appears once, although the window is closed in the callback and the loop ends after
    // that.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"OnCreate", "OnClose"}));
    std::string log = LogText();
    size_t a = log.find("> OnCreate \n");
    size_t b = log.find("> Ok\n");
    size_t c = log.find("> OnClose\n");
    size_t d = log.find("> Close3D\n");
    // b and c need no check of their own: npos is the largest size_t, so b < c < d with a valid d
    // means that both were found.
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(d, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(c, d);
    // c + 9 lies just behind the name found at c, so this looks for a second close in the rest of
    // the log.
    EXPECT_EQ(log.find("OnClose", c + 9), std::string::npos);
    EXPECT_EQ(log.find("Close3D", d + 9), std::string::npos);
}

TEST(OWindow, QuitAndCloseEndTheLoop)
{
    // Both types end the loop at once, but only QUIT carries an exit code: Event drops the 7 for
    // CLOSE, and Run returns 0.
    for (PEventType type : {PEventType::QUIT, PEventType::CLOSE}) {
        TempFolder folder;
        g_Log.Close();
        TestWindow window;
        ASSERT_TRUE(window.Create("Glimmerdeep", "Glimmerdeep", 1024, 768, 1));
        // Takes the mouse capture first, so that closing has one to release.
        window.fake->events.push_back(Event(PEventType::MOUSE_DOWN, 1, 0, 0));
        window.fake->events.push_back(Event(type, 7));
        window.fake->events.push_back(Event(PEventType::KEY_DOWN, 'Z'));
        window.GetTimer().SetClockSource([] { return int64_t{0}; });
        window.calls.clear();
        EXPECT_EQ(window.Run(), type == PEventType::QUIT ? 7 : 0);
        EXPECT_EQ(window.calls, (std::vector<std::string>{"OnLMouseDown 0,0", "OnClose"}));
        EXPECT_EQ(window.fake->events.size(), 1u); // the key-down was never taken
        if (type == PEventType::CLOSE) {
            EXPECT_FALSE(window.fake->captured);
        }
    }
}

TEST(OWindow, FailedStarts)
{
    TempFolder folder;
    g_Log.Close();
    // The counter belongs to the global log and may already hold errors from other tests, so only
    // the difference is compared.
    int errors = g_Log.GetErrorCount();
    {
        TestWindow window;
        window.refuseWindow = true;
        EXPECT_FALSE(window.Create("Glimmerdeep", "Glimmerdeep", 1024, 768, 1));
        // With no window made, OnCreate must not run, and so there is nothing for OnClose to undo.
        EXPECT_TRUE(window.calls.empty());
        EXPECT_EQ(window.GetHandle(), nullptr);
    }
    EXPECT_EQ(g_Log.GetErrorCount(), errors + 1);
    EXPECT_NE(LogText().find("Can't create window"), std::string::npos);
    {
        TestWindow window;
        window.createResult = false;
        EXPECT_FALSE(window.Create("Glimmerdeep", "Glimmerdeep", 1024, 768, 1));
        // A false from OnCreate still leads to OnClose, so whatever OnCreate had set up can be
        // released there.
        EXPECT_EQ(window.calls, (std::vector<std::string>{"OnCreate", "OnClose"}));
        EXPECT_NE(window.GetHandle(), nullptr); // the handle stays: OnClose may still need it
    }
    EXPECT_EQ(LogText().find("> Ok\n"), std::string::npos);
}

TEST(OWindow, ChildWindowsAndShowCommands)
{
    TempFolder folder;
    g_Log.Close();
    TestWindow parent;
    ASSERT_TRUE(parent.Create("Glimmerdeep", "Glimmerdeep", 1024, 768, 1));
    parent.SetFrameRate(30.0, true);
    // The child shares its parent's window handle and frame settings. A size of -1 takes the
    // parent's client size, here 1024 wide, while the given height of 200 is kept.
    OWindow child(&parent, 5, 6, -1, 200);
    EXPECT_EQ(child.GetHandle(), parent.GetHandle());
    EXPECT_DOUBLE_EQ(child.GetFrameInterval(), 30.0);
    EXPECT_TRUE(child.GetIdleSleep());
    EXPECT_EQ(child.GetClientWidth(), 1024);
    EXPECT_EQ(child.GetClientHeight(), 200);
    child.Show(); // a child shows nothing
    EXPECT_FALSE(parent.fake->shown);

    // The command goes in through Create and takes effect in Show. The numbers are the Win32 show
    // commands: 2, 6, 7 and 11 must show the window and also leave it minimised, while 0 must not
    // show it at all.
    struct ShowCase {
        int command;
        bool shown;
        bool minimised;
    };
    const ShowCase cases[] = {
        {0, false, false}, // hide: the window stays as created
        {1, true, false},
        {5, true, false},
        {2, true, true},
        {6, true, true},
        {7, true, true},
        {11, true, true}, // force-minimise
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.command);
        TestWindow window;
        ASSERT_TRUE(window.Create("Glimmerdeep", "Glimmerdeep", 1024, 768, c.command));
        window.Show();
        EXPECT_EQ(window.fake->shown, c.shown);
        EXPECT_EQ(window.fake->minimized, c.minimised);
    }
}
}
