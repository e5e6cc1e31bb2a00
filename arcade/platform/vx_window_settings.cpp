// vx_window_settings.cpp - the window's fields of vxgloam.ini.
#include "vx_window_settings.h"

namespace {
// A window is at least a fifth of the field each way (VxGfx sets the same minimum); the upper
// bounds and places are those of the largest desktops X can describe.
constexpr int kMaxSize = 16384, kMaxPlace = 32767;
}  // namespace

settings::SettingsSchema WindowSettingsSchema(WindowPlacement& placement) {
  settings::SettingsSchema schema;
  schema.AddInt("window_width", &placement.Width, 160, kMaxSize);
  schema.AddInt("window_height", &placement.Height, 120, kMaxSize);
  schema.AddInt("window_x", &placement.X, -kMaxPlace, kMaxPlace);
  schema.AddInt("window_y", &placement.Y, -kMaxPlace, kMaxPlace);
  schema.AddBool("fullscreen", &placement.Fullscreen);
  return schema;
}

WindowPlacement LoadWindowSettings(const std::string& path, const settings::Warn& warn) {
  WindowPlacement placement;
  settings::LoadSettings(path, WindowSettingsSchema(placement), warn);
  return placement;
}

bool SaveWindowSettings(const std::string& path, WindowPlacement placement, const settings::Warn& warn) {
  return settings::SaveSettings(path, WindowSettingsSchema(placement), warn);
}
