// scene_test_context.h - the window system's side of the test window: a double-buffered RGBA
// context with depth (at least 5 bits a colour and 16 of depth, as the viewer asks with 16-bit
// buffer settings) on a window of its own, current while it lives. One side per window system:
// scene_test_window_glx.cpp, scene_test_window_wgl.cpp.
#pragma once

#include <memory>

#include "scene_test_window.h"

class SceneWindowTest::TContext {
 public:
  TContext(int width, int height);
  ~TContext();
  TContext(const TContext&) = delete;
  TContext& operator=(const TContext&) = delete;

  bool Current() const;
  const char* Failure() const;  // why it is not current

 private:
  struct TNative;
  std::unique_ptr<TNative> native_;
};
