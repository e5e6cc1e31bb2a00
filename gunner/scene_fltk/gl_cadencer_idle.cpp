// gl_cadencer_idle.cpp - FLTK's idle callback and flush for the cadencer.
#include "gl_cadencer_idle.h"

#include <FL/Fl.H>

namespace scene {

namespace {
void IdleStep(void* cadencer) { static_cast<TGLCadencer*>(cadencer)->Progress(); }
}  // namespace

TGLCadencerIdle::TGLCadencerIdle(TGLCadencer& cadencer) : cadencer_(cadencer) {
  cadencer_.SetHooks(TGLCadencerHooks{
      [](TGLCadencer& sender) { Fl::add_idle(IdleStep, &sender); },
      [](TGLCadencer& sender) { Fl::remove_idle(IdleStep, &sender); },
      [](TGLCadencer&) { Fl::flush(); },
  });
}

TGLCadencerIdle::~TGLCadencerIdle() { cadencer_.SetHooks({}); }

}  // namespace scene
