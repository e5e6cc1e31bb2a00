// ridgegun.cpp - the program entry: the settings dialog first (so it is the main form), then
// the hidden game form, the player's remembered choices into the dialog, then the message loop
// until the dialog closes.
#include <cstddef>

#include "forms/forms.h"
#include "program.h"
#include "unit2.h"

// The windows' icon: the desktop icon's art at 64 pixels, built in (tools/gunner_art).
#include "window_icon.inc"

int main() {
  // The art lies beside the program.
  TApplication::EnterProgramFolder();
  TApplication application;
  Application->Initialize();
  static_assert(sizeof kWindowIconRgba == std::size_t{kWindowIconSize} * kWindowIconSize * 4);
  Application->SetIcon(kWindowIconSize, kWindowIconRgba);
  const RidgegunForms forms = CreateForms();
  // The dialog opens with the choices of the last Start.
  forms.settings.RememberChoicesIn(TForm2::DefaultSettingsPath());
  Application->Run();
  ReleaseForms();
  return 0;
}
