// The letterbox arithmetic: where the 800 by 600 field sits in a client area, which field pixel
// a client pixel shows, and the first start's window scale.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "vx_field_view.h"

namespace {

// One client size with the placement expected for it. The name becomes part of the generated
// test's name, so it must be unique and made of letters and digits.
struct FitRow {
  const char* name;
  std::int32_t clientW, clientH;
  // The scales written here are never compared: NotQuiteWhole lists 1 and 1, while the test
  // expects 1667 / 800 and 1250 / 600.
  FieldView want;  // X, Y, W, H and the filter; the scales follow from W and H
};

// Test names show the row's name, not its bytes.
void PrintTo(const FitRow& row, std::ostream* out) { *out << row.name; }

class FitFieldTest : public ::testing::TestWithParam<FitRow> {};

TEST_P(FitFieldTest, PlacesTheFieldCentredWithItsProportions) {
  const FitRow& row = GetParam();
  const FieldView v = FitField(row.clientW, row.clientH, 800, 600);
  EXPECT_EQ(v.X, row.want.X);
  EXPECT_EQ(v.Y, row.want.Y);
  EXPECT_EQ(v.W, row.want.W);
  EXPECT_EQ(v.H, row.want.H);
  EXPECT_EQ(v.Filter, row.want.Filter);
  // An empty field has no meaningful scale, so the Minimised row is checked for place, size and
  // filter alone.
  if (v.W > 0) {
    EXPECT_DOUBLE_EQ(v.ScaleX, v.W / 800.0);
    EXPECT_DOUBLE_EQ(v.ScaleY, v.H / 600.0);
  }
}

// The tighter axis sets the size and the other gets the bars: for 1920 by 1080 the width is 1080 *
// 800 / 600 = 1440, leaving (1920 - 1440) / 2 = 240 on the left. In NotQuiteWhole 1666.67 rounds
// to 1667, and half of the 33 spare pixels is cut to 16.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FitFieldTest,
    ::testing::Values(
        FitRow{"Field", 800, 600, {0, 0, 800, 600, 1, 1, FieldFilter::Identity}},
        FitRow{"Doubled", 1600, 1200, {0, 0, 1600, 1200, 2, 2, FieldFilter::Whole}},
        FitRow{"WideBarsAtOne", 1000, 600, {100, 0, 800, 600, 1, 1, FieldFilter::Identity}},
        FitRow{"TallBarsAtTwo", 1600, 1500, {0, 150, 1600, 1200, 2, 2, FieldFilter::Whole}},
        FitRow{"FullHd", 1920, 1080, {240, 0, 1440, 1080, 1.8, 1.8, FieldFilter::Between}},
        FitRow{"SxgaScreen", 1280, 1024, {0, 32, 1280, 960, 1.6, 1.6, FieldFilter::Between}},
        FitRow{"NotQuiteWhole", 1700, 1250, {16, 0, 1667, 1250, 1, 1, FieldFilter::Between}},
        FitRow{"Smaller", 400, 400, {0, 50, 400, 300, 0.5, 0.5, FieldFilter::Shrink}},
        FitRow{"Minimised", 0, 0, {0, 0, 0, 0, 1, 1, FieldFilter::Identity}}),
    [](const ::testing::TestParamInfo<FitRow>& info) { return std::string(info.param.name); });

// The bar offset comes off first, then the scale divides and the fraction is dropped: x = 960 in
// the 1920-wide client gives (960 - 240) / 1.8 = 400. Results are held to 0..799 and 0..599, so x
// = 950 in the barred view gives 799, not 850.
TEST(ClientToField, EveryWindowPixelOfASquareMapsToItsFieldPixelAndBarsToTheEdge) {
  const FieldView doubled = FitField(1600, 1200, 800, 600);
  const FieldView barred = FitField(1000, 600, 800, 600);
  const FieldView between = FitField(1920, 1080, 800, 600);
  const struct {
    const FieldView* view;
    std::int32_t x, y, wantX, wantY;
  } rows[] = {
      {&doubled, 0, 0, 0, 0},         {&doubled, 1, 1, 0, 0},        {&doubled, 2, 3, 1, 1},
      {&doubled, 1000, 700, 500, 350}, {&doubled, 1599, 1199, 799, 599},
      {&barred, 100, 0, 0, 0},        {&barred, 99, 10, 0, 10},      {&barred, 500, 300, 400, 300},
      {&barred, 899, 599, 799, 599},  {&barred, 950, 20, 799, 20},
      {&between, 240, 0, 0, 0},       {&between, 960, 540, 400, 300}, {&between, 1679, 1079, 799, 599},
      {&between, 1900, -5, 799, 0},
  };
  for (const auto& r : rows) {
    const FieldPoint p = ClientToField(*r.view, r.x, r.y, 800, 600);
    EXPECT_EQ(p.X, r.wantX) << r.x << "," << r.y << " in a " << r.view->W << "-wide view";
    EXPECT_EQ(p.Y, r.wantY) << r.x << "," << r.y << " in a " << r.view->W << "-wide view";
  }
}

// The smaller of the two whole quotients decides, and an exact fit counts: 3840 by 2160 allows 4
// across but 3 down, so 3, while a height of 2400 gives 4.
TEST(FirstStartScale, IsTheLargestWholeMultipleThatFitsTheWorkArea) {
  const struct { std::int32_t w, h, want; } rows[] = {
      {1280, 1024, 1}, {1920, 1080, 1}, {1920, 1200, 2}, {2560, 1440, 2},
      {3840, 2160, 3}, {3840, 2400, 4}, {640, 480, 1},  // a desktop smaller than the field: 1
  };
  for (const auto& r : rows) EXPECT_EQ(FirstStartScale(r.w, r.h, 800, 600), r.want) << r.w << "x" << r.h;
}

}  // namespace
