// form.cpp - TForm: the top-level window, its keys, closing and activation.
#include "forms/form.h"

#include <algorithm>
#include <vector>

#include "forms/application.h"
#include "forms/button.h"
#include "forms/native.h"

// Xlib's macros (None, Success, Bool...) come last, after every header of ours.
#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>

static_assert(clWindowText == FL_FOREGROUND_COLOR);
static_assert(clBtnFace == FL_BACKGROUND_COLOR);
static_assert(clBlack == FL_BLACK);
static_assert(clWhite == FL_WHITE);

namespace forms_native {

// The form's window. Keys the focused widget left unused end up here; a change of size keeps
// hosted widgets that filled the client area filling it.
class FormWindow : public Fl_Double_Window, public NativeLink {
 public:
  FormWindow(int width, int height) : Fl_Double_Window(width, height) {}

  int handle(int event) override;
  void resize(int x, int y, int width, int height) override;

  // Set once the form is fully made; until then the window behaves as a plain one.
  TForm* form = nullptr;

  static TForm* FormOf(::Window xid);
  static int WatchXEvents(void* event, void* data);
};

namespace {

std::vector<TForm*>& LiveForms() {
  static std::vector<TForm*> forms;
  return forms;
}

// Tab and the arrow keys move the focus between controls (FLTK's group navigation).
bool IsNavigationKey(int key) {
  return key == FL_Tab || key == FL_Left || key == FL_Right || key == FL_Up || key == FL_Down;
}

// A window manager that follows the EWMH conventions announces itself on the root window.
bool WindowManagerRunning() {
  const Atom check = XInternAtom(fl_display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen), check, 0, 1,
                                        False, XA_WINDOW, &type, &format, &count, &remaining, &data);
  const bool running = status == Success && data != nullptr && count == 1;
  if (data != nullptr) XFree(data);
  return running;
}

// Bringing a window to the front with the keyboard focus: a window manager is asked to do it
// (and may refuse, as it does for programs that are not in front); without one the program sets
// the focus itself. Only a viewable window can take the focus, hence the wait for its mapping.
void ActivateNativeWindow(::Window xid) {
  if (xid == 0) return;
  if (WindowManagerRunning()) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = XInternAtom(fl_display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // asked for by an application
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
  }
  XFlush(fl_display);
}

void CloseBox(Fl_Widget*, void* data) {
  // FLTK also calls a window's callback for Esc when nothing took the key; Esc is the form's
  // to give meaning to (its Cancel button or OnKeyPress), never a close by itself.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  auto* form = static_cast<TForm*>(data);
  RunGuarded([form] { form->Close(); });
}

void CollectButtons(const TWinControl& parent, std::vector<TButton*>& out) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* control = parent.Controls(i);
    if (auto* button = dynamic_cast<TButton*>(control)) out.push_back(button);
    if (auto* holder = dynamic_cast<TWinControl*>(control)) CollectButtons(*holder, out);
  }
}

// A button that can be pressed now: shown, enabled, and so are all its parents.
bool Pressable(const TButton& button) {
  const Fl_Widget* widget = button.NativeWidget();
  return widget->visible_r() && widget->active_r();
}

void Press(TButton& button) {
  RunGuarded([&button] { button.Click(); });
}

bool TypedChar(char& key) {
  switch (Fl::event_key()) {
    case FL_Escape: key = 27; return true;
    case FL_Enter:
    case FL_KP_Enter: key = 13; return true;
    case FL_Tab: key = 9; return true;
    case FL_BackSpace: key = 8; return true;
    default: break;
  }
  // Characters beyond ASCII arrive as several UTF-8 bytes; they have no single-char form.
  if (Fl::event_length() != 1 || Fl::event_text() == nullptr) return false;
  key = Fl::event_text()[0];
  return key != '\0';
}

}  // namespace

int FormWindow::handle(int event) {
  if (form != nullptr) {
    if (event == FL_KEYBOARD) {
      if (IsNavigationKey(Fl::event_key()) && Fl_Double_Window::handle(event)) return 1;
      if (form->DispatchKey()) return 1;
    } else if (event == FL_SHORTCUT && !contains(Fl::focus())) {
      // No widget of this window has the focus, so the key never came as FL_KEYBOARD.
      if (form->DispatchKey()) return 1;
    }
  }
  return Fl_Double_Window::handle(event);
}

