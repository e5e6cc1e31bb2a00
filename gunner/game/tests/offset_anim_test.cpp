// offset_anim_test.cpp - TOffSetAnim over a library material whose picture has a given size:
// the offset table, the texture scale and offset, the play modes, the clock and the failures.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/message_box.h"
#include "gl_image.h"
#include "gl_material.h"
#include "offset_anim.h"

namespace {

class OffSetAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageBoxHook([this](const std::string&, const std::string& text) {
      messages.push_back(text);
    });
  }
  void TearDown() override { SetMessageBoxHook(nullptr); }

  // A material "Sheet" whose picture is width x height pixels.
  scene::TGLLibMaterial& Sheet(int width, int height) {
    scene::TGLLibMaterial& material = library.Add();
    material.Name = "Sheet";
    material.Material.Texture.Image.Assign(scene::TGLImage(width, height, 0, 0, 0, 255));
    return material;
  }

  // The offsets the material shows after each of `count` steps.
  std::vector<std::pair<float, float>> Steps(TOffSetAnim& anim, int count) {
    std::vector<std::pair<float, float>> shown;
    for (int i = 0; i < count; ++i) {
      anim.StepFrame();
      const auto& offset = library.LibMaterialByName("Sheet")->TextureOffset;
      shown.emplace_back(offset.x, offset.y);
    }
    return shown;
  }

  // Table indices of the offsets shown.
  std::vector<int> Entries(const TOffSetAnim& anim,
                           const std::vector<std::pair<float, float>>& shown) {
    std::vector<int> entries;
    for (const auto& [u, v] : shown) {
      int found = -1;
      for (std::size_t i = 0; i < anim.Frames.size(); ++i) {
        if (anim.Frames[i].U == u && anim.Frames[i].V == v) found = static_cast<int>(i);
      }
      entries.push_back(found);
    }
    return entries;
  }

  scene::TGLMaterialLibrary library;
  std::vector<std::string> messages;
};

TEST_F(OffSetAnimTest, A512By256SheetOf128PixelFramesMakesEightEntriesRowByRow) {
  scene::TGLLibMaterial& material = Sheet(512, 256);
  material.TextureOffset.x = 0.3f;  // left as it was
  TOffSetAnim anim;
  anim.MakeAnim(128, 128, "Sheet", &library, 30, oamOnce);

  ASSERT_TRUE(anim.Ready);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(anim.FramesAcross, 4);
  EXPECT_EQ(anim.FramesDown, 2);
  EXPECT_EQ(anim.FrameU, 0.25f);
  EXPECT_EQ(anim.FrameV, 0.5f);
  const std::vector<std::pair<float, float>> expected = {
      {0.0f, 0.0f},  {0.25f, 0.0f},  {0.5f, 0.0f},  {0.75f, 0.0f},
      {0.0f, -0.5f}, {0.25f, -0.5f}, {0.5f, -0.5f}, {0.75f, -0.5f}};
  ASSERT_EQ(anim.Frames.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(anim.Frames[i].U, expected[i].first) << i;
    EXPECT_EQ(anim.Frames[i].V, expected[i].second) << i;
  }
  EXPECT_EQ(material.TextureScale.x, 0.25f);
  EXPECT_EQ(material.TextureScale.y, 0.5f);
  EXPECT_EQ(material.TextureOffset.y, 0.0f);
  EXPECT_EQ(material.TextureOffset.x, 0.3f);
  EXPECT_EQ(anim.Rate, 30);
  EXPECT_EQ(anim.Mode, oamOnce);
  EXPECT_EQ(anim.MatName, "Sheet");
  EXPECT_EQ(anim.MatLib, &library);
}

TEST_F(OffSetAnimTest, ASquareSheetPlayedOnceFromFrameEightHoldsItsLastEntry) {
  Sheet(512, 512);
  TOffSetAnim anim;
  anim.MakeAnim(128, 128, "Sheet", &library, 30, oamOnce);
  ASSERT_EQ(anim.Frames.size(), 16u);
  // Rows after the first run from the top strip down: V = -r / 4.
  EXPECT_EQ(anim.Frames[5].V, -0.25f);
  EXPECT_EQ(anim.Frames[15].V, -0.75f);

  anim.GotoFrame(8);
  const auto& offset = library.LibMaterialByName("Sheet")->TextureOffset;
  EXPECT_EQ(offset.x, anim.Frames[8].U);
  EXPECT_EQ(offset.y, anim.Frames[8].V);
  // GotoFrame showed entry 8; the first step shows it again, then one entry per step up to
  // the last, which stays.
  EXPECT_EQ(Entries(anim, Steps(anim, 10)),
            (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15, 15, 15}));
}

TEST_F(OffSetAnimTest, PlayModesOnAFourEntryStrip) {
  struct Case {
    int mode;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {oamLoop, {0, 1, 2, 3, 0, 1, 2}},
      {oamOnce, {0, 1, 2, 3, 3, 3, 3}},
      {7, {0, 1, 2, 3, 3, 3, 3}},  // an unknown mode plays once
  };
  Sheet(512, 128);
  for (const Case& c : cases) {
    TOffSetAnim anim;
    anim.MakeAnim(128, 128, "Sheet", &library, 30, c.mode);
    ASSERT_EQ(anim.Frames.size(), 4u);
    EXPECT_EQ(Entries(anim, Steps(anim, 7)), c.shown) << "mode " << c.mode;
  }
}

