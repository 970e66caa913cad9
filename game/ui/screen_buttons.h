// The clickable rectangles of the current screen, the one under the pointer
// and its highlight: the table every screen fills when it is entered.
#pragma once

#include <cstdint>

#include "game/assets/image_slots.h"
#include "game/layout/screen_layout.h"

struct HotSpot {
  int16_t srcX = 0, srcY = 0;  // highlight picture inside the image of slot
  int16_t width = 0, height = 0;
  int16_t x = 0, y = 0;        // screen top-left of the hot rectangle
  int16_t enabled = -1;        // > 0 usable, -1 empty entry
  int16_t highlight = 0;       // 1: drawn while hovered
  int16_t slot = 0;            // index into the image slots
};

inline constexpr int HotSpotTableSize = 50;

struct ScreenButtons {
  HotSpot HotSpotTable[HotSpotTableSize];
  int16_t HotSpotCount = 0;   // the hover scan visits 1 .. count - 1
  int16_t HoverIndex = 0;     // the entry under the pointer, 0 for none
  int16_t PreviousHover = 0;  // the last non-zero HoverIndex, never reset
};

// Every entry empty (the other fields keep stale values nothing reads).
void ClearHotSpots(ScreenButtons& buttons);
void SetHotSpot(ScreenButtons& buttons, int16_t index, int16_t srcX, int16_t srcY, int16_t width,
                int16_t height, int16_t x, int16_t y, int16_t enabled, int16_t highlight, int16_t slot);
// A button of the layout, enabled and highlighted.
void SetButton(ScreenButtons& buttons, const Layout::ButtonPlace& place);
// Finds the entry under the pointer; true when it is a button other than the
// last one hovered (the hover sound).
bool ScanHover(ScreenButtons& buttons, int x, int y);
// The hovered entry's highlight picture over its button.
void DrawHoverHighlight(const ScreenButtons& buttons, const ImageSlots& images);
