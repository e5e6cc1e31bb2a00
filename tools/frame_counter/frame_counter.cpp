// frame_counter - counts the frames a program shows, from outside and without changing it.
//
// Loaded with LD_PRELOAD, this library stands in front of the two calls that put a finished
// frame on screen: SDL's SDL_GL_SwapWindow (VxGloam) and GLX's glXSwapBuffers (FLTK's GL
// window, which ridgegun's viewer is). Each call is handed on to the real function, found with
// dlsym(RTLD_NEXT, ...), and counted. SDL reaches glXSwapBuffers through a pointer of its own,
// so a VxGloam frame is counted once, in SDL_GL_SwapWindow.
//
// The count is written as decimal text padded to a fixed width over the start of the file that
// VX_FRAME_COUNT_FILE names, so a watcher reads the frames shown so far at any moment with `cat`
// and compares two readings: a count that stands still while the program runs is a hang.
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

struct SDL_Window;

namespace {

int CountFile() {
  static const int fd = [] {
    const char* path = std::getenv("VX_FRAME_COUNT_FILE");
    return path ? ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  }();
  return fd;
}

void CountFrame() {
  static std::uint64_t frames = 0;
  ++frames;
  if (const int fd = CountFile(); fd >= 0) {
    char text[32];
    const int length =
        std::snprintf(text, sizeof text, "%20llu\n", static_cast<unsigned long long>(frames));
    if (length > 0) (void)!::pwrite(fd, text, static_cast<std::size_t>(length), 0);
  }
}

template <class Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
  static const auto real = Real<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
  if (real) real(window);
  CountFrame();
}

extern "C" __attribute__((visibility("default"))) void glXSwapBuffers(Display* display,
                                                                     GLXDrawable drawable) {
  static const auto real = Real<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
  if (real) real(display, drawable);
  CountFrame();
}
