// gl_lens_flare.cpp - the sun's lens flare.
//
// Is the sun hidden? Asking the depth buffer a frame late, and fading.
//
// A flare is an artefact of the camera's lens: it appears when bright light enters the lens
// and vanishes when something stands between the lens and the light. The light is a point,
// so one question decides it: is the nearest surface drawn at the sun's pixel nearer than the
// sun? The depth buffer already holds the answer. The flare is drawn in the last 3D pass,
// after every opaque and transparent object has written its depth (the sky writes none), so
// we project the sun's position to its window pixel and window depth and draw one point
// there, at exactly that depth (the depth range squeezed onto it), with the depth test "less
// or equal" and neither colour nor depth written, inside an occlusion query: the point passes
// - one sample - unless the stored depth is nearer than the sun's own. The test compares
// whole levels of the buffer's precision: with the game's 16-bit buffer and a near plane a
// ten-thousandth of a unit from the eye, everything beyond about ten units - the sun included
// - lands on the last level, where a cleared pixel sits too; a ship or the ground lies levels
// nearer. A sun beyond the far plane compares with the far end. A sun behind the eye or
// outside the view is not seen.
//
// Why a query, and why a frame late. Any answer from the depth buffer is a synchronisation
// point: the driver must finish every triangle queued so far before it can give it. Reading
// the pixel back (glReadPixels) in the middle of the frame splits a software rasterizer's
// frame in two, and its threads sit idle while the rest of the frame is queued - about a
// millisecond a frame here. A query's answer can instead be collected later: each frame first
// reads the answer of the query the previous frame left, which the swap in between has long
// finished, and then asks its own. Only when there is no earlier answer - the first frame, or
// the sun coming back into the view - does a frame wait for its own. So the flare follows its
// sun's occlusion one frame late, which the fade below smooths over anyway.
//
// Why not always ask. A question costs more than its one point: the driver must count the
// samples that pass in every part of the window, so it sets up a counting pass over the whole
// frame, and on a software rasterizer that is a fixed cost each frame, whatever the window's
// size. Mostly the sun stands in open sky, and there the answer is known beforehand: the
// world notes, for each object it draws, a window rectangle that holds every pixel the object
// may have written depth into (TRenderContext::DepthWritten, from the object's DepthBounds).
// When none of them holds the sun's pixel, that pixel still has the cleared depth, the far
// end, and the point would pass - so the frame asks nothing and remembers "not hidden" as
// its answer, to be used by the next frame just as a query's would be. Objects whose extent
// is not known count as covering the whole window, so the query is only ever skipped when
// its answer is certain.
//
// The test is all or nothing and flickers when the sun's pixel sits on the silhouette of a
// ship or of the rocking launcher. So the answer does not switch the flare: it sets where the
// flare's brightness goes, and the brightness moves toward it by 1 / kFadeFrames per drawn
// frame - a few frames to fade in after the sun comes out, a few to fade out after it goes
// behind something. A sun that leaves the view or goes behind the eye fades the same way,
// drawn where it projects (its streaks may still reach into the view) until it is gone.
//
// Everything is drawn in window pixels with additive blending (light adds to light) and
// without depth testing: a flare lives in the lens, in front of the whole scene.
// Occlusion queries are OpenGL 1.5 (gl_api.h has them on every platform).
#include "gl_lens_flare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <random>

#include "gl_state.h"

namespace scene {

namespace {
constexpr float kPi = 3.14159265f;

// Uniform in [0, 1), the same on every platform for a given generator state.
float Random01(std::mt19937& generator) {
  return static_cast<float>(generator() >> 8) * (1.0f / 16777216.0f);
}

// A white picture whose alpha is `alpha(x, y)` with x and y in [-1, 1] across it.
template <class F>
TGLImage FlarePicture(int size, F alpha) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float a = std::clamp(alpha(fx, fy), 0.0f, 1.0f);
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  }
  return TGLImage(size, size, std::move(pixels));
}

void SetUpFlareTexture(TGLTexture& texture) {
  texture.Disabled = false;
  texture.TextureMode = tmModulate;
  texture.MinFilter = miLinear;
  texture.MagFilter = maLinear;
}

