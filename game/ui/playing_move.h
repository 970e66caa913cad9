// A move on the playing screen as a value: what a click, a key and a gamepad
// button all come to before anything happens, so that one place carries out
// every move with the click's costs, sounds, waits for the release and
// refusals, whichever way it came.
#pragma once

#include "common/frame_input.h"
#include "game/ui/option_bars.h"

struct PlayingMove {
  enum class Kind : uint8_t {
    None,
    SlideLeft,  // row
    SlideRight,
    SpinClockwise,
    SpinCounterClockwise,
    ShowTutorial,  // the side panel's three buttons
    Restart,
    QuitToMenu,
    SetBar,   // bar to amount (the pointer on it)
    StepBar,  // bar by amount, +1 or -1 (a key)
  };
  Kind kind = Kind::None;
  int row = 0;
  OptionBar bar = OptionBar::Effects;
  int amount = 0;
};

// The move of a press on a button of the playing screen's hot-spot table:
// the panel's buttons, the spins and the row arrows; none for any other entry.
PlayingMove MoveOfButton(int hotSpot);
// The pointer's move in a frame: none unless the left button is held; then
// the bar under the pointer set to the value of that point, or else a press
// on the lit button.
PlayingMove MoveOfPointer(const FrameInput& input, int litButton);
