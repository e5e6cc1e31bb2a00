// gl_particles.h - smoke: the Perlin-noise particle manager, the particle source and the
// renderer that draws them.
//
// Index
//   1. Settings types         - TPFXLifeColor, TPFXStageShade, TSpriteColorMode
//   2. TGLParticleFXRenderer  - draws every manager bound to it, sorted, as camera-facing sprites
//   3. TGLPerlinPFXManager    - the particles (arrays), their aging, their sprite picture;
//                               TPFXRendererLink, its Renderer
//   4. TGLSourcePFXEffect     - an object's effect that emits particles along its path
//   5. GetOrCreateSourcePFX   - an object's source by name, created when absent
//
// Ownership: a manager lives outside the scene tree (the game form owns it) and owns its
// particles; a source belongs to its object's Effects and only hands particles over, so
// freeing the source stops the emission while the emitted particles live out their life.
// The renderer is a scene object; it draws the managers whose Renderer is it. Both links -
// a manager's Renderer and a source's Manager - watch their target's life token
// (TGLObjectRef), so a freed renderer or manager reads as nullptr.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "gl_cadencer.h"
#include "gl_effects.h"
#include "gl_scene_object.h"
#include "gl_texture.h"

namespace scene {

class TGLPerlinPFXManager;

// -- 1. Settings types --------------------------------------------------------------------------
// A stage of a particle's life: at age LifeTime (seconds from its birth) the particle has
// these colours and is SizeScale times ParticleSize; between stages both are interpolated.
struct TPFXLifeColor {
  glm::vec4 ColorInner{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 ColorOuter{1.0f, 1.0f, 1.0f, 0.0f};
  double LifeTime = 1.0;
  float SizeScale = 1.0f;
};

// How a life stage is drawn with one texture unit: the picture of cell BaseCell modulated by
// a vertex colour running from From (at the stage's start) to To (at its end). Possible when
// the next stage's picture is this one's times a constant colour - a stage toward black,
// toward a darker or more transparent copy, or toward the same colours - for then the mix of
// the two pictures is that product.
struct TPFXStageShade {
  int BaseCell;
  glm::vec4 From, To;
};

// How a sprite is coloured across its picture.
enum TSpriteColorMode : std::uint8_t {
  scmFade,   // from the inner colour at the centre to the outer colour at the edge
  scmInner,  // the inner colour all over
  scmOuter,  // the outer colour all over
  scmNone    // white; only the noise's density shows
};

// -- 2. TGLParticleFXRenderer -------------------------------------------------------------------
// Drawn last in 3D (rcLast). Particles are in world coordinates: the renderer's own place in
// the tree does not move them. Every manager whose Renderer is this renderer is drawn, in the
// order the managers were made, each one's particles sorted farthest first.
//
// Near fade: a sprite nearer to the eye than NearFadeSizes times its own width fades out and
// is gone at half that distance (0 turns this off). A trail starts at the gunner's face: its
// first sprites, a few hundredths of a unit from the eye, would each cover most of the view -
// hundreds of them, a dark fog over everything - and cost a software rasterizer hundreds of
// milliseconds per frame. (Where a stage needs two texture units the fade cannot dim the
// sprite: it is dropped at three quarters of the distance.)
class TGLParticleFXRenderer : public TGLBaseSceneObject {
 public:
  float NearFadeSizes = 5.0f;

  // What the renderer does beyond drawing the bare sprites, each of which a benchmark may
  // switch off to weigh its cost (NearFadeSizes 0 weighs the near fade). The game keeps all on:
  // without them the smoke is drawn in the wrong order or the wrong colours.
  struct TChoices {
    bool Sort = true;        // back to front; off: the manager's own order
    bool Slices = true;      // sort by depth slices; off: an exact comparison sort
    bool LifeFade = true;    // each sprite's colour along its life; off: white
    bool SecondUnit = true;  // keep the second texture unit's state; off: leave it alone
  };
  TChoices Choices;

  TRenderCategory RenderCategory() const override { return rcLast; }
  // Particles are blended over the scene with depth writes off.
  TDepthBounds DepthBounds() const override { return TDepthBounds::Nowhere(); }
  void Draw(TRenderContext& ctx) override;

  // What the latest frame cost on the CPU: particles drawn (after culling) and the seconds
  // spent culling, sorting and building the vertex arrays.
  struct TStatistics {
    int Drawn = 0;
    double BuildSeconds = 0.0;
  };
  const TStatistics& LastStatistics() const { return stats_; }

 private:
  friend class TPFXRendererLink;
  // Binds `manager` (its Renderer names this renderer now).
  void Bind(const TGLPerlinPFXManager& manager);
  std::vector<const TGLPerlinPFXManager*> LiveManagers();

