// gl_bitmap_font.cpp - FreeType rasterisation of the font file the lookup finds, and atlas
// drawing.
#include "gl_bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

// clang-format off
#include <ft2build.h>
#include FT_FREETYPE_H
// clang-format on

#include <glm/gtc/type_ptr.hpp>

#include "gl_state.h"

namespace scene {

namespace {
// -- RAII for the C libraries -------------------------------------------------------------------
struct FtLibraryFree {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
using FtLibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, FtLibraryFree>;

struct FtFaceFree {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FtFacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FtFaceFree>;

// The function-local static is built on first call, so the lookup can be set even while other
// static objects are still being constructed. All fonts share this one slot, which starts empty.
TGLFontFileLookup& FontFileLookup() {
  static TGLFontFileLookup lookup;
  return lookup;
}

// An unset lookup, a lookup without an answer and an answer with an empty path all end in the same
// exception, so callers always get a path to open.
TGLFontFile MatchFont(const TGLFontDescription& font) {
  std::optional<TGLFontFile> found;
  if (const TGLFontFileLookup& lookup = FontFileLookup()) found = lookup(font);
  if (!found || found->path.empty()) throw EGLFontError("Could not find font " + font.Name);
  return *found;
}

// The smallest power of two not below the value: 100 gives 128, 128 stays 128, and anything up to
// 1 gives 1.
int RoundUpPowerOfTwo(int value) {
  int p = 1;
  while (p < value) p *= 2;
  return p;
}

// Splits at line feeds and drops one carriage return before each. A final line feed adds no line
// ("a\n" is one line), while an empty line in the middle counts. Empty text still yields one empty
// line, so it is laid out with the height of one line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream stream(text);
  while (std::getline(stream, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}
}  // namespace

// Fonts already built keep their atlas, because EnsureBuilt compares only Font and Ranges, not the
// lookup.
void SetFontFileLookup(TGLFontFileLookup lookup) { FontFileLookup() = std::move(lookup); }

TGLWindowsBitmapFont::TGLWindowsBitmapFont() {
  atlas_.Disabled = false;
  atlas_.TextureMode = tmModulate;
  // Glyphs are drawn at whole pixels, one texel per pixel: nearest sampling keeps them sharp.
  atlas_.MinFilter = miNearest;
  atlas_.MagFilter = maNearest;
}

// -- Building -----------------------------------------------------------------------------------
// Three phases, each its own function: load (the lookup finds the file; FreeType rasterises
// the glyphs of every range, hinted, anti-aliased grey), pack (left to right in rows of a
// 256-pixel-wide atlas, one pixel apart, in the order they were loaded) and upload (the atlas
// becomes the texture's picture: white with the coverage as alpha, so the drawing colour
// tints it through modulation).
namespace {
constexpr int kAtlasWidth = 256;
}  // namespace

// Metrics and drawing call this first, so a change to Font or Ranges takes effect at the next use.
// A failed lookup or load throws before any member has changed, and since the built copies are
// stored last, the next call tries again.
void TGLWindowsBitmapFont::EnsureBuilt() {
  if (built_ && builtFont_ == Font && builtRanges_ == Ranges) return;
  const TGLFontFile match = MatchFont(Font);
  TRasterised font = Load(match.path, match.index);
  const int atlasHeight = Pack(font);
  Upload(font, atlasHeight);
  ascent_ = font.ascent;
  descent_ = font.descent;
  // Moved only after Upload, which still reads the cells from the local table.
  glyphs_ = std::move(font.glyphs);
  fontFile_ = match.path;
  builtFont_ = Font;
  builtRanges_ = Ranges;
  built_ = true;
  // Cached quads hold positions and texture coordinates of the previous atlas, so they cannot
  // outlive it.
  laidOut_.clear();
}

// Fills a table with one slot per glyph index, where character c of a range goes to StartGlyphIdx
// + c - StartASCII. GlyphFor repeats this formula, so the two must change together.
TGLWindowsBitmapFont::TRasterised TGLWindowsBitmapFont::Load(const std::string& file,
                                                              int faceIndex) const {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) throw EGLFontError("Could not start FreeType");
  const FtLibraryPtr library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), file.c_str(), faceIndex, &rawFace) != 0) {
    throw EGLFontError("Could not load font file " + file);
  }
  // Declared after the library, so it is destroyed first: a face must be released while its
  // library still exists.
  const FtFacePtr face(rawFace);
  // A negative Height is the em size itself: -16 gives 16 pixels. A positive one is converted
  // below; the descender is negative, so the subtraction adds it. Height 20 with 2048 units per
  // em, ascender 1900 and descender -500 gives 20 * 2048 / 2400, rounded to 17.
  FT_UInt pixelHeight = static_cast<FT_UInt>(std::abs(Font.Height));
  if (Font.Height > 0 && face->ascender - face->descender > 0) {
    // A cell height: scale the em so that ascent plus descent fill it.
    pixelHeight =
        static_cast<FT_UInt>(std::lround(static_cast<double>(Font.Height) * face->units_per_EM /
                                         (face->ascender - face->descender)));
  }
  if (pixelHeight == 0) pixelHeight = 1;
  // A width of 0 tells FreeType to use the height for both directions.
  if (FT_Set_Pixel_Sizes(face.get(), 0, pixelHeight) != 0) {
    throw EGLFontError("Font " + Font.Name + " has no size " + std::to_string(pixelHeight));
  }
  TRasterised font;
  // FreeType metrics are in 1/64 pixel. Adding 63 before the shift rounds up, so no partial row is
  // lost: 832 gives 13 and 833 gives 14. The descender's sign is turned to make a positive depth.
  font.ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  font.descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);

  // The table reaches the highest index of any valid range; it is a maximum, not a sum, so ranges
  // may overlap. A single range 32 to 126 starting at index 0 needs 95 slots. Slots no range
  // covers stay not present.
  int glyphCount = 0;
  for (const TGLFontRange& range : Ranges) {
    if (range.StopASCII >= range.StartASCII && range.StartGlyphIdx >= 0) {
      glyphCount =
          std::max(glyphCount, range.StartGlyphIdx + range.StopASCII - range.StartASCII + 1);
    }
  }
  font.glyphs.resize(static_cast<std::size_t>(glyphCount));
  font.coverage.resize(font.glyphs.size());

  for (const TGLFontRange& range : Ranges) {
    if (range.StopASCII < range.StartASCII || range.StartGlyphIdx < 0) continue;
    for (int c = range.StartASCII; c <= range.StopASCII; ++c) {
      const auto index = static_cast<std::size_t>(range.StartGlyphIdx + c - range.StartASCII);
      // Where ranges share a slot, the first one to fill it wins, which also keeps the slot from
      // entering the packing order twice.
      if (font.glyphs[index].present) continue;
      // A character that fails to load leaves its slot not present; text then skips it without
      // moving the pen.
      if (FT_Load_Char(face.get(), static_cast<FT_ULong>(c), FT_LOAD_RENDER) != 0) continue;
      // The slot belongs to the face and is overwritten by the next load, so the pixels are copied
      // out here.
      const FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      TGlyph& glyph = font.glyphs[index];
      glyph.present = true;
      glyph.width = static_cast<int>(bitmap.width);
      glyph.height = static_cast<int>(bitmap.rows);
      glyph.bearingX = slot->bitmap_left;
      glyph.bearingY = slot->bitmap_top;
      // Rounded to the nearest pixel: 470/64 gives 7, 480/64 gives 8. Whole advances keep each
      // glyph on the pixel grid.
      glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
      font.order.push_back(index);
      auto& coverage = font.coverage[index];
      coverage.resize(static_cast<std::size_t>(glyph.width) *
                      static_cast<std::size_t>(glyph.height));
      for (int row = 0; row < glyph.height; ++row) {
        for (int col = 0; col < glyph.width; ++col) {
          std::uint8_t value = 0;
          if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            value = bitmap.buffer[row * bitmap.pitch + col];
          } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            // One bit per pixel, highest bit first: column 10 is in byte 1 under mask 0x20. Rows
            // are pitch bytes apart, which can exceed the bytes the pixels need.
            const std::uint8_t byte = bitmap.buffer[row * bitmap.pitch + col / 8];
            value = (byte & (0x80 >> (col % 8))) != 0 ? 255 : 0;
          }
          coverage[static_cast<std::size_t>(row * glyph.width + col)] = value;
        }
      }
    }
  }
  return font;
}

