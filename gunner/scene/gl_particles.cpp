// gl_particles.cpp - smoke particles: the manager (aging and the sprite picture) and the source.
//
// How the smoke is made.
//
// The picture. Every particle is drawn with the same small picture, a puff of smoke, painted
// once per manager into a texture of 2^TexMapSize texels square. Its opacity (density) is a
// round falloff, (1 - r)^Smoothness for the distance r from the centre (1 at the rim), broken
// up by fractal Perlin noise: density = Brightness * falloff * (1 + amplitude * noise), with
// the noise summed over four octaves from a lattice NoiseSeed shuffles, its largest features
// NoiseScale % of the sprite wide and its amplitude NoiseAmplitude %. The density is clamped
// to [0, 1] and bent by Gamma (density^(1/Gamma)). The colour follows ColorMode: with scmFade
// it runs from ColorInner at the centre to ColorOuter at the rim, alpha included, and the
// sprite's opacity is density times that alpha. Colour is stored even where the opacity is 0,
// so filtering never pulls a dark fringe into the rim.
//
// Aging and fading. A particle's life is a row of stages: born with the manager's colours at
// ParticleSize, it reaches each LifeColors entry at that entry's LifeTime and dies at the last.
// The texture holds one picture (cell) per stage boundary - the same noise coloured with that
// boundary's colours - stacked one above the other, and a particle part way through stage k
// shows the mix of cells k and k + 1 by how far it is through. That mix is exact in one of
// two ways. Usually (the game's smoke turns black) the next cell is this one times a constant
// colour, so the mix is cell k times a vertex colour running from white to that constant:
// one texture unit, one colour per particle. Otherwise a second texture unit samples cell
// k + 1 (its texture matrix shifts one cell up) and interpolates toward it by the vertex
// colour, which carries 1 - the mix. Either way the whole inner-to-outer gradient and the
// opacity move smoothly toward the next life colour. The size grows the same way, from one
// stage's SizeScale to the next. Ages advance by the cadencer's elapsed time; a particle whose
// age reaches the last LifeTime is dropped in the same pass that ages the others (the arrays
// are compacted in place, order kept).
//
// Drawing order and blending. Smoke is not light: a dark puff must darken what is behind it,
// so the sprites are blended "over" (source alpha, one minus source alpha), which is correct
// only when they are drawn back to front - a near puff drawn first and a far one then blended
// over it would show the far one in front. The renderer therefore sorts every frame. A
// comparison sort of 25,000 depths would cost more than building the sprites, so it buckets
// them instead: the depths between the nearest and the farthest particle are cut into slices
// one sprite deep (at most 4,096), the particles are counted per slice and then placed, slice
// by slice from the far end (a counting sort, two passes, no comparisons). Two particles
// further apart in depth than a sprite's width are always drawn in order. Within a slice the
// newest particle comes first, which for a trail running away from the eye - the gunner
// watching his rocket - is again far before near; and neighbours that close in a trail have
// all but the same colour. Finer slices would interleave the five trails particle by particle;
// the software rasterizer then hops between distant parts of its bins and pays about a tenth
// more per frame for no visible gain. Sprites test depth (ships and ground hide the smoke
// behind them) but do not write it (a sprite must not hide the ones drawn after it), and
// texels of zero opacity are discarded before blending.
#include "gl_particles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace scene {

