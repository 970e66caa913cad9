// What a frame's input phase is handed, in both programs: the pointer, the
// left button, the keys pressed and the time, read in one look a frame and
// never read again below it.
#pragma once

#include <cstdint>

// The keys (and gamepad buttons, which the kit reports as keys) pressed since
// the last look: one step each, however long they are held.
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
  int16_t x = 0, y = 0;  // the pointer, in the window's logical pixels
  uint32_t now = 0;      // milliseconds of the kit's clock
  FrameKeys keys{};      // the input phase's only; none in the game's draw phase
};

// One look at each key: every key is looked at, so that no press is kept
// for a later look.
FrameKeys ReadFrameKeys();
// The pointer, the left button, the clock and the keys as they are now. It
// looks at the button and the keys, which takes the presses made since the
// last look (see KControls): one look a frame, so that a click or a key is
// seen by the phase that acts on it.
FrameInput ReadFrameInput();

// The step the focus of a row of buttons takes: +1 for Down, Right and Tab,
// -1 for Up, Left and Shift+Tab, 0 for none.
int FocusStep(const FrameKeys& keys);
