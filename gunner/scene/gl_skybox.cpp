// gl_skybox.cpp - sky box faces and cloud layer.
#include "gl_skybox.h"

#include <glm/gtc/type_ptr.hpp>

#include "gl_state.h"

namespace scene {

// -- 1. TGLSkyBoxFace ---------------------------------------------------------------------------
glm::vec3 SkyBoxFaceDirection(TGLSkyBoxFace face, float u, float v) {
  switch (face) {
    case sbfFront:
      return {1.0f - 2.0f * u, 1.0f - 2.0f * v, 1.0f};
    case sbfBack:
      return {2.0f * u - 1.0f, 1.0f - 2.0f * v, -1.0f};
    case sbfRight:
      return {-1.0f, 1.0f - 2.0f * v, 1.0f - 2.0f * u};
    case sbfLeft:
      return {1.0f, 1.0f - 2.0f * v, 2.0f * u - 1.0f};
    case sbfTop:
      return {2.0f * u - 1.0f, 1.0f, 1.0f - 2.0f * v};
    case sbfBottom:
      return {1.0f - 2.0f * u, -1.0f, 1.0f - 2.0f * v};
  }
  return {0.0f, 0.0f, 1.0f};
}

// -- 2. TGLSkyBox -------------------------------------------------------------------------------
const std::string& TGLSkyBox::FaceMaterialName(TGLSkyBoxFace face) const {
  switch (face) {
    case sbfFront:
      return MatNameFront;
    case sbfBack:
      return MatNameBack;
    case sbfRight:
      return MatNameRight;
    case sbfLeft:
      return MatNameLeft;
    case sbfTop:
      return MatNameTop;
    case sbfBottom:
      return MatNameBottom;
  }
  return MatNameFront;
}

namespace {
// A material that refers to a library material by name (nullptr when there is none).
bool LibraryMaterial(TGLMaterialLibrary* library, const std::string& name, TGLMaterial& out) {
  if (library == nullptr || name.empty() || library->LibMaterialByName(name) == nullptr) {
    return false;
  }
  out.MaterialLibrary = library;
  out.LibMaterialName = name;
  return true;
}

// Clamps the texture bound on the active unit to its edges while it lives, so that linear
// filtering at a face's border never reaches the opposite border (a repeating texture would
// blend in the other side of the picture and draw a seam along every cube edge). The
// texture object's own wrap modes are put back afterwards: the material may be drawn
// elsewhere too.
class TClampToEdge {
 public:
  TClampToEdge() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    active_ = bound != 0 && glIsEnabled(GL_TEXTURE_2D);
    if (!active_) return;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS_);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  ~TClampToEdge() {
    if (!active_) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT_);
  }
  TClampToEdge(const TClampToEdge&) = delete;
  TClampToEdge& operator=(const TClampToEdge&) = delete;

 private:
  bool active_ = false;
  GLint wrapS_ = GL_REPEAT;
  GLint wrapT_ = GL_REPEAT;
};

// The sky at infinity. The faces are drawn on a cube of half-size 1 around the eye, with the
// view's turn but not its translation, so walking never brings them nearer. Distance alone
// would still clip them against the camera's far plane (a perspective camera of depth of view
// 5 would lose the cube's corners, an orthogonal one would show a box), so the pass replaces
// the projection's depth row with that of an infinite perspective whose near plane is 0.01:
// x, y and w - where a direction lands on screen - stay the camera's own, and every point
// of the sky from 0.01 in front of the eye to infinity falls inside the depth range.
// Depth is never written. Drawn first, the sky is not depth tested either; drawn after the
// opaque objects (TGLWorld::Render), it is, with the depth range squeezed to its far end so
// every sky fragment lands exactly on the cleared value and passes only where nothing nearer
// was drawn.
glm::mat4 SkyProjection(const glm::mat4& projection) {
  glm::mat4 sky = projection;
  constexpr float kNear = 0.01f;
  constexpr float kEpsilon = 2.4e-7f;
  const bool perspective = projection[2][3] != 0.0f;  // w takes the eye's depth
  sky[0][2] = 0.0f;
  sky[1][2] = 0.0f;
  sky[2][2] = perspective ? kEpsilon - 1.0f : 0.0f;
  sky[3][2] = perspective ? (kEpsilon - 2.0f) * kNear : 0.0f;
  return sky;
}
}  // namespace

void TGLSkyBox::Draw(TRenderContext& ctx) {
  const TGLAttribGuard attribs(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT);
  glDepthMask(GL_FALSE);
  if (ctx.BackgroundAfterOpaque) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(1.0, 1.0);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDisable(GL_CULL_FACE);
  glDisable(GL_FOG);

  const TGLMatrixGuard projection(GL_PROJECTION);
  glLoadMatrixf(glm::value_ptr(SkyProjection(ctx.Projection)));
  // The view's turn and the sky box's own turn, without any translation or scale.
  glm::mat3 own(ctx.ModelMatrix);
  for (int c = 0; c < 3; ++c) {
    const float length = glm::length(own[c]);
    own[c] = length > 0.0f ? own[c] / length : glm::vec3(c == 0, c == 1, c == 2);
  }
  const glm::mat3 turn = glm::mat3(ctx.View) * own;
  glm::mat4 modelView(turn);
  modelView[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  const TGLMatrixGuard matrix(GL_MODELVIEW);
  glLoadMatrixf(glm::value_ptr(modelView));

  // The sky carries its own light: lighting of the scene does not reach it.
  const bool lighting = ctx.Lighting;
  ctx.Lighting = false;
  BuildList(ctx);
  ctx.Lighting = lighting;
}

void TGLSkyBox::BuildList(TRenderContext& ctx) {
  for (TGLSkyBoxFace face : {sbfFront, sbfBack, sbfRight, sbfLeft, sbfTop, sbfBottom}) {
    DrawFace(ctx, face);
  }
  DrawClouds(ctx);
}

void TGLSkyBox::DrawFace(TRenderContext& ctx, TGLSkyBoxFace face) const {
  TGLMaterial material;
  if (!LibraryMaterial(MaterialLibrary, FaceMaterialName(face), material)) return;
  const TAppliedMaterial applied(ctx, material);
  const TClampToEdge clamp;
  // Texture t = 1 is the top row of a picture (pictures are uploaded bottom row first), so
  // picture coordinate v lands at t = 1 - v.
  constexpr std::array<std::array<float, 2>, 4> kCorners{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  glBegin(GL_QUADS);
  for (const auto& [u, v] : kCorners) {
    ctx.TexCoord(u, 1.0f - v);
    const glm::vec3 p = SkyBoxFaceDirection(face, u, v);
    glVertex3f(p.x, p.y, p.z);
  }
  glEnd();
}

void TGLSkyBox::DrawClouds(TRenderContext& ctx) const {
  TGLMaterial material;
  if (!LibraryMaterial(MaterialLibrary, MatNameClouds, material)) return;
  const TAppliedMaterial applied(ctx, material);
  const float h = CloudsPlaneOffset;
  const float s = CloudsPlaneSize / 2.0f;
  glBegin(GL_QUADS);
  ctx.TexCoord(0.0f, 0.0f);
  glVertex3f(-s, h, s);
  ctx.TexCoord(1.0f, 0.0f);
  glVertex3f(s, h, s);
  ctx.TexCoord(1.0f, 1.0f);
  glVertex3f(s, h, -s);
  ctx.TexCoord(0.0f, 1.0f);
  glVertex3f(-s, h, -s);
  glEnd();
}

}  // namespace scene
