// textures_posix_test.cpp - art files that POSIX alone can put in a file's place: a pipe (which
// must not hang the game) and a file the player may not read. Both end the program as any other
// input/output failure does.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gl_test_window.h"
#include "scratch_folder.h"
#include "textures.h"
#include "vx_system.h"

namespace {

TEST_F(GfxWindowTest, APipeOrAnUnreadableFileThrowsAnIoErrorNamingTheFailure) {
  ScratchFolder dir("vx_textures_posix_");
  const std::string pipe = dir.Path().string() + "\\pipe.tga";
  ASSERT_EQ(::mkfifo(NativePath(pipe).c_str(), 0600), 0);
  struct Case {
    std::string name;
    std::string message;
  };
  std::vector<Case> cases = {{pipe, "Not a regular file: " + pipe}};
  // Root reads a file whatever its permission bits say, so the row needs an ordinary user.
  if (::geteuid() != 0) {
    const std::string locked = dir.Path().string() + "\\locked.tga";
    std::ofstream(NativePath(locked), std::ios::binary) << std::string(21, '\0');
    std::filesystem::permissions(NativePath(locked), std::filesystem::perms::none);
    cases.push_back({locked, "File access denied: " + locked});
  }
  for (const auto& c : cases) {
    GLuint texture = 77;
    try {
      LoadTexture(c.name, texture);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const VxIoError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(texture, 77u);
  }
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
