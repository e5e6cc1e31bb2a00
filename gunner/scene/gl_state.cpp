// gl_state.cpp - OpenGL state guards and capability queries.
#include "gl_state.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace scene {

// -- 2. TGLMatrixGuard --------------------------------------------------------------------------
TGLMatrixGuard::TGLMatrixGuard(GLenum mode) : mode_(mode) {
  // Read the old mode before replacing it, then push: glPushMatrix acts on whichever stack is
  // current, so pushing before glMatrixMode would save the wrong one.
  glGetIntegerv(GL_MATRIX_MODE, &savedMode_);
  glMatrixMode(mode_);
  glPushMatrix();
}

// Code run during the guard's lifetime may have left another mode current, so mode_ is selected
// again before the pop; otherwise the pop would hit a different stack.
TGLMatrixGuard::~TGLMatrixGuard() {
  glMatrixMode(mode_);
  glPopMatrix();
  glMatrixMode(static_cast<GLenum>(savedMode_));
}

// -- 3. TGLTextureUnitGuard ---------------------------------------------------------------------
TGLTextureUnitGuard::TGLTextureUnitGuard(int unit) : unit_(unit) {
  glGetIntegerv(GL_ACTIVE_TEXTURE, &savedActive_);
  // Every query below reads the active unit, so the switch comes first, and the unit that was
  // active has to be read before it.
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit_));
  enabled2D_ = glIsEnabled(GL_TEXTURE_2D);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding_);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode_);
  genS_ = glIsEnabled(GL_TEXTURE_GEN_S);
  genT_ = glIsEnabled(GL_TEXTURE_GEN_T);
  glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &genModeS_);
  glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &genModeT_);
  // This query names the texture stack itself, so the matrix mode need not change here, unlike the
  // load in the destructor.
  glGetFloatv(GL_TEXTURE_MATRIX, matrix_);
}

namespace {
// Puts back an enable flag as glIsEnabled reported it.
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
  // glLoadMatrixf writes to the stack of the current mode, so the mode is switched for the load
  // and then put back. Only the top matrix is replaced; the stack depth is not touched.
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(matrix_);
  glMatrixMode(static_cast<GLenum>(mode));
  // Comes last because all the calls above address unit_ through the active unit.
  glActiveTexture(static_cast<GLenum>(savedActive_));
}

namespace {
// values_[i] in TGLCombinerGuard belongs to entry i here, for both saving and restoring. Integers
// suffice for the two scales as well, since GL allows them only 1, 2 or 4.
constexpr GLenum kCombinerSettings[] = {
    GL_COMBINE_RGB,    GL_COMBINE_ALPHA,  GL_SRC0_RGB,       GL_SRC1_RGB,
    GL_SRC2_RGB,       GL_OPERAND0_RGB,   GL_OPERAND1_RGB,   GL_OPERAND2_RGB,
    GL_SRC0_ALPHA,     GL_SRC1_ALPHA,     GL_SRC2_ALPHA,     GL_OPERAND0_ALPHA,
    GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA, GL_RGB_SCALE,      GL_ALPHA_SCALE};

// Makes `unit` active for its lifetime.
class TActiveUnit {
 public:
  explicit TActiveUnit(int unit) {
    glGetIntegerv(GL_ACTIVE_TEXTURE, &saved_);
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  }
  ~TActiveUnit() { glActiveTexture(static_cast<GLenum>(saved_)); }
  TActiveUnit(const TActiveUnit&) = delete;
  TActiveUnit& operator=(const TActiveUnit&) = delete;

 private:
  GLint saved_ = GL_TEXTURE0;
};
}  // namespace

TGLCombinerGuard::TGLCombinerGuard(int unit) : unit_(unit) {
  static_assert(std::size(kCombinerSettings) == kSettings);
  // Lives until the end of the constructor, so the queries read unit_ and the caller's active unit
  // then comes back.
  const TActiveUnit active(unit_);
  for (int i = 0; i < kSettings; ++i) glGetTexEnviv(GL_TEXTURE_ENV, kCombinerSettings[i], &values_[i]);
  // The colour is four floats, so it stays out of the integer table and has its own query.
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour_);
}