namespace {
// -- Perlin noise ------------------------------------------------------------------------------
// Classic gradient noise on an integer lattice whose corner gradients come from a
// permutation that the seed shuffles. Values lie roughly in [-1, 1].
class TPerlinNoise {
 public:
  explicit TPerlinNoise(std::uint32_t seed) {
    std::array<std::uint8_t, 256> p{};
    std::iota(p.begin(), p.end(), 0);
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (int i = 255; i > 0; --i) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      const int j = static_cast<int>((state >> 33) % static_cast<std::uint64_t>(i + 1));
      std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(j)]);
    }
    for (std::size_t i = 0; i < 512; ++i) perm_[i] = p[i & 255];
  }

  float Noise(float x, float y) const {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int xi = static_cast<int>(fx) & 255;
    const int yi = static_cast<int>(fy) & 255;
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);
    const auto corner = [&](int cx, int cy) {
      return perm_[static_cast<std::size_t>(perm_[static_cast<std::size_t>(xi + cx)] + yi + cy)];
    };
    const float n00 = Gradient(corner(0, 0), dx, dy);
    const float n10 = Gradient(corner(1, 0), dx - 1.0f, dy);
    const float n01 = Gradient(corner(0, 1), dx, dy - 1.0f);
    const float n11 = Gradient(corner(1, 1), dx - 1.0f, dy - 1.0f);
    const float a = n00 + u * (n10 - n00);
    const float b = n01 + u * (n11 - n01);
    return a + v * (b - a);
  }

  // Four octaves, each twice the frequency and half the weight of the one before.
  float Fractal(float x, float y) const {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    for (int octave = 0; octave < 4; ++octave) {
      sum += weight * Noise(x, y);
      total += weight;
      weight *= 0.5f;
      x *= 2.0f;
      y *= 2.0f;
    }
    return std::clamp(sum / total * 1.4f, -1.0f, 1.0f);
  }

 private:
  static float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
  static float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
      case 0:
        return x + y;
      case 1:
        return x - y;
      case 2:
        return -x + y;
      case 3:
        return -x - y;
      case 4:
        return x;
      case 5:
        return -x;
      case 6:
        return y;
      default:
        return -y;
    }
  }
  std::array<std::uint8_t, 512> perm_{};
};

std::uint64_t NextManagerSerial() {
  static std::uint64_t next = 0;
  return next++;
}

std::uint8_t Byte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

// -- 3. TGLPerlinPFXManager ---------------------------------------------------------------------
TGLPerlinPFXManager::TGLPerlinPFXManager() : serial_(NextManagerSerial()) {
  texture_.Disabled = false;
  texture_.TextureMode = tmModulate;
  texture_.MinFilter = miLinearMipmapLinear;
  texture_.MagFilter = maLinear;
}

TGLPerlinPFXManager::~TGLPerlinPFXManager() = default;

TPFXRendererLink& TPFXRendererLink::operator=(TGLParticleFXRenderer* renderer) {
  renderer_.Set(renderer);
  if (renderer != nullptr) renderer->Bind(owner_);
  return *this;
}

double TGLPerlinPFXManager::LifeTime() const {
  if (LifeColors.empty()) return 1.0;
  double life = 0.0;
  for (const TPFXLifeColor& stage : LifeColors) life = std::max(life, stage.LifeTime);
  return life;
}

TGLPerlinPFXManager::TStage TGLPerlinPFXManager::StageAt(float age) const {
  age = std::max(age, 0.0f);
  if (LifeColors.empty()) return {0, std::min(age, 1.0f), ParticleSize};
  float start = 0.0f;
  float startScale = 1.0f;
  const int last = static_cast<int>(LifeColors.size()) - 1;
  for (int k = 0; k <= last; ++k) {
    const TPFXLifeColor& next = LifeColors[static_cast<std::size_t>(k)];
    // Boundaries never go back in time: a LifeTime below an earlier one counts as that one.
    const float end = std::max(start, static_cast<float>(next.LifeTime));
    if (age < end || k == last) {
      const float span = end - start;
      const float mix = span > 0.0f ? std::min((age - start) / span, 1.0f) : 1.0f;
      return {k, mix, ParticleSize * (startScale + (next.SizeScale - startScale) * mix)};
    }
    start = end;
    startScale = next.SizeScale;
  }
  return {0, 0.0f, ParticleSize};  // not reached
}

void TGLPerlinPFXManager::CreateParticle(const glm::vec3& position, const glm::vec3& velocity,
                                         float age) {
  if (ParticleCount() >= MaxParticles) return;
  positions_.push_back(position);
  velocities_.push_back(velocity);
  ages_.push_back(age);
}

void TGLPerlinPFXManager::ClearParticles() {
  positions_.clear();
  velocities_.clear();
  ages_.clear();
}

