// ridgegun.cpp - the program entry: the settings dialog first (so it is the main form), then
// the hidden game form, then the message loop until the dialog closes.
#include <functional>

#include "forms/forms.h"
#include "gl_callback_guard.h"
#include "unit1.h"
#include "unit2.h"

int main() {
  TApplication application;
  Application->Initialize();
  // Cadencer steps and viewer mouse events come from the toolkit's loop; their exceptions go
  // to the same error box as the forms' own events.
  scene::TGLCallbackGuard::Set([](std::function<void()> call) { Application->Guard(call); });

  TForm2& settings = Application->CreateForm<TForm2>();
  TForm1& game = Application->CreateForm<TForm1>(settings);
  settings.GameForm = &game;
  Application->Run();

  scene::TGLCallbackGuard::Set(nullptr);
  return 0;
}
