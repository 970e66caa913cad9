// The three looping pieces of music: the main menu (also the launcher's), the
// mode-select screen and the playing screen.
#pragma once

#include "tools/sounds/music.h"

namespace sounds {

// Bright and friendly, C major, 100 beats a minute, 16 bars (38.4 s).
Song MainMenuSong();
// Livelier, F major, 120 beats a minute, 16 bars (32 s).
Song ModeSelectSong();
// Calm, for minutes of play: D major, 84 beats a minute, 32 bars (about 91 s).
Song PlayingSong();

}  // namespace sounds
