// vx_monst.cpp - VxMonst and VxMonstList: placing, steering, ramming and drawing the tanks.
#include <GL/gl.h>

#include <cmath>

#include "vx_collision.h"
#include "vx_expl.h"
#include "vx_monst.h"
#include "vx_motion.h"
#include "vx_player.h"
#include "vx_state.h"
#include "vx_utils.h"

// ---------------------------------------------------------------------------------------------
// VxMonst
// ---------------------------------------------------------------------------------------------

void VxMonst::Respawn() {
  // The field is always 800 by 600, whatever the window's size.
  switch (Random(4)) {
    case 0:  // above the top
      X = static_cast<float>(Random(800));
      Y = static_cast<float>(-Random(100));
      break;
    case 1:  // right of the field
      X = static_cast<float>(800 + Random(100));
      Y = static_cast<float>(Random(600));
      break;
    case 2:  // below the bottom
      X = static_cast<float>(Random(800));
      Y = static_cast<float>(600 + Random(100));
      break;
    default:  // left of the field
      X = static_cast<float>(-Random(100));
      Y = static_cast<float>(Random(600));
      break;
  }
  Heading = static_cast<float>(Random(360));
  Radius = 32;
  Health = 100;
  NewWaypoint();
}

void VxMonst::NewWaypoint() {
  WaypointX = static_cast<float>(Random(GfxRef.Width));
  WaypointY = static_cast<float>(Random(GfxRef.Height));
  Speed = static_cast<float>(Random(10) + 5);
  Mode = Turning;
}

// ---------------------------------------------------------------------------------------------
// VxMonstList
// ---------------------------------------------------------------------------------------------

void VxMonstList::Load() {
  LoadArt("data\\monst_0.tga", Textures[0]);
  LoadArt("data\\monst_1.tga", Textures[1]);
  LoadArt("data\\monst_2.tga", Textures[2]);
  LoadArt("data\\monst_3.tga", Textures[3]);
  LoadArt("data\\monst_4.tga", Textures[4]);
  Quad.Reset(CompileQuad(64));
}

void VxMonstList::Add() {
  Items.push_back(std::make_unique<VxMonst>(GfxRef));
  ++Count;
  Items.back()->Respawn();
}

void VxMonstList::UpdateAndDraw(std::int32_t index) {
  VxMonst& m = *Items[static_cast<std::size_t>(index)];

  // Ramming: a tank touching the player costs it 5 health per drawn frame and is neither moved,
  // turned nor drawn while the contact lasts.
  const std::int32_t d = ApproxDistance(NearestInt32(static_cast<double>(m.X) - Player->X),
                                        NearestInt32(static_cast<double>(m.Y) - Player->Y));
  if (d < m.Radius + Player->Radius) {
    Explosions->Add(5, m.X, static_cast<float>(GfxRef.Height - static_cast<double>(m.Y)), 1.0f);
    Player->Health = Player->Health - 5;
    m.NewWaypoint();
    return;
  }

  if (Nearest(m.X) == Nearest(m.WaypointX) && Nearest(m.Y) == Nearest(m.WaypointY)) m.NewWaypoint();

  // The step grows with the frame-rate reading: faster drawing means faster tanks.
  float step = static_cast<float>(static_cast<double>(GfxRef.FrameRate()) * m.Speed / 1000);
  const float a = AngleTo(m.X, m.Y, m.WaypointX, m.WaypointY);
  if (m.Mode == Driving) {
    if (m.Heading - std::fabs(static_cast<double>(a)) < 2) m.Heading = a;
    // The tank moves along the direction to its waypoint, whether or not the hull was set to it.
    MoveAlong(m.X, m.Y, step, a);
  } else {
    // The hull turns toward |a| by step degrees per frame and starts driving once it points
    // there (to the nearest degree). A turning tank does not move.
    const float diff = static_cast<float>(m.Heading - std::fabs(static_cast<double>(a)));
    if (Nearest(diff) < 0) {
      step = -step;
    } else if (Nearest(diff) == 0) {
      m.Mode = Driving;
    }
    if (m.Mode == Turning) {
      m.Heading = m.Heading - step;
      if (m.Heading > 360) m.Heading = m.Heading - 360;
      if (m.Heading < 0) m.Heading = m.Heading + 360;
    }
  }
  m.TurretAngle = AngleTo(m.X, m.Y, Player->X, Player->Y);

  glPushMatrix();
  glEnable(GL_TEXTURE_2D);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glTranslatef(m.X, static_cast<float>(GfxRef.Height - static_cast<double>(m.Y)), 0);
  // Hull along Heading; turret layers along TurretAngle, the third one turned back to rest.
  // Textures[1] is part of the tank's art set but has no layer.
  glRotatef(m.Heading, 0, 0, 1);
  glBindTexture(GL_TEXTURE_2D, Textures[0].Name);
  glCallList(Quad.Name);
  glRotatef(m.Heading, 0, 0, -1);
  glRotatef(m.TurretAngle, 0, 0, 1);
  glBindTexture(GL_TEXTURE_2D, Textures[2].Name);
  glCallList(Quad.Name);
  glRotatef(m.TurretAngle, 0, 0, -1);
  glBindTexture(GL_TEXTURE_2D, Textures[3].Name);
  glCallList(Quad.Name);
  glRotatef(m.TurretAngle, 0, 0, 1);
  glBindTexture(GL_TEXTURE_2D, Textures[4].Name);
  glCallList(Quad.Name);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glPopMatrix();

  // The waypoint marker: a white 5-pixel point. The point size is left at 5.
  glPushMatrix();
  glTranslatef(m.WaypointX, static_cast<float>(GfxRef.Height - static_cast<double>(m.WaypointY)), 0);
  glColor3f(1, 1, 1);
  glPointSize(5);
  glBegin(GL_POINTS);
  glVertex2f(0, 0);
  glEnd();
  glPopMatrix();
}

void VxMonstList::DrawAll() {
  const std::int32_t count = Count;
  for (std::int32_t i = 0; i < count; ++i) UpdateAndDraw(i);
}
