// The rules of the side panel's option bars and clock text, as plain
// functions over the records they change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/assets/sounds.h"
#include "game/board/board_model.h"

// The three bars from the top of the panel down.
enum class OptionBar : uint8_t { Effects, Music, Speed };
inline constexpr int OptionBarCount = 3;

// Where a bar is drawn and taken: the top of its row (x runs from the
// layout's BarLeft to BarRight, BarHeight high).
int OptionBarTop(OptionBar bar);

// A bar and the value the pointer sets it to.
struct OptionBarValue {
  OptionBar bar;
  int value;
};
// The bar under a held button at (x, y), all bounds exclusive, with the
// value that point sets: a volume x - 25 (1 to 99), the game speed
// (x - 25) / 21 + 1 (1 to 5); none off the bars.
std::optional<OptionBarValue> OptionBarAt(int x, int y);
// The value a bar takes one step on (+1 or -1): a volume moves by one of its
// ten segments, the speed by one, each held within its range.
int OptionBarStepped(OptionBar bar, int step, const GameOptions& options, const GameSession& session);
void SetOptionBar(OptionBar bar, int value, GameOptions& options, GameSession& session);

// Segments shown for a volume: one per started 9.9 percent.
int VolumeBarSegments(int volume);
// The time-attack clock as "MM : SS"; negative seconds print as they are.
std::string FormatClock(int16_t timeLeft);
