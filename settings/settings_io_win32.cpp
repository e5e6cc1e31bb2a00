// settings_io_win32.cpp - the settings files' file system on Windows.
//
// Paths arrive in UTF-8 and go to the wide (UTF-16) calls, so a player whose profile folder has
// a name outside the ANSI code page keeps his settings. The atomic replace is the Windows form of
// write-sync-rename: a new file, FlushFileBuffers, then MoveFileExW with REPLACE_EXISTING and
// WRITE_THROUGH, which replaces the old file by name in one step on NTFS.
#include "settings_io.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <random>

#include "settings_file.h"

namespace settings {
namespace {

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string Utf8(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string narrow(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
  narrow.resize(static_cast<std::size_t>(size - 1));
  return narrow;
}

// The system's words for an error code, without the line break it ends with.
std::string Reason(DWORD code = ::GetLastError()) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason = length > 0 ? Utf8(text) : "error " + std::to_string(code);
  if (text != nullptr) ::LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason;
}

// Closes a handle when the scope ends.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (Valid()) ::CloseHandle(handle_);
  }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  void Reset(HANDLE handle) {
    if (Valid()) ::CloseHandle(handle_);
    handle_ = handle;
  }
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

namespace io {

ReadStatus ReadContents(const std::string& path, std::size_t limit, std::string& contents,
                    std::string& reason) {
  Handle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return ReadStatus::Missing;
    reason = Reason(code);
    return ReadStatus::Failed;
  }
  contents.clear();
  char chunk[4096];
  while (contents.size() <= limit) {
    DWORD got = 0;
    if (!::ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) {
      reason = Reason();
      return ReadStatus::Failed;
    }
    if (got == 0) break;
    contents.append(chunk, got);
  }
  if (contents.size() > limit + 1) contents.resize(limit + 1);
  return ReadStatus::Read;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  // "C:\name" and "\name": the root keeps its separator.
  if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

bool MakeFolders(const std::string& folder, std::string& reason) {
  const std::wstring wide = Wide(folder);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
    reason = Reason(ERROR_DIRECTORY);
    return false;
  }
  std::string parent = FolderOf(folder);
  while (parent.size() > 1 && IsSeparator(parent.back()) && parent != FolderOf(parent)) {
    parent.pop_back();
  }
  if (parent != folder && parent != "." && !MakeFolders(parent, reason)) return false;
  // A new folder inherits the permissions of the one above: in the player's profile, his own.
  if (::CreateDirectoryW(wide.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) {
    return true;
  }
  reason = Reason();
  return false;
}

bool ReplaceContents(const std::string& path, std::string_view bytes, std::string& reason) {
  // A fresh name beside the file; CREATE_NEW never opens a file that is already there.
  std::random_device random;
  std::wstring temporary;
  Handle file(INVALID_HANDLE_VALUE);
  for (int attempt = 0; attempt < 16 && !file.Valid(); ++attempt) {
    temporary = Wide(path + "." + std::to_string(random() % 1000000000u) + ".tmp");
    file.Reset(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid() && ::GetLastError() != ERROR_FILE_EXISTS) {
      reason = Reason();
      return false;
    }
  }
  if (!file.Valid()) {
    reason = Reason(ERROR_FILE_EXISTS);
    return false;
  }
  bool keep = false;
  struct RemoveUnlessKept {
    const std::wstring& path;
    const bool& keep;
    ~RemoveUnlessKept() {
      if (!keep) ::DeleteFileW(path.c_str());
    }
  } removeUnlessKept{temporary, keep};

  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    if (!::WriteFile(file.Get(), bytes.data(), chunk, &written, nullptr)) {
      reason = Reason();
      return false;
    }
    bytes.remove_prefix(written);
  }
  if (!::FlushFileBuffers(file.Get()) || !file.Close() ||
      !::MoveFileExW(temporary.c_str(), Wide(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    reason = Reason();
    return false;
  }
  keep = true;
  return true;
}

}  // namespace io

std::string UserConfigFolder(std::string_view app) {
  wchar_t* roaming = nullptr;
  std::string folder;
  if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming) == S_OK) {
    folder = Utf8(roaming) + "\\" + std::string(app);
  }
  ::CoTaskMemFree(roaming);
  return folder;
}

}  // namespace settings