// Places every loaded glyph's cell in the atlas and answers the atlas height (a power of two).
int TGLWindowsBitmapFont::Pack(TRasterised& font) {
  int penX = 1;
  int penY = 1;
  int rowHeight = 0;
  for (const std::size_t index : font.order) {
    TGlyph& glyph = font.glyphs[index];
    // The extra 1 keeps a free column at the right edge: a glyph 10 wide still fits at 245 (245 +
    // 10 + 1 = 256) but at 246 starts a new row.
    if (penX + glyph.width + 1 > kAtlasWidth) {
      penX = 1;
      penY += rowHeight + 1;
      rowHeight = 0;
    }
    glyph.x = penX;
    glyph.y = penY;
    penX += glyph.width + 1;
    rowHeight = std::max(rowHeight, glyph.height);
  }
  // One empty row is left below the last cells: a row at 33 with height 14 needs 48 and gives 64.
  // With no glyphs the result is 2, so the atlas never has zero height.
  return RoundUpPowerOfTwo(penY + rowHeight + 1);
}

// The atlas picture, handed to the texture (which reaches the driver when next prepared).
void TGLWindowsBitmapFont::Upload(const TRasterised& font, int atlasHeight) {
  TGLImage atlas(kAtlasWidth, atlasHeight, 255, 255, 255, 0);
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
    const TGlyph& glyph = font.glyphs[i];
    if (!glyph.present) continue;
    for (int row = 0; row < glyph.height; ++row) {
      for (int col = 0; col < glyph.width; ++col) {
        atlas.Pixel(glyph.x + col, glyph.y + row)[3] =
            font.coverage[i][static_cast<std::size_t>(row * glyph.width + col)];
      }
    }
  }
  atlas_.Image.Assign(std::move(atlas));
}

