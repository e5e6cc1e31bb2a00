// keyboard.h - the live state of the keyboard, asked by key code rather than through events,
// for movement keys held down over many frames.
//
// Index
//   1. Key codes   - the virtual-key numbers the game uses: letters are 'A'..'Z', digits '0'..'9'
//   2. Key state   - IsKeyDown, VirtualKeyOf
#pragma once

// -- 1. Key codes -------------------------------------------------------------------------------
// Windows' own virtual-key codes, by the same names and values: where <windows.h> came first
// (FLTK's window header includes it on Windows), its macros already are these names.
#ifndef VK_LBUTTON
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;  // Alt
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_F1 = 0x70;  // VK_F1 + n - 1 is Fn, up to F12
#endif

// -- 2. Key state -------------------------------------------------------------------------------
// Whether the key is held down right now, whichever window has the focus. Mouse buttons count
// as of the last mouse event. Codes without a key here are never down.
bool IsKeyDown(int virtualKey);

// The key that types the character: letters either case, digits, space, Enter, Esc, Tab and
// Backspace; -1 for any other character.
int VirtualKeyOf(char character);