// Window pixels with y upward, as the flare and the sun's point are placed.
glm::mat4 WindowPixels(int viewportWidth, int viewportHeight) {
  return glm::ortho(0.0f, static_cast<float>(viewportWidth), 0.0f,
                    static_cast<float>(viewportHeight), -1.0f, 1.0f);
}

// The corners of a quad centred on `centre`, `along` and `across` being its half axes.
std::array<glm::vec2, 4> Corners(const glm::vec2& centre, const glm::vec2& along,
                                 const glm::vec2& across) {
  return {centre - along - across, centre + along - across, centre + along + across,
          centre - along + across};
}
}  // namespace

// -- The occlusion query ------------------------------------------------------------------------
// A query object of one context, made on first use. The name is deleted only while its own
// context is current (a destroyed context has freed it already).
class TGLLensFlare::TSunQuery {
 public:
  TSunQuery() = default;
  ~TSunQuery() {
    if (name_ != 0 && CurrentGLContext() == context_) glDeleteQueries(1, &name_);
  }
  TSunQuery(const TSunQuery&) = delete;
  TSunQuery& operator=(const TSunQuery&) = delete;

  // Whether a question was asked in the current context since the last Forget.
  bool Pending() const { return pending_ && name_ != 0 && CurrentGLContext() == context_; }
  void Forget() { pending_ = false; }

