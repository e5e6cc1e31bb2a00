// Where the players' settings live on Linux: the XDG rule.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "settings_file.h"

namespace {

// Each row sets both variables afresh, so no case depends on the one before it. The process's own
// values go back after the loop, because later tests share the environment.
TEST(SettingsFolderTest, ConfigFolderFollowsXdgThenHome) {
  struct Row {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  // An absolute XDG_CONFIG_HOME wins; unset, empty or relative, it gives way to HOME's .config,
  // and a relative HOME yields an empty string.
  const Row rows[] = {
      {"/cfg", "/home/p", "/cfg/game"},
      {nullptr, "/home/p", "/home/p/.config/game"},
      {"", "/home/p", "/home/p/.config/game"},
      {"relative/cfg", "/home/p", "/home/p/.config/game"},
      {nullptr, "relative", ""},
  };
  const std::string oldXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  // Kept apart from the saved text, which is empty both for an unset and an empty variable.
  const bool hadXdg = std::getenv("XDG_CONFIG_HOME") != nullptr;
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (const Row& row : rows) {
    if (row.xdg) ::setenv("XDG_CONFIG_HOME", row.xdg, 1); else ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", row.home, 1);
    EXPECT_EQ(settings::UserConfigFolder("game"), row.expected) << (row.xdg ? row.xdg : "(unset)");
  }
  if (hadXdg) ::setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
