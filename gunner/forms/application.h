// application.h - TApplication, the program's one application object: it creates the forms
// (the first becomes the main form), runs the message loop until told to terminate, and is the
// default handler of exceptions that escape event handlers.
//
//   Life             - construction sets the global Application and plugs the application into
//                      the pack (the exception reporter, the forms' close hook); destruction
//                      destroys every form, newest first
//   Forms            - CreateForm<T>(...), MainForm
//   Message loop     - Initialize, Run, Terminate, Terminated, ProcessMessages
//   Error handling   - HandleException, Guard, OnException (RunGuarded is in events.h)
//   Messages         - ShowMessage, a box under the application's Title
//
// Error handling: every event the pack raises (OnClick, OnTimer, OnKeyPress, OnCloseQuery,
// OnActivate, OnDeactivate, OnChange) runs under RunGuarded (events.h). While an application
// exists, an exception that escapes the handler ends that handler only: its message is written
// to standard error as "<Title>: <message>" and shown in a modal box titled with the
// application's Title (or given to OnException when one is set), and the program goes on. Code
// outside the pack that takes callbacks from FLTK (the 3D scene pack's idle step and mouse
// events) wraps its handlers in Application->Guard(...) or RunGuarded(...) to get the same
// treatment.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/events.h"
#include "forms/form.h"

class TApplication : public TObject {
 public:
  // An empty title stands for the name of the running program ("ridgegun"). Only one
  // application object may exist at a time.
  explicit TApplication(std::string title = "");
  ~TApplication() override;

  std::string Title;

  // Makes a form T(args...) owned by the application; the first one made is the main form.
  // Forms live until the application is destroyed, hidden or not.
  template <class T, class... Args>
  T& CreateForm(Args&&... args) {
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *form;
    if (main_form_ == nullptr) main_form_ = &result;
    forms_.push_back(std::move(form));
    return result;
  }
  TForm* MainForm() const { return main_form_; }

  // Opens the display and sets the look: the "gtk+" scheme, an Arial-metric sans face for the
  // Helvetica slot, the button-face grey.
  void Initialize();
  // Makes the program's folder the working folder where programs are customarily started
  // elsewhere and keep their files beside themselves (Windows); elsewhere changes nothing.
  static void EnterProgramFolder();
  // The icon every form's window carries from then on: `size` by `size` pixels, RGBA bytes,
  // top row first (copied). Call before the forms are shown.
  void SetIcon(int size, const unsigned char* rgba);
  // Shows the main form, then dispatches events (input, timers, idle work) until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Dispatches whatever events are waiting, without waiting for more.
  void ProcessMessages();

  void HandleException(const std::exception& error) noexcept;
  template <class Fn>
  void Guard(Fn&& handler) noexcept;
  // When set, receives the exceptions instead of the message box (standard error still gets
  // them).
  std::function<void(TObject* Sender, const std::exception& Error)> OnException;

 private:
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
};

extern TApplication* Application;

// A modal box with an OK button, titled with the application's Title (the program's name while
// no application exists); see ShowMessageBox (message_box.h).
void ShowMessage(std::string_view text);

template <class Fn>
void TApplication::Guard(Fn&& handler) noexcept {
  RunGuarded(std::forward<Fn>(handler));
}
