// The game-over save through the game's own states: another copy's higher score is kept and shown,
// and a save that fails beyond the file-size limit ends with the input/output report.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_fixture.h"
#include "vx_game.h"
#include "vx_state.h"
#include "vx_system.h"
#include "vx_types.h"

namespace {

using SaveRules = GameTest;

std::string FileContents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

void LeaveGameOverWith(VxGfx& gfx, std::uint32_t score) {
  CurrentState = StateGameOver;
  Score = score;
  gfx.Keys[VK_SPACE] = true;
  ShowGameOver();
}

TEST_F(SaveRules, AHigherScoreSavedByAnotherCopyIsKeptAndShown) {
  PutBestScoreFile("0");
  LoadGame();
  ASSERT_EQ(BestScore, 0u);
  PutBestScoreFile("3");  // another copy in the same folder finished a game meanwhile

  LeaveGameOverWith(gfx(), 1);
  EXPECT_EQ(CurrentState, StateMenu);
  EXPECT_EQ(FileContents(scratch_ / "bs.vxt"), "3");
  EXPECT_EQ(BestScore, 3u);  // what the records screen shows

  LeaveGameOverWith(gfx(), 4);
  EXPECT_EQ(FileContents(scratch_ / "bs.vxt"), "4");
  EXPECT_EQ(BestScore, 4u);
}

TEST_F(SaveRules, ASaveBeyondTheFileSizeLimitEndsWithTheIoReportAndLeavesNoFile) {
  LoadGame();  // no bs.vxt: the best score is 0
  // The child runs the save as the program would, with SIGXFSZ ignored at start and a limit of
  // 2 bytes a file; it touches no window, so sharing the parent's connection is harmless.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{2, 2};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    IgnoreFileSizeSignal();
    try {
      LeaveGameOverWith(gfx(), 1234567);
    } catch (const VxIoError& error) {
      ::_exit(std::strcmp(error.what(), "Disk write error: bs.vxt") == 0 ? 0 : 2);
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save did not fail; 2: it failed otherwise";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_), {}), 0) << "a file was left";
}

}  // namespace
