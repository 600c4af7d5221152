/*
 * Creates or borrows a platform window, then feeds its events and timed frames to virtual handlers
 * and to the attached interface. Create must succeed before Run, whose loop takes one event per
 * pass and considers a frame only when the queue is empty. WindowProc translates each event,
 * calling the window's own handler before the interface. Close merely clears the handle; the owned
 * system window lives on, so Source can still reach it while the loop winds down.
 */
#include "core/OWindow.h"

#include "core/OLog.h"
#include "core/OWindowInput.h"
#include "platform/PMessageBox.h"

namespace {
// The window style the system's window was made with: clip siblings and
// children, caption, system menu, minimise box; no sizing frame.
constexpr uint32_t BASE_STYLE = 0x06CA0000u;
constexpr uint32_t CAPTION_AND_SYSMENU = 0x00C80000u;
constexpr uint32_t THICK_FRAME = 0x00040000u;
constexpr double IDLE_WAIT_THRESHOLD_MS = 8.0;
constexpr int IDLE_WAIT_MARGIN_MS = 4;
constexpr int WHEEL_DELTA = 120;
constexpr int LEFT_BUTTON = 1;
constexpr int RIGHT_BUTTON = 2;
constexpr int TOP_DOWN_CONVENTION = 0;
// The show command that leaves the window hidden, and those that start it
// minimised.
constexpr int SHOW_HIDE = 0;
constexpr int SHOW_MINIMIZED = 2;
constexpr int SHOW_MINIMIZE = 6;
constexpr int SHOW_MIN_NO_ACTIVE = 7;
constexpr int SHOW_FORCE_MINIMIZE = 11;

bool IsMinimisingShow(int command)
{
    return command == SHOW_MINIMIZED || command == SHOW_MINIMIZE || command == SHOW_MIN_NO_ACTIVE
        || command == SHOW_FORCE_MINIMIZE;
}
}

// A child borrows the parent's handle as it is at this moment and owns no window, so a window the
// parent creates later is not seen here. A width or height of 0 or less takes the parent's.
// Without a parent the position and size arguments are ignored, and Create supplies the size.
OWindow::OWindow(OWindow* parentWindow, int x, int y, int width, int height)
    : timer(true)
    , factory(&PCreateSystemWindow)
{
    if (parentWindow == nullptr) {
        frameInterval = 1.0;
        return;
    }
    parent = parentWindow;
    handle = parentWindow->handle;
    frameInterval = parentWindow->frameInterval;
    idleSleep = parentWindow->idleSleep;
    styleFlags = parentWindow->styleFlags;
    clientWidth = width > 0 ? width : parentWindow->clientWidth;
    clientHeight = height > 0 ? height : parentWindow->clientHeight;
    this->x = x;
    this->y = y;
}

OWindow::~OWindow()
{
    // Run and Close have cleared the handle by now, and a child window's
    // handle is its parent's: the window to forget is the one this object made.
    if (ownedWindow) {
        // This must come before the destructor's end, where the unique_ptr member destroys the
        // window.
        ForgetSystemWindow(ownedWindow.get());
    }
}

void OWindow::SetWindowFactory(PWindowFactory newFactory)
{
    factory = std::move(newFactory);
}

bool OWindow::Create(const char* title, const char* className, int width, int height, int show)
{
    (void)className; // there is no window class to register here
    // Clears the handle at once, so a failed creation leaves it null, while a window from an
    // earlier Create stays owned.
    Close(false);
    showCommand = show;
    windowStyle = BASE_STYLE;
    // With this flag 0x06CA0000 becomes 0x06020000. The result is only recorded for
    // GetWindowStyle; the request below does not carry it.
    if ((styleFlags & STYLE_NO_CAPTION) != 0) {
        windowStyle &= ~CAPTION_AND_SYSMENU;
    }
    if ((styleFlags & STYLE_NO_SIZING_FRAME) != 0) {
        windowStyle &= ~THICK_FRAME;
    }
    PWindowRequest request;
    request.title = title != nullptr ? title : "";
    request.clientWidth = width;
    request.clientHeight = height;
    request.gl = glRequest;
    std::unique_ptr<PWindow> created = factory ? factory(request) : nullptr;
    if (!created) {
        PShowMessageBox("Error", "Can't create window");
        g_Log.Error("%s", "Can't create window");
        return false;
    }
    // The move below destroys the earlier window, so pointers to it must be dropped first.
    if (ownedWindow) {
        ForgetSystemWindow(ownedWindow.get());
    }
    ownedWindow = std::move(created);
    handle = ownedWindow.get();
    // Read back before OnCreate, so that the handler sees the size the window really got rather
    // than the one asked for.
    ReadClientSize();
    g_Log.Print("%s", "OnCreate ");
    if (OnCreate()) {
        g_Log.Print("%s", "Ok");
        g_Log.Close();
        return true;
    }
    OnClose();
    return false;
}