void TGLPerlinPFXManager::DoProgress(const TProgressTimes& times) {
  const float dt = static_cast<float>(std::max(times.deltaTime, 0.0));
  const float life = static_cast<float>(LifeTime());
  const float friction = Friction > 1.0f ? Friction : 1.0f;
  const float logFriction = std::log(friction);
  // Speed factor and distance per unit of speed over `t` seconds (see the header).
  const auto decay = [&](float t) { return std::exp(-logFriction * t); };
  const auto travel = [&](float t) {
    return logFriction > 0.0f ? (1.0f - std::exp(-logFriction * t)) / logFriction : t;
  };
  const float stepDecay = decay(dt);
  const float stepTravel = travel(dt);

  const std::size_t count = ages_.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float age = ages_[i] + dt;
    if (age >= life) continue;
    glm::vec3 position = positions_[i];
    glm::vec3 velocity = velocities_[i];
    if (age >= dt) {
      position += velocity * stepTravel;
      velocity *= stepDecay;
    } else if (age > 0.0f) {  // born during this step: it moved only since its birth
      position += velocity * travel(age);
      velocity *= decay(age);
    }
    positions_[kept] = position;
    velocities_[kept] = velocity;
    ages_[kept] = age;
    ++kept;
  }
  positions_.resize(kept);
  velocities_.resize(kept);
  ages_.resize(kept);
}

TGLPerlinPFXManager::TPictureKey TGLPerlinPFXManager::PictureKey() const {
  TPictureKey key{Smoothness, Brightness, Gamma, NoiseSeed, NoiseScale, NoiseAmplitude,
                  static_cast<int>(ColorMode), std::clamp(TexMapSize, 3, 8), {}};
  key.colours = {ColorInner, ColorOuter};
  if (LifeColors.empty()) {
    key.colours.insert(key.colours.end(), {ColorInner, ColorOuter});
  }
  for (const TPFXLifeColor& stage : LifeColors) {
    key.colours.push_back(stage.ColorInner);
    key.colours.push_back(stage.ColorOuter);
  }
  return key;
}

namespace {
// The colours a cell's picture is made of, by colour mode (scmNone: none, white).
std::vector<glm::vec4> CellColours(TSpriteColorMode mode, const glm::vec4& inner,
                                   const glm::vec4& outer) {
  switch (mode) {
    case scmFade:
      return {inner, outer};
    case scmInner:
      return {inner};
    case scmOuter:
      return {outer};
    case scmNone:
      break;
  }
  return {};
}

// The factor f (per channel) with next = f * current for every colour pair, if there is one.
bool ColourFactor(const std::vector<glm::vec4>& current, const std::vector<glm::vec4>& next,
                  glm::vec4& factor) {
  constexpr float kTolerance = 1.0f / 512.0f;
  for (int c = 0; c < 4; ++c) {
    float f = 1.0f;
    bool known = false;
    for (std::size_t i = 0; i < current.size(); ++i) {
      if (std::fabs(current[i][c]) > kTolerance) {
        f = next[i][c] / current[i][c];
        known = true;
        break;
      }
    }
    for (std::size_t i = 0; i < current.size(); ++i) {
      if (std::fabs(current[i][c] * f - next[i][c]) > kTolerance) return false;
    }
    factor[c] = known ? f : 1.0f;
  }
  return true;
}
}  // namespace

bool TGLPerlinPFXManager::SingleUnitShades(std::vector<TPFXStageShade>& shades) const {
  shades.clear();
  const TPictureKey key = PictureKey();
  const auto mode = static_cast<TSpriteColorMode>(key.mode);
  const int stages = static_cast<int>(key.colours.size() / 2) - 1;
  for (int k = 0; k < stages; ++k) {
    const auto at = [&](int cell) {
      return CellColours(mode, key.colours[static_cast<std::size_t>(cell) * 2],
                         key.colours[static_cast<std::size_t>(cell) * 2 + 1]);
    };
    glm::vec4 f(1.0f);
    if (!ColourFactor(at(k), at(k + 1), f)) return false;
    const bool darker = f.r <= 1.0f && f.g <= 1.0f && f.b <= 1.0f && f.a <= 1.0f;
    const bool brighter = f.r >= 1.0f && f.g >= 1.0f && f.b >= 1.0f && f.a >= 1.0f;
    if (darker) {
      shades.push_back({k, glm::vec4(1.0f), f});  // this picture, dimmed toward the next
    } else if (brighter) {
      shades.push_back({k + 1, 1.0f / f, glm::vec4(1.0f)});  // the next picture, dimmed back
    } else {
      return false;
    }
  }
  return true;
}

