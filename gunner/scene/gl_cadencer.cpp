// gl_cadencer.cpp - frame clock.
#include "gl_cadencer.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "gl_callback_guard.h"

namespace scene {

namespace {
// Turns clock readings into steps that run under the callback guard. Progress refuses nested calls
// and hands over to Step, which measures time from a movable origin and passes the same delta and
// time to the scene, the subscribers and the handler. Enabling shifts that origin over pauses and
// tells the hooks to start or stop idle stepping. Components and cadencers point at each other, so
// Subscribe and UnSubscribe change both sides together.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// -- 1. TGLCadenceAbleComponent -----------------------------------------------------------------
TGLCadenceAbleComponent::~TGLCadenceAbleComponent() { SetCadencer(nullptr); }

// The pointer is not assigned here: UnSubscribe clears it and Subscribe sets it, which keeps it in
// step with the subscriber list.
void TGLCadenceAbleComponent::SetCadencer(TGLCadencer* cadencer) {
  if (cadencer_ == cadencer) return;
  if (cadencer_ != nullptr) cadencer_->UnSubscribe(*this);
  if (cadencer != nullptr) cadencer->Subscribe(*this);
}

// -- 3. TGLCadencer -----------------------------------------------------------------------------
TGLCadencer::TGLCadencer() : clock_(SteadySeconds) {}

TGLCadencer::~TGLCadencer() {
  if (enabled_ && hooks_.StopIdle) hooks_.StopIdle(*this);
  // Clears the pointers directly, because going through UnSubscribe would erase from the vector
  // being walked.
  for (TGLCadenceAbleComponent* component : subscribers_) component->cadencer_ = nullptr;
}

void TGLCadencer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  const double now = clock_();
  if (enabled_) {
    if (!started_) {
      origin_ = now;
      started_ = true;
    } else {
      // Enabled at 10, disabled at 15 and enabled again at 20, the origin moves to 15, so time
      // resumes at 5.
      origin_ += now - disabledAt_;  // the pause does not count
    }
    if (hooks_.StartIdle) hooks_.StartIdle(*this);
  } else {
    disabledAt_ = now;
    if (hooks_.StopIdle) hooks_.StopIdle(*this);
  }
}

void TGLCadencer::SetHooks(TGLCadencerHooks hooks) {
  if (enabled_ && hooks_.StopIdle) hooks_.StopIdle(*this);
  hooks_ = std::move(hooks);
  if (enabled_ && hooks_.StartIdle) hooks_.StartIdle(*this);
}

void TGLCadencer::SetClock(std::function<double()> seconds) {
  clock_ = seconds ? std::move(seconds) : std::function<double()>(SteadySeconds);
  // An origin read from the old clock means nothing on the new one, so time restarts at zero;
  // while disabled, the next step or enabling picks the origin.
  started_ = false;
  currentTime_ = 0.0;
  if (enabled_) {
    origin_ = clock_();
    started_ = true;
  }
}

void TGLCadencer::Subscribe(TGLCadenceAbleComponent& component) {
  if (component.cadencer_ == this) return;
  if (component.cadencer_ != nullptr) component.cadencer_->UnSubscribe(component);
  subscribers_.push_back(&component);
  component.cadencer_ = this;
}

void TGLCadencer::UnSubscribe(TGLCadenceAbleComponent& component) {
  subscribers_.erase(std::remove(subscribers_.begin(), subscribers_.end(), &component),
                     subscribers_.end());
  if (component.cadencer_ == this) component.cadencer_ = nullptr;
}

void TGLCadencer::Progress() {
  if (stepping_) return;  // e.g. a message box inside a handler runs FLTK's loop
  stepping_ = true;
  // Lowers the flag on every way out, so an exception leaving the guard cannot block all later
  // steps.
  struct TClear {
    bool& flag;
    ~TClear() { flag = false; }
  } clear{stepping_};
  TGLCallbackGuard::Run([this] { Step(); });
}

void TGLCadencer::Step() {
  const double now = clock_();
  if (!started_) {
    origin_ = now;
    started_ = true;
  }
  // Never backward, even when a pause was taken out after steps made by hand during it.
  const double newTime = std::max(now - origin_, currentTime_);
  // Must come before currentTime_ is overwritten. With origin 10, current time 2 and a reading of
  // 12.5, the step gets delta 0.5 and time 2.5.
  const TProgressTimes times{newTime - currentTime_, newTime};
  currentTime_ = newTime;

  if (Scene != nullptr) Scene->Progress(times.deltaTime, times.newTime);
  // Copied: a component may unsubscribe (or be destroyed) while the managers run.
  const std::vector<TGLCadenceAbleComponent*> components = subscribers_;
  for (TGLCadenceAbleComponent* component : components) {
    // The copied pointer is only compared until it is found in the live list, so a destroyed
    // component is never dereferenced. One that subscribes during this loop waits for the next
    // step.
    if (std::find(subscribers_.begin(), subscribers_.end(), component) != subscribers_.end()) {
      component->DoProgress(times);
    }
  }
  if (OnProgress) {
    // Copied so that a handler which reassigns OnProgress does not destroy itself while running.
    const TGLCadencerProgressEvent handler = OnProgress;
    handler(*this, times.deltaTime, times.newTime);
  }
  if (Scene != nullptr && Scene->RequestRedraw() && hooks_.StepDone) {
    const auto stepDone = hooks_.StepDone;
    stepDone(*this);
  }
}

}  // namespace scene
