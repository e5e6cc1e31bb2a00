// The error box goes with the game. A forked "game" brings SDL up (with its own SIGTERM handler,
// as the real program has) and shows a real box; the test then ends the game while the box is on
// screen and looks for the box's process and its window afterwards.
#include <SDL.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "vx_system.h"

namespace {

constexpr const char* kCaption = "Box Lifetime Test";

// The processes whose parent is `parent`, from /proc/PID/stat (the parent is the second field
// after the command name, which sits in parentheses and may itself hold spaces).
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    pid_t ppid = 0;
    if (rest >> state >> ppid && ppid == parent) children.push_back(std::stoi(name));
  }
  return children;
}

bool BoxWindowShown() {
  FILE* tree = ::popen("xwininfo -root -tree 2>/dev/null", "r");
  if (!tree) return false;
  std::string all;
  char chunk[4096];
  while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, tree)) all.append(chunk, got);
  ::pclose(tree);
  return all.find(std::string("\"") + kCaption + "\"") != std::string::npos;
}

template <typename Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Reaps `pid` if it ends within the wait; its status goes to `status`.
bool Reaped(pid_t pid, int& status) {
  return WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
}

// The game: shows the box and, once it is gone, exits 0 if SDL's handler posted the quit that
// ends the game's loop (so the signal that closed the box still ends the game as it should).
[[noreturn]] void RunGameWithABox() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) ::_exit(3);
  MessageBox(kCaption, "File not found: data\\char.tga");
  SDL_Event event;
  bool quit = false;
  while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
  ::_exit(quit ? 0 : 1);
}

class MessageBoxLifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run under Xvfb)";
    // Orphans come to this process, so the box can be reaped and its end seen here.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    game_ = ::fork();
    ASSERT_GE(game_, 0);
    if (game_ == 0) RunGameWithABox();
    ASSERT_TRUE(WaitFor([&] { return ChildrenOf(game_).size() == 1 && BoxWindowShown(); }))
        << "the box did not come up";
    box_ = ChildrenOf(game_).front();
  }
  void TearDown() override {
    for (const pid_t pid : {box_, game_}) {
      if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  }

  pid_t game_ = 0;
  pid_t box_ = 0;
};

TEST_F(MessageBoxLifetime, SigtermToTheGameClosesTheBoxAndEndsTheGame) {
  ASSERT_EQ(::kill(game_, SIGTERM), 0);
  int status = 0;
  ASSERT_TRUE(Reaped(game_, status)) << "the game and its box stayed";
  game_ = 0;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  // The game reaped its box before it went on: the box's number is free.
  EXPECT_EQ(::kill(box_, 0), -1);
  EXPECT_TRUE(WaitFor([] { return !BoxWindowShown(); }));
}

TEST_F(MessageBoxLifetime, AGameKilledOutrightTakesItsBoxAlong) {
  ASSERT_EQ(::kill(game_, SIGKILL), 0);
  ASSERT_EQ(::waitpid(game_, nullptr, 0), game_);
  game_ = 0;
  int status = 0;
  ASSERT_TRUE(Reaped(box_, status)) << "the box stayed";  // handed to this process as an orphan
  box_ = 0;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  EXPECT_TRUE(WaitFor([] { return !BoxWindowShown(); }));
}

}  // namespace
