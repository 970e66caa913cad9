// Everything the launcher keeps for its run, in one record.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "common/bitmap_font.h"
#include "common/hover_focus.h"
#include "common/pointer.h"
#include "common/prefs.h"
#include "platform/kit.h"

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

  // The window's buttons; each entry's highlight picture is the one of its
  // own index (its slot) among the highlight pictures.
  ScreenButtons buttons;
  std::array<std::unique_ptr<KGraphic>, HotSpotTableSize> highlightPictures;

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
