// keyboard_x11.cpp - virtual-key codes to FLTK keys, read live from the X server's key map.
#include <FL/Enumerations.H>
#include <FL/Fl.H>

#include <chrono>

#include "forms/keyboard.h"
#include "forms/native_wm.h"

// clang-format off
// X11 last: Xlib's macros must not reach the headers above.
#include <FL/x.H>
// clang-format on

namespace forms_native {

namespace {

// Each read of the server's key map is a round trip to the X server, and a frame asks for
// several keys in a row (W, S, A, D), so one read answers every question asked within a
// millisecond. FLTK's key numbers are X key symbols, which the server's key map is indexed
// by through their key codes (as Fl::get_key does it, one read per key).
bool Held(int fltkKey) {
  if (fl_display == nullptr) return false;  // no display, no keyboard
  using Clock = std::chrono::steady_clock;
  static char keys[32] = {};
  static Clock::time_point readAt{};
  static bool read = false;
  const Clock::time_point now = Clock::now();
  if (!read || now - readAt > std::chrono::milliseconds(1)) {
    XQueryKeymap(fl_display, keys);
    readAt = now;
    read = true;
  }
  const KeyCode code = XKeysymToKeycode(fl_display, static_cast<KeySym>(fltkKey));
  return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
}

}  // namespace

bool KeyHeld(int virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return Held(virtualKey - 'A' + 'a');
  if (virtualKey >= '0' && virtualKey <= '9') return Held(virtualKey);
  if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 12) return Held(FL_F + virtualKey - VK_F1 + 1);
  switch (virtualKey) {
    case VK_BACK: return Held(FL_BackSpace);
    case VK_TAB: return Held(FL_Tab);
    case VK_RETURN: return Held(FL_Enter) || Held(FL_KP_Enter);
    case VK_SHIFT: return Held(FL_Shift_L) || Held(FL_Shift_R);
    case VK_CONTROL: return Held(FL_Control_L) || Held(FL_Control_R);
    case VK_MENU: return Held(FL_Alt_L) || Held(FL_Alt_R);
    case VK_ESCAPE: return Held(FL_Escape);
    case VK_SPACE: return Held(' ');
    case VK_LEFT: return Held(FL_Left);
    case VK_UP: return Held(FL_Up);
    case VK_RIGHT: return Held(FL_Right);
    case VK_DOWN: return Held(FL_Down);
    default: return false;
  }
}

}  // namespace forms_native
