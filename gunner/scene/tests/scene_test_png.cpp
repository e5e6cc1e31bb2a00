// scene_test_png.cpp - stb_image_write's PNG writer for test screenshots (third-party code:
// its warnings do not fail the build).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
