#pragma once

// One input or window event, already in the system's terms: key codes are the
// virtual-key numbers the game uses, characters are Windows-1252 bytes and
// mouse positions are signed client coordinates (y down from the top).
enum class PEventType {
    NONE,
    QUIT,        // the system asks the program to end; code is the exit code
    CLOSE,       // the window's close button
    RESIZED,     // the client area changed size
    EXPOSED,     // the client area needs painting
    SHOWN,
    FOCUS_GAINED,
    FOCUS_LOST,
    MINIMIZED,
    MOUSE_MOVE,
    MOUSE_DOWN,  // button: 1 left, 2 right, 4 middle
    MOUSE_UP,
    MOUSE_WHEEL, // delta in 120ths of a notch, positive away from the user;
                 // x, y: the pointer in client coordinates
    KEY_DOWN,    // key: virtual-key number 1..255; auto-repeats included
    KEY_UP,
    CHARACTER,   // character: one Windows-1252 byte, 0..255
};

struct PEvent {
    PEventType type = PEventType::NONE;
    int x = 0;
    int y = 0;
    int button = 0;
    int key = 0;
    int character = 0;
    int delta = 0;
    int code = 0;
};
