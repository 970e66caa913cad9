// Gamepads through SDL's game-controller layer: opened when plugged in (or
// found at start-up), closed when pulled out. Their D-pad and left stick
// stand for the arrow keys, A for Enter; B, the shoulder buttons and Start
// have key ids of their own.
#pragma once

#include <SDL_events.h>

namespace kit {

// Takes the controllers' own events (devices added and removed, buttons,
// axes); other events are left alone. Presses are reported to the kit's
// input (NoteKeyPress).
void HandleControllerEvent(const SDL_Event& event);
// Whether some open controller holds the key id now.
bool ControllerHolds(int keyId);
void CloseControllers();

}  // namespace kit

// Where one axis of the stick points: -1, 0 or +1. A push counts once the
// axis passes StickPushed and lasts until it comes back inside StickCentred,
// so a stick resting near the edge of the dead zone does not flicker, and
// one push is one step.
inline constexpr int StickPushed = 16000;
inline constexpr int StickCentred = 8000;
int StickDirection(int previous, int axisValue);
