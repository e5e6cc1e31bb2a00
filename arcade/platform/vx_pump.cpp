// vx_pump.cpp - PumpMessage: one SDL event per call, turned into the window message it stands
// for and handed to the window procedure. Mouse positions arrive in field pixels: the window
// may show the field scaled, and the pump undoes the scaling (ClientToField).
#include <SDL.h>

#include "vx_gfx.h"
#include "vx_system.h"

namespace {

// The keypad's digits and decimal point as Windows reports them. SDL names the key whatever the
// Num Lock says; Windows names what the key does: with Num Lock on, VK_NUMPAD0..9 and
// VK_DECIMAL; with it off, the cursor block's keys the keypad doubles as (8 is Up, 5 is Clear),
// so the keypad's arrows move through the menu like the arrows do. 0 for any other key.
int KeypadKey(const SDL_Keysym& key) {
  struct Row {
    SDL_Keycode sym;
    int numLockOn, numLockOff;
  };
  static constexpr Row rows[] = {
      {SDLK_KP_0, VK_NUMPAD0 + 0, VK_INSERT}, {SDLK_KP_1, VK_NUMPAD0 + 1, VK_END},
      {SDLK_KP_2, VK_NUMPAD0 + 2, VK_DOWN},   {SDLK_KP_3, VK_NUMPAD0 + 3, VK_NEXT},
      {SDLK_KP_4, VK_NUMPAD0 + 4, VK_LEFT},   {SDLK_KP_5, VK_NUMPAD0 + 5, VK_CLEAR},
      {SDLK_KP_6, VK_NUMPAD0 + 6, VK_RIGHT},  {SDLK_KP_7, VK_NUMPAD0 + 7, VK_HOME},
      {SDLK_KP_8, VK_NUMPAD0 + 8, VK_UP},     {SDLK_KP_9, VK_NUMPAD0 + 9, VK_PRIOR},
      {SDLK_KP_PERIOD, VK_DECIMAL, VK_DELETE},
  };
  for (const Row& row : rows) {
    if (row.sym == key.sym) return (key.mod & KMOD_NUM) != 0 ? row.numLockOn : row.numLockOff;
  }
  return 0;
}

// Windows virtual-key code of an SDL key, or 0 for a key the table does not know.
int VirtualKey(const SDL_Keysym& key) {
  const SDL_Keycode k = key.sym;
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
  if (const int keypad = KeypadKey(key)) return keypad;
  switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    default: return 0;
  }
}

// A mouse position's lParam: the field pixel under the client pixel (x, y), so the game reads
// the same coordinates at any window size.
LPARAM FieldPosition(const VxGfx& gfx, std::int32_t x, std::int32_t y) {
  const FieldPoint p = ClientToField(gfx.View(), x, y, gfx.Width, gfx.Height);
  return MakeLParam(static_cast<std::uint16_t>(p.X), static_cast<std::uint16_t>(p.Y));
}

// Fills `msg` with the window message an SDL event stands for; false for events that stand for none.
bool Translate(const SDL_Event& event, const VxGfx& gfx, MSG& msg) {
  msg = MSG{gfx.Wnd, WM_NULL, 0, 0};
  switch (event.type) {
    case SDL_QUIT:  // a termination request from outside: the same as the close box
      msg.message = WM_CLOSE;
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          msg.message = WM_CLOSE;
          return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          msg.message = WM_SIZE;
          msg.lParam = MakeLParam(static_cast<std::uint16_t>(event.window.data1),
                                  static_cast<std::uint16_t>(event.window.data2));
          return true;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          msg.message = WM_ACTIVATE;
          msg.wParam = WA_ACTIVE;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          msg.message = WM_ACTIVATE;
          msg.wParam = WA_INACTIVE;
          return true;
        default:
          return false;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int vk = VirtualKey(event.key.keysym);
      const bool down = event.type == SDL_KEYDOWN;
      // Alt, anything pressed with Alt, and F10 are system keys: the default handler gets them.
      const bool system = vk == VK_MENU || vk == VK_F1 + 9 || (event.key.keysym.mod & KMOD_ALT) != 0;
      if (vk == 0) return false;
      msg.message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
      msg.wParam = static_cast<WPARAM>(vk);
      // Bit 30, the key's previous state: set for an auto-repeat and for every release.
      if (event.key.repeat != 0 || !down) msg.lParam = KeyWasDown;
      return true;
    }
    case SDL_MOUSEMOTION:
      msg.message = WM_MOUSEMOVE;
      msg.lParam = FieldPosition(gfx, event.motion.x, event.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT) {
        msg.message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        msg.message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      } else {
        return false;
      }
      msg.lParam = FieldPosition(gfx, event.button.x, event.button.y);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

namespace {

// One step of the pump: the quit message first, then one event, taken by `take` (which polls or
// waits). False when a message was handled, `Active` when none came.
template <typename Take>
bool PumpOne(VxGfx& gfx, Take take) {
  if (TakeQuitMessage()) {
    gfx.LastMsg = MSG{gfx.Wnd, WM_QUIT, 0, 0};
    gfx.Done = true;
    return false;
  }
  SDL_Event event;
  if (!take(event)) return gfx.Active;
  MSG msg;
  if (Translate(event, gfx, msg)) {
    gfx.LastMsg = msg;
    if (gfx.WndProcPtr) gfx.WndProcPtr(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  }
  return false;
}

}  // namespace

bool VxGfx::PumpMessage() {
  return PumpOne(*this, [](SDL_Event& event) { return SDL_PollEvent(&event) == 1; });
}

bool VxGfx::WaitMessage(std::uint32_t timeoutMs) {
  // SDL sleeps in the X connection's poll, so a key or a click wakes it at once.
  return PumpOne(*this, [timeoutMs](SDL_Event& event) {
    return SDL_WaitEventTimeout(&event, static_cast<int>(timeoutMs)) == 1;
  });
}
