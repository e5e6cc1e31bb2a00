// gunner_rest - ridgegun's battle at rest against the bare cost of its own picture.
//
// The real battle is started from the default settings, as gunner_parts does: mouse look off
// and a cadencer clock that advances 10 ms a frame, so the view holds while the clouds drift
// and the launcher idles. After one game frame the picture is captured once - the camera's
// matrices, the texture names the game's settings made (same images, filters, mipmaps,
// anisotropy and compression: the very same texture objects), the sky faces and both cloud
// layers at their current offsets, the sea, the ship mesh in one vertex buffer drawn at the
// five ships' places, the launcher's skinned pose in a vertex buffer, the lens flare's sprites
// at their current place and fade, the crosshair and the shot-power line's glyph quads - and
// a bare baseline draws it again by the plainest OpenGL code: painter's order (sky first,
// no depth test), one state setting per layer, no scene tree, no state queries, no material
// lookups. The game draws the same picture with its own savings (the sky after the opaque
// objects, the cloud layers mixed into the faces' pass), so it may come in below the
// baseline; the picture itself must not change.
//
// Check: both frames are read back right after the capture and compared pixel by pixel;
// blending rounds differently when the clouds are mixed in one pass instead of layered, so
// small differences are counted apart from large ones.
//
// Timing: game and baseline frames take turns, one of each, for 6 seconds or 400 pairs (4,000
// in the one-pixel view, whose frames are twenty times shorter and whose medians move by
// tenths of a millisecond from one short run to the next), each ending with the swap and
// glFinish. Once in the full 640x480 view, once with every OpenGL
// call kept but the filling dropped (below). The medians, the 95th percentiles, the counts
// behind them and their ratio are printed, and a warning when the machine's speed drifted:
// when the baseline's first and last tenths differ by more than 20 per cent.
//
// What "1x1" measures. The window keeps its size and its viewport, so every call, every
// transform and every triangle set-up is the same as in the full view, and a one-pixel
// scissor box drops the filling, the clear included (a 1x1 viewport would not bind the
// clear, and the flare, placed in window pixels, would lose its sun; see arcade_frame for
// how the old one-pixel view was misread). The box sits on the sun's pixel, so the flare's
// occlusion query still sees the sun and the flare keeps being drawn. What is left is the
// calls, the driver's vertex and triangle set-up, the game's own work for the frame
// (cadencer, launcher skinning, the FLTK flush) and the swap (a full-window copy either way).
//
// With --parts each view is then weighed part by part (sky and clouds, sea, ships, launcher,
// lens flare, overlays): frames without one part, game and baseline alike, taken in turn with
// the whole frame, so that each part's cost on either side is the whole frame's median less
// the median without it.
//
// The "Screen" page: --size WxH (640x480, the design's, 800x600, 1024x768 or 1280x1024),
// --aa 0|2|4 and --full-screen start the battle with those choices. In full screen the game
// draws its view at the chosen size offscreen and shows it scaled over the monitor; so does the
// baseline (the same target's formats, the same scaled copy), and both are compared and timed
// as the whole window shows them. The one-pixel view is left out in full screen (the scissor box
// would cut the scaled copy, not the drawing). "frames/s" is 1000 over the median.
//
// Run under X from the ready-to-run folder:
//   cd build/gunner && xvfb-run -a -s "-screen 0 1280x1024x24" ../bench/gunner_rest/gunner_rest [SECONDS] [--parts]
//       [--size WxH] [--aa N] [--full-screen]
#define GL_GLEXT_PROTOTYPES 1
#include <FL/Fl.H>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../battle_at_rest.h"
#include "../bench_timing.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace scene;

// -- What the baseline draws, captured once -----------------------------------------------------

// A library material reduced to what drawing it sets.
struct BareMaterial {
  GLuint texture = 0;
  glm::vec4 colour{1.0f};
  glm::mat4 textureMatrix{1.0f};
  TGLBlendingMode blending = bmOpaque;
};

