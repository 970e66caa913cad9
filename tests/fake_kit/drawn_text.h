// Reading back the text a bitmap font drew, from the fake kit's recorded
// draws: each glyph draw is matched to its entry of the font's table.
#pragma once

#include <string>
#include <vector>

#include "common/bitmap_font.h"
#include "tests/fake_kit/fake_kit.h"

namespace FakeKit {

// The text a font drew at screen row y (between minX and maxX), in the order
// the glyphs were drawn.
inline std::string TextDrawnAt(const std::vector<DrawCall>& draws, const std::string& fontPicture, GlyphTable table,
                               float y, float minX = -1e9f, float maxX = 1e9f) {
  std::string text;
  for (const DrawCall& draw : draws) {
    if (!draw.image.ends_with(fontPicture) || draw.dy != y) continue;
    if (draw.dx < minX || draw.dx >= maxX) continue;
    for (GlyphTable g = table; g->character != 0; ++g) {
      if (g->left == draw.sx1 && g->top == draw.sy1 && g->right == draw.sx2 && g->bottom == draw.sy2) {
        text += static_cast<char>(g->character);
        break;
      }
    }
  }
  return text;
}

inline std::string PanelTextAt(const std::vector<DrawCall>& draws, float y) {
  return TextDrawnAt(draws, "font.tga", PanelFontGlyphs(), y);
}
inline std::string MenuTextAt(const std::vector<DrawCall>& draws, float y, float minX = -1e9f, float maxX = 1e9f) {
  return TextDrawnAt(draws, "font2.jpg", MenuFontGlyphs(), y, minX, maxX);
}

}  // namespace FakeKit
