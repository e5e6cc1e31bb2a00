// ridgegun.cpp - the program entry: the settings dialog first (so it is the main form), then
// the hidden game form, then the message loop until the dialog closes.
#include "forms/forms.h"
#include "program.h"

int main() {
  TApplication application;
  Application->Initialize();
  CreateForms();
  Application->Run();
  ReleaseForms();
  return 0;
}
