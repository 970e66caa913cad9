#include "game/ui/option_bars.h"

#include <cstdio>

#include "game/layout/screen_layout.h"

namespace {

using namespace Layout::Playing;

bool OnBar(int x, int y, int top) {
  return x > BarLeft && x < BarRight && y > top && y < top + BarHeight;
}

}  // namespace

void ApplyOptionBars(int x, int y, GameOptions& options, GameSession& session) {
  const int position = x - BarLeft;
  if (OnBar(x, y, EffectsBarY)) options.sfxVolume = static_cast<int16_t>(position);
  if (OnBar(x, y, MusicBarY)) options.musicVolume = static_cast<int16_t>(position);
  if (OnBar(x, y, SpeedBarY)) session.speed = static_cast<int16_t>(position / 21 + 1);
}

int VolumeBarSegments(int volume) {
  int segments = 0;
  while (segments < volume / 9.9) ++segments;
  return segments;
}

std::string FormatClock(int16_t timeLeft) {
  const int minutes = timeLeft / 60;
  const int seconds = timeLeft - 60 * minutes;
  char text[32];
  std::snprintf(text, sizeof text, "%02d : %02d", minutes, seconds);
  return text;
}
