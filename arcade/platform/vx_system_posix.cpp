// vx_system_posix.cpp - the POSIX side of vx_system_os.h: the error box (SDL's, watched while it
// is up), reading files with open and read, the working folder, SIGXFSZ.
#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>
#include <mutex>
#include <new>

#include "vx_system_os.h"

// A box that goes with the game
// -----------------------------
// SDL shows an X11 message box from a child process that it forks and then waits for. That child
// inherits SDL's SIGTERM and SIGINT handlers, which only post a quit event, and the game, blocked
// in the wait, cannot act on one: left alone, a SIGTERM while a box is up ends neither the game
// nor the box. So while a box is open:
//  - a fork handler (pthread_atfork) gives the child the default action for those signals and
//    PR_SET_PDEATHSIG, so the kernel kills the box when the game process dies, SIGKILL included;
//  - the game's own SIGTERM and SIGINT forward the signal to the box, so SDL's wait returns and
//    reaps it; the signal is raised again once the box is gone, and the game then ends as it
//    does for that signal at any other moment.
// The child's process number is passed through a shared page. The child stores its number, then
// reads whether a signal came; the game's handler stores the signal, then reads the number. Both
// are sequentially consistent atomics, so a signal that arrives while the child starts up is seen
// by one side or the other: the child then leaves at once instead of showing the box.
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT};

struct BoxShared {
  std::atomic<pid_t> child{0};
  std::atomic<int> endSignal{0};
};
BoxShared* g_boxShared = nullptr;           // one shared anonymous page, made at the first box
volatile sig_atomic_t g_boxOpening = 0;     // set while SDL shows a box (copied into its child)
pid_t g_boxParent = 0;

void OnForkInChild() {
  if (!g_boxOpening) return;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != g_boxParent) ::_exit(1);  // the game died before the line above took hold
  for (const int sig : kEndSignals) ::signal(sig, SIG_DFL);
  g_boxShared->child.store(::getpid());
  if (g_boxShared->endSignal.load() != 0) ::_exit(1);
}

void ForwardEndSignal(int sig) {
  g_boxShared->endSignal.store(sig);
  const pid_t child = g_boxShared->child.load();
  if (child > 0) ::kill(child, SIGTERM);
}

bool PrepareBoxWatch() {
  static std::once_flag once;
  std::call_once(once, [] {
    void* page = ::mmap(nullptr, sizeof(BoxShared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return;
    g_boxShared = new (page) BoxShared;
    ::pthread_atfork(nullptr, nullptr, OnForkInChild);
  });
  return g_boxShared != nullptr;
}

// Watches the box for as long as it lives: forwards the end signals to it and raises the one
// that came, if any, once the box is closed and the game's own handlers are back.
class BoxWatch {
 public:
  BoxWatch() : active_(PrepareBoxWatch()) {
    if (!active_) return;
    g_boxShared->child.store(0);
    g_boxShared->endSignal.store(0);
    g_boxParent = ::getpid();
    struct sigaction forward {};
    forward.sa_handler = ForwardEndSignal;
    sigemptyset(&forward.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) ::sigaction(kEndSignals[i], &forward, &previous_[i]);
    g_boxOpening = 1;
  }
  BoxWatch(const BoxWatch&) = delete;
  BoxWatch& operator=(const BoxWatch&) = delete;
  ~BoxWatch() {
    if (!active_) return;
    g_boxOpening = 0;
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) ::sigaction(kEndSignals[i], &previous_[i], nullptr);
    if (const int sig = EndSignal()) ::raise(sig);
  }
  int EndSignal() const { return active_ ? g_boxShared->endSignal.load() : 0; }

 private:
  bool active_;
  struct sigaction previous_[std::size(kEndSignals)] {};
};

}  // namespace

namespace vxos {

void ShowErrorBox(const std::string& caption, const std::string& text, SDL_Window* window) {
  BoxWatch watch;
  // No owner window: the box stands on its own, as the loader's and the entry's boxes do.
  // Naming the game window (when there is one) makes SDL use its X11 box rather than trying an
  // external dialog program first.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), window) != 0 &&
      watch.EndSignal() == 0) {
    std::cerr << "(the message box could not be shown: " << SDL_GetError() << ")" << std::endl;
  }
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

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::string_view name) {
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

// Here the art and the player's files are in the working folder, as they have always been.
std::string ProgramFolder() { return {}; }
std::string PlayerFolder() { return {}; }

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

// Sleeps here end on time already.
FineTimer::FineTimer() = default;
FineTimer::~FineTimer() = default;

}  // namespace vxos
