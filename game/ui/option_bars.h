// The rules of the side panel's option bars and clock text, as plain
// functions over the records they change.
#pragma once

#include <cstdint>
#include <string>

#include "game/assets/sounds.h"
#include "game/board/board_model.h"

// A held button at (x, y) sets the bar under it: effects volume, music
// volume (1 to 99) or game speed (1 to 5). All bounds are exclusive.
void ApplyOptionBars(int x, int y, GameOptions& options, GameSession& session);
// Segments shown for a volume: one per started 9.9 percent.
int VolumeBarSegments(int volume);
// The time-attack clock as "MM : SS"; negative seconds print as they are.
std::string FormatClock(int16_t timeLeft);
