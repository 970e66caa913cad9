// The game's one set of process-wide records. Everything that lives for the
// run is here, so a test can reset all of it with ResetGameState().
#pragma once

#include <cstdint>
#include <memory>

#include "common/bitmap_font.h"
#include "common/pointer.h"
#include "common/prefs.h"
#include "game/app/hot_spots.h"
#include "game/board/board_model.h"
#include "game/layout/screen_layout.h"
#include "platform/kit.h"

inline constexpr int ImageSlotCount = 100;
inline constexpr int MusicSlotCount = 10;

namespace Slot = Layout::Slot;

struct ImageSlot {
  std::unique_ptr<KGraphic> owned;  // empty for slot 7, which only refers
  KGraphic* image = nullptr;        // what is drawn (owned.get() or the font's)
  int16_t width = 0;
  int16_t height = 0;
};

// The nine sound effects, in their loading order.
enum class Effect { Click, Over, Spin, Clear, Swirl, Pop, Set, Move, Levelup, Count };

struct GameOptions {
  int16_t sfxVolume = 80;
  int16_t musicVolume = 99;
};

// Menu animation state (main-menu credits, mode-select banners).
struct MenuAnimation {
  int16_t CreditPhase = 0;
  bool BannerToggle = false;
  int16_t BannerStep = 0;
  int16_t BannerStepDelay = 0;
  uint32_t BannerTimer = 0;
};

struct TutorialState {
  bool running = false;
  uint32_t startTime = 0;
  bool blink = false;
  uint32_t blinkTime = 0;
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
  uint32_t ScreenTimer = 0;
  Prefs prefs;
  RandomGenerator random;

  // Screen flow.
  HotSpot HotSpotTable[HotSpotTableSize];
  int16_t HotSpotCount = 0;
  int16_t HoverIndex = 0;
  int16_t PreviousHover = 0;
  FrameInput input;

  // Assets.
  ImageSlot ImageSlots[ImageSlotCount];
  std::unique_ptr<KSample> MusicSlots[MusicSlotCount];
  std::unique_ptr<KSample> effects[static_cast<int>(Effect::Count)];

  // Menus.
  MenuAnimation menu;

  // The board and the game.
  Board board;
  MarkGrid marks;
  GameSession session;
  BoardAnimation anim;

  // In-game interface.
  GameOptions options;
  uint32_t lastClockTick = 0;
  TutorialState tutorial;
  int16_t helpPointerX = 0, helpPointerY = 0;
};

// The one instance.
GameState& Game();
// The game's window, or null before start-up has made it.
KDisplay* GameDisplay();
// Puts every record back to its program-start value (kit objects released).
void ResetGameState();
