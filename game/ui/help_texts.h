// Every help text of the playing screen: the help lines under the board and
// the tutorial's pages. Drawing code walks these tables; no text lives
// anywhere else.
#pragma once

#include <optional>
#include <span>

#include "game/board/board_model.h"

// What makes a group of help lines show.
enum class HelpTrigger {
  TutorialButton,  // hot spot 1
  RestartButton,   // hot spot 2
  QuitButton,      // hot spot 3
  SpinButtons,     // hot spots 6 and 7
  SlideButtons,    // hot spots 8 to 25
  OptionsArea,     // the pointer over the options block
  CounterArea,     // the pointer over the counter strip
  BoardArea,       // the pointer over the board, no button hovered
};

// The modes a line is shown in, as bits.
namespace HelpModes {
inline constexpr unsigned TimeAttack = 1u << 0;
inline constexpr unsigned TopScore = 1u << 1;
inline constexpr unsigned Puzzle = 1u << 2;
inline constexpr unsigned All = TimeAttack | TopScore | Puzzle;
}  // namespace HelpModes

struct HelpLine {
  HelpTrigger trigger;
  unsigned modes;  // HelpModes bits; All lines are the general ones
  int row;         // 1 to 4
  const char* text;
};

struct TutorialLine {
  int page;  // 1 to 3
  int row;   // 1 to 4
  bool timeAttackOnly;
  const char* text;
};

std::span<const HelpLine> HelpLines();
std::span<const TutorialLine> TutorialLines();

// The mode's bit (0 for no mode).
unsigned HelpModeBit(GameMode mode);
// The button trigger of a hovered hot spot, if it has help lines.
std::optional<HelpTrigger> ButtonHelpTrigger(int hoverIndex);
// The screen y of a help row 1 to 4.
int HelpRowY(int row);
