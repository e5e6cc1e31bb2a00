// vx_system_os.h - what vx_system.cpp asks of the operating system, with one source per side:
// vx_system_posix.cpp and vx_system_win32.cpp (arcade/platform/CMakeLists.txt picks one).
// Plain types only, so the Win32 side can include <windows.h> and this header together. The
// game reaches these through vx_system.h, which includes this header.
//
// Paths are UTF-8 everywhere; the Win32 side turns them into UTF-16 at its calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vx_io_error.h"

struct SDL_Window;

namespace vxos {

// Shows a modal error box with an OK button and waits until it is closed. `window` is the game's
// window while there is one (the box stands on its own either way). Writes a line to standard
// error when the box cannot be shown.
void ShowErrorBox(const std::string& caption, const std::string& text, SDL_Window* window);

// Reads the whole file at `path`; failures throw VxIoError naming `name` (see ReadWholeFile in
// vx_system.h for the kinds).
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::string_view name);

// The folder the program's own files (its art) are read from, ending in a separator, or "" for
// the working folder.
std::string ProgramFolder();

// The folder the player's own files are kept in, ending in a separator and made when missing,
// or "" for the working folder. Throws VxIoError when it cannot be made.
std::string PlayerFolder();

// Makes a write beyond the process's file-size limit fail like any other failed write instead
// of ending the program (POSIX's SIGXFSZ; Windows has no such signal).
void IgnoreFileSizeSignal();

// Asks for the system's finest timer for as long as it lives, so that a wait of a few
// milliseconds ends on time: Windows otherwise wakes a sleeper only at its own 15.6 ms tick, a
// whole tick of the game clock late. Where waits are precise already it does nothing.
class FineTimer {
 public:
  FineTimer();
  ~FineTimer();
  FineTimer(const FineTimer&) = delete;
  FineTimer& operator=(const FineTimer&) = delete;

 private:
  [[maybe_unused]] bool held_ = false;  // the POSIX side holds nothing
};

}  // namespace vxos
