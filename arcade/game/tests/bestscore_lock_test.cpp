// Saving the best score under a lock: the higher score is kept whatever order two copies of the
// game save in, and a failed save leaves the folder as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "vx_bestscore.h"
#include "vx_system.h"

namespace fs = std::filesystem;

namespace {

class SaveBestScoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vx_bestscore_lock_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    file_ = (dir_ / "bs.vxt").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Put(const std::string& contents) { std::ofstream(file_, std::ios::binary) << contents; }
  std::optional<std::string> Contents() const {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  std::string file_;
};

// Waits for a child and returns its exit code (-1 when it did not exit normally).
int ExitCodeOf(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(SaveBestScoreTest, KeepsTheHigherOfTheNewScoreAndTheFilesNumber) {
  struct Case {
    std::optional<std::string> before;
    std::uint32_t value;
    std::uint32_t kept;
    std::optional<std::string> after;
  };
  const Case cases[] = {
      {std::nullopt, 5, 5, "5"},
      {std::nullopt, 0, 0, std::nullopt},  // nothing beaten: no file is left behind
      {"", 1, 1, "1"},
      {"3", 7, 7, "7"},
      {"3", 3, 3, "3"},                    // equal is not beaten
      {"3", 1, 3, "3"},                    // another copy saved 3 after this one read 0
      {" 12\nrest", 11, 12, " 12\nrest"},  // an unbeaten file is not rewritten
      {"-1", 4294967294u, 4294967295u, "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.before ? '"' + *c.before + '"' : "no file") << ", " << c.value);
    fs::remove(file_);
    if (c.before) Put(*c.before);
    EXPECT_EQ(SaveBestScore(c.value, file_), c.kept);
    EXPECT_EQ(Contents(), c.after);
    EXPECT_EQ(Names().size(), c.after ? 1u : 0u);
  }
}

TEST_F(SaveBestScoreTest, AGarbledFileFailsTheSaveAsItFailsTheLoad) {
  Put("42abc");
  try {
    SaveBestScore(50, file_);
    ADD_FAILURE() << "saved over a garbled file";
  } catch (const VxIoError& error) {
    EXPECT_EQ(std::string(error.what()), "Invalid numeric format: " + file_);
  }
  EXPECT_EQ(Contents(), "42abc");
}

// A copy waiting for the lock while the holder replaces the file (a new file renamed over the
// old name) must read the new file, not the one it opened before.
TEST_F(SaveBestScoreTest, AWaitingCopyReadsTheFileTheHolderPutInPlace) {
  Put("3");
  const int held = ::open(file_.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(held);  // the lock belongs to the parent's open file, which the child shares
    ::_exit(SaveBestScore(5, file_) == 9 ? 0 : 1);
  }
  ::usleep(300 * 1000);  // the child opens the old file and waits for its lock
  WriteBestScore(9, file_);
  ::close(held);
  EXPECT_EQ(ExitCodeOf(child), 0) << "the waiting copy kept its own 5";
  EXPECT_EQ(Contents(), "9");
  EXPECT_EQ(Names(), std::vector<std::string>{"bs.vxt"});
}

// Two copies saving at once, each a rising run of scores interleaved with the other's (so that
// nearly every save writes): every save reports at least the score it was given, the file never
// holds less than a score already saved, and it ends with the highest.
TEST_F(SaveBestScoreTest, TwoWritersNeverLoseTheHigherScore) {
  constexpr std::uint32_t kSaves = 300;
  std::vector<pid_t> children;
  for (const std::uint32_t first : {1u, 2u}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (std::uint32_t score = first; score <= 2 * kSaves; score += 2) {
        if (SaveBestScore(score, file_) < score) ::_exit(1);
        if (ReadBestScore(file_) < score) ::_exit(2);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) EXPECT_EQ(ExitCodeOf(child), 0) << "1, 2: a higher score was lost";
  EXPECT_EQ(Contents(), std::to_string(2 * kSaves));
  EXPECT_EQ(Names(), std::vector<std::string>{"bs.vxt"});
}

// A save beyond the file-size limit fails with the input/output report, whether the file was
// there or not, and leaves the folder as it found it: no temporary file, no new empty bs.vxt.
// The child ignores SIGXFSZ as the program does at start, so the write fails with EFBIG.
TEST_F(SaveBestScoreTest, ASaveBeyondTheFileSizeLimitFailsAndLeavesTheFolderAsItWas) {
  for (const std::optional<std::string>& before : {std::optional<std::string>{}, std::optional<std::string>{"42"}}) {
    SCOPED_TRACE(before ? "file 42" : "no file");
    fs::remove(file_);
    if (before) Put(*before);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit limit{2, 2};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      IgnoreFileSizeSignal();
      try {
        SaveBestScore(1234567, file_);
      } catch (const VxIoError& error) {
        ::_exit(std::strcmp(error.what(), ("Disk write error: " + file_).c_str()) == 0 ? 0 : 2);
      }
      ::_exit(1);
    }
    EXPECT_EQ(ExitCodeOf(child), 0) << "1: the save did not fail; 2: it failed otherwise; -1: killed";
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(Names().size(), before ? 1u : 0u);
  }
}

}  // namespace
