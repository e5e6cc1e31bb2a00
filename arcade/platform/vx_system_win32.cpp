// vx_system_win32.cpp - the Win32 side of vx_system_os.h: the error box (MessageBoxW), reading
// files with CreateFileW, the exe's folder for the art and %APPDATA%\VxGloam for the player's
// files, and a 1 ms timer while the window lives.
#include <windows.h>
#include <shlobj.h>
#include <timeapi.h>

#include <algorithm>
#include <iostream>

#include "vx_system_os.h"
#include "vx_utf16_win32.h"

namespace {

// The system's words for an error code, in UTF-8, without the line end it ends with.
std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length ? std::wstring(text, length) : L"Error " + std::to_wstring(error);
  ::LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.')) {
    message.pop_back();
  }
  return vxwin::Narrow(message);
}

// The failure an open error stands for: "File not found" only when there is no such file.
std::string OpenFailure(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return "File not found";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return "File access denied";
    default:
      return SystemMessage(error);
  }
}

// The folder part of a path, with its trailing separator.
std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace

namespace vxos {

void ShowErrorBox(const std::string& caption, const std::string& text, SDL_Window*) {
  // No owner window: the box stands on its own, as the loader's and the entry's boxes do.
  if (::MessageBoxW(nullptr, vxwin::Widen(text).c_str(), vxwin::Widen(caption).c_str(),
                    MB_OK | MB_ICONERROR | MB_SETFOREGROUND) == 0) {
    std::cerr << "(the message box could not be shown: " << SystemMessage(::GetLastError()) << ")" << std::endl;
  }
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::string_view name) {
  const std::wstring wide = vxwin::Widen(path);
  // A folder cannot be opened as a file at all (access denied), so it is told apart first.
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    throw VxIoError("Is a directory", name);
  }
  vxwin::Handle file(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) throw VxIoError(OpenFailure(::GetLastError()), name);
  // A pipe, a console or a device in the file's place is refused before it is read.
  if (::GetFileType(file.Get()) != FILE_TYPE_DISK) throw VxIoError("Not a regular file", name);
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size)) throw VxIoError("Read error", name);

  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
  std::size_t got = 0;
  while (true) {
    if (got == bytes.size()) bytes.resize(got + 4096);  // the file may have grown since
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 30));
    DWORD n = 0;
    if (!::ReadFile(file.Get(), bytes.data() + got, ask, &n, nullptr)) throw VxIoError("Read error", name);
    if (n == 0) break;
    got += n;
  }
  bytes.resize(got);
  return bytes;
}

std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};  // no name to go by: the working folder it is
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // cut short: try a longer buffer
  }
  return vxwin::Narrow(FolderOf(path));
}

std::string PlayerFolder() {
  const std::wstring roaming = vxwin::KnownFolder(FOLDERID_RoamingAppData);
  if (roaming.empty()) throw VxIoError("Cannot find the folder", "%APPDATA%");
  const std::wstring folder = roaming + L"\\VxGloam";
  if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    throw VxIoError("Cannot make the folder", vxwin::Narrow(folder));
  }
  return vxwin::Narrow(folder + L"\\");
}

// Windows has no signal for a file grown past a limit: a write that fails just fails.
void IgnoreFileSizeSignal() {}

FineTimer::FineTimer() : held_(::timeBeginPeriod(1) == TIMERR_NOERROR) {}

FineTimer::~FineTimer() {
  if (held_) ::timeEndPeriod(1);
}

}  // namespace vxos
