// vx_scale.cpp - showing the fixed-size field in a window of any size.
//
// The game draws every frame as it always did, into an 800 by 600 field; only the platform
// knows the window is another size. When the client area is exactly the field's size the frame
// goes straight to the window, as before, at no extra cost. Otherwise BeginFrame binds a
// framebuffer object of the field's size (a colour texture and a depth buffer), and SwapFrame,
// before the swap, clears the window to black and draws that texture once, as one quad over the
// letterboxed rectangle (FitField). How the texture is sampled decides how the picture looks:
//
//   - a whole-number scale n samples with nearest filtering: every field pixel becomes an n by n
//     square, bit for bit the 1x picture enlarged, so text and art stay crisp;
//   - a scale s between whole numbers, above 1, would be uneven with nearest filtering (some
//     field pixels one window pixel wider than others) and blurred with plain linear filtering.
//     The "sharp bilinear" fragment shader below samples each window pixel at its field texel's
//     centre, where linear filtering returns that texel alone, except within half a window
//     pixel of a texel's edge, where it moves the sample across the edge at s times the pixel's
//     pace. Every field pixel is then a sharp square of size s, its edges one window pixel of
//     blend wide: even and smooth in one texture read per pixel;
//   - a window smaller than the field is filtered linearly (nothing can stay sharp there).
//
// The pass costs one clear of the window and one textured quad; on a software rasterizer that
// is a fraction of a frame (bench/arcade_frame weighs it). It saves and restores every state it
// touches, so the game's own state (alpha test, blending, matrices, bindings) is as it left it.
#include "vx_scale.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kSharpBilinear = R"(#version 110
uniform sampler2D field;
uniform vec2 texels;
uniform vec2 scale;
void main() {
  vec2 t = gl_TexCoord[0].st * texels;
  vec2 base = floor(t);
  vec2 d = t - base - 0.5;
  vec2 r = 0.5 - 0.5 / scale;
  vec2 f = (d - clamp(d, -r, r)) * scale + 0.5;
  gl_FragColor = texture2D(field, (base + f) / texels);
}
)";

template <typename Fn>
bool Load(Fn& fn, const char* name) {
  fn = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
  return fn != nullptr;
}

}  // namespace

const char* SharpBilinearSource() { return kSharpBilinear; }

// The entry points beyond OpenGL 1.1, looked up once, and the names made with them.
struct FieldScaler::Gl {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLCREATESHADERPROC CreateShader = nullptr;
  PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
  PFNGLCOMPILESHADERPROC CompileShader = nullptr;
  PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
  PFNGLDELETESHADERPROC DeleteShader = nullptr;
  PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
  PFNGLATTACHSHADERPROC AttachShader = nullptr;
  PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
  PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
  PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
  PFNGLUSEPROGRAMPROC UseProgram = nullptr;
  PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
  PFNGLUNIFORM1IPROC Uniform1i = nullptr;
  PFNGLUNIFORM2FPROC Uniform2f = nullptr;

  bool framebuffers = false, shaders = false;
  GLuint fbo = 0, colour = 0, depth = 0, program = 0;
  GLint texelsAt = -1, scaleAt = -1;
  GLint filter = 0;  // the texture's filter now set

  bool LoadFramebuffers() {
    return Load(GenFramebuffers, "glGenFramebuffers") && Load(DeleteFramebuffers, "glDeleteFramebuffers") &&
           Load(BindFramebuffer, "glBindFramebuffer") &&
           Load(FramebufferTexture2D, "glFramebufferTexture2D") &&
           Load(GenRenderbuffers, "glGenRenderbuffers") && Load(DeleteRenderbuffers, "glDeleteRenderbuffers") &&
           Load(BindRenderbuffer, "glBindRenderbuffer") && Load(RenderbufferStorage, "glRenderbufferStorage") &&
           Load(FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           Load(CheckFramebufferStatus, "glCheckFramebufferStatus");
  }
  bool LoadShaders() {
    return Load(CreateShader, "glCreateShader") && Load(ShaderSource, "glShaderSource") &&
           Load(CompileShader, "glCompileShader") && Load(GetShaderiv, "glGetShaderiv") &&
           Load(DeleteShader, "glDeleteShader") && Load(CreateProgram, "glCreateProgram") &&
           Load(AttachShader, "glAttachShader") && Load(LinkProgram, "glLinkProgram") &&
           Load(GetProgramiv, "glGetProgramiv") && Load(DeleteProgram, "glDeleteProgram") &&
           Load(UseProgram, "glUseProgram") && Load(GetUniformLocation, "glGetUniformLocation") &&
           Load(Uniform1i, "glUniform1i") && Load(Uniform2f, "glUniform2f");
  }
};

namespace {

// Whether the context offers OpenGL `major`.x or later (entry points alone do not say so).
bool HasVersion(int major) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && std::atoi(version) >= major;
}

}  // namespace

