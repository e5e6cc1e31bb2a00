// vx_system.cpp - tick, message boxes, the quit message, cursor and files on SDL and POSIX.
#include "vx_system.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <new>
#include <utility>

namespace {

// The Windows system tick advances every 15.625 ms (64 Hz). We count whole 1000/64 ms periods of
// the steady clock since the first call and scale them back to milliseconds.
std::uint32_t SteadyTick() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  const auto elapsed = duration_cast<microseconds>(steady_clock::now() - start).count();
  const auto periods = static_cast<std::uint64_t>(elapsed) * 64 / 1000000;
  return static_cast<std::uint32_t>(periods * 1000 / 64);
}

TickSource g_tickSource = nullptr;
MessageBoxHook g_messageBoxHook = nullptr;
SDL_Window* g_boxWindow = nullptr;
bool g_quitPosted = false;

}  // namespace

std::uint32_t GetTickCount() { return g_tickSource ? g_tickSource() : SteadyTick(); }

void SetTickSource(TickSource source) { g_tickSource = source; }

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

void MessageBox(std::string_view caption, std::string_view text) {
  std::cerr << caption << ": " << text << std::endl;
  if (g_messageBoxHook) {
    g_messageBoxHook(caption, text);
    return;
  }
  const std::string captionZ(caption), textZ(text);
  BoxWatch watch;
  // No owner window: the box stands on its own, as the loader's and the entry's boxes do.
  // Naming the game window (when there is one) makes SDL use its X11 box rather than trying an
  // external dialog program first.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, captionZ.c_str(), textZ.c_str(), g_boxWindow) != 0 &&
      watch.EndSignal() == 0) {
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

std::vector<std::uint8_t> ReadWholeFile(std::string_view name) {
  std::ifstream file(NativePath(name), std::ios::binary);
  if (!file) throw VxIoError("File not found", name);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw VxIoError("Read error", name);
  return bytes;
}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }
