// gl_hud_text.cpp - pixel-placed overlay text.
#include "gl_hud_text.h"

namespace scene {

TRenderCategory TGLHUDText::RenderCategory() const {
  return BitmapFont != nullptr && !Text.empty() ? rcOverlay : rcNone;
}

void TGLHUDText::BuildList(TRenderContext& ctx) {
  // BuildList is public and can be called whatever RenderCategory returned, so the font is checked
  // again before it is dereferenced.
  if (BitmapFont == nullptr) return;
  BitmapFont->RenderString(ctx, Text, Position.x, Position.y, Alignment, Layout, ModulateColor);
}

}  // namespace scene
