// vxgloam.ini: the window remembered and read back, and a damaged file never fatal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "vx_window_settings.h"

namespace {


TEST(WindowSettings, ARememberedWindowReadsBackAndAMissingFileGivesTheFirstStart) {
  const ScratchFolder folder("vx_window_settings_");
  const auto file = folder.Path() / "vxgloam.ini";
  std::vector<std::string> warnings;
  const auto warn = [&](const std::string& line) { warnings.push_back(line); };
  const WindowPlacement none = LoadWindowSettings(file.string(), warn);
  EXPECT_EQ(none.Width, 0);  // none remembered: the first start's window
  EXPECT_FALSE(none.Fullscreen);

  ASSERT_TRUE(SaveWindowSettings(file.string(), WindowPlacement{2400, 1800, -20, 35, true}, warn));
  const WindowPlacement back = LoadWindowSettings(file.string(), warn);
  EXPECT_EQ(back.Width, 2400);
  EXPECT_EQ(back.Height, 1800);
  EXPECT_EQ(back.X, -20);
  EXPECT_EQ(back.Y, 35);
  EXPECT_TRUE(back.Fullscreen);
  EXPECT_TRUE(warnings.empty());
}

TEST(WindowSettings, UnusableLinesAreEachOneWarningAndTheRestIsUsed) {
  const ScratchFolder folder("vx_window_settings_");
  const auto file = folder.Path() / "vxgloam.ini";
  {
    std::ofstream out(file, std::ios::binary);
    out << "window_width=1000\n"
           "window_height=5\n"          // below the smallest window
           "window_x=left\n"            // not a number
           "colour=blue\n"              // unknown
           "\x01\x02\xff\n"             // junk
           "window_y=12\n"
           "fullscreen=maybe\n";
  }
  std::vector<std::string> warnings;
  const WindowPlacement p =
      LoadWindowSettings(file.string(), [&](const std::string& line) { warnings.push_back(line); });
  EXPECT_EQ(p.Width, 1000);
  EXPECT_EQ(p.Height, 0);  // so the window is the first start's (VxGfx needs both)
  EXPECT_EQ(p.X, 0);
  EXPECT_EQ(p.Y, 12);
  EXPECT_FALSE(p.Fullscreen);
  ASSERT_EQ(warnings.size(), 5u);
  for (const std::string& w : warnings) EXPECT_NE(w.find("vxgloam.ini:"), std::string::npos) << w;
}

}  // namespace
