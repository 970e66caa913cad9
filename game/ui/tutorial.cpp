/*
 * Runs the timed tutorial through TutorialState. StartTutorial records the start time.
 * AdvanceTutorial is called every frame, turns the elapsed milliseconds into a page, arrow
 * visibility and a page-change cue, and flips the blink. DrawTutorialPage draws whatever that step
 * returned.
 */
#include "game/ui/tutorial.h"

#include "game/ui/help_lines.h"
#include "game/ui/help_texts.h"

namespace {

using namespace Layout::Playing;

// All times are in milliseconds of the now values passed in.
constexpr uint32_t PageLength = 10000;
constexpr uint32_t TutorialLength = 3 * PageLength;
constexpr uint32_t PageChangeSoundWindow = 100;
constexpr uint32_t BlinkPeriod = 2000;

// Both bounds are exclusive, so at exactly 10000 or 20000 ms no page is chosen.
bool Within(uint32_t t, uint32_t after, uint32_t before) { return t > after && t < before; }

void DrawArrow(const ImageSlots& images, int slot, int x, int y) {
  if (KGraphic* image = SlotImage(images, slot))
    image->DrawRegionFx(TutorialArrow.x1, TutorialArrow.y1, TutorialArrow.x2, TutorialArrow.y2, x, y, 0, 1.0f,
                        1.0f);
}

}  // namespace

void StartTutorial(TutorialState& tutorial, uint32_t now) {
  tutorial.running = true;
  tutorial.startTime = now;
}

TutorialPage AdvanceTutorial(TutorialState& tutorial, uint32_t now) {
  TutorialPage shown;
  // Unsigned subtraction still gives the elapsed time if now has wrapped past the start.
  const uint32_t t = now - tutorial.startTime;
  // At exactly 30000 ms running stays true but nothing is shown; it turns false on the next frame.
  if (tutorial.running && t > TutorialLength) tutorial.running = false;
  if (!tutorial.running || t >= TutorialLength) return shown;
  // The blink time is not reset by StartTutorial, so a new tutorial's first flip can come at once.
  if (now - tutorial.blinkTime > BlinkPeriod) {
    tutorial.blinkTime = now;
    tutorial.blink = !tutorial.blink;
  }
  shown.arrowsVisible = !tutorial.blink;
  // For example, t = 15000 gives page 2, and t = 10000 leaves page 0.
  if (t < PageLength) shown.page = 1;
  if (Within(t, PageLength, 2 * PageLength)) shown.page = 2;
  if (Within(t, 2 * PageLength, TutorialLength)) shown.page = 3;
  // The sound restarts in every frame of the window and is heard from the last.
  shown.pageChangeSound = shown.arrowsVisible && (Within(t, PageLength, PageLength + PageChangeSoundWindow) ||
                                                  Within(t, 2 * PageLength, 2 * PageLength + PageChangeSoundWindow));
  return shown;
}

void DrawTutorialPage(const TutorialPage& page, GameMode mode, const BitmapFont& panelFont,
                      const ScreenButtons& buttons, const ImageSlots& images) {
  // Page 0, including the two boundary instants, draws no lines and no arrows.
  if (page.page == 0) return;
  for (const TutorialLine& line : TutorialLines()) {
    if (line.page != page.page) continue;
    if (line.timeAttackOnly && mode != GameMode::TimeAttack) continue;
    DrawHelpText(panelFont, line.text, line.row);
  }
  // The lines stay visible during the blink's off phase; only the arrows hide.
  if (!page.arrowsVisible) return;
  if (page.page == 1) {
    // beside the left and right slide buttons of the middle row
    DrawArrow(images, Layout::Slot::BallSheet, SlideArrowLeftX, SlideArrowY);
    DrawArrow(images, Layout::Slot::BallSheet, SlideArrowRightX, SlideArrowY);
  } else if (page.page == 2) {
    // on the inner top corners of the two spin buttons
    const HotSpot& counterClockwise = buttons.HotSpotTable[SpinCounterClockwise];
    const HotSpot& clockwise = buttons.HotSpotTable[SpinClockwise];
    // Only the counter-clockwise arrow is moved by SpinArrowShift; the clockwise one sits at its
    // button's origin. Page 3 gets no arrows.
    DrawArrow(images, counterClockwise.slot, counterClockwise.x + SpinArrowShift, counterClockwise.y);
    DrawArrow(images, clockwise.slot, clockwise.x, clockwise.y);
  }
}