// Also switches the environment mode to GL_COMBINE, which TGLCombinerGuard does not save;
// TGLTextureUnitGuard does. The constant colour is left as it is.
void ApplyCombiner(const TGLCombinerStage& stage) {
  // Row i is argument i; column 0 is its colour setting and column 1 its alpha setting.
  constexpr GLenum kSources[3][2] = {{GL_SRC0_RGB, GL_SRC0_ALPHA}, {GL_SRC1_RGB, GL_SRC1_ALPHA},
                                     {GL_SRC2_RGB, GL_SRC2_ALPHA}};
  constexpr GLenum kOperands[3][2] = {{GL_OPERAND0_RGB, GL_OPERAND0_ALPHA},
                                      {GL_OPERAND1_RGB, GL_OPERAND1_ALPHA},
                                      {GL_OPERAND2_RGB, GL_OPERAND2_ALPHA}};
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, static_cast<GLint>(stage.rgb));
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, static_cast<GLint>(stage.alpha));
  // All three arguments are sent even when the function reads fewer (GL_REPLACE reads only the
  // first), so the unread ones need valid enums too.
  for (int i = 0; i < 3; ++i) {
    glTexEnvi(GL_TEXTURE_ENV, kSources[i][0], static_cast<GLint>(stage.rgbArguments[i].source));
    glTexEnvi(GL_TEXTURE_ENV, kOperands[i][0], static_cast<GLint>(stage.rgbArguments[i].operand));
    glTexEnvi(GL_TEXTURE_ENV, kSources[i][1], static_cast<GLint>(stage.alphaArguments[i].source));
    glTexEnvi(GL_TEXTURE_ENV, kOperands[i][1], static_cast<GLint>(stage.alphaArguments[i].operand));
  }
  // A scale of 2 or 4 left by an earlier stage would otherwise multiply this one's result.
  glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, 1);
  glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1);
}

TGLCombinerGuard::~TGLCombinerGuard() {
  const TActiveUnit active(unit_);
  for (int i = 0; i < kSettings; ++i) glTexEnvi(GL_TEXTURE_ENV, kCombinerSettings[i], values_[i]);
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour_);
}

// -- 5. TGLCapabilities -------------------------------------------------------------------------
namespace {
// Looks for name as a whole word in the space-separated list. A plain substring test would find
// "GL_EXT_texture" inside "GL_EXT_texture3D"; here the '3' after the match rejects it and the
// search goes on.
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
    // Skipping the whole rejected match loses nothing: a name has no spaces, so no word can begin
    // inside it.
    pos = end;
  }
  return false;
}

// The context's version as major * 10 + minor (e.g. 45 for 4.5).
int VersionNumber() {
  const auto* raw = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // A string that does not start with digit and dot counts as 1.0, so the version tests in Query
  // fail and only extensions can grant a feature. The checks run left to right, so raw[2] is at
  // worst the terminator.
  if (raw == nullptr || raw[0] < '0' || raw[0] > '9' || raw[1] != '.') return 10;
  return (raw[0] - '0') * 10 + (raw[2] >= '0' && raw[2] <= '9' ? raw[2] - '0' : 0);
}
}  // namespace

TGLCapabilities TGLCapabilities::Query() {
  TGLCapabilities caps;
  const int version = VersionNumber();
  // Either the core version or the extension is enough; BufferObjects below goes by version alone.
  caps.Multitexture = version >= 13 || HasExtension("GL_ARB_multitexture");
  caps.Compression = version >= 13 || HasExtension("GL_ARB_texture_compression");
  caps.NonPowerOfTwo = version >= 20 || HasExtension("GL_ARB_texture_non_power_of_two");
  caps.BufferObjects = version >= 15;
  // Without multitexture the unit count is not asked for and keeps its default of 1.
  if (caps.Multitexture) {
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    caps.TextureUnits = std::max(1, static_cast<int>(units));
  }
  // Both extensions use the same enum value, so one query serves either. With neither,
  // MaxAnisotropy stays 0, which tells TGLTexture::Parameterise not to set it.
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
namespace {
// The query is shared by all threads, while the held answer below is kept per thread.
TGLContextQuery contextQuery = nullptr;
// The answer a TGLContextFrame holds, while one lives.
thread_local bool contextHeld = false;
// nullptr is a valid answer to hold, which is why contextHeld is a separate flag.
thread_local void* heldContext = nullptr;
}  // namespace

void SetCurrentGLContextQuery(TGLContextQuery query) { contextQuery = query; }

void* CurrentGLContext() {
  if (contextHeld) return heldContext;
  return contextQuery != nullptr ? contextQuery() : nullptr;
}

TGLContextFrame::TGLContextFrame() : savedHeld_(contextHeld), savedContext_(heldContext) {
  // Lifts an outer frame's hold for a moment, so that CurrentGLContext really asks the query
  // instead of repeating the outer answer. The outer values are already saved by the initialisers.
  contextHeld = false;
  heldContext = CurrentGLContext();
  contextHeld = true;
}

TGLContextFrame::TGLContextFrame(void* current)
    : savedHeld_(contextHeld), savedContext_(heldContext) {
  heldContext = current;
  contextHeld = true;
}

// Brings back the outer frame's answer, or the unheld state. Frames must therefore end in reverse
// order of their making, on the thread that made them.
TGLContextFrame::~TGLContextFrame() {
  contextHeld = savedHeld_;
  heldContext = savedContext_;
}

}  // namespace scene