  // One manager's particles, in four phases over the scratch arrays below.
  struct TCulled {
    std::size_t shown = 0;     // visible particles: the first `shown` scratch entries
    bool allCellZero = true;   // every one drawn with picture cell 0
    float nearest = 1e30f;     // their depth range in front of the eye
    float farthest = -1e30f;
  };
  void DrawManager(TRenderContext& ctx, const TGLPerlinPFXManager& manager);
  bool PrepareShades(const TRenderContext& ctx, const TGLPerlinPFXManager& manager);
  TCulled Cull(const TRenderContext& ctx, const TGLPerlinPFXManager& manager, bool singleUnit);
  void Sort(const TCulled& culled, float particleSize);
  void Build(const TRenderContext& ctx, const TGLPerlinPFXManager& manager,
             const TCulled& culled);
  void DrawArrays(TRenderContext& ctx, const TGLPerlinPFXManager& manager, std::size_t shown,
                  bool singleUnit);

  // Managers bound to this renderer, each watched through its life token.
  struct TBound {
    const TGLPerlinPFXManager* manager;
    std::weak_ptr<void> token;
  };
  std::vector<TBound> bound_;
  TStatistics stats_;
  // Scratch arrays kept between frames so that drawing allocates nothing once warm.
  std::vector<std::uint32_t> visible_;   // particle index of each visible particle
  std::vector<float> depth_;             // its distance in front of the eye
  std::vector<float> half_;              // half its width
  std::vector<std::uint32_t> colour_;    // its vertex colour, RGBA bytes
  std::vector<std::uint16_t> cell_;      // picture cell of each visible particle
  std::vector<TPFXStageShade> shades_;
  std::vector<std::uint32_t> order_;     // visible indices, farthest first
  std::vector<std::uint32_t> buckets_;
  std::vector<glm::vec3> vertices_;      // four corners per particle
  std::vector<std::uint32_t> colours_;   // one per corner
  std::vector<glm::vec2> texCoords_;     // one per corner
  std::size_t stageZeroTexCoords_ = 0;   // leading quads whose coordinates are cell 0's
  int texCoordCells_ = 0;                // cell count those coordinates were made for
};

// -- 3. TGLPerlinPFXManager ---------------------------------------------------------------------
// A manager's Renderer: reads like a pointer to the renderer (nullptr once it is freed), and
// assigning a renderer binds the manager to it, so the renderer finds its managers without
// any list of every manager.
class TPFXRendererLink {
 public:
  explicit TPFXRendererLink(const TGLPerlinPFXManager& owner) : owner_(owner) {}
  TPFXRendererLink(const TPFXRendererLink&) = delete;
  TPFXRendererLink& operator=(const TPFXRendererLink&) = delete;

  TPFXRendererLink& operator=(TGLParticleFXRenderer* renderer);
  TGLParticleFXRenderer* Get() const { return renderer_.Get(); }
  operator TGLParticleFXRenderer*() const { return Get(); }  // NOLINT: reads as a pointer

 private:
  const TGLPerlinPFXManager& owner_;
  TGLObjectRef<TGLParticleFXRenderer> renderer_;
};

// Owns particles as parallel arrays (positions, velocities, ages) and ages them by the
// cadencer (subscribe with SetCadencer). A particle's life has stages: it is born with
// ColorInner/ColorOuter at ParticleSize, moves toward each LifeColors entry in turn and dies
// at the last entry's LifeTime. Without life colours a particle keeps its start colours and
// size and lives 1 second.
//
// Friction: the speed of every particle drops by the factor Friction each second, so after t
// seconds v(t) = v0 * Friction^-t, and the position integrates that exactly:
// x(t) = x0 + v0 * (1 - Friction^-t) / ln(Friction). Friction 1 keeps the speed; values
// below 1 (which would speed particles up without bound) count as 1.
//
// The sprite picture (see the essay in gl_particles.cpp) is made from NoiseSeed, NoiseScale,
// NoiseAmplitude, Smoothness, Brightness, Gamma, ColorMode and the colours; it is remade on
// the next frame after any of them changes. Rotation (radians) turns every particle's picture
// about the line of sight.
class TGLPerlinPFXManager : public TGLCadenceAbleComponent {
 public:
  TGLPerlinPFXManager();
  ~TGLPerlinPFXManager() override;

