// gl_lens_flare.cpp - the sun's lens flare.
//
// Is the sun hidden? Reading the depth buffer back, and fading.
//
// A flare is an artefact of the camera's lens: it appears when bright light enters the lens
// and vanishes when something stands between the lens and the light. The light is a point,
// so one question decides it: is the nearest surface drawn at the sun's pixel nearer than the
// sun? The depth buffer already holds the answer. The flare is drawn in the last 3D pass,
// after every opaque and transparent object has written its depth (the sky writes none), so
// we project the sun's position to its window pixel and window depth, read that one depth
// value back with glReadPixels(GL_DEPTH_COMPONENT), and call the sun hidden when the stored
// depth is nearer than the sun's own. Both are compared as whole levels of the buffer's
// precision: with the game's 16-bit buffer and a near plane a ten-thousandth of a unit from
// the eye, everything beyond about ten units - the sun included - lands on the last level,
// where a cleared pixel sits too; a ship or the ground lies levels nearer. A sun beyond the
// far plane compares with the far end. A sun behind the eye or outside the view is not seen.
//
// The read-back is a synchronisation point: the driver must finish every triangle queued so
// far before it can answer. For one pixel per frame that costs one pipeline flush, which a
// software rasterizer pays anyway when the frame is swapped; an occlusion query answered a
// frame late would avoid the stall, at the price of a flare one frame behind its sun.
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
#include "gl_lens_flare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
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

// A textured quad centred on `centre`, `along` and `across` being its half axes.
void Quad(const glm::vec2& centre, const glm::vec2& along, const glm::vec2& across) {
  const glm::vec2 corners[4] = {centre - along - across, centre + along - across,
                                centre + along + across, centre - along + across};
  constexpr float kTex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    glTexCoord2f(kTex[i][0], kTex[i][1]);
    glVertex2f(corners[i].x, corners[i].y);
  }
}
}  // namespace

TGLLensFlare::TGLLensFlare() {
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

bool TGLLensFlare::SunVisible(const TRenderContext& ctx, glm::vec2& window) const {
  const glm::vec4 clip = ctx.Projection * ctx.View * ctx.ModelMatrix[3];
  if (clip.w <= 0.0f) return false;  // behind the eye
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  window = {(ndc.x + 1.0f) * 0.5f * static_cast<float>(ctx.ViewportWidth),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(ctx.ViewportHeight)};
  const int px = static_cast<int>(std::floor(window.x));
  const int py = static_cast<int>(std::floor(window.y));
  if (px < 0 || py < 0 || px >= ctx.ViewportWidth || py >= ctx.ViewportHeight) return false;

  GLfloat range[2] = {0.0f, 1.0f};
  glGetFloatv(GL_DEPTH_RANGE, range);
  const double sunDepth =
      std::min(range[0] + (range[1] - range[0]) * (ndc.z + 1.0) * 0.5, 1.0);
  GLint bits = 16;
  glGetIntegerv(GL_DEPTH_BITS, &bits);
  const double levels = static_cast<double>((1u << std::clamp(bits, 8, 24)) - 1u);

  GLfloat stored = 1.0f;
  const TGLPixelStoreGuard store;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(px, py, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &stored);
  // Both compared as the buffer's own integer levels: a sun far beyond the buffer's
  // resolution and a cleared pixel both sit on the last level, and anything drawn at least
  // one level nearer hides the sun.
  return std::lround(stored * levels) >= std::lround(sunDepth * levels);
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
  const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(ctx.ViewportWidth), 0.0f,
                                      static_cast<float>(ctx.ViewportHeight), -1.0f, 1.0f);
  glLoadMatrixf(glm::value_ptr(pixels));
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

  const auto bind = [&](const TGLTexture& texture) {
    glBindTexture(GL_TEXTURE_2D, texture.Prepare(ctx.Capabilities));
  };
  const float size = std::max(Size, 0.0f);
  const float f = fade_;

  bind(glow_);
  glColor4f(1.0f, 0.92f, 0.75f, f);
  glBegin(GL_QUADS);
  Quad(sun, {size, 0.0f}, {0.0f, size});
  glEnd();

  bind(streak_);
  glColor4f(1.0f, 0.95f, 0.85f, 0.8f * f);
  glBegin(GL_QUADS);
  for (const float angle : streakAngles_) {
    const glm::vec2 along(std::cos(angle), std::sin(angle));
    const glm::vec2 across(-along.y, along.x);
    Quad(sun, along * (2.0f * size), across * (std::max(StreakWidth, 0.0f) * 0.5f));
  }
  glEnd();

  bind(ring_);
  glColor4f(0.8f, 0.85f, 1.0f, 0.25f * f);
  glBegin(GL_QUADS);
  Quad(sun, {1.3f * size, 0.0f}, {0.0f, 1.3f * size});
  glEnd();

  // The secondary reflections lie on the line from the sun through the centre of the view.
  const glm::vec2 centre(static_cast<float>(ctx.ViewportWidth) * 0.5f,
                         static_cast<float>(ctx.ViewportHeight) * 0.5f);
  const glm::vec2 axis = centre - sun;
  for (const bool rings : {false, true}) {
    bind(rings ? ring_ : disc_);
    glBegin(GL_QUADS);
    for (const TSecondary& s : secondaries_) {
      if (s.ring != rings) continue;
      glColor4f(s.colour.r, s.colour.g, s.colour.b, s.alpha * f);
      const float r = s.radius * size;
      Quad(sun + axis * s.position, {r, 0.0f}, {0.0f, r});
    }
    glEnd();
  }
}

}  // namespace scene