BareMaterial Capture(const TGLLibMaterial& lib, const TGLCapabilities& caps) {
  return {lib.Material.Texture.Prepare(caps), lib.Material.FrontProperties.Diffuse,
          lib.TextureMatrix(), lib.Material.BlendingMode};
}

// A triangle list in one vertex buffer (positions, normals, texture coordinates one after
// another) and, when indexed, one index buffer.
class BareMesh {
 public:
  BareMesh() = default;
  BareMesh(std::span<const glm::vec3> positions, std::span<const glm::vec3> normals,
           std::span<const glm::vec2> texCoords, std::span<const std::uint32_t> indices) {
    glGenBuffers(2, names_);
    glBindBuffer(GL_ARRAY_BUFFER, names_[0]);
    normalsAt_ = positions.size_bytes();
    texCoordsAt_ = normalsAt_ + normals.size_bytes();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(texCoordsAt_ + texCoords.size_bytes()),
                 nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(positions.size_bytes()), positions.data());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(normalsAt_),
                    static_cast<GLsizeiptr>(normals.size_bytes()), normals.data());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(texCoordsAt_),
                    static_cast<GLsizeiptr>(texCoords.size_bytes()), texCoords.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, names_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    count_ = static_cast<GLsizei>(indices.empty() ? positions.size() - positions.size() % 3
                                                  : indices.size() - indices.size() % 3);
    indexed_ = !indices.empty();
  }
  ~BareMesh() {
    if (names_[0] != 0) glDeleteBuffers(2, names_);
  }
  BareMesh(BareMesh&& other) noexcept { *this = std::move(other); }
  BareMesh& operator=(BareMesh&& other) noexcept {
    std::swap(names_, other.names_);
    std::swap(normalsAt_, other.normalsAt_);
    std::swap(texCoordsAt_, other.texCoordsAt_);
    std::swap(count_, other.count_);
    std::swap(indexed_, other.indexed_);
    return *this;
  }

  // Binds the arrays (texture coordinates on unit 0) for one or more Draw calls.
  void Bind() const {
    glBindBuffer(GL_ARRAY_BUFFER, names_[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, names_[1]);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glNormalPointer(GL_FLOAT, 0, reinterpret_cast<const void*>(normalsAt_));
    glTexCoordPointer(2, GL_FLOAT, 0, reinterpret_cast<const void*>(texCoordsAt_));
  }
  void Draw() const {
    if (indexed_) {
      glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
    } else {
      glDrawArrays(GL_TRIANGLES, 0, count_);
    }
  }

 private:
  GLuint names_[2] = {0, 0};
  std::size_t normalsAt_ = 0, texCoordsAt_ = 0;
  GLsizei count_ = 0;
  bool indexed_ = false;
};

struct SkyFace {
  BareMaterial material;
  std::array<glm::vec3, 4> corners;  // texture (0,1), (1,1), (1,0), (0,0)
};

struct CloudLayer {
  BareMaterial material;
  float h, s;
};

struct MeshPlace {
  glm::mat4 modelView;
  GLenum frontFace;
};

struct LauncherPart {
  BareMaterial material;
  BareMesh mesh;
  bool cull;
};

struct FlareSprite {
  GLuint texture;
  glm::vec4 colour;
  std::array<glm::vec2, 4> corners;
};

struct Picture {
  int width = 0, height = 0;
  glm::mat4 projection{1.0f}, skyProjection{1.0f}, skyModelView{1.0f};
  std::vector<SkyFace> faces;
  std::vector<CloudLayer> clouds;
  BareMaterial sea;
  glm::mat4 seaModelView{1.0f};
  std::array<glm::vec3, 4> seaCorners{};
  BareMaterial ship, shipSheen;
  BareMesh shipMesh;
  std::vector<MeshPlace> ships;
  MeshPlace launcher{};
  std::vector<LauncherPart> launcherParts;
  std::vector<FlareSprite> flare;
  BareMaterial crosshair;
  std::array<glm::vec2, 4> crosshairCorners{};  // texture (0,0), (1,0), (1,1), (0,1)
  GLuint font = 0;
  glm::vec4 textColour{1.0f};
  std::vector<TGLWindowsBitmapFont::TGlyphQuad> glyphs;
};

