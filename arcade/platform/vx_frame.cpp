// vx_frame.cpp - projections, the pixel overlay, opening and showing a frame, frame timing.
#include <SDL.h>
#include <GL/gl.h>

#include "vx_gfx.h"
#include "vx_scale.h"
#include "vx_system.h"

void VxGfx::Resize(std::int32_t width, std::int32_t height) {
  Width = width;
  Height = height;
  // Size messages that arrive before the context exists only record the size.
  if (!RC) return;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A height of 0 (a minimised window) gives an infinite aspect; the next size message mends it.
  const double aspect = static_cast<double>(width) / static_cast<double>(height);
  glFrustum(-aspect, aspect, -1.0, 1.0, 1.0, 100.0);
  glTranslatef(0.0f, 0.0f, -2.0f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  ProjMode = ProjPerspective;
}

void VxGfx::SetProjection(ProjectionMode mode) {
  if (mode == ProjMode) return;
  switch (mode) {
    case ProjOrtho:
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(0.0, Width, 0.0, Height, 0.0, 100.0);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glTranslatef(0.0f, 0.0f, -1.0f);
      break;
    case ProjPerspective:
      Resize(Width, Height);
      break;
    case ProjPrevious:
      SetProjection(PrevProjMode);  // that call keeps its own books
      return;
  }
  PrevProjMode = ProjMode;
  ProjMode = mode;
}

void VxGfx::BeginOverlay() {
  SetProjection(ProjOrtho);
  glDisable(GL_DEPTH_TEST);
  glPushMatrix();
  glTranslatef(0.0f, 0.0f, -1.0f);
}

void VxGfx::EndOverlay() {
  glPopMatrix();
  glEnable(GL_DEPTH_TEST);
  SetProjection(ProjPrevious);
}

// Frame pacing
// ------------
// Every step in the game is the frame-rate reading times a speed, and the reading counts the
// frames that see a new tick of the game clock (1000/64 ms), so it stops at 64 however fast the
// frames come. The game was made for desktops whose buffer swap waits for the display; drawn
// faster than the tick, every tank and fireball moves that much faster than designed, and on a
// card that draws thousands of frames a second the game cannot be played. So a frame is drawn
// only in a tick that has none yet: when the queue is empty and this tick's frame is already
// shown, BeginFrame sleeps until the next message or the next tick, whichever comes first. A
// message that comes is handled at once (the pass then draws nothing, as any message pass),
// and the frame waits for the next empty queue. The clock is the real tick's, not the game's
// tick source, so a test that holds the game's clock still cannot hold the loop forever. The
// swap interval of 1 is asked for as well, so a display slower than 64 Hz sets the pace by
// itself; where the driver refuses, the tick alone does. On a machine that cannot keep up,
// every tick is late and frames come as fast as they are drawn: the game is slower, as it was.
bool VxGfx::BeginFrame() {
  bool drawing = PumpMessage();
  while (drawing && Paced) {
    const TickPhase tick = RealTickPhase();
    if (tick.Index != LastFrameTick) {
      LastFrameTick = tick.Index;
      break;
    }
    drawing = WaitMessage((tick.MicrosecondsLeft + 999) / 1000);
  }
  if (drawing) {
    // A client area of another size than the field gets the frame through the off-screen field.
    if (Scaler && ClientWidth > 0 && ClientHeight > 0 && (ClientWidth != Width || ClientHeight != Height)) {
      Scaler->BindField();
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
  }
  return drawing;
}

void VxGfx::SwapFrame() {
  PresentFrame();
  SDL_GL_SwapWindow(DC);
}

void VxGfx::PresentFrame() {
  if (Scaler && Scaler->FieldBound()) Scaler->Present(View(), ClientWidth, ClientHeight);
}

void VxGfx::SetPacing(bool paced) {
  Paced = paced;
  // A driver that refuses an interval keeps its own; the tick paces the frames all the same.
  if (RC) SDL_GL_SetSwapInterval(paced ? 1 : 0);
}

void VxGfx::StartTimer() { LastTick = GetTickCount(); }

std::uint32_t VxGfx::FrameRate() {
  // Counts the calls that see a new tick value over windows of at least 500 ms and doubles the
  // count. Differences wrap modulo 2^32 with the tick itself.
  const std::uint32_t now = GetTickCount();
  TickAccum += now - LastTick;
  if (now != LastTick) ++TickFrames;
  LastTick = now;
  if (TickAccum >= 500) {
    Fps = TickFrames * 2;
    TickAccum = 0;
    TickFrames = 0;
  }
  return Fps;
}
