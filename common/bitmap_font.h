// Text drawn from a picture: a KGraphic plus a constant glyph table.
#pragma once

#include <cstdint>

class KGraphic;

struct GlyphEntry {
  unsigned char character;  // 0 ends the table
  int16_t left, top, right, bottom;  // source rectangle, right/bottom exclusive
  int16_t advance;     // pen movement after the glyph
  int16_t cellHeight;  // carried with the table, read by nothing
};

// A sequence of GlyphEntry ended by an entry whose character is 0.
using GlyphTable = const GlyphEntry*;

// The three shipped tables (see glyph_layout.h for where they come from).
GlyphTable MenuFontGlyphs();      // "gfx\font2.jpg", 55 entries
GlyphTable PanelFontGlyphs();     // "gfx\font.tga", 80 entries
GlyphTable LauncherFontGlyphs();  // "gfx\font.tga", 81 entries

class BitmapFont {
 public:
  BitmapFont() = default;
  // Creates the picture and loads it with KGraphic::Load(path, 1, 0, 1).
  BitmapFont(const char* picturePath, GlyphTable table);
  ~BitmapFont();
  BitmapFont(const BitmapFont&) = delete;
  BitmapFont& operator=(const BitmapFont&) = delete;

  void Release();
  KGraphic* Image() const { return image_; }
  int FindGlyph(unsigned char c) const;
  int TextWidth(const char* text, int spacing) const;
  void DrawText(const char* text, int x, int y, int spacing) const;
  void DrawTextCentred(const char* text, int x1, int x2, int y, int spacing) const;
  void DrawNumberCentred(int32_t value, int x1, int x2, int y, int spacing) const;

 private:
  KGraphic* image_ = nullptr;
  GlyphTable table_ = nullptr;
};
