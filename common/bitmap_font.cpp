#include "common/bitmap_font.h"

#include <cstdio>

#include "platform/kit.h"

// A picture that fails to load keeps its KGraphic (the kit has already said so
// in its message box): measuring still works from the table, and the glyph
// blits draw nothing because the picture has no texture.
BitmapFont::BitmapFont(const char* picturePath, GlyphTable table) : image_(new KGraphic()) {
  image_->Load(picturePath, true, false, true);
  table_ = table;
}

BitmapFont::~BitmapFont() { Release(); }

void BitmapFont::Release() {
  delete image_;
  image_ = nullptr;
  table_ = nullptr;
}

int BitmapFont::FindGlyph(unsigned char c) const {
  if (!image_ || !table_) return -1;
  for (int i = 0; table_[i].character != 0; ++i) {
    if (table_[i].character == c) return i;
  }
  return -1;
}

void BitmapFont::DrawText(const char* text, int x, int y, int spacing) const {
  if (!image_ || !text) return;
  int pen = x;
  for (const char* p = text; *p != '\0'; ++p) {
    const int index = FindGlyph(static_cast<unsigned char>(*p));
    if (index < 0) continue;  // a missing character takes no room
    const GlyphEntry& glyph = table_[index];
    image_->DrawRegionBlended(glyph.left, glyph.top, glyph.right, glyph.bottom,
                              static_cast<float>(pen), static_cast<float>(y), false, false);
    pen += glyph.advance + spacing;
  }
}

int BitmapFont::TextWidth(const char* text, int spacing) const {
  if (!image_ || !table_ || !text || *text == '\0') return -1;
  int width = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    const int index = FindGlyph(static_cast<unsigned char>(*p));
    if (index >= 0) width += table_[index].advance + spacing;
  }
  return width;
}

void BitmapFont::DrawTextCentred(const char* text, int x1, int x2, int y, int spacing) const {
  if (!image_ || !table_ || !text) return;
  const int width = TextWidth(text, spacing);
  if (width <= 0) return;
  DrawText(text, x1 + (x2 - x1 - width) / 2, y, spacing);  // C++ division truncates toward zero
}

void BitmapFont::DrawNumberCentred(int32_t value, int x1, int x2, int y, int spacing) const {
  char digits[256];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
  DrawTextCentred(digits, x1, x2, y, spacing);
}
