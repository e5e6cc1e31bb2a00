// vx_scale.h - FieldScaler: the game's frame drawn into an off-screen field of a fixed size and
// shown scaled in a window of any size (see vx_scale.cpp for the technique).
//
// Index
//   1. FieldScaler          - the off-screen field and the pass that shows it
//   2. SharpBilinearSource  - the fragment shader of scales between whole numbers
#pragma once

#include <cstdint>
#include <memory>

#include "vx_field_view.h"

// -- 1. FieldScaler -----------------------------------------------------------------------------
// Owns a framebuffer object (a colour texture and a depth buffer of the field's size) and the
// sharp-bilinear program. Needs the OpenGL context current for its whole life.
class FieldScaler {
 public:
  FieldScaler(std::int32_t fieldW, std::int32_t fieldH);
  ~FieldScaler();
  FieldScaler(const FieldScaler&) = delete;
  FieldScaler& operator=(const FieldScaler&) = delete;

  // False when the driver offers no framebuffer objects: the frame is then drawn straight into
  // the window, unscaled.
  bool Usable() const;
  // Directs drawing into the field (viewport and projections as for a field-sized window).
  void BindField();
  bool FieldBound() const { return bound_; }
  // Shows the field in the window's back buffer: the client area cleared to black, the field in
  // `view`. Binds the window's framebuffer again; every other state is put back.
  void Present(const FieldView& view, std::int32_t clientW, std::int32_t clientH);

 private:
  struct Gl;
  std::unique_ptr<Gl> gl_;
  bool bound_ = false;
};

// -- 2. SharpBilinearSource ---------------------------------------------------------------------
// GLSL 1.10 fragment shader: uniforms `field` (the sampler, linear filtering), `texels` (the
// field's size) and `scale` (window pixels per field pixel, each axis above 1). Benchmarks
// that weigh the pass against a bare one compile the same text.
const char* SharpBilinearSource();