  // Asks whether window pixel (x, y) at window depth `depth` passes the depth test "less or
  // equal". Leaves every state as it found it.
  void Ask(int x, int y, double depth, int viewportWidth, int viewportHeight) {
    void* context = CurrentGLContext();
    if (name_ == 0 || context != context_) {
      name_ = 0;
      glGenQueries(1, &name_);
      context_ = context;
    }
    const TGLAttribGuard attribs(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                                 GL_VIEWPORT_BIT | GL_POINT_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(depth, depth);
    for (const GLenum off : {GL_TEXTURE_2D, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST,
                             GL_POINT_SMOOTH, GL_LIGHTING, GL_FOG}) {
      glDisable(off);
    }
    glPointSize(1.0f);
    const TGLMatrixGuard projection(GL_PROJECTION);
    glLoadMatrixf(glm::value_ptr(WindowPixels(viewportWidth, viewportHeight)));
    const TGLMatrixGuard modelView(GL_MODELVIEW);
    glLoadIdentity();
    glBeginQuery(GL_SAMPLES_PASSED, name_);
    glBegin(GL_POINTS);
    glVertex2f(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    glEnd();
    glEndQuery(GL_SAMPLES_PASSED);
    pending_ = true;
  }

  // The answer to the latest question (waiting for it if the driver has not finished it).
  // It stays readable until the next question is asked.
  bool Passed() const {
    GLuint samples = 0;
    glGetQueryObjectuiv(name_, GL_QUERY_RESULT, &samples);
    return samples > 0;
  }

 private:
  GLuint name_ = 0;
  void* context_ = nullptr;
  bool pending_ = false;
};

TGLLensFlare::TGLLensFlare() : query_(std::make_unique<TSunQuery>()) {
  for (TGLTexture* texture : {&glow_, &ring_, &streak_, &disc_}) SetUpFlareTexture(*texture);
}

TGLLensFlare::~TGLLensFlare() = default;

void TGLLensFlare::MakePictures() {
  const int size = std::clamp(Resolution, 4, 1024);
  if (size == picturesResolution_) return;
  picturesResolution_ = size;
  const auto radius = [](float x, float y) { return std::sqrt(x * x + y * y); };
  // Glow: a bright core in a wide soft halo.
  glow_.Image.Assign(FlarePicture(size, [&](float x, float y) {
    const float r = radius(x, y);
    if (r >= 1.0f) return 0.0f;
    return 0.6f * (1.0f - r) * (1.0f - r) + 0.4f * std::exp(-r * r * 40.0f);
  }));
  // Ring: a thin bright circle near the edge.
  ring_.Image.Assign(FlarePicture(size, [&](float x, float y) {
    const float d = (radius(x, y) - 0.85f) / 0.07f;
    return std::exp(-d * d);
  }));
  // Streak: bright along its middle line, fading toward its ends and sides (x runs along).
  streak_.Image.Assign(FlarePicture(size, [](float x, float y) {
    const float along = 1.0f - std::fabs(x);
    return along * along * (1.0f - y * y);
  }));
  // Disc: an even disc with a soft rim.
  disc_.Image.Assign(FlarePicture(size, [&](float x, float y) {
    return std::clamp((1.0f - radius(x, y)) / 0.2f, 0.0f, 1.0f);
  }));
}

void TGLLensFlare::MakeLayout() {
  const int streaks = std::clamp(NumStreaks, 0, 64);
  if (Seed == layoutSeed_ && streaks == layoutStreaks_) return;
  layoutSeed_ = Seed;
  layoutStreaks_ = streaks;
  std::mt19937 generator(static_cast<std::uint32_t>(Seed));
  streakAngles_.clear();
  // Streaks are lines through the sun, evenly spread over half a turn, the whole star turned
  // by a random angle and each line nudged a little.
  const float base = Random01(generator) * kPi;
  for (int i = 0; i < streaks; ++i) {
    const float spacing = kPi / static_cast<float>(streaks);
    streakAngles_.push_back(base + spacing * (static_cast<float>(i) +
                                              0.3f * (Random01(generator) - 0.5f)));
  }
  secondaries_.clear();
  const int count = 4 + static_cast<int>(Random01(generator) * 4.0f);
  for (int i = 0; i < count; ++i) {
    TSecondary s;
    s.position = 0.3f + Random01(generator) * 1.9f;
    s.radius = 0.08f + Random01(generator) * 0.4f;
    // Pale colours of a random hue.
    const float hue = Random01(generator) * 2.0f * kPi;
    s.colour = glm::vec3(0.75f) + 0.25f * glm::vec3(std::cos(hue), std::cos(hue - 2.094f),
                                                     std::cos(hue + 2.094f));
    s.alpha = 0.08f + Random01(generator) * 0.17f;
    s.ring = Random01(generator) < 0.3f;
    secondaries_.push_back(s);
  }
}

bool TGLLensFlare::SunVisible(const TRenderContext& ctx, glm::vec2& window) {
  const glm::vec4 clip = ctx.Projection * ctx.View * ctx.ModelMatrix[3];
  if (clip.w <= 0.0f) {  // behind the eye
    query_->Forget();
    clearContext_ = nullptr;
    return false;
  }
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  window = {(ndc.x + 1.0f) * 0.5f * static_cast<float>(ctx.ViewportWidth),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(ctx.ViewportHeight)};
  const int px = static_cast<int>(std::floor(window.x));
  const int py = static_cast<int>(std::floor(window.y));
  if (px < 0 || py < 0 || px >= ctx.ViewportWidth || py >= ctx.ViewportHeight) {
    query_->Forget();
    clearContext_ = nullptr;
    return false;
  }

  // The previous frame's answer, then this frame's question; with no earlier answer, this
  // frame goes by its own, waiting for the query when it asked one.
  void* const context = CurrentGLContext();
  std::optional<bool> previous;
  if (query_->Pending()) {
    previous = query_->Passed();
  } else if (clearContext_ != nullptr && clearContext_ == context) {
    previous = true;
  }
  clearContext_ = nullptr;
  if (!ctx.DepthWritten.MayCover(px, py)) {
    query_->Forget();
    clearContext_ = context;
    return previous.value_or(true);
  }
  GLfloat range[2] = {0.0f, 1.0f};
  glGetFloatv(GL_DEPTH_RANGE, range);
  const double sunDepth =
      std::clamp(range[0] + (range[1] - range[0]) * (ndc.z + 1.0) * 0.5, 0.0, 1.0);
  query_->Ask(px, py, sunDepth, ctx.ViewportWidth, ctx.ViewportHeight);
  return previous.has_value() ? *previous : query_->Passed();
}

void TGLLensFlare::Draw(TRenderContext& ctx) {
  glm::vec2 sun(0.0f);
  const bool visible = SunVisible(ctx, sun);
  const glm::vec4 clip = ctx.Projection * ctx.View * ctx.ModelMatrix[3];
  if (!started_) {
    started_ = true;
    fade_ = FlareIsNotOccluded ? 1.0f : 0.0f;
  }
  FlareIsNotOccluded = visible;
  const float step = 1.0f / static_cast<float>(kFadeFrames);
  fade_ = visible ? std::min(1.0f, fade_ + step) : std::max(0.0f, fade_ - step);
  if (clip.w <= 0.0f) fade_ = 0.0f;  // behind the eye: nowhere to draw it
  if (fade_ <= 0.0f) return;
  MakePictures();
  MakeLayout();
  DrawFlare(ctx, sun);
}

std::vector<TGLLensFlare::TFlareSprite> TGLLensFlare::Sprites(const glm::vec2& sun,
                                                               const glm::vec2& viewport,
                                                               float fade) const {
  std::vector<TFlareSprite> sprites;
  if (picturesResolution_ == 0) return sprites;
  const float size = std::max(Size, 0.0f);
  const float f = fade;
  sprites.push_back({&glow_, {1.0f, 0.92f, 0.75f, f}, Corners(sun, {size, 0.0f}, {0.0f, size})});
  for (const float angle : streakAngles_) {
    const glm::vec2 along(std::cos(angle), std::sin(angle));
    const glm::vec2 across(-along.y, along.x);
    sprites.push_back({&streak_, {1.0f, 0.95f, 0.85f, 0.8f * f},
                       Corners(sun, along * (2.0f * size),
                               across * (std::max(StreakWidth, 0.0f) * 0.5f))});
  }
  sprites.push_back({&ring_, {0.8f, 0.85f, 1.0f, 0.25f * f},
                     Corners(sun, {1.3f * size, 0.0f}, {0.0f, 1.3f * size})});
  // The secondary reflections lie on the line from the sun through the centre of the view:
  // the discs first, then the rings.
  const glm::vec2 axis = viewport * 0.5f - sun;
  for (const bool rings : {false, true}) {
    for (const TSecondary& s : secondaries_) {
      if (s.ring != rings) continue;
      const float r = s.radius * size;
      sprites.push_back({rings ? &ring_ : &disc_, glm::vec4(s.colour, s.alpha * f),
                         Corners(sun + axis * s.position, {r, 0.0f}, {0.0f, r})});
    }
  }
  return sprites;
}

void TGLLensFlare::DrawFlare(const TRenderContext& ctx, const glm::vec2& sun) const {
  const TGLAttribGuard attribs(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                               GL_CURRENT_BIT);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_FOG);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);

