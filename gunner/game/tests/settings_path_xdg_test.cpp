// settings_path_xdg_test.cpp - where the player's settings file lives on Linux: the XDG
// config folder, else ~/.config.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "unit2.h"

// Runs four values of XDG_CONFIG_HOME through DefaultSettingsPath by changing the process's own
// environment, then puts the player's value back.
TEST(SettingsPath, TheXdgConfigFolderOrTheHomeConfigFolder) {
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv and unsetenv below may invalidate the pointer getenv returned.
  const std::string saved = oldConfig != nullptr ? oldConfig : "";
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  struct Case {
    const char* config;  // nullptr: unset
    std::string expected;
  };
  const Case cases[] = {
      {"/tmp/cfg", "/tmp/cfg/ridgegun/settings.ini"},
      {nullptr, std::string(home) + "/.config/ridgegun/settings.ini"},
      {"", std::string(home) + "/.config/ridgegun/settings.ini"},
      {"relative/cfg", std::string(home) + "/.config/ridgegun/settings.ini"},
  };
  for (const Case& c : cases) {
    if (c.config != nullptr) {
      ::setenv("XDG_CONFIG_HOME", c.config, 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    // EXPECT rather than ASSERT: a failed case must not return before the variable is restored.
    EXPECT_EQ(TForm2::DefaultSettingsPath(), c.expected) << (c.config ? c.config : "(unset)");
  }
  // Only the null test tells unset from empty; saved is "" for both.
  if (oldConfig != nullptr) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}
