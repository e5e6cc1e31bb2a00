// vx_program.cpp - the program-level context variable and the window procedure.
#include "vx_program.h"

#include "vx_system.h"

std::unique_ptr<VxGfx> Gfx;

LRESULT WndProc(HWND wnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
  VxGfx& gfx = *Gfx;
  switch (msg) {
    case WM_SIZE:
      gfx.Resize(LoWord(lParam), HiWord(lParam));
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
      if (wParam < gfx.Keys.size()) gfx.Keys[wParam] = true;
      return 0;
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
