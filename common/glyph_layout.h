// Where every glyph of the three fonts lies in its picture. One layout serves
// both the game (the constant glyph tables) and the picture generator (which
// paints each glyph inside its rectangle), so the two cannot drift apart.
#pragma once

#include <cstddef>
#include <span>

#include "common/bitmap_font.h"

namespace GlyphLayout {

// "gfx/font2.jpg": capitals, digits and marks, plus interface artwork.
inline constexpr int MenuFontPictureWidth = 512;
inline constexpr int MenuFontPictureHeight = 512;
// Every glyph is top-aligned; capitals fill the cell from its top to the
// baseline, which lies this far below the top.
inline constexpr int MenuFontCapHeight = 15;

// "gfx/font.tga": the panel and launcher glyphs on transparent ground.
inline constexpr int PanelFontPictureWidth = 256;
inline constexpr int PanelFontPictureHeight = 128;
// Letters (their shadow included) are this high; descenders reach two more rows.
inline constexpr int PanelFontLetterHeight = 10;

// The volume-bar segments of the menu font: drawn as characters, never read as text.
inline constexpr unsigned char MusicBarSegment = '@';
inline constexpr unsigned char EffectsBarSegment = '#';
// The speed bar sits in the menu font's second glyph row; no glyph may touch it.
inline constexpr int SpeedBarLeft = 205, SpeedBarRight = 300;
inline constexpr int SpeedBarTop = 20, SpeedBarBottom = 38;

// The entries of each table, terminator excluded, in picture row order.
std::span<const GlyphEntry> MenuFontEntries();
std::span<const GlyphEntry> PanelFontEntries();
std::span<const GlyphEntry> LauncherFontEntries();

}  // namespace GlyphLayout
