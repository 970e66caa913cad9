// The colours every picture shares: a deep blue-purple night sky with warm
// gold trim. Painters take their colours from here so the screens match.
#pragma once

#include "tools/art/canvas.h"

namespace palette {
inline const Colour kSkyTop = Rgb(14, 16, 58);        // top of backgrounds
inline const Colour kSkyBottom = Rgb(52, 22, 86);     // bottom of backgrounds
inline const Colour kPanelTop = Rgb(44, 34, 104);     // side panels and plates
inline const Colour kPanelBottom = Rgb(24, 18, 64);
inline const Colour kPanelEdge = Rgb(8, 6, 28);       // dark outline of plates
inline const Colour kGold = Rgb(244, 190, 72);        // trim and titles
inline const Colour kGoldLight = Rgb(255, 232, 150);
inline const Colour kGoldDark = Rgb(168, 104, 22);
inline const Colour kText = Rgb(255, 244, 214);       // light text on panels
inline const Colour kGlow = Rgb(255, 214, 110);       // highlight glow
inline const Colour kInk = Rgb(0, 0, 0);              // glyph-cell and plaque ground
}  // namespace palette
