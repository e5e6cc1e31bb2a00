// stb_png.cpp - stb_image's PNG reader, compiled once here rather than inside a test file (it
// is a large body of C that would be rebuilt with every change to the test).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