void FormWindow::resize(int x, int y, int width, int height) {
  if (form == nullptr || (width == w() && height == h())) {
    Fl_Double_Window::resize(x, y, width, height);
    return;
  }
  const std::vector<Fl_Widget*> fillers = form->HostedFillers();
  Fl_Double_Window::resize(x, y, width, height);
  // A hosted widget may have made itself the window's resizable, which stretches every child.
  form->AlignControls();
  form->FillClient(fillers);
  TForm* resized = form;
  if (TNotifyEvent handler = resized->OnResize) RunGuarded([&] { handler(resized); });
}

TForm* FormWindow::FormOf(::Window xid) {
  if (xid == 0) return nullptr;
  for (TForm* form : LiveForms()) {
    if (form->Handle() == xid) return form;
  }
  return nullptr;
}

// Watches the raw X events for the focus changes and mappings of the forms' windows; FLTK
// itself goes on to handle every event as usual.
int FormWindow::WatchXEvents(void* event, void*) {
  const XEvent& xevent = *static_cast<const XEvent*>(event);
  if (xevent.type == FocusIn || xevent.type == FocusOut) {
    const XFocusChangeEvent& focus = xevent.xfocus;
    // Keyboard grabs (a window manager's Alt+Tab, a menu) and moves of the focus inside the
    // window do not change which window is active.
    if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) return 0;
    if (focus.detail == NotifyInferior || focus.detail == NotifyPointer ||
        focus.detail == NotifyPointerRoot || focus.detail == NotifyDetailNone)
      return 0;
    if (TForm* form = FormOf(focus.window)) form->QueueActivation(xevent.type == FocusIn);
  } else if (xevent.type == MapNotify) {
    if (TForm* form = FormOf(xevent.xmap.window)) form->WindowMapped();
  }
  return 0;
}

}  // namespace forms_native

using forms_native::FormWindow;

TForm::TForm(std::string caption, int clientWidth, int clientHeight)
    : TWinControl(nullptr, forms_native::MakeNative<FormWindow>(std::max(1, clientWidth),
                                                               std::max(1, clientHeight))) {
  static const bool watching = [] {
    Fl::add_system_handler(&FormWindow::WatchXEvents, nullptr);
    return true;
  }();
  (void)watching;
  FormWindow& window = Win();
  window.callback(&forms_native::CloseBox, this);
  window.color(clBtnFace);
  SetCaption(std::move(caption));
  ApplySizeLimits();
  window.form = this;
  forms_native::LiveForms().push_back(this);
}

TForm::~TForm() {
  Fl::remove_timeout(&TForm::DeliverActivation, this);
  auto& forms = forms_native::LiveForms();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  Win().form = nullptr;
  components_.clear();
}

FormWindow& TForm::Win() const { return static_cast<FormWindow&>(*NativeWidget()); }

int TForm::Left() const { return Win().x(); }
int TForm::Top() const { return Win().y(); }
int TForm::Width() const { return Win().shown() ? Win().decorated_w() : Win().w(); }
int TForm::Height() const { return Win().shown() ? Win().decorated_h() : Win().h(); }

void TForm::SetBounds(int left, int top, int width, int height) {
  const int frame_width = Width() - Win().w();
  const int frame_height = Height() - Win().h();
  Win().resize(left, top, std::max(1, width - frame_width), std::max(1, height - frame_height));
  ApplySizeLimits();
}

void TForm::SetClientSize(int width, int height) {
  Win().size(std::max(1, width), std::max(1, height));
  ApplySizeLimits();
}

TRect TForm::ClientRect() const { return {0, 0, Win().w(), Win().h()}; }

void TForm::SetBorderStyle(TFormBorderStyle style) {
  border_style_ = style;
  Win().border(style != bsNone);
  ApplySizeLimits();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  border_icons_ = icons;
  ApplyBorderHints();
}

void TForm::ApplySizeLimits() {
  FormWindow& window = Win();
  if (border_style_ == bsSizeable) {
    window.size_range(1, 1, 0, 0);
  } else {
    window.size_range(window.w(), window.h(), window.w(), window.h());
  }
  // FLTK rewrites the window manager hints when the limits change while shown.
  ApplyBorderHints();
}

