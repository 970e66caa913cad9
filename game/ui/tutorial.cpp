#include "game/ui/tutorial.h"

#include "game/app/game_state.h"
#include "game/app/sound_cues.h"
#include "game/ui/help_texts.h"
#include "platform/kit.h"

namespace {

constexpr uint32_t PageLength = 10000;
constexpr uint32_t TutorialLength = 3 * PageLength;
constexpr uint32_t PageChangeSoundWindow = 100;
constexpr uint32_t BlinkPeriod = 2000;

// Help lines are centred over the strip under the board.
constexpr int HelpLeft = 150;
constexpr int HelpRight = 640;

using namespace Layout::Playing;

void DrawHelpText(const char* text, int row) {
  Game().PanelFont.DrawTextCentred(text, HelpLeft, HelpRight, HelpRowY(row), 0);
}

void DrawArrow(int slot, int x, int y) {
  KGraphic* image = Game().ImageSlots[slot].image;
  if (image)
    image->DrawRegionFx(TutorialArrow.x1, TutorialArrow.y1, TutorialArrow.x2, TutorialArrow.y2, x, y,
                        0, 1.0f, 1.0f);
}

void DrawTutorialLines(int page) {
  const bool timeAttack = Game().session.mode == GameMode::TimeAttack;
  for (const TutorialLine& line : TutorialLines()) {
    if (line.page != page) continue;
    if (line.timeAttackOnly && !timeAttack) continue;
    DrawHelpText(line.text, line.row);
  }
}

// Arrows beside the left and right slide buttons of the middle row.
void DrawSlideArrows() {
  DrawArrow(Slot::BallSheet, SlideArrowLeftX, SlideArrowY);
  DrawArrow(Slot::BallSheet, SlideArrowRightX, SlideArrowY);
}

// Arrows on the inner top corners of the two spin buttons.
void DrawSpinArrows() {
  const HotSpot& counterClockwise = Game().HotSpotTable[SpinCounterClockwise];
  const HotSpot& clockwise = Game().HotSpotTable[SpinClockwise];
  DrawArrow(counterClockwise.slot, counterClockwise.x + SpinArrowShift, counterClockwise.y);
  DrawArrow(clockwise.slot, clockwise.x, clockwise.y);
}

bool Within(uint32_t t, uint32_t after, uint32_t before) { return t > after && t < before; }

// The groups of lines whose trigger holds, for the current mode. General
// lines (all modes) and the mode's own lines are drawn at different points
// of the frame, hence the choice of which of the two to walk.
enum class LineKind { General, ModeOwn, Any };

void DrawHelpGroup(HelpTrigger trigger, LineKind kind) {
  const unsigned modeBit = HelpModeBit(Game().session.mode);
  for (const HelpLine& line : HelpLines()) {
    if (line.trigger != trigger) continue;
    const bool general = line.modes == HelpModes::All;
    if (kind == LineKind::General && !general) continue;
    if (kind == LineKind::ModeOwn && general) continue;
    if (!general && (line.modes & modeBit) == 0) continue;
    DrawHelpText(line.text, line.row);
  }
}

bool PointerIn(int left, int top, int right, int bottom) {
  const int x = Game().helpPointerX, y = Game().helpPointerY;
  return x > left && x < right && y > top && y < bottom;
}

}  // namespace

bool TutorialRunning() { return Game().tutorial.running; }

void StartTutorial(uint32_t now) {
  Game().tutorial.running = true;
  Game().tutorial.startTime = now;
}

void DrawTutorialPage() {
  TutorialState& tutorial = Game().tutorial;
  const uint32_t now = KClock::Milliseconds();
  const uint32_t t = now - tutorial.startTime;

  if (tutorial.running && t > TutorialLength) tutorial.running = false;
  if (tutorial.running && t < TutorialLength) {
    if (now - tutorial.blinkTime > BlinkPeriod) {
      tutorial.blinkTime = now;
      tutorial.blink = !tutorial.blink;
    }
    const bool arrowsVisible = !tutorial.blink;
    if (t < PageLength) {
      DrawTutorialLines(1);
      if (arrowsVisible) DrawSlideArrows();
    }
    if (Within(t, PageLength, PageLength + PageChangeSoundWindow) && arrowsVisible)
      PlayCue(Cue::TutorialPageChange);
    if (Within(t, PageLength, 2 * PageLength)) {
      DrawTutorialLines(2);
      if (arrowsVisible) DrawSpinArrows();
    }
    if (Within(t, 2 * PageLength, 2 * PageLength + PageChangeSoundWindow) && arrowsVisible)
      PlayCue(Cue::TutorialPageChange);
    if (Within(t, 2 * PageLength, TutorialLength)) DrawTutorialLines(3);
  }
  if (tutorial.running) Game().HoverIndex = 0;
}

void DrawButtonHelp() {
  if (auto trigger = ButtonHelpTrigger(Game().HoverIndex))
    DrawHelpGroup(*trigger, LineKind::General);
}

void DrawAreaHelp() {
  if (PointerIn(15, 110, 150, 300)) DrawHelpGroup(HelpTrigger::OptionsArea, LineKind::Any);
  if (PointerIn(270, 10, 500, 50)) DrawHelpGroup(HelpTrigger::CounterArea, LineKind::Any);
}

void DrawModeHelp() {
  if (auto trigger = ButtonHelpTrigger(Game().HoverIndex))
    DrawHelpGroup(*trigger, LineKind::ModeOwn);
  if (Game().HoverIndex == 0 && PointerIn(150, 110, 600, 400))
    DrawHelpGroup(HelpTrigger::BoardArea, LineKind::ModeOwn);
}