int TGLPerlinPFXManager::SpriteCells() const {
  SpriteTexture();
  return cells_;
}

int TGLPerlinPFXManager::SpriteCellRows() const {
  SpriteTexture();
  return cellRows_;
}

const TGLTexture& TGLPerlinPFXManager::SpriteTexture() const {
  TPictureKey key = PictureKey();
  if (pictureMade_ && key == pictureKey_) return texture_;

  const int size = 1 << key.texMapSize;
  const int cells = static_cast<int>(key.colours.size() / 2);
  int rows = 1;
  while (rows < cells) rows *= 2;
  const int height = size * rows;

  // The density is the same in every cell; only the colours change.
  const TPerlinNoise noise(static_cast<std::uint32_t>(key.seed));
  const float frequency = 100.0f / static_cast<float>(std::max(key.scale, 1));
  const float amplitude = static_cast<float>(key.amplitude) / 100.0f;
  const float smoothness = std::max(key.smoothness, 0.0f);
  const float inverseGamma = key.gamma > 0.0f ? 1.0f / key.gamma : 1.0f;
  std::vector<float> density(static_cast<std::size_t>(size) * size);
  std::vector<float> radius(density.size());
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      const float r = std::hypot(fx * 2.0f - 1.0f, fy * 2.0f - 1.0f);
      const float falloff = 1.0f - r;
      float d = 0.0f;
      if (falloff > 0.0f) {
        const float n = noise.Fractal(fx * frequency, fy * frequency);
        d = key.brightness * std::pow(falloff, smoothness) * (1.0f + amplitude * n);
        d = std::pow(std::clamp(d, 0.0f, 1.0f), inverseGamma);
      }
      const std::size_t i = static_cast<std::size_t>(y) * size + x;
      density[i] = d;
      radius[i] = std::min(r, 1.0f);
    }
  }

  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * height * 4, 0);
  for (int cell = 0; cell < cells; ++cell) {
    const glm::vec4 inner = key.colours[static_cast<std::size_t>(cell) * 2];
    const glm::vec4 outer = key.colours[static_cast<std::size_t>(cell) * 2 + 1];
    for (int y = 0; y < size; ++y) {
      // Texture row 0 is the picture's bottom row (pictures are uploaded bottom row first):
      // cell k covers texture rows k * size to (k + 1) * size - 1.
      const int textureRow = cell * size + y;
      const int imageRow = height - 1 - textureRow;
      for (int x = 0; x < size; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * size + x;
        glm::vec4 colour(1.0f);
        switch (static_cast<TSpriteColorMode>(key.mode)) {
          case scmFade:
            colour = inner + (outer - inner) * radius[i];
            break;
          case scmInner:
            colour = inner;
            break;
          case scmOuter:
            colour = outer;
            break;
          case scmNone:
            break;
        }
        std::uint8_t* p =
            &pixels[(static_cast<std::size_t>(imageRow) * size + static_cast<std::size_t>(x)) * 4];
        p[0] = Byte(colour.r);
        p[1] = Byte(colour.g);
        p[2] = Byte(colour.b);
        p[3] = Byte(colour.a * density[i]);
      }
    }
  }
  texture_.Image.Assign(TGLImage(size, height, std::move(pixels)));
  cells_ = cells;
  cellRows_ = rows;
  pictureKey_ = std::move(key);
  pictureMade_ = true;
  return texture_;
}

