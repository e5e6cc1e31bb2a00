// folders_posix_test.cpp - on Linux the game keeps its art and the player's files in the working
// folder, before and after the entry sets the folders up.
#include <gtest/gtest.h>

#include "vx_system.h"

namespace {

TEST(ProgramFolders, BothStayTheWorkingFolder) {
  UseProgramFolders();
  EXPECT_EQ(PlayerFile("bs.vxt"), "bs.vxt");
  EXPECT_EQ(NativePath("data\\char.tga"), "data/char.tga");
  UseFolders("", "");
}

}  // namespace