FieldScaler::FieldScaler(std::int32_t fieldW, std::int32_t fieldH)
    : gl_(std::make_unique<Gl>()) {
  Gl& g = *gl_;
  g.framebuffers = (HasVersion(3) || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object")) && g.LoadFramebuffers();
  if (!g.framebuffers) {
    std::fprintf(stderr, "VxGloam: no framebuffer objects; the picture is shown unscaled\n");
    return;
  }
  GLint oldTexture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture);
  glGenTextures(1, &g.colour);
  glBindTexture(GL_TEXTURE_2D, g.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, fieldW, fieldH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  g.filter = GL_NEAREST;
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(oldTexture));

  g.GenRenderbuffers(1, &g.depth);
  g.BindRenderbuffer(GL_RENDERBUFFER, g.depth);
  g.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, fieldW, fieldH);
  g.BindRenderbuffer(GL_RENDERBUFFER, 0);

  g.GenFramebuffers(1, &g.fbo);
  g.BindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.colour, 0);
  g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  const bool complete = g.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  g.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    std::fprintf(stderr, "VxGloam: the off-screen field is refused by the driver; the picture is shown unscaled\n");
    g.framebuffers = false;
    return;
  }

  // Without shaders, scales between whole numbers fall back to plain linear filtering.
  if (HasVersion(2) && g.LoadShaders()) {
    const GLuint shader = g.CreateShader(GL_FRAGMENT_SHADER);
    const char* source = kSharpBilinear;
    g.ShaderSource(shader, 1, &source, nullptr);
    g.CompileShader(shader);
    GLint ok = 0;
    g.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) {
      g.program = g.CreateProgram();
      g.AttachShader(g.program, shader);
      g.LinkProgram(g.program);
      g.GetProgramiv(g.program, GL_LINK_STATUS, &ok);
    }
    g.DeleteShader(shader);  // kept alive by the program while it is attached
    if (ok) {
      g.texelsAt = g.GetUniformLocation(g.program, "texels");
      g.scaleAt = g.GetUniformLocation(g.program, "scale");
      g.UseProgram(g.program);
      g.Uniform1i(g.GetUniformLocation(g.program, "field"), 0);
      g.Uniform2f(g.texelsAt, static_cast<float>(fieldW), static_cast<float>(fieldH));
      g.UseProgram(0);
      g.shaders = true;
    } else if (g.program) {
      g.DeleteProgram(g.program);
      g.program = 0;
    }
  }
}

FieldScaler::~FieldScaler() {
  Gl& g = *gl_;
  if (g.program) g.DeleteProgram(g.program);
  if (g.fbo) g.DeleteFramebuffers(1, &g.fbo);
  if (g.depth) g.DeleteRenderbuffers(1, &g.depth);
  if (g.colour) glDeleteTextures(1, &g.colour);
}

bool FieldScaler::Usable() const { return gl_->framebuffers; }

void FieldScaler::BindField() {
  if (!gl_->framebuffers) return;
  gl_->BindFramebuffer(GL_FRAMEBUFFER, gl_->fbo);
  bound_ = true;
}

void FieldScaler::Present(const FieldView& view, std::int32_t clientW, std::int32_t clientH) {
  if (!bound_) return;
  Gl& g = *gl_;
  bound_ = false;
  g.BindFramebuffer(GL_FRAMEBUFFER, 0);

  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT |
               GL_CURRENT_BIT | GL_POLYGON_BIT);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, clientW, clientH);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (view.W <= 0 || view.H <= 0) {
    glPopAttrib();
    return;
  }
  // Only what the quad needs is on: no depth, alpha test, blending, lighting, fog or culling.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DITHER);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // OpenGL counts y from the bottom, the view from the top.
  glViewport(view.X, clientH - view.Y - view.H, view.W, view.H);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, g.colour);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  const bool sharp = view.Filter == FieldFilter::Between && g.shaders;
  const GLint filter = view.Filter == FieldFilter::Whole || view.Filter == FieldFilter::Identity ? GL_NEAREST : GL_LINEAR;
  if (filter != g.filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    g.filter = filter;
  }
  if (sharp) {
    g.UseProgram(g.program);
    g.Uniform2f(g.scaleAt, static_cast<float>(view.ScaleX), static_cast<float>(view.ScaleY));
  }
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0); glVertex2f(-1, -1);
  glTexCoord2f(1, 0); glVertex2f(1, -1);
  glTexCoord2f(1, 1); glVertex2f(1, 1);
  glTexCoord2f(0, 1); glVertex2f(-1, 1);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  if (sharp) g.UseProgram(0);
  glPopAttrib();
}
