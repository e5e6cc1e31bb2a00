// vx_screens.cpp - the title, play, game-over and records screens.
//
// Colours are set right before what they apply to and left as they are afterwards: later drawing
// relies on that (the play frame's background is tinted by the white the previous frame's cursor
// left), so nothing here puts the colour back.
#include <GL/gl.h>

#include <string>

#include "vx_expl.h"
#include "vx_screens.h"
#include "vx_state.h"
#include "vx_texts.h"
#include "vx_utils.h"

namespace {

void Red() { glColor3f(1, 0, 0); }
void White() { glColor3f(1, 1, 1); }
void Yellow() { glColor3f(1, 1, 0); }
void Magenta() { glColor3f(1, 0, 1); }

// Label followed by a number in the signed decimal form: a best score of 2^31 or more shows as
// a negative number, as the game always showed it.
std::string Labelled(const Cp1251Text& label, std::uint32_t value) {
  return std::string(label.View()) + IntToString(static_cast<std::int32_t>(value));
}

// The frame-rate readout at the lower right; it takes its own reading.
void DrawFrameRate(VxGfx& gfx) {
  Yellow();
  gfx.PrintText(700, 590, Labelled(FpsLabel, gfx.FrameRate()));
}

}  // namespace

void DrawBackground() {
  // Blending is off here, so the picture replaces whatever was drawn before it.
  glPushMatrix();
  glTranslatef(0, 0, 0);
  glBindTexture(GL_TEXTURE_2D, BackgroundTexture.Name);
  glEnable(GL_TEXTURE_2D);
  glCallList(BackgroundList.Name);
  glDisable(GL_TEXTURE_2D);
  glPopMatrix();
}

void DrawCursor(std::int32_t x, std::int32_t y) {
  White();
  glLineWidth(2.5f);
  glBegin(GL_LINES);
  glVertex2i(x - 10, y);
  glVertex2i(x, y - 10);
  glVertex2i(x, y - 10);
  glVertex2i(x + 10, y);
  glVertex2i(x + 10, y);
  glVertex2i(x, y + 10);
  glVertex2i(x, y + 10);
  glVertex2i(x - 10, y);
  glEnd();
  glLineWidth(1);
}

void DrawTitleScreen() {
  VxGfx& gfx = GameGfx();
  White();
  DrawBackground();
  Red();
  gfx.PrintText(50, 50, TitleText.View());
  White();
  gfx.PrintText(50, 70, EpisodeText.View());
  for (std::size_t i = 0; i < StoryIntro.size(); ++i) {
    gfx.PrintText(20, static_cast<std::int32_t>(120 + 20 * i), StoryIntro[i].View());
  }
  for (std::size_t i = 0; i < StoryMessage.size(); ++i) {
    gfx.PrintText(20, static_cast<std::int32_t>(190 + 20 * i), StoryMessage[i].View());
  }
  for (std::size_t i = 0; i < MenuTexts.size(); ++i) {
    if (MenuChoice == i) {
      Red();
    } else {
      White();
    }
    gfx.PrintText(500, static_cast<std::int32_t>(200 + 20 * i), MenuTexts[i].View());
  }
}

void DrawPlayHud() {
  VxGfx& gfx = GameGfx();
  Red();
  gfx.PrintText(10, 20, Labelled(ScoreLabel, Score));
  DrawFrameRate(gfx);
  DrawCursor(gfx.MouseX, gfx.Height - gfx.MouseY);
}

void DrawGameOverScreen() {
  VxGfx& gfx = GameGfx();
  Magenta();
  DrawBackground();
  Explosions->DrawAll();
  Red();
  gfx.PrintText(200, 200, Labelled(ScoredPrefix, Score) + std::string(ScoredSuffix.View()));
  gfx.PrintText(200, 240, PressSpaceText.View());
  DrawFrameRate(gfx);
}

void DrawRecordsScreen() {
  VxGfx& gfx = GameGfx();
  White();
  DrawBackground();
  gfx.PrintText(50, 50, RecordsTitle.View());
  Explosions->DrawAll();
  Red();
  gfx.PrintText(200, 200, Labelled(BestScoreLabel, BestScore));
  gfx.PrintText(200, 240, PressSpaceText.View());
  DrawFrameRate(gfx);
}
