// gl_bitmap_font.h - a bitmap font rasterised from a system font, for HUD text.
//
// Index
//   1. Text placement enums - alignment, layout
//   2. TGLFontDescription   - name, height, style, colour
//   3. TGLFontRange         - a run of characters mapped to glyph indices
//   4. TGLWindowsBitmapFont - builds a glyph atlas and draws strings in window pixels
//   5. Font files           - where a font's file is found: the lookup the adapter installs
//
// The font's file is found by the window system's font lookup (SetFontFileLookup: fontconfig
// on Linux, so "Arial" bold becomes Liberation Sans Bold there), rasterised with FreeType into one texture atlas the first time it is used,
// and built again when Font or Ranges change. A negative Height is the character height in
// pixels (the em size); a positive one is the cell height (ascent plus descent).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gl_render_context.h"
#include "gl_texture.h"
#include "gl_types.h"

namespace scene {

// -- 1. Text placement enums --------------------------------------------------------------------
enum TGLTextAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TGLTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };

// -- 2. TGLFontDescription ----------------------------------------------------------------------
struct TGLFontDescription {
  std::string Name = "Arial";
  int Height = -11;
  bool Bold = false;
  bool Italic = false;
  TColor Color{1.0f, 1.0f, 1.0f, 1.0f};
  friend bool operator==(const TGLFontDescription&, const TGLFontDescription&) = default;
};

// -- 3. TGLFontRange ----------------------------------------------------------------------------
// Characters StartASCII..StopASCII become glyphs StartGlyphIdx, StartGlyphIdx + 1, ...
// Characters in no range are not drawn and take no room.
struct TGLFontRange {
  unsigned char StartASCII = ' ';
  unsigned char StopASCII = 'z';
  int StartGlyphIdx = 0;
  friend bool operator==(const TGLFontRange&, const TGLFontRange&) = default;
};

class EGLFontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// -- 4. TGLWindowsBitmapFont --------------------------------------------------------------------
class TGLWindowsBitmapFont {
 public:
  TGLWindowsBitmapFont();
  TGLWindowsBitmapFont(const TGLWindowsBitmapFont&) = delete;
  TGLWindowsBitmapFont& operator=(const TGLWindowsBitmapFont&) = delete;

  TGLFontDescription Font;
  std::vector<TGLFontRange> Ranges{TGLFontRange{}};

  // Metrics in pixels (the font is built on first use; EGLFontError when no font is found).
  int CharHeight();  // ascent + descent: one line
  int Ascent();
  int TextWidth(const std::string& text);  // widest line
  // The font file fontconfig chose.
  std::string FontFile();

  // Draws `text` (lines split at '\n') in window pixels with the current modelview taken as
  // the pixel frame (the overlay pass). x is the left edge, the centre or the right edge by
  // `alignment`; y the top, the middle or the bottom of the text block by `layout`. The
  // colour is Font.Color times `modulate`.
  void RenderString(TRenderContext& ctx, const std::string& text, float x, float y,
                    TGLTextAlignment alignment, TGLTextLayout layout, const TColor& modulate);

  // The glyph quads RenderString draws for the same arguments, in window pixels, with their
  // places in the atlas (t = 1 is the atlas's top row), and the atlas texture they read.
  struct TGlyphQuad {
    float x0, y0, x1, y1;
    float u0, vTop, u1, vBottom;
  };
  std::vector<TGlyphQuad> StringQuads(const std::string& text, float x, float y,
                                      TGLTextAlignment alignment, TGLTextLayout layout);
  const TGLTexture& Atlas() {
    EnsureBuilt();
    return atlas_;
  }

 private:
  struct TGlyph {
    bool present = false;
    int x = 0, y = 0, width = 0, height = 0;  // cell in the atlas, y from the top
    int bearingX = 0, bearingY = 0, advance = 0;
  };
  // The glyphs of every range, rasterised: metrics, coverage (one byte a pixel, row by row)
  // and the order they were made in, which is the order they are packed in.
  struct TRasterised {
    int ascent = 0, descent = 0;
    std::vector<TGlyph> glyphs;
    std::vector<std::vector<std::uint8_t>> coverage;
    std::vector<std::size_t> order;
  };
  void EnsureBuilt();
  // StringQuads, kept for the last few strings drawn: HUD text mostly stays the same from
  // frame to frame, and laying it out again means splitting lines and looking up each glyph.
  const std::vector<TGlyphQuad>& LaidOut(const std::string& text, float x, float y,
                                         TGLTextAlignment alignment, TGLTextLayout layout);
  TRasterised Load(const std::string& file, int faceIndex) const;
  static int Pack(TRasterised& font);
  void Upload(const TRasterised& font, int atlasHeight);
  const TGlyph* GlyphFor(unsigned char c) const;
  int LineWidth(const std::string& line) const;

  bool built_ = false;
  TGLFontDescription builtFont_;
  std::vector<TGLFontRange> builtRanges_;
  std::string fontFile_;
  int ascent_ = 0;
  int descent_ = 0;
  std::vector<TGlyph> glyphs_;
  TGLTexture atlas_;
  struct TLaidOut {
    std::string text;
    float x, y;
    TGLTextAlignment alignment;
    TGLTextLayout layout;
    std::vector<TGlyphQuad> quads;
  };
  std::vector<TLaidOut> laidOut_;  // oldest first; emptied when the font is built again
};

// -- 5. Font files ------------------------------------------------------------------------------
// A font file and the face in it.
struct TGLFontFile {
  std::string path;  // UTF-8
  int index = 0;
};
// The file that draws a description's family, weight and slant best, or nothing when there is
// none. The pack knows no font folders: the adapter installs the system's lookup. Until one is
// installed every font is missing (EGLFontError when it is built).
using TGLFontFileLookup = std::function<std::optional<TGLFontFile>(const TGLFontDescription&)>;
void SetFontFileLookup(TGLFontFileLookup lookup);

}  // namespace scene
