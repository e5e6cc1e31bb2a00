// application.cpp - TApplication: forms, the message loop and the default error handler.
#include "forms/application.h"

#include <cstdio>
#include <stdexcept>

#include "forms/message_box.h"
#include "forms/native.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

TApplication* Application = nullptr;

namespace {

void WriteError(const std::string& title, const char* message) noexcept {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message);
  std::fflush(stderr);
}

void KeepAwake(void*) {}

}  // namespace

TApplication::TApplication(std::string title)
    : Title(title.empty() ? forms_native::ProgramName() : std::move(title)) {
  if (Application != nullptr) throw std::logic_error("only one application object may exist");
  Application = this;
  SetExceptionReporter([this](const std::exception& error) { HandleException(error); });
  TForm::SetCloseHook([this](TForm& form) {
    if (main_form_ == &form) Terminate();
  });
}

TApplication::~TApplication() {
  Fl::remove_idle(&KeepAwake, nullptr);
  main_form_ = nullptr;
  while (!forms_.empty()) forms_.pop_back();
  TForm::SetCloseHook(nullptr);
  SetExceptionReporter(nullptr);
  Application = nullptr;
}

void TApplication::Initialize() {
  fl_open_display();
  Fl::scheme("gtk+");
  Fl::background(0xF0, 0xF0, 0xF0);
  // The Helvetica slot is every sans caption's face; an Arial-metric face keeps the captions
  // the widths the layouts were made for. FLTK's Xft names start with a style letter.
  Fl::set_font(FL_HELVETICA, " Liberation Sans");
  Fl::set_font(FL_HELVETICA_BOLD, "BLiberation Sans");
  Fl::set_font(FL_HELVETICA_ITALIC, "ILiberation Sans");
  Fl::set_font(FL_HELVETICA_BOLD_ITALIC, "PLiberation Sans");
  Fl_Window::default_xclass(Title.c_str());
}

void TApplication::Run() {
  if (main_form_ != nullptr && !terminated_) main_form_->Show();
  while (!terminated_) Fl::wait(1e20);
  Fl::remove_idle(&KeepAwake, nullptr);
}

// FLTK runs the timeouts that are due at the start of a wait and then sleeps until the next
// event or timeout, so a timer handler that terminates would leave the loop asleep, perhaps for
// good (even a new timeout booked from a timeout handler runs at once, in the same wait). While
// an idle handler is registered a wait does not sleep, so Terminate registers one and Run takes
// it away when the loop has ended.
void TApplication::Terminate() {
  terminated_ = true;
  if (!Fl::has_idle(&KeepAwake, nullptr)) Fl::add_idle(&KeepAwake, nullptr);
}

void TApplication::ProcessMessages() { Fl::check(); }

void TApplication::HandleException(const std::exception& error) noexcept {
  WriteError(Title, error.what());
  try {
    if (OnException) {
      auto handler = OnException;
      handler(this, error);
      return;
    }
    ShowMessageBox(Title, error.what());
  } catch (const std::exception& failure) {
    WriteError(Title, failure.what());
  } catch (...) {
    WriteError(Title, "error handler failed");
  }
}

void ShowMessage(std::string_view text) {
  ShowMessageBox(Application != nullptr ? Application->Title : forms_native::ProgramName(), text);
}
