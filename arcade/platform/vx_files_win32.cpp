// vx_files_win32.cpp - the Win32 side of vx_files.h: CreateFileW, ReplaceFileW / MoveFileExW,
// and a named mutex as the lock.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <string>

#include "vx_files.h"
#include "vx_utf16_win32.h"

namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Every open here lets others read, write, rename and delete the file meanwhile: the game never
// keeps a file open for long, and a share mode left out would make another copy's save fail.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!::WriteFile(file, bytes.data(), ask, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// A temporary name beside `path` that no one else is using at this moment: the process number
// and a counter, retried on a collision by CREATE_NEW.
std::wstring TemporaryName(const std::wstring& path) {
  static std::atomic<unsigned> counter{0};
  return path + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." + std::to_wstring(counter++) + L".tmp";
}

}  // namespace

namespace vxfiles {

InputFile::InputFile(const std::string& path) {
  const HANDLE file = ::CreateFileW(vxwin::Widen(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  handle_ = reinterpret_cast<std::intptr_t>(file);
  if (file != INVALID_HANDLE_VALUE) {
    state_ = State::Open;
  } else {
    const DWORD error = ::GetLastError();
    state_ = error == ERROR_FILE_NOT_FOUND ? State::Missing : State::Refused;
  }
}

InputFile::~InputFile() {
  if (AsHandle(handle_) != INVALID_HANDLE_VALUE) ::CloseHandle(AsHandle(handle_));
}

std::ptrdiff_t InputFile::Read(char* buffer, std::size_t size) {
  DWORD got = 0;
  const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!::ReadFile(AsHandle(handle_), buffer, ask, &got, nullptr)) return -1;
  return static_cast<std::ptrdiff_t>(got);
}

bool InputFile::Close() {
  const HANDLE file = AsHandle(handle_);
  handle_ = -1;
  return ::CloseHandle(file) != 0;
}

// Putting the new file in place
// -----------------------------
// ReplaceFileW swaps a new file in for an existing one in one step and gives it the old one's
// security and attributes (what fchmod does on POSIX); MoveFileExW with write-through puts it in
// place where there was no file yet. The bytes reach the disk (FlushFileBuffers) before either.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  const std::wstring target = vxwin::Widen(path);
  std::wstring temporary;
  vxwin::Handle file;
  for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
    temporary = TemporaryName(target);
    file.Reset(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr));
    if (!file.Valid() && ::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (!file.Valid()) return false;
  // From here on a failure removes the temporary file before it is reported.
  bool keep = false;
  struct RemoveUnlessKept {
    const std::wstring& path;
    const bool& keep;
    ~RemoveUnlessKept() {
      if (!keep) ::DeleteFileW(path.c_str());
    }
  } removeUnlessKept{temporary, keep};

  if (!WriteAll(file.Get(), bytes)) return false;
  if (!::FlushFileBuffers(file.Get())) return false;
  if (!file.Close()) return false;

  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  // ReplaceFileW carries the old file's attributes over on Windows but not under Wine; set on
  // the new file beforehand, they hold on both.
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (exists && (attributes & kKept) && !::SetFileAttributesW(temporary.c_str(), attributes & kKept)) return false;
  const bool placed =
      exists ? ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                              nullptr) != 0
             : ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!placed) return false;
  keep = true;
  return true;
}

// The lock between copies
// -----------------------
// On Windows the file itself cannot carry the lock: a file open in another process cannot be
// replaced (ReplaceFileW and MoveFileExW refuse while any handle to the target is open), so a
// copy holding the score file open to keep a lock would stop the very save it guards. A lock
// file beside it would stay in the player's folder for good. A named mutex does what flock does
// for the POSIX side: one name per file, exclusive between processes of the player's session,
// and given up by the system when its owner ends, killed or not (the next owner is then told it
// was abandoned, which here only means the previous save did not finish; the file is replaced
// in one step, so it holds the old number or the new). The name is a hash of the file's full
// path with the case folded, as the file system folds it. A mutex belongs to the thread that took
// it, so two threads of one process exclude each other as two processes do; FileLock takes and
// gives it on the same thread (it lives in one scope). Nothing is created on disk (Created() is
// never true).
FileLock::FileLock(const std::string& path) : path_(path) {
  const std::wstring wide = vxwin::Widen(path);
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return;
    if (length < full.size()) {
      full.resize(length);
      break;
    }
    full.resize(length);
  }
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const wchar_t c : full) {
    hash = (hash ^ static_cast<std::uint64_t>(std::towupper(static_cast<wint_t>(c)))) * 1099511628211ull;
  }
  std::wstring name = L"Local\\VxGloam.lock.";
  for (int shift = 60; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(hash >> shift) & 0xF];
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) return;
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
  const DWORD waited = ::WaitForSingleObject(mutex, INFINITE);
  held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

FileLock::~FileLock() {
  if (held_) ::ReleaseMutex(AsHandle(handle_));
  if (handle_ != -1) ::CloseHandle(AsHandle(handle_));
}

void FileLock::RemoveCreated() { created_ = false; }

}  // namespace vxfiles
