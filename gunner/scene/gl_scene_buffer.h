// gl_scene_buffer.h - what a view asks of its OpenGL context, and one frame of a camera's
// scene drawn into the current context: the part of a viewer that knows no window system.
//
// Index
//   1. Buffer settings   - anti-aliasing, depth and colour precision, vertical sync
//   2. TGLViewerBuffer   - what the view asks of its context and how it clears it
//   3. RenderSceneFrame  - clears the buffers and draws the scene through a camera
#pragma once

#include <cstdint>

#include "gl_camera.h"
#include "gl_state.h"
#include "gl_types.h"

namespace scene {

// -- 1. Buffer settings -------------------------------------------------------------------------
enum TGLAntiAliasing : std::uint8_t { aaNone, aa2x, aa4x };
enum TGLDepthPrecision : std::uint8_t { dpDefault, dp16bits, dp24bits, dp32bits };
// cd8bits asks for the smallest true-colour buffer the display has.
enum TGLColorDepth : std::uint8_t { cdDefault, cd16bits, cd24bits, cd32bits, cd8bits };
enum TVSyncMode : std::uint8_t { vsmSync, vsmNoSync };

// -- 2. TGLViewerBuffer --------------------------------------------------------------------------
// Precision and anti-aliasing are asked of the context when the view is first shown (the
// driver gives at least what is asked). Colours and lighting apply at every frame.
struct TGLViewerBuffer {
  TColor BackgroundColor{0.831f, 0.816f, 0.784f, 1.0f};  // button face
  TColor AmbientColor{0.2f, 0.2f, 0.2f, 1.0f};
  bool Lighting = true;
  TGLAntiAliasing AntiAliasing = aaNone;
  TGLDepthPrecision DepthPrecision = dpDefault;
  TGLColorDepth ColorDepth = cdDefault;
};

// -- 3. RenderSceneFrame ------------------------------------------------------------------------
// Clears the current context's colour and depth buffers with `buffer`'s settings and draws
// the camera's scene into a width x height viewport (already set by the caller) with the
// capabilities `caps`. Without a camera, or a camera in no scene, only clears. Puts back
// every state it changes. The caller, who made the context current, holds a TGLContextFrame
// around it (gl_state.h), so that the frame's textures and buffers need not ask which
// context that is: the FLTK viewer names its own and nothing is asked at all.
void RenderSceneFrame(const TGLViewerBuffer& buffer, TGLCamera* camera, int width, int height,
                      const TGLCapabilities& caps);

}  // namespace scene
