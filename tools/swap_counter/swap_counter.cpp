// swap_counter - counts a program's buffer swaps from outside, without changing the program.
//
// Loaded with LD_PRELOAD, this library stands in front of SDL's SDL_GL_SwapWindow: each call
// is counted and handed on to the real function, found with dlsym(RTLD_NEXT, ...). The count
// is written, as decimal text padded to a fixed width, over the start of the file that
// VX_SWAP_COUNT_FILE names, so a test reads the frames shown so far at any moment with `cat`
// and takes the difference of two readings. Every swap is one shown frame: this is the
// number the player's eyes see, whatever the game's own frame-rate reading says.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

struct SDL_Window;

namespace {

using SwapFunction = void (*)(SDL_Window*);

int CountFile() {
  static const int fd = [] {
    const char* path = std::getenv("VX_SWAP_COUNT_FILE");
    return path ? ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  }();
  return fd;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
  static const auto real = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static std::uint64_t swaps = 0;
  if (real) real(window);
  ++swaps;
  if (const int fd = CountFile(); fd >= 0) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%20llu\n", static_cast<unsigned long long>(swaps));
    if (length > 0) (void)!::pwrite(fd, text, static_cast<std::size_t>(length), 0);
  }
}
