// textures.h - the Textures unit: TGA files into mipmapped OpenGL textures.
//
// Index
//   1. LoadTexture / LoadTGA  - the game's entry points (refusals shown as "TGA File Error")
//   2. CreateTexture          - upload with gluBuild2DMipmaps
//   3. CopyPixelSwapped       - BGR(A) to RGB(A), one pixel
// The file parsing itself is tga_decode.h, which touches no OpenGL and is fuzzed.
#pragma once

#include <cstdint>
#include <string_view>

using GLuint = unsigned int;
using GLenum = unsigned int;

void LoadTexture(std::string_view name, GLuint& texture);
bool LoadTGA(std::string_view name, GLuint& texture);
GLuint CreateTexture(std::uint16_t width, std::uint16_t height, GLenum format, const std::uint8_t* pixels);
void CopyPixelSwapped(const std::uint8_t* source, std::uint8_t* target, int bytesPerPixel);
