// vx_files.h - the file operations the best-score file needs beyond reading art: reading a file
// a piece at a time, replacing a file in one step, and a lock between copies of the game. One
// source per side: vx_files_posix.cpp and vx_files_win32.cpp. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vxfiles {

// A file open for reading, closed when it goes.
class InputFile {
 public:
  enum class State { Open, Missing, Refused };  // Missing: there is no such file
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  State GetState() const { return state_; }
  // Reads up to `size` bytes: the count read, 0 at the end of the file, -1 on a failure.
  std::ptrdiff_t Read(char* buffer, std::size_t size);
  // Closes it now; false when the system reports a failure.
  bool Close();

 private:
  std::intptr_t handle_ = -1;  // a descriptor or a HANDLE; -1 is none on both
  State state_ = State::Refused;
};

// Replaces the file at `path` with one holding `bytes`, in one step: the bytes go to a
// temporary file beside it, which is flushed to the disk and then put in its place, so a reader
// sees the old contents or the new, never a part. The new file keeps the old one's permissions
// (a plainly created file's when there was none). False on any failure, which leaves the old
// file as it was and no temporary file behind.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes);

// An exclusive lock tied to the file `path`, between threads and between processes, held for as
// long as it lives and given up by the system should the process die. Where the lock is taken
// on the file itself and it is missing, it is created empty (Created() then says so) so there is
// something to lock; RemoveCreated takes such a file away again while the lock is still held.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return held_; }
  bool Created() const { return created_; }
  void RemoveCreated();

 private:
  std::string path_;
  std::intptr_t handle_ = -1;
  bool held_ = false;
  bool created_ = false;
};

}  // namespace vxfiles
