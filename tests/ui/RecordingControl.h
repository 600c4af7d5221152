/*
 * Records what a control and its group are told, so that tests can compare the order of calls with
 * an expected log. A mouse or key handler logs first, then applies its veto flag where it has one,
 * and last calls the base class, so the usual handling still runs, with allow already changed. A
 * control and a group given the same log interleave their lines in the order of the calls.
 */
#pragma once

#include "ui/OControl.h"
#include "ui/OGroupControl.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// Controls that write each handler they get into a shared log, as
// "<label> <event> <arguments>", and can veto the way the Parts' handlers do.
inline std::string StateChange(unsigned set, unsigned clear)
{
    // With 32-bit masks the longest text is "+0xffffffff -0xffffffff", 23 characters, well within
    // the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "+0x%x -0x%x", set, clear);
    return text;
}

class RecordingControl : public OControl {
public:
    explicit RecordingControl(std::vector<std::string>* log = nullptr, std::string label = "", float left = 0,
        float bottom = 0, float right = 0, float top = 0)
        : log(log)
        , label(std::move(label))
    {
        x0 = left;
        y0 = bottom;
        x1 = right;
        y1 = top;
    }
    ~RecordingControl() override
    {
        if (destroyed != nullptr) {
            ++*destroyed;
        }
    }

    void OnStateChanging(unsigned* set, unsigned* clear) override
    {
        // This call is counted, not logged. The vetoed bits go out first and addSet comes in last,
        // so a bit in both vetoSet and addSet ends up set: set 3 with vetoSet 1 and addSet 1 stays
        // 3.
        ++changing;
        *set &= ~vetoSet;
        *clear &= ~vetoClear;
        *set |= addSet;
        OControl::OnStateChanging(set, clear);
    }
    void OnStateChanged(unsigned set, unsigned clear) override
    {
        Log("state " + StateChange(set, clear));
        // Keeps the state as GetState reports it during the notification, before the base class
        // handles it, for a test to look at afterwards.
        stateSeen = GetState();
        OControl::OnStateChanged(set, clear);
    }
    void OnMouseMove(int x, int y, bool* allow) override
    {
        Log("move " + std::to_string(x) + "," + std::to_string(y));
        // The veto follows the log line, so a refused event still shows in the log.
        Veto(vetoMouseMove, allow);
        OControl::OnMouseMove(x, y, allow);
    }
    void OnKeyDown(int key, bool* allow) override
    {
        Log("down " + std::to_string(key));
        Veto(vetoKeyDown, allow);
        OControl::OnKeyDown(key, allow);
    }
    void OnKeyUp(int key, bool* allow) override
    {
        Log("up " + std::to_string(key));
        Veto(vetoKeyUp, allow);
        OControl::OnKeyUp(key, allow);
    }
    void OnChar(int character, bool* allow) override
    {
        // Characters have no veto flag; they are logged and passed on.
        Log("char " + std::to_string(character));
        OControl::OnChar(character, allow);
    }
    void OnClick(int key, bool* allow) override
    {
        Log("click " + std::to_string(key));
        Veto(vetoClick, allow);
        OControl::OnClick(key, allow);
    }

    // These three only log and do not call the base class, so a test's coordinates stay as the
    // constructor set them.
    void Refresh() override { Log("refresh"); }
    void Draw() override { Log("draw"); }
    // The cast drops the fraction: a dt of 16.9 is logged as 16.
    void Update(float dt) override { Log("update " + std::to_string(static_cast<int>(dt))); }

    // Borrowed from the test, which must keep it alive as long as the control; null turns logging
    // off.
    std::vector<std::string>* log;
    std::string label;
    // A counter of the test's, raised by the destructor, so it has to outlive the control. Null
    // counts nothing.
    int* destroyed = nullptr;
    int changing = 0;
    unsigned stateSeen = 0;
    unsigned vetoSet = 0;
    unsigned vetoClear = 0;
    unsigned addSet = 0;
    bool vetoMouseMove = false;
    bool vetoKeyDown = false;
    bool vetoKeyUp = false;
    bool vetoClick = false;

private:
    void Log(const std::string& text)
    {
        if (log != nullptr) {
            log->push_back(label + " " + text);
        }
    }
    // Can only clear allow; without a veto, a false already there stays false.
    static void Veto(bool veto, bool* allow)
    {
        if (veto) {
            *allow = false;
        }
    }
};

// A group that logs the notifications reaching it before passing them on.
class RecordingGroup : public OGroupControl {
public:
    RecordingGroup(std::vector<std::string>* log, std::string label)
        : log(log)
        , label(std::move(label))
    {
    }
    ~RecordingGroup() override
    {
        if (destroyed != nullptr) {
            ++*destroyed;
        }
    }

    void OnChildStateChanging(OControl* child, unsigned* set, unsigned* clear) override
    {
        // The masks are logged as they arrive, before the base class gets the chance to change
        // them.
        Log(child, "changing " + StateChange(*set, *clear));
        OGroupControl::OnChildStateChanging(child, set, clear);
    }
    void OnChildStateChanged(OControl* child, unsigned set, unsigned clear) override
    {
        Log(child, "changed " + StateChange(set, clear));
        OGroupControl::OnChildStateChanged(child, set, clear);
    }
    void OnChildMouseMove(OControl* child, int x, int y, bool* allow) override
    {
        Log(child, "move " + std::to_string(x) + "," + std::to_string(y));
        OGroupControl::OnChildMouseMove(child, x, y, allow);
    }
    void OnChildKeyDown(OControl* child, int key, bool* allow) override
    {
        Log(child, "down " + std::to_string(key));
        OGroupControl::OnChildKeyDown(child, key, allow);
    }
    void OnChildKeyUp(OControl* child, int key, bool* allow) override
    {
        Log(child, "up " + std::to_string(key));
        OGroupControl::OnChildKeyUp(child, key, allow);
    }
    void OnChildChar(OControl* child, int character, bool* allow) override
    {
        Log(child, "char " + std::to_string(character));
        OGroupControl::OnChildChar(child, character, allow);
    }
    void OnChildClick(OControl* child, int key, bool* allow) override
    {
        Log(child, "click " + std::to_string(key));
        OGroupControl::OnChildClick(child, key, allow);
    }

    std::vector<std::string>* log;
    std::string label;
    int* destroyed = nullptr;

private:
    void Log(const OControl* child, const std::string& text)
    {
        if (log == nullptr) {
            return;
        }
        // A RecordingControl shows its label, another control its name, as in "group <ok> down
        // 13". With a log set, child must not be null.
        const auto* recording = dynamic_cast<const RecordingControl*>(child);
        log->push_back(label + " <" + (recording != nullptr ? recording->label : child->GetName()) + "> " + text);
    }
};
