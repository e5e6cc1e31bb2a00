// gl_dummy_cube.h - an invisible grouping object.
#pragma once

#include "gl_scene_object.h"

namespace scene {

class TGLDummyCube : public TGLBaseSceneObject {
 public:
  float CubeSize = 1.0f;
  bool VisibleAtRunTime = false;  // draws its edges in EdgeColor when set
  TColor EdgeColor{1.0f, 1.0f, 1.0f, 1.0f};

  TRenderCategory RenderCategory() const override;
  void BuildList(TRenderContext& ctx) override;
};

}  // namespace scene
