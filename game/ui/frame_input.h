// What a frame hands down to the screen: the pointer, the left button, the
// keys pressed and the time, read once by the main loop for each phase of the
// frame (drawing and input), never read again below it.
#pragma once

#include <cstdint>

// The keys (and gamepad buttons, which the kit reports as keys) pressed since
// the last frame's input: one step each, however long they are held.
struct FrameKeys {
  bool up = false, down = false, left = false, right = false;  // arrows, D-pad, stick
  bool next = false, previous = false;  // Tab, Shift+Tab
  bool press = false;                   // Enter, Space, the gamepad's A
  bool back = false;                    // the gamepad's B
  bool spinCounterClockwise = false;    // Page Up, Q, the left shoulder
  bool spinClockwise = false;           // Page Down, E, the right shoulder
  bool tutorial = false;                // the gamepad's Start
};

struct FrameInput {
  bool pressed = false;  // the left button is down
  int16_t x = 0, y = 0;  // the pointer, in the 640 x 480 picture's pixels
  uint32_t now = 0;      // milliseconds of the kit's clock
  FrameKeys keys{};      // the input phase's only; none in the draw phase
};
