// vx_system.cpp - tick, message boxes, the quit message, cursor and files on SDL and POSIX.
#include "vx_system.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <utility>

namespace {

// The Windows system tick advances every 15.625 ms (64 Hz). We count whole 1000/64 ms periods of
// the steady clock since the first call and scale them back to milliseconds.
std::uint32_t SteadyTick() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  const auto elapsed = duration_cast<microseconds>(steady_clock::now() - start).count();
  const auto periods = static_cast<std::uint64_t>(elapsed) * 64 / 1000000;
  return static_cast<std::uint32_t>(periods * 1000 / 64);
}

TickSource g_tickSource = nullptr;
MessageBoxHook g_messageBoxHook = nullptr;
SDL_Window* g_boxWindow = nullptr;
bool g_quitPosted = false;

}  // namespace

std::uint32_t GetTickCount() { return g_tickSource ? g_tickSource() : SteadyTick(); }

void SetTickSource(TickSource source) { g_tickSource = source; }

void MessageBox(std::string_view caption, std::string_view text) {
  std::cerr << caption << ": " << text << std::endl;
  if (g_messageBoxHook) {
    g_messageBoxHook(caption, text);
    return;
  }
  const std::string captionZ(caption), textZ(text);
  // No owner window: the box stands on its own, as the loader's and the entry's boxes do.
  // Naming the game window (when there is one) makes SDL use its X11 box rather than trying an
  // external dialog program first.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, captionZ.c_str(), textZ.c_str(), g_boxWindow) != 0) {
    std::cerr << "(the message box could not be shown: " << SDL_GetError() << ")" << std::endl;
  }
}

void SetMessageBoxHook(MessageBoxHook hook) { g_messageBoxHook = hook; }

void SetMessageBoxWindow(HWND window) { g_boxWindow = window; }

void PostQuitMessage(int) { g_quitPosted = true; }

bool TakeQuitMessage() { return std::exchange(g_quitPosted, false); }

void ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

LRESULT DefWindowProc(HWND, std::uint32_t, WPARAM, LPARAM) { return 0; }

std::string NativePath(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::vector<std::uint8_t> ReadWholeFile(std::string_view name) {
  std::ifstream file(NativePath(name), std::ios::binary);
  if (!file) throw VxIoError("File not found", name);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw VxIoError("Read error", name);
  return bytes;
}
