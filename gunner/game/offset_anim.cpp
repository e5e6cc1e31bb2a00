// offset_anim.cpp - TOffSetAnim: the sprite-sheet offset table and its clock.
#include "offset_anim.h"

#include <stdexcept>

#include "forms/application.h"

TOffSetAnim::TOffSetAnim() : LastFrameTime(CurTime), Ready(false) {}

// The table is built the way the sheets were first played: by repeated single-precision
// additions and subtractions, not from the indices, so the offsets carry exactly the rounding
// those sums give. The first row is the sheet's bottom strip (V = FramesDown * FrameV - 1,
// which is 0 or a few parts in 10^8 off it), and then V walks down from 0 by one cell per
// row: because the texture repeats, V = -r / FramesDown shows the r-th strip from the top.
void TOffSetAnim::MakeAnim(int frameWidth, int frameHeight, const std::string& matName,
                           scene::TGLMaterialLibrary* matLib, int rate, int mode) {
  Ready = false;
  Rate = rate;
  MatName = matName;
  MatLib = matLib;
  try {
    scene::TGLLibMaterial* material =
        MatLib != nullptr ? MatLib->LibMaterialByName(MatName) : nullptr;
    if (material == nullptr) throw std::runtime_error("no such material");
    if (frameWidth == 0 || frameHeight == 0) throw std::domain_error("division by zero");
    const scene::TGLPicture& picture = material->Material.Texture.Image;
    FramesAcross = picture.Width() / frameWidth;
    FramesDown = picture.Height() / frameHeight;
    // A picture smaller than one frame (or a negative frame size) has no cell to show; an
    // infinite texture scale would only smear the texture over the surface.
    if (FramesAcross <= 0 || FramesDown <= 0) throw std::domain_error("no whole frame");
    FrameU = 1.0f / static_cast<float>(FramesAcross);
    FrameV = 1.0f / static_cast<float>(FramesDown);

    Frames.clear();
    const float firstV = static_cast<float>(FramesDown) * FrameV - 1.0f;
    float u = 0.0f;
    float v = firstV;
    for (int row = 0; row < FramesDown; ++row) {
      for (int column = 0; column < FramesAcross; ++column) {
        Frames.push_back({u, v});
        u = u + FrameU;
      }
      u = 0.0f;
      v = v - FrameV;
    }

    scene::TGLLibMaterial* target = MatLib->LibMaterialByName(MatName);
    target->TextureScale.x = FrameU;
    target->TextureScale.y = FrameV;
    target = MatLib->LibMaterialByName(MatName);
    target->TextureOffset.y = firstV;
    Mode = mode;
    Ready = true;
  } catch (...) {
    Frames.clear();
    ShowMessage(kMakeAnimFailed);
  }
}

// At most one step per call, and the period restarts at the call's time: a frame stays up for
// the fewest calls whose span exceeds 1 / Rate. A Rate of 0 makes the period infinite.
void TOffSetAnim::UpdateAnim(double time) {
  CurTime = time;
  if (time - LastFrameTime > 1.0 / static_cast<double>(Rate)) {
    LastFrameTime = time;
    if (Ready && Mode != oamStill) StepFrame();
  }
}

void TOffSetAnim::StepFrame() {
  if (Frames.empty()) return;
  const int last = static_cast<int>(Frames.size()) - 1;
  // A rebuilt, shorter table may leave CurFrame past its end: continue from the last entry.
  if (CurFrame < 0 || CurFrame > last) CurFrame = last;
  ShowEntry(Frames[static_cast<std::size_t>(CurFrame)]);
  if (Mode == oamLoop) {
    CurFrame = CurFrame == last ? 0 : CurFrame + 1;
  } else if (CurFrame < last) {
    ++CurFrame;
  }
}

void TOffSetAnim::GotoFrame(int index) {
  if (index < 0 || index >= static_cast<int>(Frames.size())) return;
  CurFrame = index;
  ShowEntry(Frames[static_cast<std::size_t>(index)]);
}

void TOffSetAnim::ShowEntry(const TOffsetUV& entry) {
  scene::TGLLibMaterial* material =
      MatLib != nullptr ? MatLib->LibMaterialByName(MatName) : nullptr;
  if (material == nullptr) return;
  material->TextureOffset.x = entry.U;
  material->TextureOffset.y = entry.V;
}
