// application.cpp - TApplication: forms, the message loop and the default error handler.
#include "forms/application.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "forms/message_box.h"
#include "forms/native.h"
#include "forms/native_wm.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Preferences.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

TApplication* Application = nullptr;

namespace {

void WriteError(const std::string& title, const char* message) noexcept {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message);
  std::fflush(stderr);
}

void KeepAwake(void*) {}

// FLTK's options, read without writing
// -------------------------------------
// FLTK 1.3 reads its global options (visible focus, arrow-key focus, text drag and drop,
// tooltips) the first time a widget asks for one, from the system's and then the user's
// "fltk.org/fltk.prefs". It opens the files' "options" group by name, and opening a group by
// name marks the file changed even when the group is there: FLTK writes the file back, so every
// run would create ~/.fltk/fltk.org/fltk.prefs (and, run as root, rewrite the system's copy
// under /etc/fltk). The game writes no such file. So the options are read here before any
// widget asks: the same files, keys and defaults, the user's values over the system's, the
// group opened by its index (which changes nothing), and nothing written. The values go into
// FLTK's own option table, marked as read, so FLTK never opens the files itself.
// That table and its flag are private to class Fl. The language lets an explicit template
// instantiation name private members (access is not checked there), and a friend function
// defined by that instantiation hands their addresses out; FLTK 1.3's layout is frozen.
unsigned char* FltkOptionTable();
unsigned char* FltkOptionsRead();

template <unsigned char (*Table)[Fl::OPTION_LAST], unsigned char* Read>
struct FltkOptionsAccess {
  friend unsigned char* FltkOptionTable() { return *Table; }
  friend unsigned char* FltkOptionsRead() { return Read; }
};
template struct FltkOptionsAccess<&Fl::options_, &Fl::options_read_>;

// The options one preferences file sets; an option it does not name keeps its value.
void ReadFltkOptions(Fl_Preferences::Root root, unsigned char* table) {
  static constexpr std::pair<Fl::Fl_Option, const char*> kKeys[] = {
      {Fl::OPTION_ARROW_FOCUS, "ArrowFocus"},     {Fl::OPTION_VISIBLE_FOCUS, "VisibleFocus"},
      {Fl::OPTION_DND_TEXT, "DNDText"},           {Fl::OPTION_SHOW_TOOLTIPS, "ShowTooltips"},
      {Fl::OPTION_FNFC_USES_GTK, "FNFCUsesGTK"}};
  Fl_Preferences file(root, "fltk.org", "fltk");
  for (int i = 0; i < file.groups(); ++i) {
    if (std::strcmp(file.group(i), "options") != 0) continue;
    Fl_Preferences options(file, i);
    for (const auto& [option, key] : kKeys) {
      int value = -1;
      options.get(key, value, -1);
      if (value >= 0) table[option] = value != 0;
    }
  }
}

void LoadFltkOptions() {
  if (*FltkOptionsRead()) return;
  unsigned char* table = FltkOptionTable();
  table[Fl::OPTION_ARROW_FOCUS] = 0;  // FLTK's defaults
  table[Fl::OPTION_VISIBLE_FOCUS] = 1;
  table[Fl::OPTION_DND_TEXT] = 1;
  table[Fl::OPTION_SHOW_TOOLTIPS] = 1;
  table[Fl::OPTION_FNFC_USES_GTK] = 1;
  ReadFltkOptions(Fl_Preferences::SYSTEM, table);
  ReadFltkOptions(Fl_Preferences::USER, table);
  *FltkOptionsRead() = 1;
}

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
  LoadFltkOptions();
  forms_native::OpenDisplay();
  Fl::scheme("gtk+");
  Fl::background(0xF0, 0xF0, 0xF0);
  forms_native::UseCaptionFaces();
  Fl_Window::default_xclass(Title.c_str());
}

void TApplication::EnterProgramFolder() { forms_native::EnterProgramFolder(); }

void TApplication::SetIcon(int size, const unsigned char* rgba) {
  const Fl_RGB_Image icon(rgba, size, size, 4);
  Fl_Window::default_icon(&icon);  // FLTK keeps a copy of its own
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
