// vx_player.cpp - VxBase: the emplacement's art, sprite layers and health bar.
#include <GL/gl.h>

#include "vx_motion.h"
#include "vx_player.h"
#include "vx_state.h"

void VxBase::Load() {
  LoadArt("data\\char.tga", BodyTexture);
  LoadArt("data\\ch_0.tga", OverlayTextures[0]);
  LoadArt("data\\ch_1.tga", OverlayTextures[1]);
  LoadArt("data\\ch_2.tga", OverlayTextures[2]);
  LargeQuad.Reset(CompileQuad(32));
  SmallQuad.Reset(CompileQuad(22));
}

void VxBase::Draw() {
  // The death check comes first; the rest of the frame is drawn and updated all the same.
  if (!(Health > 0)) CurrentState = StateGameOver;
  Facing = AngleTo(X, Y, static_cast<float>(GfxRef.MouseX), static_cast<float>(GfxRef.MouseY));

  glPushMatrix();
  glEnable(GL_TEXTURE_2D);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glTranslatef(X, static_cast<float>(GfxRef.Height - static_cast<double>(Y)), 0);
  // Four layers in the current colour (white here). The rotations accumulate: the body stands
  // still, the first and last layers face the mouse, the third is turned back to rest.
  glBindTexture(GL_TEXTURE_2D, BodyTexture.Name);
  glCallList(LargeQuad.Name);
  glRotatef(Facing, 0, 0, 1);
  glBindTexture(GL_TEXTURE_2D, OverlayTextures[0].Name);
  glCallList(SmallQuad.Name);
  glRotatef(Facing, 0, 0, -1);
  glBindTexture(GL_TEXTURE_2D, OverlayTextures[1].Name);
  glCallList(SmallQuad.Name);
  glRotatef(Facing, 0, 0, 1);
  glBindTexture(GL_TEXTURE_2D, OverlayTextures[2].Name);
  glCallList(LargeQuad.Name);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glPopMatrix();

  // The health bar, in the lower-left corner of the window: a yellow frame whose right side
  // leans one pixel, and a red bar whose top is the health value itself (below 10 it is drawn
  // downward from 10).
  glPushMatrix();
  glColor3f(1, 1, 0);
  glBegin(GL_QUADS);
  glVertex2f(8, 8);
  glVertex2f(31, 8);
  glVertex2f(32, 102);
  glVertex2f(8, 102);
  glEnd();
  glColor3f(1, 0, 0);
  glBegin(GL_QUADS);
  glVertex2f(10, 10);
  glVertex2f(30, 10);
  glVertex2f(30, Health);
  glVertex2f(10, Health);
  glEnd();
  glColor3f(1, 1, 1);
  glPopMatrix();
}
