// The game's one set of records: everything that lives for the run. The
// wiring layer (game/app) holds the one instance and hands it to the screen
// that is on; the screens hand each step below them only the records it
// changes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "common/bitmap_font.h"
#include "common/pointer.h"
#include "common/prefs.h"
#include "game/assets/image_slots.h"
#include "game/assets/sounds.h"
#include "game/board/board_model.h"
#include "game/screens/screen_change.h"
#include "game/ui/help_lines.h"
#include "game/ui/option_bars.h"
#include "game/ui/screen_buttons.h"
#include "game/ui/tutorial.h"
#include "platform/kit.h"

// The menus' timed animations: the main menu's credits, the mode-select
// screen's banners (both also time themselves by GameState::ScreenTimer).
struct MenuAnimation {
  int16_t CreditPhase = 0;
  bool BannerToggle = false;
  int16_t BannerStep = 0;
  int16_t BannerStepDelay = 0;
  uint32_t BannerTimer = 0;
};

// The playing screen's keyboard (and gamepad) focus: the row that Left and
// Right slide, shown by its arrows once Up or Down chose it, and the side
// panel's bar that Tab reached, if any.
struct KeyboardPlay {
  int16_t row = 4;
  std::optional<OptionBar> bar;
};

struct GameState {
  // Kit objects made at start-up.
  std::unique_ptr<KDisplay> display;
  BitmapFont MenuFont;
  BitmapFont PanelFont;
  PointerPictures pointer;

  // Application flags and timers.
  ScreenState screen = ScreenState::Splash;
  bool QuitRequested = false;
  bool OpenScoresPageOnExit = false;
  // Shared by the main menu's credits, the mode-select banners and the
  // playing screen's fall ticks.
  uint32_t ScreenTimer = 0;
  Prefs prefs;
  RandomGenerator random;

  // The current screen's buttons, pictures and music; the sound effects.
  ScreenButtons buttons;
  ImageSlots images;
  MusicSlots music;
  SoundEffects effects;

  MenuAnimation menu;

  // The board and the game.
  Board board;
  MarkGrid marks;
  GameSession session;
  BoardAnimation anim;

  // Around the board.
  GameOptions options;
  uint32_t lastClockTick = 0;
  TutorialState tutorial;
  HelpPointer helpPointer;
  KeyboardPlay keyboard;
};
