// gl_hud_sprite.h - a picture placed in window pixels over the 3D view.
#pragma once

#include "gl_sprite.h"

namespace scene {

// Width and Height are pixels; Position's x and y are the centre in window pixels (z is
// unused), whatever the parent's transform. The picture's top row is at the top.
class TGLHUDSprite : public TGLSprite {
 public:
  TGLHUDSprite();

  TRenderCategory RenderCategory() const override { return rcOverlay; }
  void BuildList(TRenderContext& ctx) override;
};

}  // namespace scene
