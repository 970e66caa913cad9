// Everything the launcher keeps for its run, in one record.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "common/bitmap_font.h"
#include "common/pointer.h"
#include "common/prefs.h"
#include "platform/kit.h"

// One clickable rectangle of the launcher window.
struct LauncherHotSpot {
  int16_t x = 0, y = 0;           // top-left in window pixels
  int16_t width = 0, height = 0;  // also the size of the highlight picture's region
  int16_t enabled = -1;           // > 0 can be hovered and clicked; -1 empty entry
  int16_t highlight = 0;          // 1: the highlight picture is drawn while hovered
  std::unique_ptr<KGraphic> image;
};

inline constexpr int LauncherHotSpotTableSize = 50;

// The entries the launcher fills; index 0 means "no hot spot".
namespace LauncherEntry {
inline constexpr int None = 0;
inline constexpr int Play = 1;
inline constexpr int Quit = 2;
inline constexpr int FullScreenBox = 3;
inline constexpr int OnlineBox = 4;
}  // namespace LauncherEntry

struct LauncherState {
  Prefs prefs;
  // Set by the Play button: ends the main loop and starts the game at exit.
  bool PlayChosen = false;

  std::array<LauncherHotSpot, LauncherHotSpotTableSize> hotSpots{};
  int hotSpotCount = 0;     // the hover scan visits 1 .. count - 1
  int hoverIndex = 0;       // hot spot under the pointer, 0 for none
  int lastHoverIndex = 0;   // the last non-zero hoverIndex
  // Whichever was used last decides the highlight: the keys (a focus moved)
  // or the pointer (moved or pressed since the last frame's input).
  bool keysLead = false;
  int pointerX = -1, pointerY = -1;  // at the last frame's input

  std::unique_ptr<KDisplay> display;
  std::unique_ptr<KGraphic> background;
  std::unique_ptr<KGraphic> tick;
  PointerPictures pointer;
  std::unique_ptr<BitmapFont> LauncherFont;
  // Absent when the sound could not be loaded: the launcher runs silent.
  std::unique_ptr<KSample> clickSound;
  std::unique_ptr<KSample> hoverSound;
  std::unique_ptr<KSample> music;
};
