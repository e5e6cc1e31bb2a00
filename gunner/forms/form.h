// form.h - TForm, a top-level window of the game: caption, client size, position, border,
// visibility and closing, key presses, activation, and the components it owns.
//
//   Construction      - a form starts hidden; derived forms build their controls in their
//                       constructor
//   Window            - Caption, ClientWidth/ClientHeight, outer Width/Height, OnResize,
//                       Position, BorderStyle, BorderIcons, Color (Font is TControl's)
//   Showing, closing  - Show, Hide, Close, OnCloseQuery and the close hook
//   Keyboard          - dialog keys (Default and Cancel buttons) and OnKeyPress
//   Activation        - OnActivate/OnDeactivate, Handle, ForegroundWindow, IsForeground
//   Monitors          - Monitor, MonitorRect, WorkArea; SetFullScreen
//   Components        - AddComponent<T>(...) for non-visual components such as TTimer
//
// Sizes: the design of a form gives its client area; the window manager draws the frame around
// it, so Width/Height (outer) are only known while the form is shown.
//
// Keyboard: a key the focused control does not use reaches the form. Enter presses the focused
// button, or else the Default button; Esc presses the Cancel button. Any other key that types a
// character (and Enter or Esc when no such button takes them) goes to OnKeyPress, with Esc as
// 27, Enter as 13, Tab as 9 and Backspace as 8. This includes keys typed while a hosted widget
// (the 3D viewer) has the focus, as long as its handle() returns 0 for them. Esc never closes a
// form by itself.
//
// Closing: Close() asks OnCloseQuery (CanClose starts true). When it may close, the form hides
// and then raises the close hook, through which the application terminates when its main form
// closed. The close box and the window manager's close command call Close().
//
// Activation: when the form's window gains or loses the keyboard focus, OnActivate or
// OnDeactivate runs from the message loop (never from inside another handler). The handlers can
// compare Handle() with ForegroundWindow(), or call IsForeground(). Show() asks for the focus
// for the form once its window is mapped, as a newly shown window of the active program gets.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "forms/control.h"

namespace forms_native {
class FormWindow;
}

enum TPosition { poDesigned, poScreenCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon : unsigned { biSystemMenu = 1u, biMinimize = 2u, biMaximize = 4u };
using TBorderIcons = unsigned;  // a set of TBorderIcon bits

using THandle = std::uintptr_t;  // a native window id (X11) or handle (Win32); 0 for none

class TForm : public TWinControl {
 public:
  TForm(std::string caption, int clientWidth, int clientHeight);
  ~TForm() override;

  // Left and Top are the client area's place on the screen; Width and Height the outer size,
  // frame included (the frame is known while the form is shown, otherwise it counts as none).
  int Left() const override;
  int Top() const override;
  int Width() const override;
  int Height() const override;
  void SetBounds(int left, int top, int width, int height) override;

  void SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
  void SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }
  void SetClientSize(int width, int height);
  TRect ClientRect() const override;  // 0, 0, ClientWidth, ClientHeight
  // Runs after the client area changed size (the user, the window manager, SetClientSize or
  // SetBounds), once hosted widgets that filled it fill it again; a move alone does not raise it.
  TNotifyEvent OnResize;

  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }  // applied when first shown
  // The monitor poScreenCenter centres the form on (0 by default).
  void SetCentreMonitor(int monitor) { centre_monitor_ = monitor; }

  TFormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle style);
  TBorderIcons BorderIcons() const { return border_icons_; }
  void SetBorderIcons(TBorderIcons icons);

  void SetVisible(bool visible) override;  // Show() and Hide() come through here
  void Close();
  TCloseQueryEvent OnCloseQuery;
  // Runs after any form closed (hid after its close query). One hook serves the program; the
  // application installs one that ends the message loop when its main form closes. Returns the
  // hook it replaces.
  using TFormHook = std::function<void(TForm& form)>;
  static TFormHook SetCloseHook(TFormHook hook);

  TKeyPressEvent OnKeyPress;

  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  THandle Handle() const;  // 0 while the form is not shown
  // The top-level form window that holds the keyboard focus, or the focused window itself when
  // it belongs to no form; 0 when no window has the focus.
  static THandle ForegroundWindow();
  bool IsForeground() const { return Handle() != 0 && Handle() == ForegroundWindow(); }

  // The monitor (0 to MonitorCount() - 1) that holds the centre of the form's window, its
  // rectangle and its work area (less the desktop's panels), in screen pixels.
  int Monitor() const;
  static int MonitorCount();
  static TRect MonitorRect(int monitor);
  static TRect WorkArea(int monitor);
  // Full screen: the form covers the whole monitor without a frame; the display mode is not
  // changed. Called before the form is shown, it opens so.
  void SetFullScreen(int monitor);
  bool FullScreen() const { return full_screen_; }

  // Makes a non-visual component T(args...) that lives as long as the form.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    components_.push_back(std::move(component));
    return result;
  }

 protected:
  void ApplyCaption() override;

 private:
  friend class forms_native::FormWindow;

  forms_native::FormWindow& Win() const;
  void ApplySizeLimits();
  void ApplyBorderHints();
  bool DispatchKey();
  void WindowMapped();
  void QueueActivation(bool active);
  static void DeliverActivation(void* form);
  static TFormHook& CloseHook();

  TPosition position_ = poDesigned;
  TFormBorderStyle border_style_ = bsSizeable;
  TBorderIcons border_icons_ = biSystemMenu | biMinimize | biMaximize;
  bool shown_once_ = false;
  bool closing_ = false;
  bool focus_on_map_ = false;
  bool full_screen_ = false;
  int centre_monitor_ = 0;
  std::deque<bool> pending_activation_;
  std::vector<std::unique_ptr<TObject>> components_;
};
