// The best-score file: the reading rules on bytes, and reading and replacing real files.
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

#include "vx_bestscore.h"
#include "vx_system.h"

namespace fs = std::filesystem;

namespace {

TEST(ParseBestScore, ReadsTheFirstTokenAsA64BitIntegerKeepingTheLow32Bits) {
  struct Case {
    std::string contents;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"", 0},
      {" \n\r\t  \n", 0},
      {std::string("\0\x01 ", 3), 0},               // every byte up to 32 counts as blank
      {"  42\nmore", 42},
      {"42", 42},
      {"+7 8", 7},
      {"-1", 4294967295u},
      {"4294967296", 0},
      {"4294967297", 1},
      {"9223372036854775807", 4294967295u},
      {"-9223372036854775808", 0},
      {"007", 7},
      {std::string("12\x00" "34", 5), 12},          // a zero byte ends the number
      {std::string(31, '0') + "42", 4},             // only 32 bytes are taken
      {"$2A", 42},                                   // hexadecimal forms of the integer conversion
      {"0x10", 16},
      {"X1f", 31},
      {"-$1", 4294967295u},
      {"$FFFFFFFFFFFFFFFF", 4294967295u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseBestScore(c.contents, "bs.vxt"), c.expected) << '"' << c.contents << '"';
  }
}

TEST(ParseBestScore, RefusesAnythingElseNamingTheFailureAndTheFile) {
  const std::string refused[] = {"42abc", "abc", "-", "+", "$", "0x", "4.5", "1e3", "--1", "$G",
                                 "9223372036854775808", "-9223372036854775809",
                                 "$10000000000000000", "\xC2\xCE"};
  for (const std::string& contents : refused) {
    try {
      ParseBestScore(contents, "bs.vxt");
      ADD_FAILURE() << "accepted \"" << contents << '"';
    } catch (const VxIoError& error) {
      EXPECT_STREQ(error.what(), "Invalid numeric format: bs.vxt");
    }
  }
}

// A scratch folder per test, removed afterwards.
class BestScoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vx_bestscore_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    file_ = (dir_ / "bs.vxt").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Put(const std::string& contents) { std::ofstream(file_, std::ios::binary) << contents; }
  std::string Contents() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  // Names in the folder other than bs.vxt: a leftover temporary file shows here.
  int Strays() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) n += entry.path().filename() != "bs.vxt";
    return n;
  }

  fs::path dir_;
  std::string file_;
};

TEST_F(BestScoreFile, AMissingFileReadsAsZero) { EXPECT_EQ(ReadBestScore(file_), 0u); }

TEST_F(BestScoreFile, ReadsTheNumberAndRefusesGarbage) {
  Put("  42\nmore text");
  EXPECT_EQ(ReadBestScore(file_), 42u);
  Put(std::string(100000, ' ') + "-1");  // blanks beyond the first read
  EXPECT_EQ(ReadBestScore(file_), 4294967295u);
  Put("42abc");
  EXPECT_THROW(ReadBestScore(file_), VxIoError);
}

TEST_F(BestScoreFile, AFileThatCannotBeReadThrows) {
  fs::create_directory(file_);  // opens, but reading fails
  EXPECT_THROW(ReadBestScore(file_), VxIoError);
}

TEST_F(BestScoreFile, SavingCreatesOrReplacesTheFileWholeKeepingItsPermissions) {
  WriteBestScore(4294967295u, file_);
  EXPECT_EQ(Contents(), "4294967295");
  ::chmod(file_.c_str(), 0640);
  WriteBestScore(7, file_);
  EXPECT_EQ(Contents(), "7");  // no sign, no padding, no line end
  EXPECT_EQ(ReadBestScore(file_), 7u);
  struct stat info {};
  ASSERT_EQ(::stat(file_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Strays(), 0);
}

TEST_F(BestScoreFile, AFailedSaveLeavesTheOldFileAndNoTemporaryOne) {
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

TEST_F(BestScoreFile, SavingIntoAMissingFolderThrows) {
  EXPECT_THROW(WriteBestScore(5, (dir_ / "no" / "bs.vxt").string()), VxIoError);
}

}  // namespace
