// keyboard_win32.cpp - virtual-key codes read live with GetAsyncKeyState: the game's codes are
// Windows' own (keyboard.h's constants; its header is not included here, as <windows.h> has
// the same names as macros).
#include "forms/native_wm.h"

#include <windows.h>

namespace forms_native {

namespace {
bool Known(int virtualKey) {
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
    return true;
  if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 12) return true;
  switch (virtualKey) {
    case VK_BACK: case VK_TAB: case VK_RETURN: case VK_SHIFT: case VK_CONTROL:
    case VK_MENU: case VK_ESCAPE: case VK_SPACE: case VK_LEFT: case VK_UP:
    case VK_RIGHT: case VK_DOWN:
      return true;
    default:
      return false;
  }
}
}  // namespace

// The top bit is the key's state now, whatever window has the focus.
bool KeyHeld(int virtualKey) {
  return Known(virtualKey) && (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace forms_native
