// gl_user_interface.cpp - mouse look.
#include "gl_user_interface.h"

#include <utility>

namespace scene {

namespace {
// The source before one is given: an empty screen whose cursor stays at the origin.
class TStillCursorSource : public TCursorSource {
 public:
  // A zero size puts the centre at the origin, where CursorPos also stays, so look steps on this
  // source find no offset.
  TPoint ScreenSize() override { return TPoint{0, 0}; }
  TPoint CursorPos() override { return TPoint{0, 0}; }
  void SetCursorPos(TPoint) override {}
  void SetCursorVisible(bool) override {}
};
}  // namespace

// -- 2. TGLUserInterface ------------------------------------------------------------------------
TGLUserInterface::TGLUserInterface() : source_(std::make_unique<TStillCursorSource>()) {}

TGLUserInterface::~TGLUserInterface() {
  if (active_) source_->SetCursorVisible(true);
}

void TGLUserInterface::MouseLookActivate() {
  if (active_) return;
  const TPoint screen = source_->ScreenSize();
  centre_ = TPoint{screen.x / 2, screen.y / 2};
  source_->SetCursorPos(centre_);
  source_->SetCursorVisible(false);
  lastPos_ = centre_;
  active_ = true;
}

void TGLUserInterface::MouseLookDeactivate() {
  if (!active_) return;
  source_->SetCursorVisible(true);
  active_ = false;
}

void TGLUserInterface::SetMouseLookActive(bool active) {
  if (active) {
    MouseLookActivate();
  } else {
    MouseLookDeactivate();
  }
}

void TGLUserInterface::MouseLook() {
  if (!active_) return;
  const float dx = static_cast<float>(lastPos_.x - centre_.x);
  // Screen y grows downward, so the operands are swapped to make an upward move positive: centre y
  // 540, last y 530 and MouseSpeed 20 give 20 * 10 * 0.01 = 2 degrees.
  const float dy = static_cast<float>(centre_.y - lastPos_.y);
  if (dx != 0.0f && GLNavigator != nullptr) GLNavigator->TurnHorizontal(MouseSpeed * dx * 0.01f);
  if (dy != 0.0f && GLVertNavigator != nullptr) {
    const float turn = MouseSpeed * dy * 0.01f;
    GLVertNavigator->TurnVertical(InvertMouse ? -turn : turn);
  }
  // The warp leaves lastPos_ unchanged, so MouseUpdate must run before the next look step, or the
  // same offset turns the navigators again.
  if (lastPos_ != centre_) source_->SetCursorPos(centre_);
}

void TGLUserInterface::MouseUpdate() {
  if (active_) lastPos_ = source_->CursorPos();
}

void TGLUserInterface::SetCursorSource(std::unique_ptr<TCursorSource> source) {
  if (!source) return;
  // Visibility is handed over before the assignment below destroys the old source. centre_ keeps
  // the value measured on the old source until mouse look is next activated.
  if (active_) {
    source_->SetCursorVisible(true);
    source->SetCursorVisible(false);
  }
  source_ = std::move(source);
}

}  // namespace scene
