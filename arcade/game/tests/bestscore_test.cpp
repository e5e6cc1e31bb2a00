// The best-score file: the reading rules on bytes, and reading and replacing real files.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scratch_folder.h"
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

  ScratchFolder folder_{"vx_bestscore_"};
  fs::path dir_ = folder_.Path();
  std::string file_ = (dir_ / "bs.vxt").string();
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

TEST_F(BestScoreFile, SavingCreatesOrReplacesTheFileWhole) {
  WriteBestScore(4294967295u, file_);
  EXPECT_EQ(Contents(), "4294967295");
  WriteBestScore(7, file_);
  EXPECT_EQ(Contents(), "7");  // no sign, no padding, no line end
  EXPECT_EQ(ReadBestScore(file_), 7u);
  EXPECT_EQ(Strays(), 0);
}

// A save that cannot put its file in place (a folder holds the name) fails and leaves no
// temporary file behind.
TEST_F(BestScoreFile, ASaveThatCannotTakeThePlaceLeavesNoTemporaryFile) {
  fs::create_directory(file_);
  EXPECT_THROW(WriteBestScore(5, file_), VxIoError);
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_EQ(Strays(), 0);
}

// Two threads saving at once, each a rising run of scores interleaved with the other's (so that
// nearly every save writes): every save reports at least the score it was given, the file never
// holds less than a score already saved, and it ends with the highest. The lock excludes threads
// as it excludes processes (bestscore_lock_test.cpp runs two processes on POSIX).
TEST_F(BestScoreFile, TwoThreadsSavingAtOnceNeverLoseTheHigherScore) {
  constexpr std::uint32_t kSaves = 200;
  std::atomic<int> lost{0};
  std::vector<std::thread> writers;
  for (const std::uint32_t first : {1u, 2u}) {
    writers.emplace_back([&, first] {
      for (std::uint32_t score = first; score <= 2 * kSaves; score += 2) {
        if (SaveBestScore(score, file_) < score || ReadBestScore(file_) < score) ++lost;
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(lost.load(), 0) << "a higher score was lost";
  EXPECT_EQ(Contents(), std::to_string(2 * kSaves));
  EXPECT_EQ(Strays(), 0);
}

TEST_F(BestScoreFile, SavingIntoAMissingFolderThrows) {
  EXPECT_THROW(WriteBestScore(5, (dir_ / "no" / "bs.vxt").string()), VxIoError);
}

}  // namespace
