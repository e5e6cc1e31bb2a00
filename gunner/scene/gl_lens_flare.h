// gl_lens_flare.h - the sun's lens flare: glow, streaks and rings in window space.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "gl_scene_object.h"
#include "gl_texture.h"

namespace scene {

// The flare of a light at the object's place (the sun). Drawn last in 3D (rcLast), additively
// in window pixels: a glow of radius Size pixels round the sun, NumStreaks streaks through it,
// StreakWidth pixels wide, a ring round it and a row of faint discs and rings along the line
// from the sun through the centre of the view. Seed decides every random choice (streak
// angles, the secondary discs' places, sizes and colours): the same seed gives the same
// flare. The pictures are painted once, Resolution texels square (again when it changes).
//
// It shows only while the sun is on screen and not hidden by nearer geometry; it fades in and
// out over kFadeFrames frames. Whether nearer geometry hides the sun is asked of the depth
// buffer with an occlusion query and read a frame later (the .cpp tells why), so the flare
// follows the sun's occlusion one frame late. Where no object has drawn at the sun's pixel
// the answer is known without asking. FlareIsNotOccluded is the visibility the latest
// drawn frame went by (its value before the first frame decides whether the flare starts
// shown or faded out).
class TGLLensFlare : public TGLBaseSceneObject {
 public:
  TGLLensFlare();
  ~TGLLensFlare() override;

  float Size = 50.0f;
  int Seed = 1465;
  int NumStreaks = 4;
  float StreakWidth = 2.0f;
  int Resolution = 64;
  bool FlareIsNotOccluded = true;

  static constexpr int kFadeFrames = 4;

  TRenderCategory RenderCategory() const override { return rcLast; }
  TDepthBounds DepthBounds() const override { return TDepthBounds::Nowhere(); }
  void Draw(TRenderContext& ctx) override;

  // How much of the flare shows now, 0 (faded out) to 1.
  float Brightness() const { return fade_; }

  // The flare as Draw lays it out for a sun at window pixel `sun` (y upward) in a viewport of
  // `viewport` pixels at brightness `fade`: additive sprites in drawing order, each with its
  // picture, colour and corners. Empty until the flare has been drawn once.
  struct TFlareSprite {
    const TGLTexture* picture;
    glm::vec4 colour;
    std::array<glm::vec2, 4> corners;  // texture (0,0), (1,0), (1,1), (0,1)
  };
  std::vector<TFlareSprite> Sprites(const glm::vec2& sun, const glm::vec2& viewport,
                                    float fade) const;

 private:
  struct TSecondary {
    float position;  // along the axis: 0 at the sun, 1 at the centre of the view
    float radius;    // in units of Size
    glm::vec3 colour;
    float alpha;
    bool ring;
  };
  void MakePictures();
  void MakeLayout();
  class TSunQuery;
  bool SunVisible(const TRenderContext& ctx, glm::vec2& window);
  void DrawFlare(const TRenderContext& ctx, const glm::vec2& sun) const;

  TGLTexture glow_, ring_, streak_, disc_;
  int picturesResolution_ = 0;
  // The random layout, remade when the settings it depends on change.
  int layoutSeed_ = 0;
  int layoutStreaks_ = -1;
  std::vector<float> streakAngles_;
  std::vector<TSecondary> secondaries_;
  std::unique_ptr<TSunQuery> query_;
  // The context whose previous frame found nothing drawn at the sun's pixel (its answer,
  // "not hidden", is known without a query); nullptr when it asked the depth buffer.
  void* clearContext_ = nullptr;
  bool started_ = false;
  float fade_ = 0.0f;
};

}  // namespace scene
