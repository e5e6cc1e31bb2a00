// gl_view_capture.h - the viewer's frames written to a file when a test asks for them.
//
// Some displays show a GL window that is a child of another window as black although it draws
// (Wine on a plain X server, for one: the picture stays in Wine's offscreen copy). An
// end-to-end test there cannot photograph the battle; it asks the game for it instead:
//
//   VX_VIEW_CAPTURE=PATH  after each frame the viewer draws, when PATH does not exist, the frame
//                         (the window's back buffer, as it is about to be shown) is written
//                         there as a 24-bit BMP, through PATH.part and a rename, so the file
//                         is never seen half written. The test removes PATH to ask for the
//                         next frame.
//
// Unset (as for every player), it costs one test of a flag a frame.
#pragma once

namespace scene {

// Writes the current context's back buffer of a WIDTH x HEIGHT window when a capture is asked
// for (see above). Call it with the viewer's context current, after the frame is drawn.
void CaptureViewIfAsked(int width, int height);

}  // namespace scene
