// gl_cadencer.h - the frame clock: one step after another, as fast as the window system's
// loop allows.
//
// Index
//   1. TGLCadenceAbleComponent - something outside the tree that ages over time (managers)
//   2. TGLCadencerHooks        - how the window system's loop drives the steps
//   3. TGLCadencer             - Enabled, clock, current time, the step
//
// One step, in this order:
//   1. the scene's objects, in tree order: each one's effects, then its OnProgress
//      (TGLWorld::Progress);
//   2. the subscribed components (particle managers and the like), in subscription order;
//   3. the cadencer's OnProgress(deltaTime, newTime);
//   4. the scene asks its views for a frame (TGLWorld::RequestRedraw), and when any shows it,
//      the hooks' StepDone draws them (the FLTK adapter: Fl::flush).
// The whole step runs through TGLCallbackGuard. While enabled the cadencer steps from the
// loop's idle time, through the hooks (the FLTK adapter: Fl::add_idle); Progress() runs one
// step by hand.
#pragma once

#include <functional>
#include <vector>

#include "gl_types.h"
#include "gl_world.h"

namespace scene {

class TGLCadencer;

// -- 1. TGLCadenceAbleComponent -----------------------------------------------------------------
class TGLCadenceAbleComponent {
 public:
  TGLCadenceAbleComponent() = default;
  virtual ~TGLCadenceAbleComponent();
  TGLCadenceAbleComponent(const TGLCadenceAbleComponent&) = delete;
  TGLCadenceAbleComponent& operator=(const TGLCadenceAbleComponent&) = delete;

  // Subscribes to `cadencer` (nullptr unsubscribes).
  void SetCadencer(TGLCadencer* cadencer);
  TGLCadencer* Cadencer() const { return cadencer_; }

  virtual void DoProgress(const TProgressTimes& times) = 0;

 private:
  friend class TGLCadencer;
  TGLCadencer* cadencer_ = nullptr;
};

using TGLCadencerProgressEvent =
    std::function<void(TGLCadencer& sender, double deltaTime, double newTime)>;

// -- 2. TGLCadencerHooks ------------------------------------------------------------------------
// The cadencer calls no window system: an adapter installs these (gl_cadencer_idle.h in the
// FLTK adapter). StartIdle: from now on call Progress() whenever the loop is idle; StopIdle:
// stop that; StepDone: a step asked the views showing the scene for a frame, show it now.
// Any of them may be empty.
struct TGLCadencerHooks {
  std::function<void(TGLCadencer&)> StartIdle;
  std::function<void(TGLCadencer&)> StopIdle;
  std::function<void(TGLCadencer&)> StepDone;
};

// -- 3. TGLCadencer -----------------------------------------------------------------------------
class TGLCadencer {
 public:
  TGLCadencer();
  ~TGLCadencer();
  TGLCadencer(const TGLCadencer&) = delete;
  TGLCadencer& operator=(const TGLCadencer&) = delete;

  TGLWorld* Scene = nullptr;
  TGLCadencerProgressEvent OnProgress;

  bool Enabled() const { return enabled_; }
  // Switching on starts the idle stepping; time spent disabled does not count.
  void SetEnabled(bool enabled);

  // Seconds since the cadencer's origin (its first step or enabling) at the latest step:
  // the newTime that step passed.
  double CurrentTime() const { return currentTime_; }

  // One step now (also while disabled). A step asked for inside a step is skipped.
  void Progress();

  // Replaces the clock: monotonic seconds from any origin. The default is the
  // high-resolution steady clock.
  void SetClock(std::function<double()> seconds);

  void Subscribe(TGLCadenceAbleComponent& component);
  void UnSubscribe(TGLCadenceAbleComponent& component);

  // Replaces the window system's hooks; while enabled, the old idle stepping stops and the
  // new one starts.
  void SetHooks(TGLCadencerHooks hooks);

 private:
  void Step();

  TGLCadencerHooks hooks_;
  std::function<double()> clock_;
  bool enabled_ = false;
  bool started_ = false;
  bool stepping_ = false;
  double origin_ = 0.0;
  double disabledAt_ = 0.0;
  double currentTime_ = 0.0;
  std::vector<TGLCadenceAbleComponent*> subscribers_;
};

}  // namespace scene
