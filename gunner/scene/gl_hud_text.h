// gl_hud_text.h - a line (or lines) of text placed in window pixels over the 3D view.
#pragma once

#include <string>

#include "gl_bitmap_font.h"
#include "gl_scene_object.h"

namespace scene {

// Position's x and y are window pixels (x right, y down from the top-left corner). Alignment
// says whether x is the text's left edge, centre or right edge, Layout whether y is its top,
// middle or bottom. The font is not owned (a form-level component).
class TGLHUDText : public TGLBaseSceneObject {
 public:
  TGLWindowsBitmapFont* BitmapFont = nullptr;
  std::string Text;
  TGLTextAlignment Alignment = taLeftJustify;
  TGLTextLayout Layout = tlTop;
  TColor ModulateColor{1.0f, 1.0f, 1.0f, 1.0f};

  TRenderCategory RenderCategory() const override;
  void BuildList(TRenderContext& ctx) override;
};

}  // namespace scene
