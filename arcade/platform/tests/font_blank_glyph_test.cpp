// Glyphs without pixels (the space, control bytes): built without an OpenGL error, and they still
// move the raster position, so the text after them lands in its own cell.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "gl_test_window.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The lit pixels of `text` printed alone at (10, 100), in a 200 by 40 strip around it.
PixelSet LitPixels(VxGfx& g, std::string_view text) {
  glClear(GL_COLOR_BUFFER_BIT);
  g.BeginOverlay();
  glColor3f(1, 1, 1);
  g.PrintText(10, 100, text);
  g.EndOverlay();
  std::vector<unsigned char> rgb(200 * 40 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 480, 200, 40, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  PixelSet lit;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x)
      if (rgb[static_cast<std::size_t>((y * 200 + x) * 3)] != 0) lit.insert({x, y});
  return lit;
}

float RasterXAfter(VxGfx& g, std::string_view text) {
  g.BeginOverlay();
  g.PrintText(10, 100, text);
  GLfloat position[4] = {};
  glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
  g.EndOverlay();
  return position[0];
}

}  // namespace

TEST_F(GfxWindowTest, BuildingTheFontRaisesNoOpenGLError) {
  gfx().KillFont();
  while (glGetError() != GL_NO_ERROR) {
  }
  gfx().BuildFont();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GfxWindowTest, BlankGlyphsAdvanceLikeAnyOther) {
  VxGfx& g = gfx();
  // A monospaced face: one cell per byte, whether the byte has pixels or not.
  const float cell = RasterXAfter(g, "M") - 10;
  ASSERT_GT(cell, 5.0f);
  for (std::string_view text : {" ", "\x01", "\x1F", "A B", "  B", "\xCF\xF0\xE8 \xE2\xE5\xF2"}) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_NEAR(RasterXAfter(g, text), 10 + cell * static_cast<float>(text.size()), 0.01f);
  }

  // The B after a space stands where it stands after a hyphen, not over the cell before it.
  const PixelSet spaced = LitPixels(g, " B");
  const PixelSet hyphen = LitPixels(g, "-");
  PixelSet afterHyphen = LitPixels(g, "-B");
  for (const auto& p : hyphen) afterHyphen.erase(p);
  ASSERT_FALSE(spaced.empty());
  EXPECT_EQ(spaced, afterHyphen);
  EXPECT_NE(spaced, LitPixels(g, "B"));
}
