// vx_types.h - the arcade platform's plain declarations: window messages, virtual-key
// codes and the projection modes. No behaviour lives here.
//
// Index
//   1. Window messages   - the numbers WndProc switches on, as the game was designed around them
//   2. Virtual keys      - indexes into VxGfx::Keys
//   3. ProjectionMode    - overlay / perspective / previous
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------------------------
// 1. Window messages. The platform layer turns SDL events into these so that WndProc reads
//    exactly like the window procedure it stands for.
// ---------------------------------------------------------------------------------------------
using HWND = struct SDL_Window*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using WindowProc = LRESULT (*)(HWND wnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);

inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;

// WM_ACTIVATE's wParam (WndProc does not read it, but the pump fills it in honestly).
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;

// One taken message: what PeekMessage would have filled in.
struct MSG {
  HWND hwnd = nullptr;
  std::uint32_t message = WM_NULL;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// lParam packing of size and mouse messages: low word x / width, high word y / height.
constexpr LPARAM MakeLParam(std::uint16_t low, std::uint16_t high) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16));
}
// A key message's lParam bit 30: the key was down before this message (auto-repeat, release).
inline constexpr LPARAM KeyWasDown = LPARAM{1} << 30;

constexpr std::uint16_t LoWord(LPARAM v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
constexpr std::uint16_t HiWord(LPARAM v) { return static_cast<std::uint16_t>((v >> 16) & 0xFFFF); }

// ---------------------------------------------------------------------------------------------
// 2. Virtual-key codes (the subset the platform translates; letters are 'A'..'Z', digits '0'..'9').
// ---------------------------------------------------------------------------------------------
inline constexpr int VK_BACK = 8, VK_TAB = 9, VK_CLEAR = 12, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
                     VK_MENU = 18, VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32,
                     VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37,
                     VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_SNAPSHOT = 44, VK_INSERT = 45,
                     VK_DELETE = 46, VK_LWIN = 91, VK_RWIN = 92, VK_APPS = 93, VK_NUMPAD0 = 96,
                     VK_MULTIPLY = 106, VK_ADD = 107, VK_SUBTRACT = 109, VK_DECIMAL = 110,
                     VK_DIVIDE = 111, VK_F1 = 112, VK_F11 = 122, VK_NUMLOCK = 144, VK_SCROLL = 145,
                     VK_OEM_1 = 186, VK_OEM_PLUS = 187, VK_OEM_COMMA = 188, VK_OEM_MINUS = 189,
                     VK_OEM_PERIOD = 190, VK_OEM_2 = 191, VK_OEM_3 = 192, VK_OEM_4 = 219,
                     VK_OEM_5 = 220, VK_OEM_6 = 221, VK_OEM_7 = 222;

// ---------------------------------------------------------------------------------------------
// 3. Projection modes. ProjPrevious is an argument only and is never stored.
// ---------------------------------------------------------------------------------------------
enum ProjectionMode : std::uint8_t { ProjOrtho = 0, ProjPerspective = 1, ProjPrevious = 2 };
