// The clickable rectangles of the current screen.
#pragma once

#include <cstdint>

enum class ScreenState : int16_t { MainMenu = 1, ModeSelect = 2, Playing = 3, Splash = 4 };

struct HotSpot {
  int16_t srcX = 0, srcY = 0;  // highlight picture inside the image of slot
  int16_t width = 0, height = 0;
  int16_t x = 0, y = 0;        // screen top-left of the hot rectangle
  int16_t enabled = -1;        // > 0 usable, -1 empty entry
  int16_t highlight = 0;       // 1: drawn while hovered
  int16_t slot = 0;            // index into the image slots
};

inline constexpr int HotSpotTableSize = 50;

// The input of one frame, read once by HandleInput and used for the rest of
// that frame's input handling.
struct FrameInput {
  bool pressed = false;
  int16_t x = 0, y = 0;
};