// The frame's buttons and functions are the window manager's; they are asked for through the
// Motif hints, which most window managers follow (FLTK writes its own version when it maps the
// window, so ours goes on top afterwards).
void TForm::ApplyBorderHints() {
  const ::Window xid = Handle();
  if (xid == 0) return;
  constexpr unsigned long kFunctions = 1, kDecorations = 2;
  constexpr unsigned long kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16,
                          kFuncClose = 32;
  constexpr unsigned long kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8, kDecorMenu = 16,
                          kDecorMinimize = 32, kDecorMaximize = 64;
  const bool sizable = border_style_ == bsSizeable;
  const bool menu = (border_icons_ & biSystemMenu) != 0 && border_style_ != bsNone;
  const bool minimize = menu && border_style_ != bsDialog && (border_icons_ & biMinimize) != 0;
  const bool maximize = menu && sizable && (border_icons_ & biMaximize) != 0;
  long hints[5] = {0, 0, 0, 0, 0};
  hints[0] = static_cast<long>(kFunctions | kDecorations);
  hints[1] = static_cast<long>(kFuncMove | kFuncClose | (sizable ? kFuncResize : 0) |
                               (minimize ? kFuncMinimize : 0) | (maximize ? kFuncMaximize : 0));
  hints[2] = border_style_ == bsNone
                 ? 0
                 : static_cast<long>(kDecorBorder | kDecorTitle | (sizable ? kDecorResize : 0) |
                                     (menu ? kDecorMenu : 0) | (minimize ? kDecorMinimize : 0) |
                                     (maximize ? kDecorMaximize : 0));
  const Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(fl_display, xid, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
}

void TForm::ApplyCaption() { Win().copy_label(Caption().c_str()); }

void TForm::SetVisible(bool visible) {
  FormWindow& window = Win();
  if (!visible) {
    focus_on_map_ = false;
    window.hide();
    return;
  }
  const bool already_mapped = window.shown() && window.visible();
  if (!shown_once_) {
    shown_once_ = true;
    if (position_ == poScreenCenter) {
      int x = 0, y = 0, w = 0, h = 0;
      Fl::screen_xywh(x, y, w, h, 0);
      window.position(x + (w - window.w()) / 2, y + (h - window.h()) / 2);
    }
  }
  window.show();
  ApplyBorderHints();
  if (already_mapped) {
    forms_native::ActivateNativeWindow(Handle());
  } else {
    focus_on_map_ = true;
  }
}

void TForm::WindowMapped() {
  if (!focus_on_map_) return;
  focus_on_map_ = false;
  forms_native::ActivateNativeWindow(Handle());
}

void TForm::Close() {
  if (closing_) return;  // a close query that closes its own form again
  closing_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{closing_};
  bool can_close = true;
  TCloseQueryEvent handler = OnCloseQuery;
  if (handler) handler(this, can_close);
  if (!can_close) return;
  Hide();
  if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

bool TForm::DispatchKey() {
  const int key = Fl::event_key();
  if (key == FL_Enter || key == FL_KP_Enter || key == FL_Escape) {
    std::vector<TButton*> buttons;
    forms_native::CollectButtons(*this, buttons);
    if (key != FL_Escape) {
      for (TButton* button : buttons) {
        if (button->Focused() && forms_native::Pressable(*button)) {
          forms_native::Press(*button);
          return true;
        }
      }
    }
    for (TButton* button : buttons) {
      const bool wanted = key == FL_Escape ? button->Cancel() : button->Default();
      if (wanted && forms_native::Pressable(*button)) {
        forms_native::Press(*button);
        return true;
      }
    }
  }
  char typed = 0;
  if (!forms_native::TypedChar(typed)) return false;
  TKeyPressEvent handler = OnKeyPress;
  if (handler) RunGuarded([&] { handler(this, typed); });
  return true;
}

THandle TForm::Handle() const { return fl_xid(&Win()); }

THandle TForm::ForegroundWindow() {
  fl_open_display();
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(fl_display, &focus, &revert);
  if (focus == None || focus == PointerRoot) return 0;
  // The focus may sit on a window inside a form (a GL view); what counts is the form's window.
  ::Window window = focus;
  for (int depth = 0; window != 0 && depth < 64; ++depth) {
    if (FormWindow::FormOf(window) != nullptr) return window;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(fl_display, window, &root, &parent, &children, &count) == 0) break;
    if (children != nullptr) XFree(children);
    if (parent == root) break;
    window = parent;
  }
  return focus;
}

void TForm::QueueActivation(bool active) {
  if (pending_activation_.empty()) Fl::add_timeout(0.0, &TForm::DeliverActivation, this);
  pending_activation_.push_back(active);
}

void TForm::DeliverActivation(void* data) {
  auto* form = static_cast<TForm*>(data);
  while (!form->pending_activation_.empty()) {
    const bool active = form->pending_activation_.front();
    form->pending_activation_.pop_front();
    TNotifyEvent handler = active ? form->OnActivate : form->OnDeactivate;
    if (handler) RunGuarded([&] { handler(form); });
  }
}
