// gl_cadencer_idle.h - drives a cadencer from FLTK's loop: one step whenever the loop is idle
// while the cadencer is enabled, and after each step a flush that draws the viewers the step
// marked.
//
//     scene::TGLCadencer cadencer;
//     scene::TGLCadencerIdle idle(cadencer);  // declared after the cadencer: goes first
#pragma once

#include "gl_cadencer.h"

namespace scene {

class TGLCadencerIdle {
 public:
  // Installs the hooks on `cadencer` (starting the idle stepping at once if it is enabled).
  explicit TGLCadencerIdle(TGLCadencer& cadencer);
  // Stops the idle stepping and takes the hooks off again.
  ~TGLCadencerIdle();
  TGLCadencerIdle(const TGLCadencerIdle&) = delete;
  TGLCadencerIdle& operator=(const TGLCadencerIdle&) = delete;

 private:
  TGLCadencer& cadencer_;
};

}  // namespace scene