  TPFXRendererLink Renderer{*this};
  float Friction = 1.0f;
  float Smoothness = 1.0f;
  float Brightness = 1.0f;
  float Gamma = 1.0f;
  int NoiseSeed = 0;
  int NoiseScale = 100;      // size of the noise's largest features, % of the sprite
  int NoiseAmplitude = 50;   // how much the noise varies the density, %
  TSpriteColorMode ColorMode = scmInner;
  float ParticleSize = 1.0f;  // width of a new particle's sprite, scene units
  glm::vec4 ColorInner{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 ColorOuter{1.0f, 1.0f, 1.0f, 0.0f};
  std::vector<TPFXLifeColor> LifeColors;
  float Rotation = 0.0f;
  int TexMapSize = 5;           // the picture is 2^TexMapSize texels square (3 to 8)
  int MaxParticles = 1 << 20;   // beyond this many, new particles are not made

  int ParticleCount() const { return static_cast<int>(ages_.size()); }
  // The age at which particles die.
  double LifeTime() const;

  // Adds a particle, `age` seconds old at the manager's latest step (its next step ages it
  // further by that step's time; negative ages count as 0 when drawn).
  void CreateParticle(const glm::vec3& position, const glm::vec3& velocity, float age = 0.0f);
  void ClearParticles();

  // One step: every particle ages by deltaTime and moves; those past LifeTime are removed.
  void DoProgress(const TProgressTimes& times) override;

  // Read access to the particles, index-aligned.
  const std::vector<glm::vec3>& Positions() const { return positions_; }
  const std::vector<glm::vec3>& Velocities() const { return velocities_; }
  const std::vector<float>& Ages() const { return ages_; }

  // The sprite pictures: one cell per life stage boundary (the start colours, then each life
  // colour), stacked upward from the bottom of the texture, the last cells unused up to a
  // power of two. Built on demand.
  const TGLTexture& SpriteTexture() const;
  int SpriteCells() const;  // cells in use
  int SpriteCellRows() const;  // cells the texture has room for (a power of two)

  // Watched by the links to this manager (TGLObjectRef); expires when the manager goes.
  std::weak_ptr<void> LifeToken() const { return lifeToken_; }

  // A particle's stage at `age`: picture cell, the mix toward the next cell (0..1) and its
  // width in scene units. Ages below 0 count as 0.
  struct TStage {
    int cell;
    float mix;
    float size;
  };
  TStage StageAt(float age) const;

  // How each stage can be drawn with one texture unit (see TPFXStageShade): fills one entry
  // per stage and answers true, or answers false when some stage needs two units.
  bool SingleUnitShades(std::vector<TPFXStageShade>& shades) const;

 private:
  friend class TGLParticleFXRenderer;
  std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
  std::uint64_t serial_;  // order of making: the renderer draws its managers in this order
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> velocities_;
  std::vector<float> ages_;

  // The picture and the settings it was made from.
  struct TPictureKey {
    float smoothness, brightness, gamma;
    int seed, scale, amplitude, mode, texMapSize;
    std::vector<glm::vec4> colours;
    bool operator==(const TPictureKey&) const = default;
  };
  TPictureKey PictureKey() const;
  mutable TGLTexture texture_;
  mutable TPictureKey pictureKey_{};
  mutable bool pictureMade_ = false;
  mutable int cells_ = 0;
  mutable int cellRows_ = 0;
};

// -- 4. TGLSourcePFXEffect ----------------------------------------------------------------------
// Emits one particle into Manager per ParticleInterval of elapsed time while Enabled. The
// fraction of an interval left at the end of a step carries over to the next. Objects move
// in progress handlers, after their effects have run, so the path an object takes during a
// step is known only at the next one: each step emits the particles born during the previous
// step, spread along that step's path, each where the object was at its birth time and as
// old as it is by then - a fast emitter leaves an even trail from its first step on. Each
// particle is placed within PositionDispersion of its point (uniformly in a ball) and starts
// with InitialVelocity (world axes) plus a random vector within VelocityDispersion. The time
// before a source's first step, and any time spent disabled or without a manager, emits
// nothing.
//
// Jumps. With MaxSpeed set, a move farther than the object could travel at that speed in the
// step it took is no path but a jump (the object was put somewhere new, as a relaunched rocket
// is): the source then starts afresh at the new place, as a new source would, instead of
// stringing a step's particles along the jump.
class TGLSourcePFXEffect : public TGLObjectEffect {
 public:
  TGLSourcePFXEffect();

  TGLObjectRef<TGLPerlinPFXManager> Manager;
  double ParticleInterval = 0.1;
  float PositionDispersion = 0.0f;
  glm::vec3 InitialVelocity{0.0f, 0.0f, 0.0f};
  float VelocityDispersion = 0.0f;
  bool Enabled = true;
  float MaxSpeed = 0.0f;  // scene units per second the object travels at most; 0: no limit

  void DoProgress(const TProgressTimes& times) override;

 private:
  float Random();  // uniform in [0, 1)
  glm::vec3 RandomInBall(float radius);

  bool hasPrevious_ = false;
  glm::vec3 previous_{0.0f};    // the object's position seen at the latest step
  double window_ = 0.0;         // the latest step's length: emitted at the next step
  double sinceEmission_ = 0.0;  // seconds from the latest emission to the end of its window
  std::uint64_t random_;
};

// -- 5. GetOrCreateSourcePFX --------------------------------------------------------------------
// The source named `name` in obj.Effects(), created (with the defaults above, Name = name)
// when absent.
TGLSourcePFXEffect& GetOrCreateSourcePFX(TGLBaseSceneObject& obj, const std::string& name);

}  // namespace scene
