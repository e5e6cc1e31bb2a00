// ridgegun.cpp - the program entry: the settings dialog first (so it is the main form), then
// the hidden game form, the player's remembered choices into the dialog, then the message loop
// until the dialog closes.
#include "forms/forms.h"
#include "program.h"
#include "unit2.h"

int main() {
  TApplication application;
  Application->Initialize();
  const RidgegunForms forms = CreateForms();
  // The dialog opens with the choices of the last Start.
  forms.settings.RememberChoicesIn(TForm2::DefaultSettingsPath());
  Application->Run();
  ReleaseForms();
  return 0;
}
