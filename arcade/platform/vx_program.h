// vx_program.h - the program-level pieces shared by the entry (arcade/main.cpp) and the tests:
// the one context object Gfx and the window procedure that writes its input state.
#pragma once

#include <memory>

#include "vx_gfx.h"

// The single VxGfx of the process. WndProc reaches the context through it; RunGame keeps a
// reference to this variable itself.
extern std::unique_ptr<VxGfx> Gfx;

LRESULT WndProc(HWND wnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);
