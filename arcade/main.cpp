// main.cpp - VxGloam's entry: open the window the player left (vxgloam.ini), build the font,
// run the game, remember the window, tear down.
// Any failure that escapes (a missing art file, a garbled "bs.vxt", a failed save, no window)
// ends the program with an "Application Error" box and exit code 1.
#include <chrono>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "vx_game.h"
#include "vx_program.h"
#include "vx_system.h"
#include "vx_utils.h"
#include "vx_window_settings.h"

// Where the context is parked when the program ends through exit() (see main).
VxGfx* LeftToTheSystem = nullptr;

int main() {
  IgnoreFileSizeSignal();
  // A run that ends through exit() - a failure reported below, or Xlib ending the program when
  // the display's connection is lost - leaves the window to the system, which reclaims it with
  // the process. Destroying it then would talk to the display, and with the connection gone
  // SDL waits for its answer for ever, a core busy and the process never ending. The context
  // is parked in a global rather than dropped, so a leak checker sees it handed over, not lost.
  std::atexit([] { LeftToTheSystem = Gfx.release(); });
  try {
    // Floating-point exceptions stay masked (the default here): a window of height 0 yields an
    // infinite aspect ratio, not a trap.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    Randomize(static_cast<std::uint32_t>(now));
    // The art from the program's folder, the player's files from the player's (vx_system.h).
    UseProgramFolders();
    const std::string settingsFile = PlayerFile(WindowSettingsFile);
    Gfx = std::make_unique<VxGfx>();
    Gfx->WndProcPtr = WndProc;
    Gfx->Placement = LoadWindowSettings(settingsFile);
    Gfx->InitWindow("Vx Gloam", 800, 600, 32, false);
    Gfx->BuildFont();
    RunGame(Gfx);
    // A file that cannot be written costs a line on standard error, never the exit.
    SaveWindowSettings(settingsFile, Gfx->CurrentPlacement());
    Gfx->KillFont();
    Gfx.reset();
    return EXIT_SUCCESS;
  } catch (const std::bad_alloc&) {
    MessageBox("Application Error", "Out of memory");
  } catch (const std::exception& failure) {
    MessageBox("Application Error", failure.what());
  }
  return EXIT_FAILURE;
}
