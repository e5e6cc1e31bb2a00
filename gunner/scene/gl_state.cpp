// gl_state.cpp - OpenGL state guards and capability queries.
#include "gl_state.h"

#include <cstring>
#include <string_view>

// clang-format off
// X11 headers last: Xlib's macros (None, Bool, Status) must not reach the headers above.
#include <GL/glx.h>
// clang-format on

namespace scene {

// -- 2. TGLMatrixGuard --------------------------------------------------------------------------
TGLMatrixGuard::TGLMatrixGuard(GLenum mode) : mode_(mode) {
  glGetIntegerv(GL_MATRIX_MODE, &savedMode_);
  glMatrixMode(mode_);
  glPushMatrix();
}

TGLMatrixGuard::~TGLMatrixGuard() {
  glMatrixMode(mode_);
  glPopMatrix();
  glMatrixMode(static_cast<GLenum>(savedMode_));
}

// -- 3. TGLTextureUnitGuard ---------------------------------------------------------------------
TGLTextureUnitGuard::TGLTextureUnitGuard(int unit) : unit_(unit) {
  glGetIntegerv(GL_ACTIVE_TEXTURE, &savedActive_);
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit_));
  enabled2D_ = glIsEnabled(GL_TEXTURE_2D);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding_);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode_);
  genS_ = glIsEnabled(GL_TEXTURE_GEN_S);
  genT_ = glIsEnabled(GL_TEXTURE_GEN_T);
  glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &genModeS_);
  glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &genModeT_);
  glGetFloatv(GL_TEXTURE_MATRIX, matrix_);
}

namespace {
void SetEnabled(GLenum cap, GLboolean on) {
  if (on) {
    glEnable(cap);
  } else {
    glDisable(cap);
  }
}
}  // namespace

TGLTextureUnitGuard::~TGLTextureUnitGuard() {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit_));
  SetEnabled(GL_TEXTURE_2D, enabled2D_);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding_));
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode_);
  SetEnabled(GL_TEXTURE_GEN_S, genS_);
  SetEnabled(GL_TEXTURE_GEN_T, genT_);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, genModeS_);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, genModeT_);
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(matrix_);
  glMatrixMode(static_cast<GLenum>(mode));
  glActiveTexture(static_cast<GLenum>(savedActive_));
}

// -- 5. TGLCapabilities -------------------------------------------------------------------------
namespace {
bool HasExtension(std::string_view name) {
  const auto* raw = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (raw == nullptr) return false;
  const std::string_view all(raw);
  std::size_t pos = 0;
  while ((pos = all.find(name, pos)) != std::string_view::npos) {
    const std::size_t end = pos + name.size();
    const bool startsWord = pos == 0 || all[pos - 1] == ' ';
    const bool endsWord = end == all.size() || all[end] == ' ';
    if (startsWord && endsWord) return true;
    pos = end;
  }
  return false;
}

// The context's version as major * 10 + minor (e.g. 45 for 4.5).
int VersionNumber() {
  const auto* raw = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (raw == nullptr || raw[0] < '0' || raw[0] > '9' || raw[1] != '.') return 10;
  return (raw[0] - '0') * 10 + (raw[2] >= '0' && raw[2] <= '9' ? raw[2] - '0' : 0);
}
}  // namespace

TGLCapabilities TGLCapabilities::Query() {
  TGLCapabilities caps;
  const int version = VersionNumber();
  caps.Multitexture = version >= 13 || HasExtension("GL_ARB_multitexture");
  caps.Compression = version >= 13 || HasExtension("GL_ARB_texture_compression");
  caps.NonPowerOfTwo = version >= 20 || HasExtension("GL_ARB_texture_non_power_of_two");
  caps.BufferObjects = version >= 15;
  if (HasExtension("GL_EXT_texture_filter_anisotropic") ||
      HasExtension("GL_ARB_texture_filter_anisotropic")) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &caps.MaxAnisotropy);
  }
  GLint maxSize = 64;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  caps.MaxTextureSize = maxSize;
  return caps;
}

// -- 6. CurrentGLContext ------------------------------------------------------------------------
void* CurrentGLContext() { return static_cast<void*>(glXGetCurrentContext()); }

}  // namespace scene
