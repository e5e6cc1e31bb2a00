// scene_fltk.h - the adapter between FLTK and ridgegun's scene pack: the only code that
// touches both. The scene pack (scene.h) knows no window system; this library gives it one.
//
// Index
//   gl_viewer.h         TGLViewer: the FLTK OpenGL widget showing a camera's scene; it
//                       listens to the scene for redraws, tells the pack how to ask the window
//                       system which context is current and loads the later GL functions
//   gl_cadencer_idle.h  TGLCadencerIdle: steps a TGLCadencer from FLTK's idle callback and
//                       flushes the marked viewers after each step
//   gl_system_cursor.h  MakeSystemCursorSource: mouse look's pointer (X11 or Windows)
//   gl_system_font.h    UseSystemFonts: the system's font files for the HUD's fonts
//
// Include rule: this folder includes the scene pack and FLTK (Xlib after them; <windows.h>
// before them, as the OpenGL headers read it); the scene pack never includes this folder.
#pragma once

#include "gl_cadencer_idle.h"
#include "gl_viewer.h"
#include "gl_system_cursor.h"
#include "gl_system_font.h"
#include "scene.h"
