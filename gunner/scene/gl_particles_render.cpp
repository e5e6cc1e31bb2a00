// gl_particles_render.cpp - the particle renderer: cull, sort, build vertex arrays, draw.
// (Why sorted and how blended: see the essay in gl_particles.cpp.)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <numeric>
#include <optional>

#include "gl_particles.h"
#include "gl_state.h"

namespace scene {

namespace {
// Depth slices of the sort: each kSliceSprites start widths deep, at most kMaxSlices (see the
// essay in gl_particles.cpp).
constexpr float kSliceSprites = 1.0f;
constexpr std::uint32_t kMaxSlices = 4096;

std::uint32_t PackColour(const glm::vec4& colour) {
  const auto byte = [](float value) {
    return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return byte(colour.r) | byte(colour.g) << 8 | byte(colour.b) << 16 | byte(colour.a) << 24;
}

template <class T>
void EnsureSize(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
}

// Texture coordinates of the four corners of a quad drawn with cell `cell` of `rows`.
void CellCoordinates(glm::vec2* out, int cell, int rows) {
  const float t0 = static_cast<float>(cell) / static_cast<float>(rows);
  const float t1 = static_cast<float>(cell + 1) / static_cast<float>(rows);
  out[0] = {0.0f, t0};
  out[1] = {1.0f, t0};
  out[2] = {1.0f, t1};
  out[3] = {0.0f, t1};
}
}  // namespace

// -- Bound managers ------------------------------------------------------------------------------
void TGLParticleFXRenderer::Bind(const TGLPerlinPFXManager& manager) {
  for (const TBound& entry : bound_) {
    if (entry.manager == &manager && !entry.token.expired()) return;
  }
  std::erase_if(bound_, [&](const TBound& entry) { return entry.manager == &manager; });
  // Kept in the order the managers were made, whatever the order they were bound in.
  const auto at = std::find_if(bound_.begin(), bound_.end(), [&](const TBound& entry) {
    return !entry.token.expired() && entry.manager->serial_ > manager.serial_;
  });
  bound_.insert(at, TBound{&manager, manager.LifeToken()});
}

// The bound managers still alive and still naming this renderer; the others are let go.
std::vector<const TGLPerlinPFXManager*> TGLParticleFXRenderer::LiveManagers() {
  std::erase_if(bound_, [this](const TBound& entry) {
    return entry.token.expired() || entry.manager->Renderer.Get() != this;
  });
  std::vector<const TGLPerlinPFXManager*> managers;
  for (const TBound& entry : bound_) managers.push_back(entry.manager);
  return managers;
}

void TGLParticleFXRenderer::Draw(TRenderContext& ctx) {
  stats_ = {};
  std::vector<const TGLPerlinPFXManager*> managers;
  for (const TGLPerlinPFXManager* manager : LiveManagers()) {
    if (manager->ParticleCount() > 0) managers.push_back(manager);
  }
  if (managers.empty()) return;
  const TGLAttribGuard attribs(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                               GL_CURRENT_BIT);
  const TGLClientArrayGuard clientArrays;
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.0f);

  // Particles are in world coordinates: the view alone.
  const TGLMatrixGuard modelView(GL_MODELVIEW);
  glLoadMatrixf(glm::value_ptr(ctx.View));

