// gl_callback_guard.h - how the pack runs game code that the window system's loop calls back
// into.
//
// The viewer's mouse events and each cadencer step are called from FLTK's event loop (through
// the adapter in gunner/scene_fltk/). An exception that escaped into FLTK would unwind through C code paths of the toolkit and end
// the program. Every such entry therefore runs through one pack-wide guard: a function that
// receives the callback and calls it. The default guard calls it directly (an exception then
// propagates to whoever runs the loop). The game installs the form pack's error handler here,
// so that a failing handler shows its message in a box and the loop goes on:
//
//     scene::TGLCallbackGuard::Set([](std::function<void()> call) {
//       forms.RunProtected(call);   // the form pack's handler: catches and shows the message
//     });
#pragma once

#include <functional>

namespace scene {

class TGLCallbackGuard {
 public:
  using TGuard = std::function<void(std::function<void()>)>;

  // Installs `guard`; an empty function restores the default (call directly).
  static void Set(TGuard guard);
  // Runs `call` through the installed guard.
  static void Run(const std::function<void()>& call);
};

}  // namespace scene
