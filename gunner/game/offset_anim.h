// offset_anim.h - TOffSetAnim: plays a sprite sheet (one texture holding a grid of equal
// frames) on any surface drawn with a library material, by moving that material's texture
// offset from cell to cell. The surface and the picture are never touched.
//
// Index
//   1. Play modes   - oamStill, oamLoop, oamOnce
//   2. TOffsetUV    - one entry of the offset table
//   3. TOffSetAnim  - fields, MakeAnim, UpdateAnim, StepFrame, GotoFrame
//
// Texture coordinates: U = 0 is the picture's left edge and V = 0 its bottom edge (pictures
// go up bottom row first). The material maps a surface coordinate t to
// t * TextureScale + TextureOffset, and the texture repeats, so an offset and the same offset
// plus 1 pick the same strip.
#pragma once

#include <string>
#include <vector>

#include "forms/form_types.h"
#include "gl_material.h"

// -- 1. Play modes ------------------------------------------------------------------------------
inline constexpr int oamStill = 111;  // UpdateAnim records times only; GotoFrame still works
inline constexpr int oamLoop = 112;   // after the last entry, entry 0 again
inline constexpr int oamOnce = 113;   // stops on the last entry (also every unknown mode)

// -- 2. TOffsetUV -------------------------------------------------------------------------------
struct TOffsetUV {
  float U = 0.0f;
  float V = 0.0f;
};

// -- 3. TOffSetAnim -----------------------------------------------------------------------------
class TOffSetAnim : public TObject {
 public:
  TOffSetAnim();

  // The offset table, one entry per frame, in play order.
  std::vector<TOffsetUV> Frames;
  double CurTime = 0.0;        // the last time given to UpdateAnim, seconds
  double LastFrameTime = 0.0;  // the time of the last frame step
  float FrameU = 0.0f;         // one frame's width as a fraction of the texture
  float FrameV = 0.0f;         // one frame's height as a fraction of the texture
  int FramesAcross = 0;
  int FramesDown = 0;
  scene::TGLMaterialLibrary* MatLib = nullptr;  // not owned
  bool Ready = false;
  int Rate = 0;  // frames per second
  std::string MatName;
  int Mode = 0;
  int CurFrame = 0;  // the entry the next step shows

  // Builds the table for frames of frameWidth x frameHeight pixels over the picture of the
  // material `matName` in `matLib`, sets the material's texture scale to one cell and its
  // offset's V to the first entry's. Any failure (unknown material, a frame size of 0, a
  // picture smaller than one frame) shows kMakeAnimFailed and leaves the object not Ready
  // with an empty table.
  void MakeAnim(int frameWidth, int frameHeight, const std::string& matName,
                scene::TGLMaterialLibrary* matLib, int rate, int mode);
  // Steps one frame when more than 1 / Rate seconds passed since the last step.
  void UpdateAnim(double time);
  // Shows the entry at CurFrame, then moves CurFrame on by Mode.
  void StepFrame();
  // Makes a valid index current and shows it at once; any other index changes nothing.
  void GotoFrame(int index);

  static constexpr const char* kMakeAnimFailed =
      "MakeAnim failed... Make sure your texture is Power of 2.";

 private:
  // Sets the material's texture offset to an entry (looked up by name every time).
  void ShowEntry(const TOffsetUV& entry);
};
