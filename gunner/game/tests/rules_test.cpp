// rules_test.cpp - the game's small rules on their own: charging, the shot-power line, the
// frame-rate caption, the angle wrap and the shot link in a sprite's Hint.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
