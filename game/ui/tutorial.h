// The thirty-second tutorial: three pages of four lines under the board, ten
// seconds each, with blinking arrows at the buttons they explain.
#pragma once

#include <cstdint>

#include "common/bitmap_font.h"
#include "game/assets/image_slots.h"
#include "game/board/board_model.h"
#include "game/ui/screen_buttons.h"

struct TutorialState {
  bool running = false;
  uint32_t startTime = 0;
  // The arrows show while blink is false; the blink carries over from one
  // tutorial to the next.
  bool blink = false;
  uint32_t blinkTime = 0;
};

// Started by the tutorial button; nothing else starts it.
void StartTutorial(TutorialState& tutorial, uint32_t now);

// What the tutorial shows in a frame.
struct TutorialPage {
  int page = 0;  // 1 to 3, or 0 for none (also at exactly 10 and 20 seconds)
  bool arrowsVisible = false;
  bool pageChangeSound = false;  // in the first tenth of a second of pages 2 and 3, arrows visible
};

// The tutorial's per-frame step: it ends in the first frame after thirty
// seconds, and its arrows blink every two seconds. Says what to show.
TutorialPage AdvanceTutorial(TutorialState& tutorial, uint32_t now);

// The page's lines (the last one of page 3 in time attack only) and its
// arrows: beside the middle row's slide buttons on page 1, on the two spin
// buttons (taken from the hot-spot table) on page 2.
void DrawTutorialPage(const TutorialPage& page, GameMode mode, const BitmapFont& panelFont,
                      const ScreenButtons& buttons, const ImageSlots& images);