// Events drain ahead of frames: as long as PollEvent delivers, no frame is run. If the handle is
// null at the start, one pass is made and OnClose still follows.
int OWindow::Run()
{
    lastFrameTime = GetTime();
    quitCode = 0;
    bool quit = false;
    while (!quit) {
        // After Close the handle is gone but the queue still belongs to the
        // window; the loop ends at the end of this pass anyway.
        PWindow* events = Source();
        PEvent event;
        if (events != nullptr && events->PollEvent(event)) {
            quit = !WindowProc(event);
        } else {
            double now = GetTime();
            double dt = now - lastFrameTime;
            if (idleSleep && dt > IDLE_WAIT_THRESHOLD_MS && events != nullptr) {
                events->WaitForEvent(static_cast<int>(dt) - IDLE_WAIT_MARGIN_MS);
                // The wait has used up time, so the clock is read again; otherwise the frame would
                // be told too short a dt.
                now = GetTime();
                dt = now - lastFrameTime;
            }
            if (dt >= frameInterval) {
                // Counted from now, so lateness is not made up: with an interval of 16 ms and 20
                // ms gone, this frame gets dt 20 and the next is due 16 ms from now.
                lastFrameTime = now;
                if (ui != nullptr) {
                    ui->Update(static_cast<float>(dt));
                }
                OnIdle(dt);
            }
        }
        // Notices a Close made by any handler during this pass.
        if (handle == nullptr) {
            quit = true;
        }
    }
    g_Log.Print("%s", "OnClose");
    OnClose();
    // Cleared only after OnClose, so that a loop ended by an event still has its handle there.
    handle = nullptr;
    g_Log.Print("%s", "Close3D");
    return quitCode;
}

void OWindow::Close(bool send)
{
    (void)send;
    handle = nullptr;
}

void OWindow::Show()
{
    // The window is created hidden, so hiding it is showing nothing.
    if (parent == nullptr && handle != nullptr && showCommand != SHOW_HIDE) {
        handle->Show();
        if (IsMinimisingShow(showCommand)) {
            handle->Restore(false);
        }
    }
}

void OWindow::SetFrameRate(double intervalMs, bool sleep)
{
    frameInterval = intervalMs;
    idleSleep = sleep;
}

bool OWindow::SetPosition(int newX, int newY, int width, int height)
{
    if (handle == nullptr || !handle->SetPosition(newX, newY, width, height)) {
        return false;
    }
    // Stored only once the window has accepted the move. The client size is left alone here;
    // WindowProc reads it again on a resize event.
    x = newX;
    y = newY;
    return true;
}

void OWindow::Restore(bool restore)
{
    if (handle != nullptr) {
        handle->Restore(restore);
    }
}

void OWindow::GetMousePos(int& outX, int& outY) const
{
    outX = mouseX;
    outY = mouseY;
}

int OWindow::GetModifiers() const
{
    PWindow* source = Source();
    return source != nullptr ? source->GetModifiers() : 0;
}

// The old interface will not get the key-ups of keys held now, so they are lifted before the
// switch. The new one is told the viewport size at once instead of waiting for a resize. Null
// detaches the interface.
void OWindow::SetInterface(OWindowInput* newInterface)
{
    if (ui != nullptr) {
        ui->ReleaseAllKeys();
    }
    ui = newInterface;
    if (ui != nullptr) {
        ui->SetViewportSize(clientWidth, clientHeight);
    }
}

PWindow* OWindow::Source() const
{
    return handle != nullptr ? handle : ownedWindow.get();
}

// Goes through Source, so the capture can be given up even after Close has cleared the handle.
void OWindow::ReleaseCapture()
{
    PWindow* source = Source();
    if (source != nullptr) {
        source->SetCapture(false);
    }
}

void OWindow::ReadClientSize()
{
    PWindow* source = Source();
    if (source != nullptr) {
        source->GetClientSize(clientWidth, clientHeight);
    }
}