TEST_F(OffSetAnimTest, TheClockStepsAtMostOneFrameWhenMoreThanOnePeriodHasPassed) {
  Sheet(512, 128);
  const auto& offset = library.LibMaterialByName("Sheet")->TextureOffset;
  TOffSetAnim anim;
  anim.MakeAnim(128, 128, "Sheet", &library, 10, oamLoop);

  anim.UpdateAnim(0.1);  // exactly one period: not more
  EXPECT_EQ(anim.CurFrame, 0);
  EXPECT_EQ(anim.CurTime, 0.1);
  anim.UpdateAnim(0.15);  // shows entry 0, moves on
  EXPECT_EQ(anim.CurFrame, 1);
  EXPECT_EQ(anim.LastFrameTime, 0.15);
  anim.UpdateAnim(0.2);  // the period restarts at the call: 0.05 is not enough
  EXPECT_EQ(anim.CurFrame, 1);
  anim.UpdateAnim(100.0);  // a long pause: still one step
  EXPECT_EQ(anim.CurFrame, 2);
  EXPECT_EQ(offset.x, anim.Frames[1].U);
  anim.UpdateAnim(50.0);  // earlier than the last step
  EXPECT_EQ(anim.CurFrame, 2);
  EXPECT_EQ(anim.CurTime, 50.0);

  // Mode 111 records the time but never steps; GotoFrame still works.
  TOffSetAnim still;
  still.MakeAnim(128, 128, "Sheet", &library, 10, oamStill);
  still.UpdateAnim(5.0);
  EXPECT_EQ(still.LastFrameTime, 5.0);
  EXPECT_EQ(still.CurFrame, 0);
  still.GotoFrame(3);
  EXPECT_EQ(still.CurFrame, 3);
  EXPECT_EQ(offset.x, still.Frames[3].U);

  // A Rate of 0 makes the period infinite: never a step.
  TOffSetAnim stopped;
  stopped.MakeAnim(128, 128, "Sheet", &library, 0, oamLoop);
  ASSERT_TRUE(stopped.Ready);
  for (double t : {1.0, 1e6, 1e300}) stopped.UpdateAnim(t);
  EXPECT_EQ(stopped.CurFrame, 0);
  EXPECT_EQ(stopped.LastFrameTime, 0.0);
}

TEST_F(OffSetAnimTest, GotoFrameIgnoresIndicesOutsideTheTable) {
  Sheet(512, 128);
  TOffSetAnim anim;
  anim.MakeAnim(128, 128, "Sheet", &library, 30, oamOnce);
  anim.GotoFrame(2);
  const auto& offset = library.LibMaterialByName("Sheet")->TextureOffset;
  for (int index : {-1, 4, 1000}) {
    anim.GotoFrame(index);
    EXPECT_EQ(anim.CurFrame, 2) << index;
    EXPECT_EQ(offset.x, 0.5f) << index;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(OffSetAnimTest, FailuresShowTheMessageAndLeaveAnEmptyTableNotReady) {
  Sheet(512, 512);
  struct Case {
    const char* what;
    int width, height;
    const char* material;
  };
  const Case cases[] = {
      {"frame width 0", 0, 128, "Sheet"},
      {"frame height 0", 128, 0, "Sheet"},
      {"unknown material", 128, 128, "Nothing"},
      {"picture smaller than a frame", 1024, 128, "Sheet"},
  };
  for (const Case& c : cases) {
    messages.clear();
    TOffSetAnim anim;
    anim.MakeAnim(128, 128, "Sheet", &library, 30, oamOnce);  // a table to lose
    ASSERT_FALSE(anim.Frames.empty());
    anim.MakeAnim(c.width, c.height, c.material, &library, 12, oamLoop);
    EXPECT_FALSE(anim.Ready) << c.what;
    EXPECT_TRUE(anim.Frames.empty()) << c.what;
    EXPECT_EQ(messages, std::vector<std::string>{
                            "MakeAnim failed... Make sure your texture is Power of 2."})
        << c.what;
    // Step 1's fields are set before the failure; the mode is not.
    EXPECT_EQ(anim.Rate, 12) << c.what;
    EXPECT_EQ(anim.MatName, c.material) << c.what;
    EXPECT_EQ(anim.Mode, oamOnce) << c.what;
    anim.StepFrame();  // an empty table does nothing
    anim.UpdateAnim(10.0);
  }
}

TEST_F(OffSetAnimTest, ANewObjectIsNotReadyAndStepsNothing) {
  TOffSetAnim anim;
  EXPECT_FALSE(anim.Ready);
  EXPECT_EQ(anim.LastFrameTime, 0.0);
  EXPECT_EQ(anim.CurTime, 0.0);
  anim.UpdateAnim(1.0);
  anim.StepFrame();
  anim.GotoFrame(0);
  EXPECT_EQ(anim.CurFrame, 0);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
