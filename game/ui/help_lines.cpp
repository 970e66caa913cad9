#include "game/ui/help_lines.h"

#include "game/ui/help_texts.h"

namespace {

// Help lines are centred over the strip under the board.
constexpr int HelpLeft = 150;
constexpr int HelpRight = 640;

// General lines (all modes) and the mode's own lines are drawn at different
// points of the frame, hence the choice of which of the two to walk.
enum class LineKind { General, ModeOwn, Any };

void DrawHelpGroup(const BitmapFont& font, HelpTrigger trigger, LineKind kind, GameMode mode) {
  const unsigned modeBit = HelpModeBit(mode);
  for (const HelpLine& line : HelpLines()) {
    if (line.trigger != trigger) continue;
    const bool general = line.modes == HelpModes::All;
    if (kind == LineKind::General && !general) continue;
    if (kind == LineKind::ModeOwn && general) continue;
    if (!general && (line.modes & modeBit) == 0) continue;
    DrawHelpText(font, line.text, line.row);
  }
}

bool PointerIn(HelpPointer pointer, int left, int top, int right, int bottom) {
  return pointer.x > left && pointer.x < right && pointer.y > top && pointer.y < bottom;
}

}  // namespace

void DrawHelpText(const BitmapFont& panelFont, const char* text, int row) {
  panelFont.DrawTextCentred(text, HelpLeft, HelpRight, HelpRowY(row), 0);
}

void DrawButtonHelp(const BitmapFont& panelFont, int hoverIndex, GameMode mode) {
  if (auto trigger = ButtonHelpTrigger(hoverIndex)) DrawHelpGroup(panelFont, *trigger, LineKind::General, mode);
}

void DrawAreaHelp(const BitmapFont& panelFont, HelpPointer pointer, GameMode mode) {
  if (PointerIn(pointer, 15, 110, 150, 300)) DrawHelpGroup(panelFont, HelpTrigger::OptionsArea, LineKind::Any, mode);
  if (PointerIn(pointer, 270, 10, 500, 50)) DrawHelpGroup(panelFont, HelpTrigger::CounterArea, LineKind::Any, mode);
}

void DrawModeHelp(const BitmapFont& panelFont, int hoverIndex, HelpPointer pointer, GameMode mode) {
  if (auto trigger = ButtonHelpTrigger(hoverIndex)) DrawHelpGroup(panelFont, *trigger, LineKind::ModeOwn, mode);
  if (hoverIndex == 0 && PointerIn(pointer, 150, 110, 600, 400))
    DrawHelpGroup(panelFont, HelpTrigger::BoardArea, LineKind::ModeOwn, mode);
}