// -- 4. TGLSourcePFXEffect ----------------------------------------------------------------------
TGLSourcePFXEffect::TGLSourcePFXEffect() {
  // Every source draws its own random sequence, the same from run to run.
  static std::uint64_t sources = 0;
  random_ = 0x2545F4914F6CDD1Dull * ++sources;
}

float TGLSourcePFXEffect::Random() {
  // splitmix64
  std::uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

glm::vec3 TGLSourcePFXEffect::RandomInBall(float radius) {
  if (!(radius > 0.0f)) return glm::vec3(0.0f);
  for (;;) {
    const glm::vec3 p(Random() * 2.0f - 1.0f, Random() * 2.0f - 1.0f, Random() * 2.0f - 1.0f);
    if (glm::dot(p, p) <= 1.0f) return p * radius;
  }
}

void TGLSourcePFXEffect::DoProgress(const TProgressTimes& times) {
  const TGLBaseSceneObject* owner = OwnerObject();
  if (owner == nullptr) return;
  // Objects move in progress handlers, which run after their effects: the position seen now
  // is where the object was at the end of the previous step. So this step emits the
  // particles of the previous step's time, along the path the object took during it - from
  // the position seen then to the position seen now - each at its true age.
  const glm::vec3 current = owner->AbsolutePosition();
  if (hasPrevious_ && MaxSpeed > 0.0f) {
    // The reach has a little slack, so that the rounding of a move at full speed never reads
    // as a jump.
    const double reach = static_cast<double>(MaxSpeed) * window_ * 1.01 + 1e-4;
    if (static_cast<double>(glm::distance(current, previous_)) > reach) {
      hasPrevious_ = false;
      sinceEmission_ = 0.0;
    }
  }
  const glm::vec3 from = previous_;
  const double window = hasPrevious_ ? window_ : 0.0;
  previous_ = current;
  window_ = std::max(times.deltaTime, 0.0);
  hasPrevious_ = true;

  TGLPerlinPFXManager* manager = Manager.Get();
  const double interval = ParticleInterval;
  if (!Enabled || manager == nullptr || !(interval > 0.0)) {
    sinceEmission_ = 0.0;  // nothing is stored up for when emission resumes
    return;
  }
  if (window <= 0.0) return;

  // Emission k (k = 1, 2, ...) happens k * interval - sinceEmission_ seconds into the window.
  // The last one is the largest k still inside it (a hair of tolerance keeps rounding from
  // dropping an emission that lands exactly on its end). Emissions that would already be
  // dead (a window longer than a life, after a pause) are skipped, not made and dropped.
  const double last = std::floor((window + sinceEmission_) / interval + 1e-9);
  const double life = manager->LifeTime();
  double first = 1.0;
  if (window - life > 0.0) {
    first = std::max(1.0, std::floor((window - life + sinceEmission_) / interval) + 1.0);
  }
  for (double k = first; k <= last; k += 1.0) {
    const double s = std::min(k * interval - sinceEmission_, window);
    const float along = static_cast<float>(s / window);
    const glm::vec3 position = from + (current - from) * along + RandomInBall(PositionDispersion);
    const glm::vec3 velocity = InitialVelocity + RandomInBall(VelocityDispersion);
    // Its age at the end of the window, when the manager last aged its particles.
    manager->CreateParticle(position, velocity, static_cast<float>(window - s));
  }
  sinceEmission_ = std::clamp(window + sinceEmission_ - last * interval, 0.0, interval);
}

// -- 5. GetOrCreateSourcePFX --------------------------------------------------------------------
TGLSourcePFXEffect& GetOrCreateSourcePFX(TGLBaseSceneObject& obj, const std::string& name) {
  TGLEffects& effects = obj.Effects();
  for (int i = 0; i < effects.Count(); ++i) {
    TGLObjectEffect& effect = effects.Items(i);
    if (effect.Name != name) continue;
    if (auto* source = dynamic_cast<TGLSourcePFXEffect*>(&effect)) return *source;
  }
  TGLSourcePFXEffect& source = effects.AddNew<TGLSourcePFXEffect>();
  source.Name = name;
  return source;
}

}  // namespace scene