  const TGLMatrixGuard projection(GL_PROJECTION);
  glLoadMatrixf(glm::value_ptr(WindowPixels(ctx.ViewportWidth, ctx.ViewportHeight)));
  const TGLMatrixGuard modelView(GL_MODELVIEW);
  glLoadIdentity();

  const TGLTextureUnitGuard unit(0);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);

  // Sprites that follow one another with the same picture share one glBegin.
  const std::vector<TFlareSprite> sprites =
      Sprites(sun, {static_cast<float>(ctx.ViewportWidth), static_cast<float>(ctx.ViewportHeight)},
              fade_);
  constexpr float kTex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const TGLTexture* bound = nullptr;
  for (const TFlareSprite& sprite : sprites) {
    if (sprite.picture != bound) {
      if (bound != nullptr) glEnd();
      bound = sprite.picture;
      glBindTexture(GL_TEXTURE_2D, bound->Prepare(ctx.Capabilities));
      glBegin(GL_QUADS);
    }
    glColor4fv(glm::value_ptr(sprite.colour));
    for (int i = 0; i < 4; ++i) {
      glTexCoord2f(kTex[i][0], kTex[i][1]);
      glVertex2f(sprite.corners[static_cast<std::size_t>(i)].x,
                 sprite.corners[static_cast<std::size_t>(i)].y);
    }
  }
  if (bound != nullptr) glEnd();
}

}  // namespace scene
