// vx_system.cpp - tick, message boxes, the quit message, cursor and files on SDL and POSIX.
#include "vx_system.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <utility>

namespace {

// The Windows system tick advances every 15.625 ms (64 Hz). We count whole 1000/64 ms periods of
// the steady clock since the first call and scale them back to milliseconds.
constexpr std::uint64_t TicksPerSecond = 64;

std::uint64_t SteadyMicroseconds() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return static_cast<std::uint64_t>(duration_cast<microseconds>(steady_clock::now() - start).count());
}

std::uint32_t SteadyTick() {
  const std::uint64_t periods = SteadyMicroseconds() * TicksPerSecond / 1000000;
  return static_cast<std::uint32_t>(periods * 1000 / TicksPerSecond);
}

TickSource g_tickSource = nullptr;
MessageBoxHook g_messageBoxHook = nullptr;
SDL_Window* g_boxWindow = nullptr;
bool g_quitPosted = false;

}  // namespace

std::uint32_t GetTickCount() { return g_tickSource ? g_tickSource() : SteadyTick(); }

void SetTickSource(TickSource source) { g_tickSource = source; }

TickPhase RealTickPhase() {
  const std::uint64_t now = SteadyMicroseconds();
  const std::uint64_t index = now * TicksPerSecond / 1000000;
  // The next tick begins at the first whole microsecond at or after (index + 1) / 64 s.
  const std::uint64_t next = ((index + 1) * 1000000 + TicksPerSecond - 1) / TicksPerSecond;
  return TickPhase{index, static_cast<std::uint32_t>(next - now)};
}

void MessageBox(std::string_view caption, std::string_view text) {
  std::cerr << caption << ": " << text << std::endl;
  if (g_messageBoxHook) {
    g_messageBoxHook(caption, text);
    return;
  }
  const std::string captionZ(caption), textZ(text);
  // No owner window: the box stands on its own, as the loader's and the entry's boxes do.
  // Naming the game window (when there is one) makes SDL use its X11 box rather than trying an
  // external dialog program first.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, captionZ.c_str(), textZ.c_str(), g_boxWindow) != 0) {
    std::cerr << "(the message box could not be shown: " << SDL_GetError() << ")" << std::endl;
  }
}

void SetMessageBoxHook(MessageBoxHook hook) { g_messageBoxHook = hook; }

void SetMessageBoxWindow(HWND window) { g_boxWindow = window; }

void PostQuitMessage(int) { g_quitPosted = true; }

bool TakeQuitMessage() { return std::exchange(g_quitPosted, false); }

void ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

LRESULT DefWindowProc(HWND, std::uint32_t, WPARAM, LPARAM) { return 0; }

std::string NativePath(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

namespace {

// An open file descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// The failure an open() error stands for: "File not found" only when there is no such file.
std::string OpenFailure(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "File not found";
    case EACCES:
    case EPERM:
      return "File access denied";
    default:
      return std::strerror(error);
  }
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(std::string_view name) {
  const std::string path = NativePath(name);
  // Not blocking on open: a pipe in the file's place must not hang the game before it is refused.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) throw VxIoError(OpenFailure(errno), name);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) throw VxIoError(std::strerror(errno), name);
  if (S_ISDIR(status.st_mode)) throw VxIoError("Is a directory", name);
  if (!S_ISREG(status.st_mode)) throw VxIoError("Not a regular file", name);

  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t got = 0;
  while (true) {
    if (got == bytes.size()) bytes.resize(got + 4096);  // the file may have grown since fstat
    const ssize_t n = ::read(file.Get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw VxIoError("Read error", name);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}
