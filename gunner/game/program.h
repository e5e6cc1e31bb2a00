// program.h - what the program entry sets up before the message loop, shared with the tools
// that run the real game forms (the frame benchmark).
//
// Index
//   1. RidgegunForms  - the dialog and the game form, linked
//   2. CreateForms    - error routing, then TForm2 (the main form) and TForm1 (hidden)
#pragma once

class TForm1;
class TForm2;

// -- 1. RidgegunForms ---------------------------------------------------------------------------
struct RidgegunForms {
  TForm2& settings;
  TForm1& game;
};

// -- 2. CreateForms -----------------------------------------------------------------------------
// Needs an initialised Application. Routes the scene pack's callbacks (cadencer steps, viewer
// mouse events) through the application's error box, creates the settings dialog first, so it
// is the main form, then the hidden game form, and links them. ReleaseForms undoes the routing.
RidgegunForms CreateForms();
void ReleaseForms();