// Needs a finished build, as it reads Ranges together with the built table. The first range
// holding c decides: if its slot is not present the answer is nullptr, and later ranges are not
// tried.
const TGLWindowsBitmapFont::TGlyph* TGLWindowsBitmapFont::GlyphFor(unsigned char c) const {
  for (const TGLFontRange& range : Ranges) {
    if (c >= range.StartASCII && c <= range.StopASCII && range.StartGlyphIdx >= 0) {
      const auto index = static_cast<std::size_t>(range.StartGlyphIdx + c - range.StartASCII);
      if (index < glyphs_.size() && glyphs_[index].present) return &glyphs_[index];
      return nullptr;
    }
  }
  return nullptr;
}

int TGLWindowsBitmapFont::LineWidth(const std::string& line) const {
  int width = 0;
  for (const char c : line) {
    // The cast matters where char is signed: codes above 127 would be negative and match no range.
    // Each byte is looked up alone, without kerning, just as StringQuads does, so alignment agrees
    // with what is drawn.
    if (const TGlyph* glyph = GlyphFor(static_cast<unsigned char>(c))) width += glyph->advance;
  }
  return width;
}

// -- Metrics ------------------------------------------------------------------------------------
int TGLWindowsBitmapFont::CharHeight() {
  EnsureBuilt();
  return ascent_ + descent_;
}

int TGLWindowsBitmapFont::Ascent() {
  EnsureBuilt();
  return ascent_;
}

int TGLWindowsBitmapFont::TextWidth(const std::string& text) {
  EnsureBuilt();
  int widest = 0;
  for (const std::string& line : Lines(text)) widest = std::max(widest, LineWidth(line));
  return widest;
}

std::string TGLWindowsBitmapFont::FontFile() {
  EnsureBuilt();
  return fontFile_;
}

