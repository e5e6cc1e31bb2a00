// gunner_art_test_images.cpp - the image reader for the art test, on the single-header stb
// reader. This file compiles the reader's implementation and so is built with warnings
// relaxed.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
