// tga_decode.h - Truevision TGA bytes into RGB(A) pixels, with no OpenGL and no file access.
// The Textures unit reads the file and uploads the result; the fuzz target feeds bytes straight in.
//
// Index
//   1. TgaImage / TgaRefusal - what a decode yields
//   2. DecodeTga             - the whole file's bytes in, an image or a refusal out
//   3. CopyPixelSwapped      - the one pixel copy both the decoder and the Textures unit use
#pragma once

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

// -- 1. TgaImage / TgaRefusal -------------------------------------------------------------------
// Pixels in red-green-blue(-alpha) order, rows in the order the file stores them: the first
// stored row is the first row here whatever the descriptor's origin bits say.
struct TgaImage {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  int bytesPerPixel = 0;  // 3 or 4
  std::vector<std::uint8_t> pixels;  // width * height * bytesPerPixel bytes
};

// Why a file was not decoded. The loader turns each kind into its own message; a short header is
// an input/output failure rather than a refusal.
enum class TgaRefusal {
  ShortHeader,   // fewer than the 18 header bytes
  WrongType,     // image type neither 2 (true colour) nor 10 (run-length true colour)
  ColourMapped,  // colour-map type not 0
  WrongDepth,    // neither 24 nor 32 bits per pixel
  ShortData,     // pixel or packet data missing, or an empty image
};

using TgaDecodeResult = std::variant<TgaImage, TgaRefusal>;

// -- 2. DecodeTga -------------------------------------------------------------------------------
// Checks in the loader's order: header length, image type, colour-map type, depth; then the size.
// Pixel data starts right after the 18-byte header (an image-ID field is not skipped).
// Never reads or writes out of bounds and never allocates more than the file can fill.
TgaDecodeResult DecodeTga(std::span<const std::uint8_t> file);

// -- 3. CopyPixelSwapped ------------------------------------------------------------------------
// Copies one pixel of 3 or 4 bytes, exchanging the first and third (blue-green-red to
// red-green-blue; alpha stays fourth). Declared again in textures.h, where the game sees it.
void CopyPixelSwapped(const std::uint8_t* source, std::uint8_t* target, int bytesPerPixel);