// The interface is called after the handler and cannot hold an event back from it. Only QUIT and
// CLOSE return false, which ends the loop in Run.
bool OWindow::WindowProc(const PEvent& event)
{
    bool handled = true;
    switch (event.type) {
    case PEventType::QUIT:
        quitCode = event.code;
        return false;
    case PEventType::CLOSE:
        // Closing destroys the window, which releases the capture and ends
        // the loop with code 0.
        ReleaseCapture();
        quitCode = 0;
        return false;
    case PEventType::MOUSE_MOVE:
        // Stored before the handler runs, so that GetMousePos agrees with the event inside it.
        mouseX = event.x;
        mouseY = event.y;
        OnMouseMove(event.x, event.y);
        if (ui != nullptr) {
            // The handler above gets y down from the top, the interface y up from the bottom.
            // FlipY works on floats, hence the conversion there and back.
            auto fx = static_cast<float>(event.x);
            auto fy = static_cast<float>(event.y);
            ui->FlipY(&fx, &fy, TOP_DOWN_CONVENTION);
            ui->OnMouseMove(static_cast<int>(fx), static_cast<int>(fy), &handled);
        }
        break;
    case PEventType::MOUSE_DOWN:
        if (event.button == LEFT_BUTTON) {
            OnLMouseDown(event.x, event.y);
            if (ui != nullptr) {
                ui->OnKeyDown(LEFT_BUTTON, &handled);
            }
            if (PWindow* source = Source()) {
                // Captured so that a drag leaving the window still delivers its button-up here.
                // The right button takes no capture.
                source->SetCapture(true);
            }
        } else if (event.button == RIGHT_BUTTON) {
            OnRMouseDown(event.x, event.y);
            if (ui != nullptr) {
                ui->OnKeyDown(RIGHT_BUTTON, &handled);
            }
        }
        break;
    case PEventType::MOUSE_UP:
        if (event.button == LEFT_BUTTON) {
            OnLMouseUp(event.x, event.y);
            if (ui != nullptr) {
                ui->OnKeyUp(LEFT_BUTTON, &handled);
            }
            ReleaseCapture();
        } else if (event.button == RIGHT_BUTTON) {
            OnRMouseUp(event.x, event.y);
            if (ui != nullptr) {
                ui->OnKeyUp(RIGHT_BUTTON, &handled);
            }
        }
        break;
    case PEventType::MOUSE_WHEEL:
        // Whole notches, cut toward zero: 240 gives 2, -120 gives -1 and 60 gives 0.
        OnMouseWheel(event.x, event.y, static_cast<int>(event.delta / static_cast<double>(WHEEL_DELTA)));
        break;
    case PEventType::KEY_DOWN:
        OnKeyDown(event.key, GetModifiers());
        if (ui != nullptr) {
            ui->OnKeyDown(event.key, &handled);
        }
        break;
    case PEventType::KEY_UP:
        OnKeyUp(event.key, GetModifiers());
        if (ui != nullptr) {
            ui->OnKeyUp(event.key, &handled);
        }
        break;
    case PEventType::CHARACTER: {
        int byte = event.character & 0xFF;
        // The handler gets the byte sign-extended, the interface gets it unsigned: 0xE9 arrives as
        // -23 here and as 233 below.
        OnChar(static_cast<int>(static_cast<signed char>(byte)), GetModifiers());
        if (ui != nullptr) {
            ui->OnChar(byte, &handled);
        }
        break;
    }
    case PEventType::RESIZED:
        // Must come first, as OnResize and the interface both work with the new size.
        ReadClientSize();
        OnResize();
        if (ui != nullptr) {
            ui->SetViewportSize(clientWidth, clientHeight);
        }
        break;
    case PEventType::EXPOSED:
    case PEventType::SHOWN:
        OnPaint(0);
        break;
    case PEventType::FOCUS_GAINED:
        OnActivate();
        break;
    case PEventType::FOCUS_LOST:
        OnDeactivate();
        // Once the focus is elsewhere the key-ups go there too, so held keys are lifted now.
        if (ui != nullptr) {
            ui->ReleaseAllKeys();
        }
        ReleaseCapture();
        break;
    case PEventType::MINIMIZED:
        // No activation change, but keys held now would never see their key-up.
        if (ui != nullptr) {
            ui->ReleaseAllKeys();
        }
        ReleaseCapture();
        break;
    case PEventType::NONE:
        break;
    }
    return true;
}

// Returning false makes Create fail, so a derived class must override this to get a usable window.
bool OWindow::OnCreate()
{
    return false;
}

// This and the handlers below are empty, so a derived class overrides just those it needs.
void OWindow::OnClose()
{
}

void OWindow::OnIdle(double)
{
}

void OWindow::OnPaint(int)
{
}

void OWindow::OnMouseMove(int, int)
{
}

void OWindow::OnLMouseDown(int, int)
{
}

void OWindow::OnRMouseDown(int, int)
{
}

void OWindow::OnLMouseUp(int, int)
{
}

void OWindow::OnRMouseUp(int, int)
{
}

void OWindow::OnMouseWheel(int, int, int)
{
}

void OWindow::OnLDblClick(int, int)
{
}

void OWindow::OnRDblClick(int, int)
{
}

void OWindow::OnKeyDown(int, int)
{
}

void OWindow::OnKeyUp(int, int)
{
}

void OWindow::OnChar(int, int)
{
}

void OWindow::OnResize()
{
}

void OWindow::OnActivate()
{
}

void OWindow::OnDeactivate()
{
}
