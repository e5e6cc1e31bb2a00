// settings_path_appdata_test.cpp - where the player's settings file lives on Windows: the
// roaming application-data folder (%APPDATA%).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "unit2.h"

TEST(SettingsPath, TheRoamingAppDataFolder) {
  const char* appData = std::getenv("APPDATA");
  ASSERT_NE(appData, nullptr);
  EXPECT_EQ(TForm2::DefaultSettingsPath(), std::string(appData) + "\\ridgegun/settings.ini");
}