GLenum FrontFace(const glm::mat4& modelView) {
  return glm::determinant(glm::mat3(modelView)) < 0.0f ? GL_CW : GL_CCW;
}

// The sky's projection: the camera's x, y and w, the depth of an infinite perspective whose
// near plane is 0.01 (the sky reaches from there to infinity).
glm::mat4 SkyProjection(glm::mat4 projection) {
  constexpr float kEpsilon = 2.4e-7f;
  projection[0][2] = projection[1][2] = 0.0f;
  projection[2][2] = kEpsilon - 1.0f;
  projection[3][2] = (kEpsilon - 2.0f) * 0.01f;
  return projection;
}

glm::mat3 Turn(const glm::mat4& view, const glm::mat4& world) {
  glm::mat3 own(world);
  for (int c = 0; c < 3; ++c) own[c] = glm::normalize(own[c]);
  return glm::mat3(view) * own;
}

Picture CapturePicture(TForm1& game) {
  const TGLCapabilities caps = TGLCapabilities::Query();
  TGLMaterialLibrary& library = game.GLMaterialLibrary1;
  const auto material = [&](const std::string& name) {
    const TGLLibMaterial* lib = library.LibMaterialByName(name);
    if (lib == nullptr) throw std::runtime_error("no material " + name);
    return Capture(*lib, caps);
  };
  Picture p;
  p.width = game.ViewWidth();
  p.height = game.ViewHeight();
  p.projection = game.GLCamera1->ProjectionMatrix(p.width, p.height);
  const glm::mat4 view = game.GLCamera1->ViewMatrix();

  // The sky: both boxes share one turn (the second has no faces of its own).
  p.skyProjection = SkyProjection(p.projection);
  p.skyModelView = glm::mat4(Turn(view, game.GLSkyBox1->AbsoluteMatrix()));
  for (const TGLSkyBoxFace face : {sbfFront, sbfBack, sbfRight, sbfLeft, sbfTop, sbfBottom}) {
    const std::string& name = game.GLSkyBox1->FaceMaterialName(face);
    if (name.empty() || library.LibMaterialByName(name) == nullptr) continue;
    SkyFace f{material(name), {SkyBoxFaceDirection(face, 0, 0), SkyBoxFaceDirection(face, 1, 0),
                               SkyBoxFaceDirection(face, 1, 1), SkyBoxFaceDirection(face, 0, 1)}};
    // Faces clamp at their edges (no seam along the cube's edges). The game's sky pass sets
    // the same for the time it draws and puts back what it found, so setting it once here
    // changes nothing there.
    glBindTexture(GL_TEXTURE_2D, f.material.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    p.faces.push_back(f);
  }
  for (const TGLSkyBox* box : {game.GLSkyBox1, game.GLSkyBox2}) {
    if (box->MatNameClouds.empty()) continue;
    p.clouds.push_back({material(box->MatNameClouds), box->CloudsPlaneOffset, box->CloudsPlaneSize / 2});
  }

  // The sea.
  p.sea = material(game.GLPlane1->Material.LibMaterialName);
  p.seaModelView = view * game.GLPlane1->AbsoluteMatrix();
  const float w = game.GLPlane1->Width / 2, h = game.GLPlane1->Height / 2;
  p.seaCorners = {glm::vec3(-w, -h, 0), glm::vec3(w, -h, 0), glm::vec3(w, h, 0), glm::vec3(-w, h, 0)};

  // The ships: one mesh, five places.
  const TGLLibMaterial& shipLib = *library.LibMaterialByName(game.ShipExample->Material.LibMaterialName);
  p.ship = Capture(shipLib, caps);
  p.shipSheen = material(shipLib.Texture2Name);
  const GlsmMesh& mesh = game.ShipExample->Mesh();
  p.shipMesh = BareMesh(mesh.positions, mesh.normals, mesh.texCoords, mesh.indices);
  for (int i = 0; i < game.Ships->Count(); ++i) {
    const auto* proxy = dynamic_cast<const TGLProxyObject*>(game.Ships->Children(i));
    if (proxy == nullptr || !proxy->Visible) continue;
    glm::mat4 world = proxy->AbsoluteMatrix();
    if (proxy->ProxyOptions.Contains(pooTransformation)) {
      world = world * proxy->MasterObject()->OrientationScaleMatrix();
    }
    p.ships.push_back({view * world, FrontFace(view * world)});
  }

  // The launcher in its current pose.
  TGLActor& gun = *game.Gun;
  const glm::mat4 gunModelView = view * gun.AbsoluteMatrix();
  p.launcher = {gunModelView, FrontFace(gunModelView)};
  for (int part = 0; part < gun.PartCount(); ++part) {
    // Three vertices per triangle, as the model file lists them: the plain array.
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> texCoords;
    for (const std::uint32_t i : gun.PartIndices(part)) {
      positions.push_back(gun.PosedPositions(part)[i]);
      normals.push_back(gun.PosedNormals(part)[i]);
      texCoords.push_back(gun.PartTexCoords(part)[i]);
    }
    p.launcherParts.push_back({material(gun.PartTexture(part)),
                               BareMesh(positions, normals, texCoords, {}),
                               gun.PartCullsBackFaces(part)});
  }

  // The flare where the sun projects now, at its current fade.
  if (game.Sun != nullptr && game.Sun->Visible && game.Sun->Brightness() > 0.0f) {
    const glm::vec4 clip = p.projection * view * glm::vec4(game.Sun->AbsolutePosition(), 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec2 size(static_cast<float>(p.width), static_cast<float>(p.height));
    const glm::vec2 sun = (ndc + 1.0f) * 0.5f * size;
    for (const auto& sprite : game.Sun->Sprites(sun, size, game.Sun->Brightness())) {
      p.flare.push_back({sprite.picture->Prepare(caps), sprite.colour, sprite.corners});
    }
  }

  // The overlays.
  p.crosshair = material(game.crosshair->Material.LibMaterialName);
  const glm::vec2 at(game.crosshair->Position);
  const float cw = game.crosshair->Width / 2, ch = game.crosshair->Height / 2;
  p.crosshairCorners = {at + glm::vec2(-cw, ch), at + glm::vec2(cw, ch), at + glm::vec2(cw, -ch),
                        at + glm::vec2(-cw, -ch)};
  TGLHUDText& text = *game.GLHUDText1;
  p.font = text.BitmapFont->Atlas().Prepare(caps);
  p.textColour = text.BitmapFont->Font.Color * text.ModulateColor;
  p.glyphs = text.BitmapFont->StringQuads(text.Text, text.Position.x, text.Position.y,
                                          text.Alignment, text.Layout);
  return p;
}

// -- The bare frame -----------------------------------------------------------------------------
void Use(const BareMaterial& m) {
  if (m.texture == 0) {
    glDisable(GL_TEXTURE_2D);
  } else {
    glEnable(GL_TEXTURE_2D);
  }
  glBindTexture(GL_TEXTURE_2D, m.texture);
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(glm::value_ptr(m.textureMatrix));
  glMatrixMode(GL_MODELVIEW);
  glColor4fv(glm::value_ptr(m.colour));
  if (m.blending == bmOpaque) {
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
  } else {
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glBlendFunc(GL_SRC_ALPHA, m.blending == bmAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  }
}

void Quad(const std::array<glm::vec2, 4>& corners) {
  constexpr float kTex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    glTexCoord2fv(kTex[i]);
    glVertex2fv(glm::value_ptr(corners[static_cast<std::size_t>(i)]));
  }
}

// The parts of the picture, for weighing each one (--parts): a frame without one part, game
// and baseline alike, against the whole frame.
enum Part : unsigned { kSky = 1, kSea = 2, kShips = 4, kLauncher = 8, kFlare = 16, kOverlays = 32 };
constexpr std::array<std::pair<Part, const char*>, 6> kParts{{{kSky, "sky and clouds"},
                                                            {kSea, "sea"},
                                                            {kShips, "five ships"},
                                                            {kLauncher, "launcher"},
                                                            {kFlare, "lens flare"},
                                                            {kOverlays, "crosshair and text"}}};

// The whole picture, from the state the viewer leaves between frames back to it, less the
// parts in `left`.
void BareFrame(const Picture& p, unsigned left = 0) {
  glViewport(0, 0, p.width, p.height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glAlphaFunc(GL_GREATER, 0.0f);

  // The sky, faces then cloud layers, behind everything and writing no depth.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(glm::value_ptr(p.skyProjection));
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(glm::value_ptr(p.skyModelView));
  if (!(left & kSky)) for (const SkyFace& face : p.faces) {
    Use(face.material);
    glBegin(GL_QUADS);
    constexpr float kTex[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
      glTexCoord2fv(kTex[i]);
      glVertex3fv(glm::value_ptr(face.corners[static_cast<std::size_t>(i)]));
    }
    glEnd();
  }
  if (!(left & kSky)) for (const CloudLayer& layer : p.clouds) {
    Use(layer.material);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex3f(-layer.s, layer.h, layer.s);
    glTexCoord2f(1, 0); glVertex3f(layer.s, layer.h, layer.s);
    glTexCoord2f(1, 1); glVertex3f(layer.s, layer.h, -layer.s);
    glTexCoord2f(0, 1); glVertex3f(-layer.s, layer.h, -layer.s);
    glEnd();
  }

  // The opaque objects, depth tested.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(glm::value_ptr(p.projection));
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(glm::value_ptr(p.seaModelView));
  Use(p.sea);
  if (!(left & kSea)) {
    glBegin(GL_QUADS);
    constexpr float kSeaTex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      glTexCoord2fv(kSeaTex[i]);
      glVertex3fv(glm::value_ptr(p.seaCorners[static_cast<std::size_t>(i)]));
    }
    glEnd();
  }

  glEnable(GL_NORMALIZE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // Ships: the hull on unit 0, the sphere-mapped sheen added on unit 1.
  Use(p.ship);
  glActiveTexture(GL_TEXTURE1);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, p.shipSheen.texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glActiveTexture(GL_TEXTURE0);
  p.shipMesh.Bind();
  if (!(left & kShips)) for (const MeshPlace& ship : p.ships) {
    glLoadMatrixf(glm::value_ptr(ship.modelView));
    glFrontFace(ship.frontFace);
    p.shipMesh.Draw();
  }
  glActiveTexture(GL_TEXTURE1);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  glActiveTexture(GL_TEXTURE0);
  // The launcher.
  glLoadMatrixf(glm::value_ptr(p.launcher.modelView));
  glFrontFace(p.launcher.frontFace);
  if (!(left & kLauncher)) for (const LauncherPart& part : p.launcherParts) {
    Use(part.material);
    if (part.cull) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    part.mesh.Bind();
    part.mesh.Draw();
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_NORMALIZE);

  // The flare, then the overlays, in window pixels over everything.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(glm::value_ptr(glm::ortho(0.0f, float(p.width), 0.0f, float(p.height), -1.0f, 1.0f)));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  GLuint bound = 0;
  if (!(left & kFlare)) for (const FlareSprite& sprite : p.flare) {
    if (sprite.texture != bound) {
      if (bound != 0) glEnd();
      bound = sprite.texture;
      glBindTexture(GL_TEXTURE_2D, bound);
      glBegin(GL_QUADS);
    }
    glColor4fv(glm::value_ptr(sprite.colour));
    Quad(sprite.corners);
  }
  if (bound != 0) glEnd();

  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(glm::value_ptr(glm::ortho(0.0f, float(p.width), float(p.height), 0.0f, -1.0f, 1.0f)));
  glMatrixMode(GL_MODELVIEW);
  Use(p.crosshair);
  if (!(left & kOverlays)) {
    glBegin(GL_QUADS);
    Quad(p.crosshairCorners);
    glEnd();
  }
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glBindTexture(GL_TEXTURE_2D, p.font);
  glDisable(GL_ALPHA_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4fv(glm::value_ptr(p.textColour));
  if (!(left & kOverlays)) {
    glBegin(GL_QUADS);
    for (const auto& q : p.glyphs) {
      glTexCoord2f(q.u0, q.vTop); glVertex2f(q.x0, q.y0);
      glTexCoord2f(q.u0, q.vBottom); glVertex2f(q.x0, q.y1);
      glTexCoord2f(q.u1, q.vBottom); glVertex2f(q.x1, q.y1);
      glTexCoord2f(q.u1, q.vTop); glVertex2f(q.x1, q.y0);
    }
    glEnd();
  }

  // Back to the state the viewer's frames start from.
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ZERO);
  glDepthMask(GL_TRUE);
  glColor4f(1, 1, 1, 1);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// -- The baseline's full screen -------------------------------------------------------------------
// The bare frame drawn at the view's size into a target of the game's formats (colour of the
// window's, the depth asked, the samples asked), resolved when multisampled, and copied scaled
// (linear) into the letterbox, black around: the plainest way to what the viewer does.
class BareOffscreen {
 public:
  BareOffscreen(int width, int height, int samples, GLenum depth) : w_(width), h_(height) {
    glGenFramebuffers(2, fbo_);
    glGenRenderbuffers(3, rb_);
    glBindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w_, h_);
    glBindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depth, w_, h_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
    multisampled_ = samples > 0;
    glBindRenderbuffer(GL_RENDERBUFFER, rb_[2]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w_, h_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[1]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[2]);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
  }
  BareOffscreen(const BareOffscreen&) = delete;
  BareOffscreen& operator=(const BareOffscreen&) = delete;
  ~BareOffscreen() {
    glDeleteFramebuffers(2, fbo_);
    glDeleteRenderbuffers(3, rb_);
  }
  void Begin() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_[0]); }
  void Show(int windowW, int windowH, const scene::TGLPixelRect& r) const {
    GLuint shown = fbo_[0];
    if (multisampled_) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_[0]);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_[1]);
      glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      shown = fbo_[1];
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW, windowH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const int bottom = windowH - (r.y + r.h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shown);
    glBlitFramebuffer(0, 0, w_, h_, r.x, bottom, r.x + r.w, bottom + r.h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

 private:
  int w_, h_;
  bool multisampled_ = false;
  GLuint fbo_[2]{};
  GLuint rb_[3]{};
};

// -- Frames, read-back and timing ---------------------------------------------------------------
std::vector<std::uint8_t> ReadFrame(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

struct Series {
  std::vector<double> ms;
  double Median() const { return bench::Median(ms); }
  double P95() const { return bench::Percentile(ms, 95); }
  // The median of the first and of the last tenth, for the drift check.
  std::pair<double, double> Ends() const {
    const std::size_t tenth = std::max<std::size_t>(1, ms.size() / 10);
    return {bench::Median({ms.begin(), ms.begin() + static_cast<long>(tenth)}),
            bench::Median({ms.end() - static_cast<long>(tenth), ms.end()})};
  }
};

}  // namespace

// The game's objects that draw `part`.
std::vector<scene::TGLBaseSceneObject*> PartObjects(TForm1& game, Part part) {
  switch (part) {
    case kSky: return {game.GLSkyBox1, game.GLSkyBox2};
    case kSea: return {game.GLPlane1};
    case kShips: return {game.Ships};
    case kLauncher: return {game.Gun};
    case kFlare: return {game.Sun};
    case kOverlays: return {game.crosshair, game.GLHUDText1};
  }
  return {};
}

int main(int argc, char** argv) {
  double seconds = 6.0;
  bool weighParts = false;
  bench::TBattleScreen screen;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--parts") == 0) {
      weighParts = true;
    } else if (std::strcmp(argv[i], "--full-screen") == 0) {
      screen.fullScreen = true;
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &screen.width, &screen.height) != 2) {
        std::fprintf(stderr, "gunner_rest: --size WxH\n");
        return 2;
      }
    } else if (std::strcmp(argv[i], "--aa") == 0 && i + 1 < argc) {
      screen.samples = std::atoi(argv[++i]);
    } else {
      seconds = std::max(1.0, std::atof(argv[i]));
    }
  }
  bench::TBattleAtRest battle(screen);
  TForm1& game = battle.Game();
  bool readBack = false;
  std::vector<std::uint8_t> gamePixels;
  battle.OnAfterRender = [&](scene::TGLViewer& viewer) {
    if (readBack) gamePixels = ReadFrame(viewer.w(), viewer.h());
  };

  scene::TGLViewer& viewer = *game.GLViewer1;
  const auto gameFrame = [&] { battle.Frame(); };
  for (int i = 0; i < 30; ++i) gameFrame();

  // Both pictures of one moment, compared.
  readBack = true;
  gameFrame();
  readBack = false;
  viewer.make_current();
  const Picture picture = CapturePicture(game);
  const bool fullScreen = viewer.FixedViewSize();
  std::unique_ptr<BareOffscreen> offscreen;
  if (fullScreen) {
    const scene::TGLContextFacts& facts = viewer.ContextFacts();
    const GLenum depth = facts.depth >= 32 ? GL_DEPTH_COMPONENT32 : facts.depth >= 24 ? GL_DEPTH_COMPONENT24
                                                                                     : GL_DEPTH_COMPONENT16;
    offscreen = std::make_unique<BareOffscreen>(picture.width, picture.height, facts.samples, depth);
  }
  // The baseline's whole frame as the window shows it.
  const auto bareShown = [&](unsigned left) {
    if (offscreen) offscreen->Begin();
    BareFrame(picture, left);
    if (offscreen) offscreen->Show(viewer.w(), viewer.h(), viewer.ViewRect());
  };
  bareShown(0);
  const std::vector<std::uint8_t> barePixels = ReadFrame(viewer.w(), viewer.h());
  viewer.swap_buffers();
  long small = 0, large = 0;
  int worst = 0;
  for (std::size_t i = 0; i < barePixels.size(); i += 4) {
    int d = 0;
    for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(barePixels[i + c]) - int(gamePixels[i + c])));
    worst = std::max(worst, d);
    if (d > 3) {
      ++large;
    } else if (d > 0) {
      ++small;
    }
  }
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("%s\n", game.ContextReport().c_str());
  std::printf("picture %dx%d%s: %ld pixels differ by 1 to 3 levels, %ld by more (largest %d) of %d\n",
              picture.width, picture.height, fullScreen ? " shown full screen" : "", small, large, worst,
              viewer.w() * viewer.h());
  if (const char* dump = std::getenv("GUNNER_REST_DUMP")) {
    // Both frames as binary PPMs (bottom row first), for looking at a difference.
    for (const auto& [name, pixels] : {std::pair{"game", &std::as_const(gamePixels)}, std::pair{"bare", &barePixels}}) {
      const std::string path = std::string(dump) + "-" + name + ".ppm";
      if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fprintf(f, "P6 %d %d 255\n", viewer.w(), viewer.h());
        for (int y = viewer.h() - 1; y >= 0; --y) {
          for (int x = 0; x < viewer.w(); ++x) {
            std::fwrite(&(*pixels)[(static_cast<std::size_t>(y) * viewer.w() + x) * 4], 1, 3, f);
          }
        }
        std::fclose(f);
      }
    }
  }

  // The sun's pixel, where the one-pixel scissor box goes.
  const glm::mat4 view = game.GLCamera1->ViewMatrix();
  const glm::vec4 clip = picture.projection * view * glm::vec4(game.Sun->AbsolutePosition(), 1.0f);
  const int sunX = std::clamp(int(std::floor((clip.x / clip.w + 1) * 0.5f * picture.width)), 0, picture.width - 1);
  const int sunY = std::clamp(int(std::floor((clip.y / clip.w + 1) * 0.5f * picture.height)), 0, picture.height - 1);

  std::printf("%-10s %24s %24s %7s %7s %9s %9s\n", "view", "game median/p95 ms", "baseline median/p95 ms",
              "ratio", "frames", "game f/s", "bare f/s");
  for (const bool tiny : {false, true}) {
    if (tiny && fullScreen) continue;
    const auto narrow = [&] {
      viewer.make_current();
      if (tiny) {
        glScissor(sunX, sunY, 1, 1);
        glEnable(GL_SCISSOR_TEST);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
    };
    const auto timed = [](auto&& frame, Series& series) {
      const auto t0 = Clock::now();
      frame();
      glFinish();
      series.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    };
    const auto bare = [&] {
      viewer.make_current();
      bareShown(0);
      viewer.swap_buffers();
    };
    narrow();
    for (int i = 0; i < 10; ++i) {
      gameFrame();
      bare();
    }
    Series gameMs, bareMs;
    const auto start = Clock::now();
    while (gameMs.ms.size() < 20 ||
           (gameMs.ms.size() < (tiny ? 4000u : 400u) && Clock::now() - start < std::chrono::duration<double>(seconds))) {
      narrow();
      timed(gameFrame, gameMs);
      timed(bare, bareMs);
    }
    viewer.make_current();
    glDisable(GL_SCISSOR_TEST);
    const std::string name = tiny ? std::string("1x1") : std::to_string(picture.width) + "x" + std::to_string(picture.height);
    std::printf("%-10s %11.2f / %-11.2f %11.2f / %-11.2f %7.3f %7zu %9.1f %9.1f\n", name.c_str(),
                gameMs.Median(), gameMs.P95(), bareMs.Median(), bareMs.P95(),
                gameMs.Median() / bareMs.Median(), gameMs.ms.size(), 1000.0 / gameMs.Median(),
                1000.0 / bareMs.Median());
    const auto [first, last] = bareMs.Ends();
    if (std::fabs(last - first) > 0.2 * std::min(first, last)) {
      std::printf("  warning: the machine's speed drifted: the baseline's first tenth %.2f ms, last %.2f ms\n",
                  first, last);
    }
    std::fflush(stdout);
    if (weighParts) {
      // Each part's cost: the whole frame less the frame without it, game and baseline in
      // turn, every variant once a round.
      std::array<Series, kParts.size() + 1> gameParts, bareParts;
      const int rounds = tiny ? 400 : 40;
      for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k <= kParts.size(); ++k) {
          const unsigned left = k == 0 ? 0u : kParts[k - 1].first;
          std::vector<scene::TGLBaseSceneObject*> hidden;
          if (k > 0) hidden = PartObjects(game, kParts[k - 1].first);
          for (scene::TGLBaseSceneObject* object : hidden) object->Visible = false;
          narrow();
          timed(gameFrame, gameParts[k]);
          for (scene::TGLBaseSceneObject* object : hidden) object->Visible = true;
          timed([&] {
            viewer.make_current();
            bareShown(left);
            viewer.swap_buffers();
          }, bareParts[k]);
        }
      }
      viewer.make_current();
      glDisable(GL_SCISSOR_TEST);
      std::printf("  %-20s %9s %9s %9s   (%d rounds; ms: whole frame less the frame without the part)\n",
                  "part", "game", "baseline", "excess", rounds);
      for (std::size_t k = 1; k <= kParts.size(); ++k) {
        const double own = gameParts[0].Median() - gameParts[k].Median();
        const double plain = bareParts[0].Median() - bareParts[k].Median();
        std::printf("  %-20s %9.3f %9.3f %+9.3f\n", kParts[k - 1].second, own, plain, own - plain);
      }
      const double restGame = gameParts[0].Median(), restBare = bareParts[0].Median();
      std::printf("  %-20s %9.3f %9.3f %+9.3f\n", "whole frame", restGame, restBare, restGame - restBare);
      std::fflush(stdout);
    }
  }
  bench::TBattleAtRest::Exit();
}