// -- Drawing ------------------------------------------------------------------------------------
std::vector<TGLWindowsBitmapFont::TGlyphQuad> TGLWindowsBitmapFont::StringQuads(
    const std::string& text, float x, float y, TGLTextAlignment alignment, TGLTextLayout layout) {
  EnsureBuilt();
  const std::vector<std::string> lines = Lines(text);
  const int lineHeight = ascent_ + descent_;
  const float blockHeight = static_cast<float>(lineHeight * static_cast<int>(lines.size()));
  float top = y;
  if (layout == tlCenter) top = y - blockHeight / 2.0f;
  if (layout == tlBottom) top = y - blockHeight;
  // Centring can give half pixels, and nearest sampling needs whole ones. Two lines of height 15
  // centred on y = 100 start at 85.
  top = std::round(top);

  const float atlasW = static_cast<float>(atlas_.Image.Width());
  const float atlasH = static_cast<float>(atlas_.Image.Height());
  std::vector<TGlyphQuad> quads;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const int width = LineWidth(line);
    float left = x;
    if (alignment == taCenter) left = x - static_cast<float>(width) / 2.0f;
    if (alignment == taRightJustify) left = x - static_cast<float>(width);
    int penX = static_cast<int>(std::round(left));
    // The y axis runs downwards. With top 85, line height 15 and ascent 12, the second line's
    // baseline is 85 + 15 + 12 = 112.
    const int baseline = static_cast<int>(top) + static_cast<int>(n) * lineHeight + ascent_;
    for (const char c : line) {
      const TGlyph* glyph = GlyphFor(static_cast<unsigned char>(c));
      if (glyph == nullptr) continue;
      // A space has no pixels and gets no quad, but still moves the pen below.
      if (glyph->width > 0 && glyph->height > 0) {
        const auto x0 = static_cast<float>(penX + glyph->bearingX);
        const auto y0 = static_cast<float>(baseline - glyph->bearingY);
        // The atlas is uploaded bottom row first: its top row is at v = 1.
        quads.push_back({x0, y0, x0 + static_cast<float>(glyph->width),
                         y0 + static_cast<float>(glyph->height),
                         static_cast<float>(glyph->x) / atlasW,
                         1.0f - static_cast<float>(glyph->y) / atlasH,
                         static_cast<float>(glyph->x + glyph->width) / atlasW,
                         1.0f - static_cast<float>(glyph->y + glyph->height) / atlasH});
      }
      penX += glyph->advance;
    }
  }
  return quads;
}

// Keeps the last four layouts so that text repeated at the same place is not laid out again. The
// returned reference holds only until the next call, which may erase or move entries. Colour is
// not part of the key, since quads carry none.
const std::vector<TGLWindowsBitmapFont::TGlyphQuad>& TGLWindowsBitmapFont::LaidOut(
    const std::string& text, float x, float y, TGLTextAlignment alignment,
    TGLTextLayout layout) {
  EnsureBuilt();
  for (const TLaidOut& entry : laidOut_) {
    if (entry.x == x && entry.y == y && entry.alignment == alignment && entry.layout == layout &&
        entry.text == text) {
      return entry.quads;
    }
  }
  constexpr std::size_t kKept = 4;
  // The oldest entry goes first; a hit does not renew an entry's place.
  if (laidOut_.size() >= kKept) laidOut_.erase(laidOut_.begin());
  std::vector<TGlyphQuad> quads = StringQuads(text, x, y, alignment, layout);
  laidOut_.push_back({text, x, y, alignment, layout, std::move(quads)});
  return laidOut_.back().quads;
}

void TGLWindowsBitmapFont::RenderString(TRenderContext& ctx, const std::string& text, float x,
                                        float y, TGLTextAlignment alignment, TGLTextLayout layout,
                                        const TColor& modulate) {
  EnsureBuilt();
  const GLuint texture = atlas_.Prepare(ctx.Capabilities);
  if (texture == 0) return;
  const std::vector<TGlyphQuad>& quads = LaidOut(text, x, y, alignment, layout);

  const TGLAttribGuard attribs(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT |
                               GL_DEPTH_BUFFER_BIT);
  const TGLTextureUnitGuard unit(0);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  // An alpha test left on could discard the faint pixels of smoothed glyph edges.
  glDisable(GL_ALPHA_TEST);
  // Generated coordinates would replace those given per vertex.
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // A texture matrix left by earlier drawing would move the glyph coordinates off their cells.
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  // Multiplied per component, so a modulate alpha of 0.5 halves the font colour's own alpha.
  const TColor colour = Font.Color * modulate;
  glColor4fv(glm::value_ptr(colour));

  // The caller's projection and modelview are used as they stand; glyphs land on whole pixels only
  // if one unit is one pixel with y downwards. Corners then run counter-clockwise on screen.
  glBegin(GL_QUADS);
  for (const TGlyphQuad& q : quads) {
    glTexCoord2f(q.u0, q.vTop);
    glVertex2f(q.x0, q.y0);
    glTexCoord2f(q.u0, q.vBottom);
    glVertex2f(q.x0, q.y1);
    glTexCoord2f(q.u1, q.vBottom);
    glVertex2f(q.x1, q.y1);
    glTexCoord2f(q.u1, q.vTop);
    glVertex2f(q.x1, q.y0);
  }
  glEnd();
}

}  // namespace scene
