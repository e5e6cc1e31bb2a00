// The file system under the settings files: the few calls that differ between POSIX
// (settings_io_posix.cpp) and Windows (settings_io_win32.cpp). Paths are UTF-8 on both; every
// failure comes back with the system's reason in words, for the one warning the caller gives.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace settings::io {

enum class ReadStatus { Read, Missing, Failed };

// Reads the file at `path` into `contents`, at most `limit` + 1 bytes (so the caller can tell a
// file over the limit). Missing: no such file (nothing in `reason`).
ReadStatus ReadContents(const std::string& path, std::size_t limit, std::string& contents,
                    std::string& reason);

// The folder part of `path` ("." for a bare name).
std::string FolderOf(const std::string& path);

// Makes `folder` and every missing folder above it (private to the user where the system has
// modes: 0700); true when it is a folder at the end.
bool MakeFolders(const std::string& folder, std::string& reason);

// Writes `bytes` to a new temporary file beside `path`, private to the user, flushes it to the
// disk and moves it over `path` in one step, so a reader finds the old file or the new one and
// never a part. On failure the temporary file is removed and `path` is left as it was.
bool ReplaceContents(const std::string& path, std::string_view bytes, std::string& reason);

}  // namespace settings::io
