// vx_system.cpp - tick, message boxes, the quit message, cursor and file names on SDL. What
// differs between operating systems (the box itself, reading files, the folders) is in
// vx_system_posix.cpp and vx_system_win32.cpp, behind vx_system_os.h.
#include "vx_system.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <utility>

namespace {

// The Windows system tick advances every 15.625 ms (64 Hz). We count whole 1000/64 ms periods of
// the steady clock since the first call and scale them back to milliseconds.
constexpr std::uint64_t TicksPerSecond = 64;

std::uint64_t SteadyMicroseconds() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return static_cast<std::uint64_t>(duration_cast<microseconds>(steady_clock::now() - start).count());
}

std::uint32_t SteadyTick() {
  const std::uint64_t periods = SteadyMicroseconds() * TicksPerSecond / 1000000;
  return static_cast<std::uint32_t>(periods * 1000 / TicksPerSecond);
}

TickSource g_tickSource = nullptr;
MessageBoxHook g_messageBoxHook = nullptr;
SDL_Window* g_boxWindow = nullptr;
bool g_quitPosted = false;
// Where art names and the player's file names are resolved: the working folder until the
// program's entry calls UseProgramFolders.
std::string g_programFolder;
std::string g_playerFolder;

}  // namespace

std::uint32_t GetTickCount() { return g_tickSource ? g_tickSource() : SteadyTick(); }

void SetTickSource(TickSource source) { g_tickSource = source; }

TickPhase RealTickPhase() {
  const std::uint64_t now = SteadyMicroseconds();
  const std::uint64_t index = now * TicksPerSecond / 1000000;
  // The next tick begins at the first whole microsecond at or after (index + 1) / 64 s.
  const std::uint64_t next = ((index + 1) * 1000000 + TicksPerSecond - 1) / TicksPerSecond;
  return TickPhase{index, static_cast<std::uint32_t>(next - now)};
}

void MessageBox(std::string_view caption, std::string_view text) {
  std::cerr << caption << ": " << text << std::endl;
  if (g_messageBoxHook) {
    g_messageBoxHook(caption, text);
    return;
  }
  vxos::ShowErrorBox(std::string(caption), std::string(text), g_boxWindow);
}

void SetMessageBoxHook(MessageBoxHook hook) { g_messageBoxHook = hook; }

void SetMessageBoxWindow(HWND window) { g_boxWindow = window; }

void PostQuitMessage(int) { g_quitPosted = true; }

bool TakeQuitMessage() { return std::exchange(g_quitPosted, false); }

void ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

LRESULT DefWindowProc(HWND, std::uint32_t, WPARAM, LPARAM) { return 0; }

void UseProgramFolders() { UseFolders(vxos::ProgramFolder(), vxos::PlayerFolder()); }

void UseFolders(std::string programFolder, std::string playerFolder) {
  g_programFolder = std::move(programFolder);
  g_playerFolder = std::move(playerFolder);
}

std::string PlayerFile(std::string_view name) { return g_playerFolder + std::string(name); }

std::string NativePath(std::string_view name) {
  // Every system the game runs on takes '/' between folders.
  std::string path = g_programFolder + std::string(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::vector<std::uint8_t> ReadWholeFile(std::string_view name) { return vxos::ReadWholeFile(NativePath(name), name); }

void IgnoreFileSizeSignal() { vxos::IgnoreFileSizeSignal(); }
