// gl_state.h - RAII helpers through which every drawing pass puts back the OpenGL state it
// changed, and the driver capabilities the pack asks for once per frame.
//
// Index
//   1. TGLAttribGuard       - glPushAttrib / glPopAttrib; TGLClientArrayGuard for vertex arrays
//   2. TGLMatrixGuard       - push a matrix stack, pop it and restore the matrix mode
//   3. TGLTextureUnitGuard  - save and restore one texture unit's state; TGLCombinerGuard
//                             for its combiner settings and constant colour; ApplyCombiner
//   4. TGLPixelStoreGuard   - client pixel-store state around uploads and read-backs
//   5. TGLCapabilities      - what the current context offers
//   6. CurrentGLContext     - identity of the current context (for texture ownership), asked
//                             of the window system through SetCurrentGLContextQuery;
//                             TGLContextFrame holds the answer for one frame
//
// Why texture units are saved by hand: glPushAttrib(GL_TEXTURE_BIT) also saves the sampler
// parameters of the texture objects bound at the time of the push and writes them back on
// the pop. A texture whose filters were changed inside such a push would silently lose the
// change. TGLTextureUnitGuard therefore saves only the unit's own state (enable, binding,
// environment mode, coordinate generation, texture matrix) and never GL_TEXTURE_BIT.
#pragma once

#include "gl_api.h"

namespace scene {

// -- 1. TGLAttribGuard --------------------------------------------------------------------------
class TGLAttribGuard {
 public:
  explicit TGLAttribGuard(GLbitfield mask) { glPushAttrib(mask); }
  ~TGLAttribGuard() { glPopAttrib(); }
  TGLAttribGuard(const TGLAttribGuard&) = delete;
  TGLAttribGuard& operator=(const TGLAttribGuard&) = delete;
};

// glPushClientAttrib / glPopClientAttrib for the vertex-array group: enables, pointers and the
// client active texture unit.
class TGLClientArrayGuard {
 public:
  TGLClientArrayGuard() { glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT); }
  ~TGLClientArrayGuard() { glPopClientAttrib(); }
  TGLClientArrayGuard(const TGLClientArrayGuard&) = delete;
  TGLClientArrayGuard& operator=(const TGLClientArrayGuard&) = delete;
};

// -- 2. TGLMatrixGuard --------------------------------------------------------------------------
// Makes `mode` current and pushes its stack; the destructor pops it and restores the mode
// that was current before.
class TGLMatrixGuard {
 public:
  explicit TGLMatrixGuard(GLenum mode);
  ~TGLMatrixGuard();
  TGLMatrixGuard(const TGLMatrixGuard&) = delete;
  TGLMatrixGuard& operator=(const TGLMatrixGuard&) = delete;

 private:
  GLenum mode_;
  GLint savedMode_ = GL_MODELVIEW;
};

// -- 3. TGLTextureUnitGuard ---------------------------------------------------------------------
// Saves texture unit `unit` (0-based) and leaves it active; the destructor restores the unit
// and the active unit that was current before.
class TGLTextureUnitGuard {
 public:
  explicit TGLTextureUnitGuard(int unit);
  ~TGLTextureUnitGuard();
  TGLTextureUnitGuard(const TGLTextureUnitGuard&) = delete;
  TGLTextureUnitGuard& operator=(const TGLTextureUnitGuard&) = delete;

 private:
  int unit_;
  GLint savedActive_ = GL_TEXTURE0;
  GLboolean enabled2D_ = GL_FALSE;
  GLint binding_ = 0;
  GLint envMode_ = GL_MODULATE;
  GLboolean genS_ = GL_FALSE;
  GLboolean genT_ = GL_FALSE;
  GLint genModeS_ = GL_EYE_LINEAR;
  GLint genModeT_ = GL_EYE_LINEAR;
  GLfloat matrix_[16] = {};
};

// The combiner settings (GL_COMBINE stages) and the constant colour of texture unit `unit`,
// which TGLTextureUnitGuard does not keep: they belong to GL_TEXTURE_BIT, never pushed here.
// Leaves the active unit as it found it.
class TGLCombinerGuard {
 public:
  explicit TGLCombinerGuard(int unit);
  ~TGLCombinerGuard();
  TGLCombinerGuard(const TGLCombinerGuard&) = delete;
  TGLCombinerGuard& operator=(const TGLCombinerGuard&) = delete;

 private:
  static constexpr int kSettings = 16;
  int unit_;
  GLint values_[kSettings] = {};
  GLfloat colour_[4] = {};
};

// One GL_COMBINE stage: a function of three (source, operand) arguments for the colour and
// one for the alpha. ApplyCombiner sets it on the active unit with both scales 1.
struct TGLCombinerStage {
  struct TArgument {
    GLenum source, operand;
  };
  GLenum rgb;
  TArgument rgbArguments[3];
  GLenum alpha;
  TArgument alphaArguments[3];
};
void ApplyCombiner(const TGLCombinerStage& stage);

// -- 4. TGLPixelStoreGuard ----------------------------------------------------------------------
class TGLPixelStoreGuard {
 public:
  TGLPixelStoreGuard() { glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT); }
  ~TGLPixelStoreGuard() { glPopClientAttrib(); }
  TGLPixelStoreGuard(const TGLPixelStoreGuard&) = delete;
  TGLPixelStoreGuard& operator=(const TGLPixelStoreGuard&) = delete;
};

// -- 5. TGLCapabilities -------------------------------------------------------------------------
struct TGLCapabilities {
  bool Multitexture = false;   // a second texture unit for Texture2Name
  bool Compression = false;    // generic compressed internal formats
  bool NonPowerOfTwo = false;  // textures of any size
  bool BufferObjects = false;  // vertex arrays kept in the driver (static meshes)
  float MaxAnisotropy = 0.0f;  // 0 when anisotropic filtering is not offered
  int TextureUnits = 1;        // fixed-function texture units (layers drawn in one pass)
  int MaxTextureSize = 64;

  // Asks the current context.
  static TGLCapabilities Query();
};

// -- 6. CurrentGLContext ------------------------------------------------------------------------
// An opaque identity of the calling thread's current context, or nullptr without one.
// Textures, buffers and queries remember the context that made them and are deleted only
// while it is current. Which context is current is the window system's to say: whoever makes
// contexts installs its query (the FLTK adapter: glXGetCurrentContext) before the first
// frame. Without one, every context reads as nullptr, so names are deleted whatever is
// current: right for a program with one context.
using TGLContextQuery = void* (*)();
void SetCurrentGLContextQuery(TGLContextQuery query);
void* CurrentGLContext();

// For its lifetime CurrentGLContext() gives the answer the query gave when it was made,
// without asking again. A frame never switches contexts, yet every texture and buffer it
// draws asks which one is current, and glvnd's glXGetCurrentContext makes a system call each
// time (it checks whether the process has forked): some 60 a frame in the battle. Frames
// may nest (a read-back inside a frame); each keeps the answer it found. A window that has
// just made its own context current may say which it is, and nothing is asked at all.
class TGLContextFrame {
 public:
  TGLContextFrame();
  explicit TGLContextFrame(void* current);
  ~TGLContextFrame();
  TGLContextFrame(const TGLContextFrame&) = delete;
  TGLContextFrame& operator=(const TGLContextFrame&) = delete;

 private:
  bool savedHeld_;
  void* savedContext_;
};

}  // namespace scene
