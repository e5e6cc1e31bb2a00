// vx_window_settings.h - vxgloam.ini, the player's remembered window: its size, place and full
// screen, kept beside bs.vxt in the player's folder (PlayerFile in vx_system.h).
//
// The file is "key=value" lines (the settings library's rules): a line that cannot be used is
// ignored with one line on standard error naming the file and the line, a missing file gives
// the first start's window, and a file that cannot be written costs one line on standard error.
#pragma once

#include <string>

#include "settings_file.h"
#include "vx_field_view.h"

inline constexpr const char* WindowSettingsFile = "vxgloam.ini";

// The fields of the file, bound to `placement`: window_width, window_height, window_x,
// window_y, fullscreen.
settings::SettingsSchema WindowSettingsSchema(WindowPlacement& placement);

// The remembered window; the defaults (no size: the first start's) for what the file lacks.
WindowPlacement LoadWindowSettings(const std::string& path,
                                   const settings::Warn& warn = settings::WarnToStderr);

// Writes the placement; false (after one warning) when the file cannot be written.
bool SaveWindowSettings(const std::string& path, WindowPlacement placement,
                        const settings::Warn& warn = settings::WarnToStderr);
