// gl_callback_guard.cpp - the pack-wide guard for callbacks entered from the window system's loop.
#include "gl_callback_guard.h"

#include <utility>

namespace scene {

namespace {
TGLCallbackGuard::TGuard& InstalledGuard() {
  static TGLCallbackGuard::TGuard guard;
  return guard;
}
}  // namespace

void TGLCallbackGuard::Set(TGuard guard) { InstalledGuard() = std::move(guard); }

void TGLCallbackGuard::Run(const std::function<void()>& call) {
  // Copied so that a guard which replaces itself while running stays alive until it returns.
  const TGuard guard = InstalledGuard();
  if (guard) {
    guard(call);
  } else {
    call();
  }
}

}  // namespace scene
