// rules_test.cpp - the game's small rules on their own: charging, the shot-power line, the
// frame-rate caption, the angle wrap, the shot link in a sprite's Hint, and the screen's
// arithmetic: a window fitted to the work area, the full-screen letterbox, the visual chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "unit1.h"

namespace {

TEST(GunnerCharging, TwentySevenStepsOfFiftyMillisecondsReachFourPointOFiveAndStop) {
  float power = 0.0f;
  for (int step = 1; step <= 26; ++step) power = ChargedShotPower(power, 0.05);
  EXPECT_NEAR(power, 3.90f, 1e-5f);
  EXPECT_EQ(ShotPowerText(power), "Shot Power - 3.90");
  power = ChargedShotPower(power, 0.05);
  EXPECT_NEAR(power, 4.05f, 1e-5f);
  EXPECT_EQ(ShotPowerText(power), "Shot Power - 4.05");
  // At or above the cap nothing is added, however long the step.
  EXPECT_EQ(ChargedShotPower(power, 10.0), power);
  EXPECT_EQ(ChargedShotPower(4.0f, 0.05), 4.0f);
  // A step of no time adds nothing.
  EXPECT_EQ(ChargedShotPower(1.5f, 0.0), 1.5f);
}

TEST(GunnerTexts, ShotPowerAndFrameRate) {
  EXPECT_EQ(ShotPowerText(0.0f), "Shot Power - 0.00");
  EXPECT_EQ(ShotPowerText(1.0f), "Shot Power - 1.00");
  EXPECT_EQ(FrameRateCaption(59.84), "59.8 FPS");
  EXPECT_EQ(FrameRateCaption(0.0), "0.0 FPS");
  EXPECT_EQ(FrameRateCaption(1234.56), "1234.6 FPS");
}

TEST(GunnerWrapRule, AddsBelowTheRoundedTurnAndReturnsToZeroFromIt) {
  struct Case {
    float angle, step, expected;
  };
  const Case cases[] = {
      {0.0f, 0.064f, 0.064f},  // the usual small advance
      {100.0f, 4.0f, 104.0f},
      {359.4f, 0.2f, 359.6f},  // rounds to 359: k = 0
      {358.5f, 1.0f, 359.5f},  // a half goes to the even neighbour, 358
      {359.5f, 0.2f, 0.0f},    // ...and here to 360: k = 1, the angle becomes exactly 0
      {359.6f, 5.0f, 0.0f},
      {360.4f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(AdvanceWrapped(c.angle, c.step), c.expected, 1e-4f)
        << c.angle << " + " << c.step;
  }
  // Spinning from 0 by one degree a step: the angle climbs to 360 (which rounds to a whole
  // turn), is reset to 0 at the next advance, exactly once in 400 steps.
  float angle = 0.0f;
  int resets = 0;
  for (int step = 0; step < 400; ++step) {
    const float next = AdvanceWrapped(angle, 1.0f);
    if (next == 0.0f) ++resets;
    ASSERT_LE(next, 360.0f);
    angle = next;
  }
  EXPECT_EQ(resets, 1);
  EXPECT_NEAR(angle, 400.0f - 360.0f - 1.0f, 1e-3f);
}

TEST(GunnerShotLink, OnlyTheExactIndexTextOfATableEntryIsAccepted) {
  for (int index = 0; index < kShotCount; ++index) {
    EXPECT_EQ(ShotIndexOfHint(std::to_string(index)), index);
  }
  for (const char* hint : {"", "5", "-1", "+1", "01", " 1", "1 ", "1x", "x", "0x1",
                           "99999999999999999999", "140737488355328"}) {
    EXPECT_EQ(ShotIndexOfHint(hint), -1) << '"' << hint << '"';
  }
}

// -- The screen's arithmetic ---------------------------------------------------------------------
TEST(GunnerScreenRules, AWindowLargerThanTheWorkAreaShrinksToFitKeepingItsProportions) {
  struct Case {
    int w, h, areaW, areaH;
    TFitSize expected;
  };
  const Case cases[] = {
      {640, 480, 1920, 1080, {640, 480, false}},
      {1280, 1024, 1280, 1024, {1280, 1024, false}},  // exactly fits
      {1280, 1024, 1024, 768, {960, 768, true}},      // the height limits
      {1024, 768, 1000, 2000, {1000, 750, true}},     // the width limits
      {1280, 1024, 1920, 1000, {1250, 1000, true}},   // panels take 80 rows of 1080
  };
  for (const Case& c : cases) {
    const TFitSize fit = FitWithin(c.w, c.h, c.areaW, c.areaH);
    EXPECT_EQ(fit.width, c.expected.width)
        << c.w << "x" << c.h << " in " << c.areaW << "x" << c.areaH;
    EXPECT_EQ(fit.height, c.expected.height)
        << c.w << "x" << c.h << " in " << c.areaW << "x" << c.areaH;
    EXPECT_EQ(fit.reduced, c.expected.reduced);
    EXPECT_LE(fit.width, std::max(c.w, c.areaW));
  }
}

TEST(GunnerScreenRules, TheFullScreenViewIsCentredAsLargeAsItsProportionsAllow) {
  struct Case {
    int viewW, viewH, areaW, areaH;
    scene::TGLPixelRect expected;
  };
  const Case cases[] = {
      {1280, 1024, 3840, 2160, {570, 0, 2700, 2160}},  // bars left and right
      {640, 480, 1920, 1080, {240, 0, 1440, 1080}},
      {800, 600, 1280, 1024, {0, 32, 1280, 960}},      // bars above and below
      {1024, 768, 1024, 768, {0, 0, 1024, 768}},       // the same shape: no bars
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scene::LetterboxRect(c.viewW, c.viewH, c.areaW, c.areaH), c.expected)
        << c.viewW << "x" << c.viewH << " on " << c.areaW << "x" << c.areaH;
  }
}

TEST(GunnerScreenRules, TheVisualNearestTheWishIsChosen) {
  using scene::TGLVisualOffer;
  // A 24-bit screen as Xvfb offers it (24-bit colour, depth 16, 24, 32, with 4 or no samples)
  // and a 16-bit visual beside it.
  const std::vector<TGLVisualOffer> offers = {
      {1, 8, 8, 8, 0, 24, 8, 0, false},  {2, 8, 8, 8, 0, 16, 0, 0, false},
      {3, 8, 8, 8, 0, 32, 0, 0, false},  {4, 8, 8, 8, 0, 16, 0, 4, false},
      {5, 8, 8, 8, 0, 24, 0, 4, false},  {6, 8, 8, 8, 8, 24, 0, 0, false},
      {7, 8, 8, 8, 0, 24, 0, 0, true},   {8, 5, 6, 5, 0, 16, 0, 0, false},
      {9, 8, 8, 8, 0, 24, 0, 0, false},
  };
  struct Case {
    int colour, depth, samples;
    unsigned long expected;
  };
  const Case cases[] = {
      {24, 24, 0, 9},  // exact, no caveat, no stencil, no alpha
      {24, 16, 0, 2},
      {24, 32, 0, 3},
      {24, 16, 4, 4},
      {24, 24, 2, 5},  // no 2: the fewest of at least 2
      {16, 16, 0, 8},
      {8, 16, 0, 8},   // 8 bits: the smallest true colour
      {24, 32, 4, 3},  // depth before samples: no 32 with 4 here, so 32 without
  };
  for (const Case& c : cases) {
    const int chosen = scene::ChooseVisual(offers, {c.colour, c.depth, c.samples});
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(offers[static_cast<std::size_t>(chosen)].visualId, c.expected)
        << c.colour << " bits, depth " << c.depth << ", " << c.samples << " samples";
  }
  EXPECT_EQ(scene::ChooseVisual({}, {24, 16, 0}), -1);
}

}  // namespace
