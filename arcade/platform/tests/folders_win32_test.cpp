// folders_win32_test.cpp - where the program's files are on Windows once the entry has set the
// folders up: the art beside the exe, whatever the working folder, and the player's files in
// %APPDATA%\VxGloam, made when missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "vx_system.h"

namespace {

TEST(ProgramFolders, ArtBesideTheExeAndThePlayersFilesUnderAppData) {
  const auto working = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::temp_directory_path());  // away from the exe
  UseProgramFolders();
  const char* appData = std::getenv("APPDATA");
  ASSERT_NE(appData, nullptr);
  EXPECT_EQ(PlayerFile("bs.vxt"), std::string(appData) + "\\VxGloam\\bs.vxt");
  EXPECT_TRUE(std::filesystem::is_directory(PlayerFile("")));
  // This test program stands where VxGloam.exe would: a bare name is found beside it.
  EXPECT_TRUE(std::filesystem::is_regular_file(NativePath("folders_win32_test.exe")));
  UseFolders("", "");
  std::filesystem::current_path(working);
}

}  // namespace
