// form.cpp - TForm: the top-level window, its keys, closing and activation.
#include "forms/form.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <algorithm>
#include <vector>

#include "forms/button.h"
#include "forms/events.h"
#include "forms/native.h"
#include "forms/native_wm.h"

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

  static TForm* FormOf(WindowId xid);
  static bool IsForm(WindowId xid) { return FormOf(xid) != nullptr; }
  static void OnWindowEvent(WindowEvent event, WindowId xid);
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

TForm* FormWindow::FormOf(WindowId xid) {
  if (xid == 0) return nullptr;
  for (TForm* form : LiveForms()) {
    if (form->Handle() == xid) return form;
  }
  return nullptr;
}

void FormWindow::OnWindowEvent(WindowEvent event, WindowId xid) {
  TForm* form = FormOf(xid);
  if (form == nullptr) return;
  if (event == WindowEvent::Mapped) {
    form->WindowMapped();
  } else {
    form->QueueActivation(event == WindowEvent::GotFocus);
  }
}

}  // namespace forms_native

using forms_native::FormWindow;


TForm::TForm(std::string caption, int clientWidth, int clientHeight)
    : TWinControl(nullptr, forms_native::MakeNative<FormWindow>(std::max(1, clientWidth),
                                                               std::max(1, clientHeight))) {
  forms_native::WatchWindowEvents(&FormWindow::OnWindowEvent);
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

// The frame's buttons and functions are the window manager's to draw and offer.
void TForm::ApplyBorderHints() {
  forms_native::FrameHints hints;
  hints.border = border_style_ != bsNone;
  hints.sizable = border_style_ == bsSizeable;
  hints.menu = (border_icons_ & biSystemMenu) != 0 && border_style_ != bsNone;
  hints.minimize = hints.menu && border_style_ != bsDialog && (border_icons_ & biMinimize) != 0;
  hints.maximize = hints.menu && hints.sizable && (border_icons_ & biMaximize) != 0;
  forms_native::SetFrameHints(Handle(), hints);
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
    if (position_ == poScreenCenter && !full_screen_) {
      int x = 0, y = 0, w = 0, h = 0;
      Fl::screen_xywh(x, y, w, h,
                      std::clamp(centre_monitor_, 0, std::max(0, Fl::screen_count() - 1)));
      window.position(x + (w - window.w()) / 2, y + (h - window.h()) / 2);
    }
  }
  window.show();
  ApplyBorderHints();
  if (already_mapped) {
    forms_native::ActivateWindow(Handle());
  } else {
    focus_on_map_ = true;
  }
}

void TForm::WindowMapped() {
  if (!focus_on_map_) return;
  focus_on_map_ = false;
  forms_native::ActivateWindow(Handle());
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
  if (TFormHook hook = CloseHook()) hook(*this);
}

TForm::TFormHook& TForm::CloseHook() {
  static TFormHook hook;
  return hook;
}

TForm::TFormHook TForm::SetCloseHook(TFormHook hook) {
  TFormHook previous = std::move(CloseHook());
  CloseHook() = std::move(hook);
  return previous;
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

int TForm::Monitor() const {
  const FormWindow& window = Win();
  return Fl::screen_num(window.x() + window.w() / 2, window.y() + window.h() / 2);
}

int TForm::MonitorCount() { return Fl::screen_count(); }

TRect TForm::MonitorRect(int monitor) {
  TRect r;
  Fl::screen_xywh(r.Left, r.Top, r.Width, r.Height, monitor);
  return r;
}

TRect TForm::WorkArea(int monitor) {
  TRect r;
  Fl::screen_work_area(r.Left, r.Top, r.Width, r.Height, monitor);
  return r;
}

void TForm::SetFullScreen(int monitor) {
  FormWindow& window = Win();
  const int m = std::clamp(monitor, 0, std::max(0, Fl::screen_count() - 1));
  full_screen_ = true;
  // The client area becomes the monitor's, so hosted widgets that fill it follow.
  const TRect r = MonitorRect(m);
  if (!window.shown()) window.resize(r.Left, r.Top, r.Width, r.Height);
  window.size_range(1, 1, 0, 0);
  window.fullscreen_screens(m, m, m, m);
  window.fullscreen();
}

THandle TForm::Handle() const { return forms_native::WindowIdOf(Win()); }

THandle TForm::ForegroundWindow() { return forms_native::FocusedWindow(&FormWindow::IsForm); }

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
