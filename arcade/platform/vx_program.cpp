// vx_program.cpp - the program-level context variable and the window procedure.
#include "vx_program.h"

#include "vx_system.h"

std::unique_ptr<VxGfx> Gfx;

LRESULT WndProc(HWND wnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
  VxGfx& gfx = *Gfx;
  switch (msg) {
    case WM_SIZE:
      // The client area's size: the field keeps its own and is shown scaled in it.
      gfx.ResizeClient(LoWord(lParam), HiWord(lParam));
      return 0;
    case WM_ACTIVATE:
      // Every activation message, whatever it says, marks the window active and hides the
      // cursor: the diamond drawn by the game is the only pointer.
      gfx.Active = true;
      ShowCursor(false);
      return 0;
    case WM_CLOSE:
      PostQuitMessage(0);  // the window itself lives until the context is destroyed
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_F11) {
        // F11 switches full screen, once per press; the game never sees it.
        if ((lParam & KeyWasDown) == 0) gfx.ToggleFullscreen();
        return 0;
      }
      if (wParam < gfx.Keys.size()) gfx.Keys[wParam] = true;
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+Enter (and F11 with Alt held) switch full screen; the Enter stays out of Keys, or
      // it would start a game from the menu.
      if (wParam == VK_RETURN || wParam == VK_F11) {
        if ((lParam & KeyWasDown) == 0) gfx.ToggleFullscreen();
        return 0;
      }
      return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_KEYUP:
      if (wParam < gfx.Keys.size()) gfx.Keys[wParam] = false;
      return 0;
    case WM_MOUSEMOVE:
      gfx.MouseY = HiWord(lParam);
      gfx.MouseX = LoWord(lParam);
      return 0;
    case WM_LBUTTONDOWN:
      gfx.MouseLeft = true;
      return 0;
    case WM_LBUTTONUP:
      gfx.MouseLeft = false;
      return 0;
    case WM_RBUTTONDOWN:
      gfx.MouseRight = true;
      return 0;
    case WM_RBUTTONUP:
      gfx.MouseRight = false;
      return 0;
    default:
      return DefWindowProc(wnd, msg, wParam, lParam);
  }
}