  const TGLTextureUnitGuard unit0(0);
  std::optional<TGLTextureUnitGuard> unit1;
  std::optional<TGLCombinerGuard> combiner1;
  if (ctx.Capabilities.Multitexture && Choices.SecondUnit) {
    unit1.emplace(1);
    combiner1.emplace(1);
  }
  for (const TGLPerlinPFXManager* manager : managers) DrawManager(ctx, *manager);
}


// One manager, in four phases: cull (which particles may touch the view, with their stage,
// size and colour), sort (farthest first), build (the vertex arrays) and draw. The first
// three are what LastStatistics().BuildSeconds times.
void TGLParticleFXRenderer::DrawManager(TRenderContext& ctx, const TGLPerlinPFXManager& m) {
  const auto started = std::chrono::steady_clock::now();
  const auto addBuildTime = [&] {
    stats_.BuildSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  const bool singleUnit = PrepareShades(ctx, m);
  const TCulled culled = Cull(ctx, m, singleUnit);
  stats_.Drawn += static_cast<int>(culled.shown);
  if (culled.shown == 0) {
    addBuildTime();
    return;
  }
  Sort(culled, m.ParticleSize);
  Build(ctx, m, culled);
  addBuildTime();
  DrawArrays(ctx, m, culled.shown, singleUnit);
}

// One texture unit when the stages allow it (see SingleUnitShades), else two; without a
// second unit each particle shows its stage's start picture. Fills shades_ with one entry
// per stage either way (plain white ones where two units draw) and answers whether one unit
// serves.
bool TGLParticleFXRenderer::PrepareShades(const TRenderContext& ctx,
                                          const TGLPerlinPFXManager& m) {
  const bool singleUnit = m.SingleUnitShades(shades_) || !ctx.Capabilities.Multitexture ||
                          !Choices.SecondUnit;
  if (!singleUnit || static_cast<int>(shades_.size()) < m.SpriteCells() - 1) {
    shades_.clear();
    for (int k = 0; k < std::max(m.SpriteCells() - 1, 1); ++k) {
      shades_.push_back({k, glm::vec4(1.0f), glm::vec4(1.0f)});
    }
  }
  return singleUnit;
}

// Cull: keeps the particles that may touch the view, each with its depth, half width, vertex
// colour and picture cell, in the scratch arrays.
TGLParticleFXRenderer::TCulled TGLParticleFXRenderer::Cull(const TRenderContext& ctx,
                                                           const TGLPerlinPFXManager& m,
                                                           bool singleUnit) {
  const std::vector<glm::vec3>& positions = m.Positions();
  const std::vector<float>& ages = m.Ages();
  const std::size_t count = ages.size();
  EnsureSize(visible_, count);
  EnsureSize(depth_, count);
  EnsureSize(half_, count);
  EnsureSize(colour_, count);
  EnsureSize(cell_, count);

  const glm::mat4& v = ctx.View;
  const glm::mat4& p = ctx.Projection;
  const bool perspective = p[2][3] != 0.0f;
  const float tanX = p[0][0] != 0.0f ? 1.0f / std::fabs(p[0][0]) : 1e30f;
  const float tanY = p[1][1] != 0.0f ? 1.0f / std::fabs(p[1][1]) : 1e30f;
  // Near plane distance of a perspective projection (finite or infinite).
  const float nearPlane =
      perspective && p[2][2] != 1.0f ? p[3][2] / (p[2][2] - 1.0f) : -1e30f;
  const glm::vec3 row0(v[0][0], v[1][0], v[2][0]);
  const glm::vec3 row1(v[0][1], v[1][1], v[2][1]);
  const glm::vec3 row2(v[0][2], v[1][2], v[2][2]);
  const glm::vec3 offset(v[3]);

  // One life stage (the usual case): the stage and size follow from the age directly.
  const bool oneStage = m.LifeColors.size() <= 1;
  const float lifeTime = static_cast<float>(m.LifeTime());
  const float endScale = m.LifeColors.empty() ? 1.0f : m.LifeColors.front().SizeScale;
  const float inverseLife = lifeTime > 0.0f ? 1.0f / lifeTime : 0.0f;
  const int lastShade = static_cast<int>(shades_.size()) - 1;
  // Near fade, in multiples of the sprite's width: dimmed below fadeStart, dropped below
  // fadeEnd (two units cannot dim: dropped part way).
  const float fadeStart = std::max(NearFadeSizes, 0.0f);
  const float fadeEnd = singleUnit ? 0.5f * fadeStart : 0.75f * fadeStart;
  const float fadeSpan = fadeStart - fadeEnd;

  TCulled culled;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < count; ++i) {
    TGLPerlinPFXManager::TStage stage{};
    if (oneStage) {
      const float mix = std::min(std::max(ages[i], 0.0f) * inverseLife, 1.0f);
      stage = {0, mix, m.ParticleSize * (1.0f + (endScale - 1.0f) * mix)};
    } else {
      stage = m.StageAt(ages[i]);
    }
    const float half = 0.5f * stage.size;
    const float reach = half * 1.4143f;  // the corners of a turned quad
    const glm::vec3& q = positions[i];
    const float ex = glm::dot(row0, q) + offset.x;
    const float ey = glm::dot(row1, q) + offset.y;
    const float depth = -(glm::dot(row2, q) + offset.z);
    if (perspective) {
      if (depth + reach <= nearPlane) continue;
      const float room = std::max(depth, 0.0f);
      if (std::fabs(ex) - reach > room * tanX || std::fabs(ey) - reach > room * tanY) continue;
    } else if (std::fabs(ex) - reach > tanX || std::fabs(ey) - reach > tanY) {
      continue;
    }
    float fade = 1.0f;
    if (depth < fadeStart * stage.size) {
      if (depth <= fadeEnd * stage.size) continue;
      fade = (depth / stage.size - fadeEnd) / fadeSpan;
    }
    int cell = stage.cell;
    if (singleUnit) {
      const TPFXStageShade& shade = shades_[static_cast<std::size_t>(
          std::min(stage.cell, lastShade))];
      cell = shade.BaseCell;
      glm::vec4 shading = shade.From + (shade.To - shade.From) * stage.mix;
      shading.a *= fade;
      colour_[shown] = PackColour(shading);
    } else {
      colour_[shown] =
          0x01010101u * static_cast<std::uint32_t>((1.0f - stage.mix) * 255.0f + 0.5f);
    }
    visible_[shown] = static_cast<std::uint32_t>(i);
    depth_[shown] = depth;
    half_[shown] = half;
    cell_[shown] = static_cast<std::uint16_t>(cell);
    culled.allCellZero = culled.allCellZero && cell == 0;
    culled.nearest = std::min(culled.nearest, depth);
    culled.farthest = std::max(culled.farthest, depth);
    ++shown;
  }
  culled.shown = shown;
  return culled;
}

// Sort: a counting sort on depth slices one sprite deep, farthest first; within a slice, the
// newest particle first. Leaves the order in order_.
void TGLParticleFXRenderer::Sort(const TCulled& culled, float particleSize) {
  const std::size_t shown = culled.shown;
  const float farthest = culled.farthest;
  const float range = farthest - culled.nearest;
  const float sliceDepth = std::max(kSliceSprites * particleSize, 1e-6f);
  const auto slices = static_cast<std::uint32_t>(
      std::clamp(std::ceil(range / sliceDepth), 1.0f, static_cast<float>(kMaxSlices)));
  EnsureSize(order_, shown);
  if (!Choices.Sort || !Choices.Slices) {
    std::iota(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(shown), 0u);
    if (!Choices.Sort) return;
    std::sort(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(shown),
              [&](std::uint32_t a, std::uint32_t b) {
                return depth_[a] != depth_[b] ? depth_[a] > depth_[b] : a > b;
              });
    return;
  }
  buckets_.assign(slices + 1, 0);
  const float scale = range > 0.0f ? static_cast<float>(slices - 1) / range : 0.0f;
  const auto key = [&](std::size_t j) {
    return static_cast<std::uint32_t>((farthest - depth_[j]) * scale);
  };
  for (std::size_t j = 0; j < shown; ++j) ++buckets_[key(j) + 1];
  for (std::uint32_t b = 1; b <= slices; ++b) buckets_[b] += buckets_[b - 1];
  for (std::size_t j = shown; j-- > 0;) order_[buckets_[key(j)]++] = static_cast<std::uint32_t>(j);
}

// Build: four corners per particle in sorted order, turned by Rotation in the eye's plane,
// with their colours and texture coordinates.
void TGLParticleFXRenderer::Build(const TRenderContext& ctx, const TGLPerlinPFXManager& m,
                                  const TCulled& culled) {
  const std::size_t shown = culled.shown;
  const std::vector<glm::vec3>& positions = m.Positions();
  const int rows = m.SpriteCellRows();
  const glm::mat4& v = ctx.View;
  const glm::vec3 row0(v[0][0], v[1][0], v[2][0]);
  const glm::vec3 row1(v[0][1], v[1][1], v[2][1]);
  EnsureSize(vertices_, shown * 4);
  EnsureSize(colours_, shown * 4);
  EnsureSize(texCoords_, shown * 4);
  const float c = std::cos(m.Rotation);
  const float s = std::sin(m.Rotation);
  const glm::vec3 across = c * row0 + s * row1;  // picture's x axis on screen
  const glm::vec3 upward = c * row1 - s * row0;  // picture's y axis on screen
  glm::vec3* corner = vertices_.data();
  std::uint32_t* colour = colours_.data();
  const bool lifeFade = Choices.LifeFade;
  for (std::size_t j = 0; j < shown; ++j) {
    const std::uint32_t k = order_[j];
    const glm::vec3& q = positions[visible_[k]];
    const glm::vec3 a = across * half_[k];
    const glm::vec3 b = upward * half_[k];
    corner[0] = q - a - b;
    corner[1] = q + a - b;
    corner[2] = q + a + b;
    corner[3] = q - a + b;
    corner += 4;
    if (lifeFade) {
      colour[0] = colour[1] = colour[2] = colour[3] = colour_[k];
      colour += 4;
    }
  }
  if (culled.allCellZero) {
    // Every quad uses cell 0: the coordinates of earlier frames still serve.
    if (texCoordCells_ != rows) stageZeroTexCoords_ = 0;
    for (std::size_t j = stageZeroTexCoords_; j < shown; ++j) {
      CellCoordinates(&texCoords_[j * 4], 0, rows);
    }
    stageZeroTexCoords_ = std::max(stageZeroTexCoords_, shown);
    texCoordCells_ = rows;
  } else {
    for (std::size_t j = 0; j < shown; ++j) {
      CellCoordinates(&texCoords_[j * 4], cell_[order_[j]], rows);
    }
    stageZeroTexCoords_ = 0;
  }
}

// Draw: the sprite picture on unit 0 (and the next stage's on unit 1 where two units mix the
// stages), then the built arrays as quads.
void TGLParticleFXRenderer::DrawArrays(TRenderContext& ctx, const TGLPerlinPFXManager& m,
                                       std::size_t shown, bool singleUnit) {
  const int rows = m.SpriteCellRows();
  const GLuint texture = m.SpriteTexture().Prepare(ctx.Capabilities);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  const bool twoUnits = !singleUnit;
  if (ctx.Capabilities.Multitexture && Choices.SecondUnit) {
    glActiveTexture(GL_TEXTURE1);
    if (twoUnits) {
      // Unit 0 takes this stage's picture as it is; unit 1 mixes in the next stage's picture
      // (one cell up) by the vertex colour, which holds 1 - the mix.
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, texture);
      glDisable(GL_TEXTURE_GEN_S);
      glDisable(GL_TEXTURE_GEN_T);
      glLoadIdentity();
      glTranslatef(0.0f, 1.0f / static_cast<float>(rows), 0.0f);
      ApplyCombiner({GL_INTERPOLATE,
                     {{GL_PREVIOUS, GL_SRC_COLOR}, {GL_TEXTURE, GL_SRC_COLOR}, {GL_PRIMARY_COLOR, GL_SRC_COLOR}},
                     GL_INTERPOLATE,
                     {{GL_PREVIOUS, GL_SRC_ALPHA}, {GL_TEXTURE, GL_SRC_ALPHA}, {GL_PRIMARY_COLOR, GL_SRC_ALPHA}}});
    } else {
      glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
  }
  // One unit: the picture times the vertex colour; two: unit 0 passes the picture on.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, twoUnits ? GL_REPLACE : GL_MODULATE);
  glMatrixMode(GL_MODELVIEW);

  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_INDEX_ARRAY);
  glDisableClientState(GL_EDGE_FLAG_ARRAY);
  glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
  glDisableClientState(GL_FOG_COORD_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, vertices_.data());
  if (Choices.LifeFade) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours_.data());
  } else {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }
  for (int unit = 0; unit < (twoUnits ? 2 : 1); ++unit) {
    glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords_.data());
  }
  glClientActiveTexture(GL_TEXTURE0);
  glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(shown * 4));
}

}  // namespace scene
