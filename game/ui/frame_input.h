// What a frame hands down to the screen: the pointer, the left button and the
// time, read once by the main loop for each phase of the frame (drawing and
// input), never read again below it.
#pragma once

#include <cstdint>

struct FrameInput {
  bool pressed = false;  // the left button is down
  int16_t x = 0, y = 0;  // the pointer, in the 640 x 480 picture's pixels
  uint32_t now = 0;      // milliseconds of the kit's clock
};
