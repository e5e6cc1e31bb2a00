// vx_utf16_win32.h - UTF-8 (the game's text and paths) to UTF-16 (the Win32 calls) and back.
// Included only by the Win32 sides of the platform units.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <string_view>

namespace vxwin {

inline std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int wide = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(wide), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), wide);
  return out;
}

inline std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int narrow = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(narrow), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), narrow, nullptr, nullptr);
  return out;
}

// A kernel handle, closed when it goes. INVALID_HANDLE_VALUE and null both mean none.
class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
  ~Handle() {
    if (Valid()) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  void Reset(HANDLE handle) {
    if (Valid()) ::CloseHandle(handle_);
    handle_ = handle;
  }
  bool Valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  // Closes it now; false when the system reports a failure.
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = nullptr;
    return ::CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

// The path of a known folder (FOLDERID_...), made when missing, or "" when the system has none.
inline std::wstring KnownFolder(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  const HRESULT result = ::SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path);
  std::wstring out = SUCCEEDED(result) && path ? path : L"";
  ::CoTaskMemFree(path);  // owed even when the call failed
  return out;
}

}  // namespace vxwin
