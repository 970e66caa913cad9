/*
 * Turns pointer positions and key steps on the three option bars into values and stores them, and
 * formats the clock. OptionBarAt gives a bar with the value under the pointer, and
 * OptionBarStepped gives a bar's next value. SetOptionBar writes either kind of value into options
 * for the two volumes or into the session for the speed.
 */
#include "game/ui/option_bars.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "game/layout/screen_layout.h"

namespace {

using namespace Layout::Playing;

constexpr std::array<OptionBar, OptionBarCount> Bars = {OptionBar::Effects, OptionBar::Music,
                                                        OptionBar::Speed};
// One step of a volume bar is one of its ten segments.
constexpr int VolumeStep = 10;
// A stepped volume is held in 1 to 99, so it never reaches 0 or 100; 95 stepped up gives 99, and 5
// stepped down gives 1.
constexpr int LowestVolume = 1, HighestVolume = 99;
constexpr int SlowestSpeed = 1, FastestSpeed = 5;

int SteppedVolume(int volume, int step) {
  return std::clamp(volume + step * VolumeStep, LowestVolume, HighestVolume);
}

bool OnBar(int x, int y, int top) {
  return x > BarLeft && x < BarRight && y > top && y < top + BarHeight;
}

}  // namespace

int OptionBarTop(OptionBar bar) {
  switch (bar) {
    case OptionBar::Effects: return EffectsBarY;
    case OptionBar::Music: return MusicBarY;
    case OptionBar::Speed: return SpeedBarY;
  }
  // Reached by no enumerator; it keeps every path returning a value.
  return EffectsBarY;
}

std::optional<OptionBarValue> OptionBarAt(int x, int y) {
  // This is the offset from the bar's left edge. An offset of 50 sets a volume to 50, or the speed
  // to 50 / 21 + 1 = 3.
  const int position = x - BarLeft;
  for (const OptionBar bar : Bars) {
    if (!OnBar(x, y, OptionBarTop(bar))) continue;
    // Bars are tried from the top down, and the first whose rectangle holds the point gives the
    // result.
    return OptionBarValue{bar, bar == OptionBar::Speed ? position / 21 + 1 : position};
  }
  return std::nullopt;
}

int OptionBarStepped(OptionBar bar, int step, const GameOptions& options, const GameSession& session) {
  switch (bar) {
    case OptionBar::Effects: return SteppedVolume(options.sfxVolume, step);
    case OptionBar::Music: return SteppedVolume(options.musicVolume, step);
    case OptionBar::Speed: return std::clamp(session.speed + step, SlowestSpeed, FastestSpeed);
  }
  return 0;
}

void SetOptionBar(OptionBar bar, int value, GameOptions& options, GameSession& session) {
  switch (bar) {
    case OptionBar::Effects:
      options.sfxVolume = static_cast<int16_t>(value);
      break;
    case OptionBar::Music:
      options.musicVolume = static_cast<int16_t>(value);
      break;
    case OptionBar::Speed:
      session.speed = static_cast<int16_t>(value);
      break;
  }
}

int VolumeBarSegments(int volume) {
  int segments = 0;
  while (segments < volume / 9.9) ++segments;
  return segments;
}

std::string FormatClock(int16_t timeLeft) {
  // Integer division truncates toward zero. For example, 125 prints "02 : 05" and -5 prints "00 :
  // -5".
  const int minutes = timeLeft / 60;
  const int seconds = timeLeft - 60 * minutes;
  char text[32];
  std::snprintf(text, sizeof text, "%02d : %02d", minutes, seconds);
  return text;
}
