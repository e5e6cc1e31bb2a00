// files_win32_test.cpp - what the Win32 side of vx_files.h does beyond the portable tests
// (bestscore_test.cpp): a replaced file keeps its attributes, as fchmod keeps the mode on POSIX,
// and the lock is one for every spelling of the same path, the file system folding case.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "scratch_folder.h"
#include "vx_files.h"

namespace {

TEST(FilesWin32, AReplacedFileKeepsItsAttributesAndNoTemporaryFileStays) {
  const ScratchFolder folder("vx_files_win32_");
  const std::filesystem::path file = folder.Path() / "bs.vxt";
  std::ofstream(file) << "1";
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(vxfiles::ReplaceWholeFile(file.string(), "22"));
  EXPECT_EQ(::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, DWORD{FILE_ATTRIBUTE_HIDDEN});
  std::ifstream in(file);
  std::string contents;
  in >> contents;
  EXPECT_EQ(contents, "22");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(FilesWin32, TheLockHoldsForEverySpellingOfThePath) {
  const ScratchFolder folder("vx_files_win32_");
  const std::string lower = (folder.Path() / "bs.vxt").string();
  const std::string upper = (folder.Path() / "BS.VXT").string();
  std::atomic<bool> taken{false};
  std::thread waiter;
  {
    vxfiles::FileLock held(lower);
    ASSERT_TRUE(held.Held());
    waiter = std::thread([&] {
      vxfiles::FileLock other(upper);
      taken = other.Held();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(taken.load()) << "the second spelling took the lock while it was held";
  }
  waiter.join();
  EXPECT_TRUE(taken.load());
}

}  // namespace
