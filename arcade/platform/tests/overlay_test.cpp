// The pixel overlay and the bitmap font, read back from the frame buffer.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "gl_test_window.h"

TEST_F(GfxWindowTest, OpensAt800By600InPerspective) {
  EXPECT_EQ(gfx().Width, 800);
  EXPECT_EQ(gfx().Height, 600);
  EXPECT_EQ(gfx().ProjMode, ProjPerspective);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 0);
  EXPECT_EQ(viewport[1], 0);
  EXPECT_EQ(viewport[2], 800);
  EXPECT_EQ(viewport[3], 600);
}

TEST_F(GfxWindowTest, ProjectionBookkeeping) {
  VxGfx& g = gfx();
  // Right after opening, PrevProjMode is still 0, so "previous" means the overlay.
  g.SetProjection(ProjPrevious);
  EXPECT_EQ(g.ProjMode, ProjOrtho);
  EXPECT_EQ(g.PrevProjMode, ProjPerspective);
  // Leaving the overlay mode does not record it: PrevProjMode stays perspective, where a plain
  // swap would give ProjOrtho.
  g.SetProjection(ProjPerspective);
  EXPECT_EQ(g.ProjMode, ProjPerspective);
  EXPECT_EQ(g.PrevProjMode, ProjPerspective);
  g.SetProjection(ProjPrevious);  // previous equals current: nothing happens
  EXPECT_EQ(g.ProjMode, ProjPerspective);
  g.BeginOverlay();
  EXPECT_EQ(g.ProjMode, ProjOrtho);
  EXPECT_EQ(g.PrevProjMode, ProjPerspective);
  g.EndOverlay();
  EXPECT_EQ(g.ProjMode, ProjPerspective);
  EXPECT_EQ(g.PrevProjMode, ProjPerspective);
}

TEST_F(GfxWindowTest, OverlayPointAtOriginLandsInTheBottomLeftPixel) {
  VxGfx& g = gfx();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  g.BeginOverlay();
  glColor3f(1, 1, 1);
  glBegin(GL_POINTS);
  glVertex2f(0.5f, 0.5f);  // the centre of the pixel whose corner is overlay (0, 0)
  glEnd();
  glColor3f(1, 0, 0);
  glBegin(GL_QUADS);  // a 2x2 square at the top-right corner
  // Right and top edges are exclusive: x from 798 to 800 fills columns 798 and 799, so a field
  // shifted one pixel left or down leaves (799, 599) unlit.
  glVertex2i(798, 598); glVertex2i(800, 598); glVertex2i(800, 600); glVertex2i(798, 600);
  glEnd();
  g.EndOverlay();
  EXPECT_EQ(ReadPixel(0, 0), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(ReadPixel(1, 1), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(ReadPixel(799, 599), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(GfxWindowTest, TextSitsOnItsBaselineFromTheTop) {
  VxGfx& g = gfx();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  g.BeginOverlay();
  glColor3f(1, 1, 0);
  // PrintText takes y from the top, glReadPixels from the bottom: 590 in a 600-pixel field is row
  // 600 - 590 = 10.
  g.PrintText(700, 590, "FPS: 64");
  g.EndOverlay();
  std::vector<unsigned char> rgb(800 * 600 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // The bounds start outside the picture, so with no pixel lit minY stays 600 and maxY -1, and the
  // checks fail.
  int minX = 800, maxX = -1, minY = 600, maxY = -1;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const unsigned char* p = &rgb[static_cast<std::size_t>((y * 800 + x) * 3)];
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      EXPECT_EQ(p[0], 255);
      EXPECT_EQ(p[2], 0);
      minX = std::min(minX, x); maxX = std::max(maxX, x);
      minY = std::min(minY, y); maxY = std::max(maxY, y);
    }
  // Capitals stand on the baseline 10 pixels above the bottom; ":" and letters reach ~12 px up.
  EXPECT_EQ(minY, 10);
  EXPECT_GE(maxY, 20);
  EXPECT_LE(maxY, 26);
  EXPECT_GE(minX, 700);
  EXPECT_LE(minX, 703);
  EXPECT_GT(maxX, 760);  // seven cells of about 11 pixels
}

TEST_F(GfxWindowTest, CyrillicBytesDrawGlyphsAndEmptyTextDrawsNothing) {
  VxGfx& g = gfx();
  const auto litPixels = [&](std::string_view text) {
    glClear(GL_COLOR_BUFFER_BIT);
    g.BeginOverlay();
    glColor3f(1, 1, 1);
    g.PrintText(10, 100, text);
    g.EndOverlay();
    std::vector<unsigned char> rgb(200 * 40 * 3);
    // The baseline is row 600 - 100 = 500, in the middle of rows 480 to 519. A row is 200 * 3 =
    // 600 bytes, a multiple of 4, so the default pack alignment of 4 adds no padding either.
    glReadPixels(0, 480, 200, 40, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    // This counts colour bytes, so a white pixel counts three times and more than 100 means at
    // least 34 pixels.
    return std::count_if(rgb.begin(), rgb.end(), [](unsigned char c) { return c != 0; });
  };
  EXPECT_EQ(litPixels(""), 0);
  EXPECT_GT(litPixels("\xC8\xE3\xF0\xE0\xF2\xFC"), 100);  // "Играть"
  GLint listBase = -1;
  glGetIntegerv(GL_LIST_BASE, &listBase);
  // glCallLists adds the list base to each name, so a base left set would make later calls run the
  // wrong lists.
  EXPECT_EQ(listBase, 0);
}

TEST_F(GfxWindowTest, AThousandOverlayFramesKeepTheMatrixStackAndRaiseNoError) {
  VxGfx& g = gfx();
  GLint depthBefore = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
  // glGetError clears one recorded error per call; emptying them first makes the check at the end
  // speak for the frames alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  // OpenGL guarantees a modelview stack of only 32 entries, so a push left behind in each frame
  // could soon overflow it; comparing depths also catches a leak on a deeper stack.
  for (int frame = 0; frame < 1000; ++frame) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    g.BeginOverlay();
    g.PrintText(10, 20, "x");
    g.EndOverlay();
  }
  GLint depthAfter = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
  EXPECT_EQ(depthAfter, depthBefore);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}
