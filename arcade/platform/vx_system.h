// vx_system.h - the few operating-system services the arcade needs beyond the window:
// the millisecond tick, message boxes, the quit message, the cursor, file names, and the
// input/output failure that ends the program.
//
// Index
//   1. Tick            - GetTickCount, a tick source tests can replace, the real tick's phase
//   2. Message boxes   - MessageBox, and a hook tests use to record instead of showing
//   3. Window services - PostQuitMessage, ShowCursor, DefWindowProc
//   4. Files           - NativePath, ReadWholeFile, VxIoError and IgnoreFileSizeSignal
//   5. Folders         - UseProgramFolders, PlayerFile
//
// The operating system's side of these is declared in vx_system_os.h (one source per system).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vx_io_error.h"
#include "vx_system_os.h"
#include "vx_types.h"

// -- 1. Tick ------------------------------------------------------------------------------------
// Milliseconds since start-up, advancing in steps of 1000/64 ms like the default Windows system
// tick. The game's movement is tuned to a frame-rate reading bounded by that tick (at most about
// 64), so a finer clock would make every tank and fireball several times faster.
std::uint32_t GetTickCount();
// Replaces the tick source (nullptr restores the real one). For tests that drive FrameRate.
using TickSource = std::uint32_t (*)();
void SetTickSource(TickSource source);
// Where the real tick stands: how many whole ticks have passed since start-up, and the
// microseconds left until the next one (1 to 15625). The frame pacing keeps to this clock; a
// replaced tick source does not move it.
struct TickPhase {
  std::uint64_t Index = 0;
  std::uint32_t MicrosecondsLeft = 0;
};
TickPhase RealTickPhase();

// -- 2. Message boxes ---------------------------------------------------------------------------
// Shows a modal box with an OK button and writes "caption: text" to standard error.
void MessageBox(std::string_view caption, std::string_view text);
// While a hook is set, MessageBox calls it (after writing to standard error) instead of showing a box.
using MessageBoxHook = void (*)(std::string_view caption, std::string_view text);
void SetMessageBoxHook(MessageBoxHook hook);
// The window message boxes are shown over, while it exists (set by VxGfx).
void SetMessageBoxWindow(HWND window);

// -- 3. Window services -------------------------------------------------------------------------
void PostQuitMessage(int exitCode);           // the next PumpMessage takes WM_QUIT
bool TakeQuitMessage();                       // used by PumpMessage
void ShowCursor(bool show);
LRESULT DefWindowProc(HWND wnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);

// -- 4. Files -----------------------------------------------------------------------------------
// The game names its art the Windows way ("data\char.tga"), relative to the program's folder
// (section 5); this is the path on disk, with '/' for '\'.
std::string NativePath(std::string_view name);

// VxIoError (vx_io_error.h) is the failure that ends the program with "Application Error".

// Reads a whole art file (NativePath). Throws VxIoError naming the failure: "File not found" when there is no such
// file, "File access denied", "Is a directory", "Not a regular file" or the system's own words
// when it exists but cannot be read as a file, "Read error" when reading fails.
std::vector<std::uint8_t> ReadWholeFile(std::string_view name);

// Makes a write beyond the process's file-size limit fail with EFBIG, to be reported like any
// other failed write, instead of ending the program silently with SIGXFSZ. Called at start.
void IgnoreFileSizeSignal();

// -- 5. Folders ---------------------------------------------------------------------------------
// Called once by the program's entry: from then on the art is read from the program's folder
// and PlayerFile names the player's folder, as the system has them (on Linux both stay the
// working folder; on Windows the exe's folder and %APPDATA%\VxGloam, made at the first start).
// Until then, as in the tests, both are the working folder. Throws VxIoError when the player's
// folder cannot be made.
void UseProgramFolders();
// Sets both folders by hand ("" is the working folder; a folder ends in a separator): for tests
// that load the built art from where the build left it.
void UseFolders(std::string programFolder, std::string playerFolder);
// Where the player's own file `name` (the best score, the window's settings) is kept.
std::string PlayerFile(std::string_view name);
