// gl_skybox.cpp - sky box faces and cloud layer.
#include "gl_skybox.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "gl_state.h"
#include "gl_texture.h"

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
constexpr std::array<TGLSkyBoxFace, 6> kFaces{sbfFront, sbfBack, sbfRight, sbfLeft, sbfTop,
                                              sbfBottom};

// The library material of that name, or nullptr when there is none.
const TGLLibMaterial* FindMaterial(const TGLSkyBox& box, const std::string& name) {
  return box.MaterialLibrary == nullptr || name.empty() ? nullptr
                                                        : box.MaterialLibrary->LibMaterialByName(name);
}

// A material that refers to the box's library material of that name (false when there is none).
bool LibraryMaterial(const TGLSkyBox& box, const std::string& name, TGLMaterial& out) {
  if (FindMaterial(box, name) == nullptr) return false;
  out.MaterialLibrary = box.MaterialLibrary;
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

namespace {
// Only sky boxes answer this drawer, so every object of its run is one.
void DrawSkyBoxRun(TRenderContext& ctx, std::span<const TGLRunEntry> run) {
  std::vector<TSkyBoxInRun> boxes;
  boxes.reserve(run.size());
  for (const TGLRunEntry& entry : run) {
    boxes.push_back({static_cast<TGLSkyBox*>(entry.object), entry.world});
  }
  DrawSkyBoxes(ctx, boxes);
}
}  // namespace

TGLRunDrawer TGLSkyBox::RunDrawer() const { return DrawSkyBoxRun; }

void TGLSkyBox::Draw(TRenderContext& ctx) {
  const TSkyBoxInRun self{this, ctx.ModelMatrix};
  DrawSkyBoxes(ctx, std::span(&self, 1));
}

void TGLSkyBox::DrawClouds(TRenderContext& ctx) const {
  TGLMaterial material;
  if (!LibraryMaterial(*this, MatNameClouds, material)) return;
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

// -- 3. DrawSkyBoxes ----------------------------------------------------------------------------
//
// Faces and cloud layers in one pass.
//
// Drawn layer by layer, the sky costs a software rasterizer three passes over most of the
// window: the faces, then each cloud layer blended over them. Every pass pays again for what
// surrounds its one texture read - finding the covered blocks, the depth test, interpolating
// the coordinates, reading, blending and writing back the colour - and on llvmpipe that is
// nearly as much as the filtered read itself. Read in one pass from three texture units, the
// same layers cost about two thirds.
//
// It works because of where a cloud square is seen from the eye. The square lies h above
// the eye, s wide on either side of it, and the faces are the cube [-1, 1]^3. A direction p
// meets the square's plane at p * h / p.y, inside the square when |p.x| and |p.z| are at
// most s * p.y / h. On a side face (|p.x| or |p.z| is 1, the other at most 1) that is all of
// the band p.y >= h / s; on the top face it is the central square |p.x|, |p.z| <= s / h.
// (A square below the eye mirrors this onto the bottom face.) So each face splits into a
// few rectangles of its picture, and each rectangle is covered by a known set of layers.
//
// Over such a rectangle the square's texture coordinates are a projective function of the
// face point: with q = p.y / h, the square's u is (p.x + s q) / 2s divided by q and its v
// (s q - p.z) / 2s divided by q. Given as (u q, v q, 0, q) at the corners, the rasterizer's
// perspective-correct interpolation and its division by q reproduce them exactly, and the
// layer's texture matrix (scale and drift) still applies, being affine.
//
// Blending becomes the texture combiner: a layer whose texels are all opaque, whose colour
// is white and whose blending is "transparency" mixes in as
//     colour = layer texel * weight + colour below * (1 - weight)
// one INTERPOLATE stage per layer after the face's own unit, the weight being the material's
// alpha over the rectangles where the square is seen and 0 elsewhere (which leaves the
// colour below exactly as it was). The weights travel with the vertices, in the vertex
// colour - the first layer's in its alpha, the second's in its grey - so that all the pieces
// of a face, whatever layers cover them, are one draw call in one fragment program: on the
// software rasterizer every draw call and every change of program costs about as much as a
// small window's whole sky. The face's own unit then takes its material's colour from its
// constant instead of from the vertex. Hence two layers at most, and faces that modulate
// their picture by their colour or replace it. The face must be opaque itself, and every
// face a layer reaches must be drawn. Anything else (a tinted or see-through layer, a face
// without a picture or with a second texture, a turned second box, a third layer, too few
// units) is drawn layer by layer as before. The result differs from the layered one only by
// rounding: once per pixel instead of once per layer.
namespace {
// The sky's turn: the view's and the box's own, without translation or scale.
glm::mat3 SkyTurn(const glm::mat4& view, const glm::mat4& world) {
  glm::mat3 own(world);
  for (int c = 0; c < 3; ++c) {
    const float length = glm::length(own[c]);
    own[c] = length > 0.0f ? own[c] / length : glm::vec3(c == 0, c == 1, c == 2);
  }
  return glm::mat3(view) * own;
}

// The state every sky layer is drawn with, for its lifetime (see SkyProjection).
class TSkyPass {
 public:
  explicit TSkyPass(TRenderContext& ctx)
      : ctx_(ctx), lighting_(ctx.Lighting), attribs_(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT) {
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
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(glm::value_ptr(SkyProjection(ctx.Projection)));
    glMatrixMode(GL_MODELVIEW);
    // The sky carries its own light: lighting of the scene does not reach it.
    ctx.Lighting = false;
  }
  ~TSkyPass() { ctx_.Lighting = lighting_; }
  TSkyPass(const TSkyPass&) = delete;
  TSkyPass& operator=(const TSkyPass&) = delete;

  void LoadTurn(const glm::mat3& turn) const {
    glm::mat4 modelView(turn);
    modelView[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glLoadMatrixf(glm::value_ptr(modelView));
  }

 private:
  TRenderContext& ctx_;
  bool lighting_;
  TGLAttribGuard attribs_;
  TGLMatrixGuard projection_{GL_PROJECTION};
  TGLMatrixGuard modelView_{GL_MODELVIEW};
};

// A rectangle of a face picture, u and v from 0 to 1 (v downward).
struct TFaceRect {
  float u0, u1, v0, v1;
  bool Contains(float u, float v) const { return u > u0 && u < u1 && v > v0 && v < v1; }
};

// Where on `face` the cloud square of height h and half-size s is seen (see above).
std::optional<TFaceRect> SeenOnFace(TGLSkyBoxFace face, float h, float s) {
  if (h == 0.0f || !(s > 0.0f)) return std::nullopt;
  const float k = std::fabs(h) / s;
  const bool above = h > 0.0f;
  if (face == sbfTop || face == sbfBottom) {
    if ((face == sbfTop) != above) return std::nullopt;
    const float r = std::min(1.0f, 1.0f / k);
    return TFaceRect{(1.0f - r) / 2.0f, (1.0f + r) / 2.0f, (1.0f - r) / 2.0f, (1.0f + r) / 2.0f};
  }
  if (k >= 1.0f) return std::nullopt;
  // A side face shows p.y = 1 - 2v.
  return above ? TFaceRect{0.0f, 1.0f, 0.0f, (1.0f - k) / 2.0f}
               : TFaceRect{0.0f, 1.0f, (1.0f + k) / 2.0f, 1.0f};
}

// A cloud layer ready to mix into its faces' pass.
struct TCloudLayer {
  const TGLLibMaterial* material;
  GLuint texture;
  float h, s;
  std::array<std::optional<TFaceRect>, 6> seen;  // by TGLSkyBoxFace
};
}  // namespace

// The faces of one box and the cloud layers that join their pass.
struct TSkyBoxStack {
  // The cloud layers of run[first] and the boxes after it that can share its faces' pass;
  // `next` is the first box not taken. No layers when the faces cannot take any.
  static std::vector<TCloudLayer> Layers(const TRenderContext& ctx,
                                         std::span<const TSkyBoxInRun> run, std::size_t first,
                                         std::size_t& next);
  // Every face of `box` with its material, each layer on its unit (1 + its index) over the
  // rectangles where it is seen; with no layers, the faces alone. With `clip` (the sky
  // pass's projection times its turn) the rectangles out of view are left out.
  static void DrawFaces(TRenderContext& ctx, const TGLSkyBox& box,
                        const std::vector<TCloudLayer>& layers, const glm::mat4* clip);
  // The faces alone (no layer joins them), then the cloud layer in a pass of its own.
  static void DrawLayered(TRenderContext& ctx, const TGLSkyBox& box, const glm::mat4* clip) {
    DrawFaces(ctx, box, {}, clip);
    box.DrawClouds(ctx);
  }
};

namespace {
std::optional<TCloudLayer> MixableLayer(const TRenderContext& ctx, const TGLSkyBox& box) {
  const TGLLibMaterial* lib = FindMaterial(box, box.MatNameClouds);
  if (lib == nullptr || !lib->Texture2Name.empty()) return std::nullopt;
  const TGLMaterial& m = lib->Material;
  const TColor& colour = m.FrontProperties.Diffuse;
  if (m.BlendingMode != bmTransparency || m.Texture.TextureMode != tmModulate ||
      m.Texture.MappingMode != tmmUser || colour.r != 1.0f || colour.g != 1.0f ||
      colour.b != 1.0f) {
    return std::nullopt;
  }
  const GLuint texture = m.Texture.Prepare(ctx.Capabilities);
  if (texture == 0 || !m.Texture.OpaqueTexels()) return std::nullopt;
  TCloudLayer layer{lib, texture, box.CloudsPlaneOffset, box.CloudsPlaneSize / 2.0f, {}};
  for (TGLSkyBoxFace face : kFaces) layer.seen[face] = SeenOnFace(face, layer.h, layer.s);
  return layer;
}
}  // namespace

std::vector<TCloudLayer> TSkyBoxStack::Layers(const TRenderContext& ctx,
                                              std::span<const TSkyBoxInRun> run,
                                              std::size_t first, std::size_t& next) {
  next = first + 1;
  const TGLSkyBox& base = *run[first].box;
  if (!ctx.Capabilities.Multitexture) return {};
  bool anyFace = false;
  std::array<bool, 6> drawn{};
  for (TGLSkyBoxFace face : kFaces) {
    const TGLLibMaterial* lib = FindMaterial(base, base.FaceMaterialName(face));
    if (lib == nullptr) continue;
    // The face's unit modulates its picture by the material's colour itself (or replaces
    // the colour by it): the vertex colour carries the layers' weights instead.
    const TGLMaterial& m = lib->Material;
    if (m.BlendingMode != bmOpaque || !lib->Texture2Name.empty() ||
        (m.Texture.TextureMode != tmModulate && m.Texture.TextureMode != tmReplace) ||
        m.Texture.Prepare(ctx.Capabilities) == 0) {
      return {};
    }
    drawn[face] = anyFace = true;
  }
  if (!anyFace) return {};

  std::vector<TCloudLayer> layers;
  const auto join = [&](const TGLSkyBox& box) {
    // Two weights travel in the vertex colour (its alpha and its grey), so two layers at most.
    if (layers.size() == 2 || static_cast<int>(layers.size()) + 2 > ctx.Capabilities.TextureUnits) {
      return false;
    }
    std::optional<TCloudLayer> layer = MixableLayer(ctx, box);
    if (!layer) return false;
    for (TGLSkyBoxFace face : kFaces) {
      if (layer->seen[face] && !drawn[face]) return false;
    }
    layers.push_back(*layer);
    return true;
  };
  if (FindMaterial(base, base.MatNameClouds) != nullptr && !join(base)) return {};
  const glm::mat3 turn = SkyTurn(glm::mat4(1.0f), run[first].world);
  for (; next < run.size(); ++next) {
    const TGLSkyBox& box = *run[next].box;
    const bool faceless = std::none_of(kFaces.begin(), kFaces.end(), [&](TGLSkyBoxFace face) {
      return FindMaterial(box, box.FaceMaterialName(face)) != nullptr;
    });
    if (!faceless || SkyTurn(glm::mat4(1.0f), run[next].world) != turn || !join(box)) break;
  }
  if (layers.empty()) next = first + 1;
  return layers;
}

namespace {
// A rectangle of a face is out of view when its four corners lie beyond one and the same
// plane of the view volume (in clip coordinates, before the division, so corners behind the
// eye count too). The view volume is convex and so is the rectangle, so no pixel of it could
// have been drawn: leaving it out changes nothing in the picture. The eye sees two or three
// of the six faces, and of those often only some bands, while every band drawn costs a
// draw call with its own unit set-up - on the software rasterizer about as much as the
// sky's filling when the window is small.
bool OutOfView(const glm::mat4& clip, TGLSkyBoxFace face, const TFaceRect& rect) {
  std::array<glm::vec4, 4> corners;
  const std::array<std::array<float, 2>, 4> uv{
      {{rect.u0, rect.v0}, {rect.u1, rect.v0}, {rect.u1, rect.v1}, {rect.u0, rect.v1}}};
  for (std::size_t i = 0; i < 4; ++i) {
    corners[i] = clip * glm::vec4(SkyBoxFaceDirection(face, uv[i][0], uv[i][1]), 1.0f);
  }
  for (int axis = 0; axis < 3; ++axis) {
    for (const float side : {-1.0f, 1.0f}) {
      // Inside the volume, -w <= c <= w: w + c >= 0 and w - c >= 0.
      if (std::all_of(corners.begin(), corners.end(), [&](const glm::vec4& c) {
            return c.w + side * c[axis] < 0.0f;
          })) {
        return true;
      }
    }
  }
  return false;
}
}  // namespace

namespace {
// On the active unit, as just applied by a material: a picture modulated by the current
// colour is modulated by the same colour held as the unit's constant instead, leaving the
// vertex colour free to carry other values. Other environments are left as they are.
void ModulateByConstantColour() {
  GLint mode = GL_REPLACE;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  if (mode != GL_MODULATE) return;
  GLfloat colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glGetFloatv(GL_CURRENT_COLOR, colour);
  ApplyCombiner({GL_MODULATE,
                 {{GL_TEXTURE, GL_SRC_COLOR}, {GL_CONSTANT, GL_SRC_COLOR}, {GL_CONSTANT, GL_SRC_ALPHA}},
                 GL_MODULATE,
                 {{GL_TEXTURE, GL_SRC_ALPHA}, {GL_CONSTANT, GL_SRC_ALPHA}, {GL_CONSTANT, GL_SRC_ALPHA}}});
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
}
}  // namespace

void TSkyBoxStack::DrawFaces(TRenderContext& ctx, const TGLSkyBox& box,
                             const std::vector<TCloudLayer>& layers, const glm::mat4* clip) {
  // Unit 1 + k mixes layer k over what the units before it made, weighted by the vertex
  // colour: its alpha for layer 0, its grey for layer 1 (the essay above).
  std::vector<std::unique_ptr<TGLCombinerGuard>> combiners;
  std::vector<std::unique_ptr<TGLTextureUnitGuard>> units;
  for (std::size_t k = 0; k < layers.size(); ++k) {
    const int unit = static_cast<int>(k) + 1;
    combiners.push_back(std::make_unique<TGLCombinerGuard>(unit));
    units.push_back(std::make_unique<TGLTextureUnitGuard>(unit));
    glBindTexture(GL_TEXTURE_2D, layers[k].texture);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(glm::value_ptr(layers[k].material->TextureMatrix()));
    glMatrixMode(GL_MODELVIEW);
    // Colour: texel * weight + colour below * (1 - weight); alpha: what is below.
    const GLenum weight = k == 0 ? GL_SRC_ALPHA : GL_SRC_COLOR;
    ApplyCombiner({GL_INTERPOLATE,
                   {{GL_TEXTURE, GL_SRC_COLOR}, {GL_PREVIOUS, GL_SRC_COLOR}, {GL_PRIMARY_COLOR, weight}},
                   GL_REPLACE,
                   {{GL_PREVIOUS, GL_SRC_ALPHA}, {GL_TEXTURE, GL_SRC_ALPHA}, {GL_CONSTANT, GL_SRC_ALPHA}}});
  }
  glActiveTexture(GL_TEXTURE0);
  // With layers, the face's own unit takes the material's colour as its constant, the vertex
  // colour carrying the weights; flat shading hands each piece's weights over unchanged.
  // Without, the faces are drawn with their materials as they are.
  const bool weighted = !layers.empty();
  std::optional<TGLCombinerGuard> faceCombiner;
  GLint shadeModel = GL_SMOOTH;
  if (weighted) {
    faceCombiner.emplace(0);
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    glShadeModel(GL_FLAT);
  }

  // Every rectangle in view, with the weight of each layer over it.
  struct TPiece {
    TGLSkyBoxFace face;
    TFaceRect rect;
    std::array<float, 2> weights;
  };
  std::array<TGLMaterial, 6> materials;
  std::vector<TPiece> pieces;
  for (TGLSkyBoxFace face : kFaces) {
    TGLMaterial& material = materials[face];
    if (!LibraryMaterial(box, box.FaceMaterialName(face), material)) continue;
    // The face cut wherever a layer's rectangle begins or ends.
    std::vector<float> us{0.0f, 1.0f}, vs{0.0f, 1.0f};
    for (const TCloudLayer& layer : layers) {
      if (!layer.seen[face]) continue;
      us.insert(us.end(), {layer.seen[face]->u0, layer.seen[face]->u1});
      vs.insert(vs.end(), {layer.seen[face]->v0, layer.seen[face]->v1});
    }
    for (std::vector<float>* cuts : {&us, &vs}) {
      std::sort(cuts->begin(), cuts->end());
      cuts->erase(std::unique(cuts->begin(), cuts->end()), cuts->end());
    }
    bool inView = false;
    for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
      for (std::size_t i = 0; i + 1 < us.size(); ++i) {
        const TFaceRect rect{us[i], us[i + 1], vs[j], vs[j + 1]};
        if (clip != nullptr && OutOfView(*clip, face, rect)) continue;
        const float uc = (rect.u0 + rect.u1) / 2.0f, vc = (rect.v0 + rect.v1) / 2.0f;
        std::array<float, 2> weights{};
        for (std::size_t k = 0; k < layers.size(); ++k) {
          if (layers[k].seen[face] && layers[k].seen[face]->Contains(uc, vc)) {
            weights[k] = std::clamp(layers[k].material->Material.FrontProperties.Diffuse.a, 0.0f, 1.0f);
          }
        }
        pieces.push_back({face, rect, weights});
        inView = true;
      }
    }
    // A face out of view is made ready all the same, so that turning round does not wait
    // for an upload.
    if (!inView) material.PrepareTextures(ctx.Capabilities);
  }

  // Each face's pieces in one draw call: they differ only in their weights, which travel
  // with the vertices.
  for (std::size_t first = 0; first < pieces.size();) {
    const TGLSkyBoxFace face = pieces[first].face;
    const TAppliedMaterial applied(ctx, materials[face]);
    const TClampToEdge clamp;
    if (weighted) ModulateByConstantColour();
    glBegin(GL_QUADS);
    for (; first < pieces.size() && pieces[first].face == face; ++first) {
      const TPiece& piece = pieces[first];
      if (weighted) glColor4f(piece.weights[1], piece.weights[1], piece.weights[1], piece.weights[0]);
      const TFaceRect& rect = piece.rect;
      const std::array<std::array<float, 2>, 4> corners{
          {{rect.u0, rect.v0}, {rect.u1, rect.v0}, {rect.u1, rect.v1}, {rect.u0, rect.v1}}};
      for (const auto& [u, v] : corners) {
        const glm::vec3 p = SkyBoxFaceDirection(face, u, v);
        // Texture t = 1 is the top row of a picture (pictures are uploaded bottom row
        // first), so picture coordinate v lands at t = 1 - v.
        ctx.TexCoord(u, 1.0f - v);
        for (std::size_t k = 0; k < layers.size(); ++k) {
          const auto unit = static_cast<GLenum>(GL_TEXTURE1 + k);
          if (piece.weights[k] == 0.0f) {
            glMultiTexCoord4f(unit, 0.0f, 0.0f, 0.0f, 1.0f);  // any finite texel: weighed 0
            continue;
          }
          const float q = p.y / layers[k].h, s = layers[k].s;
          glMultiTexCoord4f(unit, (p.x + s * q) / (2.0f * s), (s * q - p.z) / (2.0f * s), 0.0f, q);
        }
        glVertex3f(p.x, p.y, p.z);
      }
    }
    glEnd();
  }
  if (weighted) glShadeModel(static_cast<GLenum>(shadeModel));
  // The guards put the units back in the reverse order they were taken.
  while (!units.empty()) {
    units.pop_back();
    combiners.pop_back();
  }
}

void DrawSkyBoxes(TRenderContext& ctx, std::span<const TSkyBoxInRun> run) {
  const TSkyPass pass(ctx);
  for (std::size_t first = 0; first < run.size();) {
    TGLSkyBox& box = *run[first].box;
    const glm::mat3 turn = SkyTurn(ctx.View, run[first].world);
    pass.LoadTurn(turn);
    const glm::mat4 clip = SkyProjection(ctx.Projection) * glm::mat4(turn);
    const glm::mat4* cull = box.CullOutOfView ? &clip : nullptr;
    std::size_t next = first + 1;
    const std::vector<TCloudLayer> layers = TSkyBoxStack::Layers(ctx, run, first, next);
    if (layers.empty()) {
      TSkyBoxStack::DrawLayered(ctx, box, cull);
    } else {
      TSkyBoxStack::DrawFaces(ctx, box, layers, cull);
    }
    first = next;
  }
}

void TGLSkyBox::BuildList(TRenderContext& ctx) { TSkyBoxStack::DrawLayered(ctx, *this, nullptr); }

}  // namespace scene
