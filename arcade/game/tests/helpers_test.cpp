// The geometry helpers and the screen texts: pure functions, checked against worked examples.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vx_collision.h"
#include "vx_motion.h"
#include "vx_texts.h"

namespace {

TEST(ApproxDistance, WorkedExamplesInEveryQuadrantAndBothOrders) {
  struct Case {
    int dx, dy, expected;
  };
  // The expected values agree with long + short - short/2 - short/4 + short/16 in whole-number
  // division: 60 and 30 give 90 - 15 - 7 + 1 = 69.
  const Case cases[] = {{3, 4, 6},   {64, 0, 64}, {45, 45, 59}, {50, 50, 66},
                        {60, 30, 69}, {1, 1, 2},   {0, 0, 0},    {30, 40, 49}};
  for (const Case& c : cases) {
    for (const int sx : {1, -1}) {
      for (const int sy : {1, -1}) {
        EXPECT_EQ(ApproxDistance(sx * c.dx, sy * c.dy), c.expected) << c.dx << "," << c.dy;
        EXPECT_EQ(ApproxDistance(sy * c.dy, sx * c.dx), c.expected) << c.dy << "," << c.dx;
      }
    }
  }
}

TEST(ApproxDistance, ExtremeLegsDoNotOverflow) {
  const int lowest = std::numeric_limits<int>::min();
  // |INT32_MIN| + 0 keeps its low 32 bits, as 32-bit arithmetic would.
  EXPECT_EQ(ApproxDistance(lowest, 0), lowest);
  // Squaring a leg of 100000 would exceed 32 bits; 200000 - 50000 - 25000 + 6250 = 131250 does
  // not.
  EXPECT_EQ(ApproxDistance(100000, 100000), 131250);
}

TEST(Nearest, RoundsHalvesToEvenAndRefusesWhatIsNoInteger) {
  struct Case {
    double v;
    std::int64_t expected;
  };
  const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {10.49, 10}, {-3.7, -4}};
  for (const Case& c : cases) EXPECT_EQ(Nearest(c.v), c.expected) << c.v;
  // NaN and values beyond 64 bits share this one result, so a caller cannot tell them from a true
  // -2^63.
  const std::int64_t indefinite = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(Nearest(std::nan("")), indefinite);
  EXPECT_EQ(Nearest(1e30), indefinite);
  EXPECT_EQ(NearestInt32(4294967297.0), 1);  // the low 32 bits
}

TEST(AngleTo, UsesThreePointOneFourForPi) {
  struct Case {
    float tx, ty, expected;
  };
  // From (0, 0); game y grows downward, angles turn counter-clockwise on the screen.
  const Case cases[] = {
      {10, 0, 0},           {-10, 0, 180},        {0, 10, -90.0456f},   {0, -10, 90.0456f},
      {10, 10, -45.0228f},  {-10, 10, 225.0228f}, {-10, -10, 134.9772f}, {10, -10, 45.0228f},
  };
  // A true 90 degrees comes out as 90 * pi / 3.14 = 90.0456. Leftward angles are offset from an
  // exact 180, so (-10, 10) gives 180 + 45.0228, not a negative angle.
  for (const Case& c : cases) {
    EXPECT_NEAR(AngleTo(0, 0, c.tx, c.ty), c.expected, 1e-4) << c.tx << "," << c.ty;
  }
  EXPECT_NEAR(AngleTo(5, 7, 5, 7 + 1e-3f), -90.0456f, 1e-4);  // shifted origin, tiny distance
}

TEST(AngleTo, CoincidentPointsGiveAFiniteAngle) {
  // A plain dy / dx would be 0 / 0 here. NaN equals nothing, so this comparison also rules it out.
  EXPECT_EQ(AngleTo(3, 4, 3, 4), 0.0f);
}

TEST(MoveAlong, TakesDegreesAsGrads) {
  struct Case {
    float step, angle, dx, dy;
  };
  // A right angle is 100 units, so 90 units are 90 * 0.9 = 81 true degrees.
  const double rad81 = 81 * std::acos(-1.0) / 180;
  const Case cases[] = {
      {1, 0, 1, 0},
      {1, 100, 0, -1},  // 100 "degrees" is straight up the screen
      {2, 200, -2, 0},
      {1, 90, static_cast<float>(std::cos(rad81)), static_cast<float>(-std::sin(rad81))},  // 81 degrees
      {0, 45, 0, 0},
  };
  for (const Case& c : cases) {
    // MoveAlong changes its arguments in place, so each row needs a fresh start.
    float x = 10, y = 20;
    MoveAlong(x, y, c.step, c.angle);
    EXPECT_NEAR(x, 10 + c.dx, 1e-5) << c.angle;
    EXPECT_NEAR(y, 20 + c.dy, 1e-5) << c.angle;
  }
}

TEST(Arrived, QuarterStepsTowardEachOtherMeetOnOneInteger) {
  struct Case {
    float h, t, c;
    bool expected;
  };
  // The rows fit moving t and c toward each other by h / 2, then comparing nearest integers. With
  // h = 0.6, 10 and 10.7 become 10.3 and 10.4, which meet on 10; 10.9 becomes 10.6 and rounds to
  // 11. With h = 1, equal points at 10 give 10.5 and 9.5, both 10, but at 11 they give 12 and 10.
  const Case cases[] = {
      {0.6f, 10, 10, true},   {0.6f, 10, 10.7f, true}, {0.6f, 10, 10.9f, false},
      {4, 10, 10, false},     {1, 10, 10, true},       {1, 11, 11, false},  // halves to even
      {0.6f, 10, 9.3f, true}, {0.6f, 10, 9.1f, false}, {0, 7, 7.4f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Arrived(c.h, c.t, c.c), c.expected) << "h=" << c.h << " t=" << c.t << " c=" << c.c;
  }
}

TEST(Texts, AreWindows1251Bytes) {
  // "ВОЙНЫ": В=0xC2 О=0xCE Й=0xC9 Н=0xCD Ы=0xDB; ASCII passes through.
  const std::string_view title = TitleText.View();
  // A wrong length stops the test here, before the indexing below.
  ASSERT_EQ(title.size(), 13u);
  // Where char is signed, this byte would compare as -62 without the cast.
  EXPECT_EQ(static_cast<unsigned char>(title[0]), 0xC2);
  EXPECT_EQ(static_cast<unsigned char>(title[1]), 0xCE);
  EXPECT_EQ(static_cast<unsigned char>(title[2]), 0xC9);
  EXPECT_EQ(title[5], ' ');
  // Ё and ё lie outside the contiguous А to я range, 0xC0 to 0xFF, so they need their own check.
  EXPECT_EQ(ToCp1251(u8"Ёё аю").View(), "\xA8\xB8 \xE0\xFE");
  EXPECT_EQ(RecordsTitle.View(), "Vx Gloam");
}

}  // namespace
