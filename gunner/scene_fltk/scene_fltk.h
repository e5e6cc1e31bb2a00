// scene_fltk.h - the adapter between FLTK and ridgegun's scene pack: the only code that
// touches both. The scene pack (scene.h) knows no window system; this library gives it one.
//
// Index
//   gl_viewer.h         TGLViewer: the FLTK OpenGL widget showing a camera's scene; it
//                       listens to the scene for redraws and tells the pack how to ask GLX
//                       which context is current
//   gl_cadencer_idle.h  TGLCadencerIdle: steps a TGLCadencer from FLTK's idle callback and
//                       flushes the marked viewers after each step
//   gl_x11_cursor.h     TX11CursorSource: mouse look's pointer on FLTK's X display
//
// Include rule: this folder includes the scene pack and FLTK (and Xlib after them); the scene
// pack never includes this folder.
#pragma once

#include "gl_cadencer_idle.h"
#include "gl_viewer.h"
#include "gl_x11_cursor.h"
#include "scene.h"
