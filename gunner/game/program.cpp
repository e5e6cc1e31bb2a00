// program.cpp - the forms of the program and the routing of scene callbacks to the error box.
#include "program.h"

#include <functional>

#include "forms/forms.h"
#include "gl_callback_guard.h"
#include "unit1.h"
#include "unit2.h"

RidgegunForms CreateForms() {
  scene::TGLCallbackGuard::Set([](std::function<void()> call) { Application->Guard(call); });
  TForm2& settings = Application->CreateForm<TForm2>();
  TForm1& game = Application->CreateForm<TForm1>(settings);
  settings.GameForm = &game;
  return {settings, game};
}

void ReleaseForms() { scene::TGLCallbackGuard::Set(nullptr); }
