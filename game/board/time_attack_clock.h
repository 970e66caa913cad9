// The time-attack clock: one second off per frame at most.
#pragma once

#include <cstdint>

#include "game/board/board_model.h"

// In time attack, while the game is not over: when more than a second has
// passed since the last tick, one second off the clock and the tick is now.
// The new reference is the moment of the tick, so time without frames (a
// window in the background, a modal wait) counts one second only.
void TickTimeAttackClock(GameSession& session, uint32_t& lastClockTick, uint32_t now);
