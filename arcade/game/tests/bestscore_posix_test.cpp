// bestscore_posix_test.cpp - the best-score file where POSIX has more to say: permission bits
// kept across a save, and a save that a file-size limit makes fail (as on a full disk).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scratch_folder.h"
#include "vx_bestscore.h"
#include "vx_system.h"

namespace fs = std::filesystem;

namespace {

class BestScorePosix : public ::testing::Test {
 protected:
  void Put(const std::string& contents) { std::ofstream(file_, std::ios::binary) << contents; }
  std::string Contents() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  int Strays() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) n += entry.path().filename() != "bs.vxt";
    return n;
  }

  ScratchFolder folder_{"vx_bestscore_posix_"};
  fs::path dir_ = folder_.Path();
  std::string file_ = (dir_ / "bs.vxt").string();
};

TEST_F(BestScorePosix, ASaveKeepsThePermissionsOfTheFileItReplaces) {
  WriteBestScore(1, file_);
  ::chmod(file_.c_str(), 0640);
  WriteBestScore(7, file_);
  EXPECT_EQ(Contents(), "7");
  struct stat info {};
  ASSERT_EQ(::stat(file_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Strays(), 0);
}

TEST_F(BestScorePosix, AFailedSaveLeavesTheOldFileAndNoTemporaryOne) {
  Put("42");
  // The child may write at most 2 bytes per file: the first write comes up short and the next
  // one fails, as on a full disk. SIGXFSZ is ignored so that the failure arrives as EFBIG.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{2, 2};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_IGN);
    try {
      WriteBestScore(1234567, file_);
    } catch (const VxIoError& error) {
      ::_exit(std::strcmp(error.what(), ("Disk write error: " + file_).c_str()) == 0 ? 0 : 2);
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save did not fail; 2, 3: it failed otherwise";
  EXPECT_EQ(Contents(), "42");
  EXPECT_EQ(Strays(), 0);
}

}  // namespace
