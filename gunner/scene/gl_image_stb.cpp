// gl_image_stb.cpp - the one place stb_image's implementation is compiled, with only the
// reader it serves here (TGA; JPEG goes to libjpeg-turbo and BMP to gl_image_bmp.cpp, see
// gl_image.cpp). Its warnings do not fail the build (see CMakeLists.txt): the code is a
// third-party single-file library.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
