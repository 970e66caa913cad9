/*
 * Holds the constant tables of help lines and tutorial lines, and the small lookups that select
 * lines from them. Each help line is keyed by a trigger, a mode mask (All, one mode, or a union of
 * modes) and a row from 1 to 4. HelpModeBit turns the current mode into the bit tested against
 * that mask. ButtonHelpTrigger maps a hovered button to its trigger. HelpRowY turns a row into a
 * screen y position.
 */
#include "game/ui/help_texts.h"

#include "game/layout/screen_layout.h"

namespace {

using HelpModes::All;
using HelpModes::Puzzle;
using HelpModes::TimeAttack;
using HelpModes::TopScore;
using enum HelpTrigger;

// The texts are the game's own, spelling and trailing spaces included.
constexpr HelpLine HelpLineTable[] = {
    {TutorialButton, All, 1, "Click this button to view a quick tutorial."},
    {TutorialButton, All, 2, "Remember that there's also a detailed help HTML"},
    {TutorialButton, All, 3, "page that you can find in the installation folder."},

    {RestartButton, All, 1, "Click this button to restart the current game type."},
    {RestartButton, TimeAttack, 2, "Your time will be reset to zero and the board will"},
    {RestartButton, TimeAttack, 3, "be filled with random balls again."},
    {RestartButton, TopScore, 2, "Your score will be reset to zero and the board will"},
    {RestartButton, TopScore, 3, "be filled with random balls again."},
    {RestartButton, Puzzle, 2, "Your moves left will be reset to default"},
    {RestartButton, Puzzle, 3, "and you can start the puzzle again."},

    {QuitButton, All, 1, "Click this button to quit the current game and go"},
    {QuitButton, All, 2, "back to the main menu"},

    {SpinButtons, All, 1, "Use the spin buttons to rotate the whole board"},
    {SpinButtons, All, 2, "clockwise or counterclockwise. But be careful, each time"},
    {SpinButtons, TimeAttack, 3, "you use it, you lose 25 seconds from your time."},
    {SpinButtons, TimeAttack, 4, "If you don't have 25 seconds left you can't use it."},
    {SpinButtons, TopScore, 3, "you use it, you lose 100 points."},
    {SpinButtons, TopScore, 4, "If you don't have enough point you can't use it."},
    {SpinButtons, Puzzle, 3, "you use it, it counts as a move."},

    {SlideButtons, All, 1, "Use the left and right button to slide the balls"},
    {SlideButtons, All, 2, "along the selected row."},
    {SlideButtons, TopScore, 3, "For every click, your score is decreased by 10 points."},
    {SlideButtons, Puzzle, 3, "Every moves is counted in puzzle mode."},

    {OptionsArea, All, 1, "Click on the Sound Effects or Music volume bar to"},
    {OptionsArea, All, 2, "adjust the sound volume."},
    {OptionsArea, All, 3, "Click on the Game Speed bar to make the game run"},
    {OptionsArea, All, 4, "faster or slower."},

    {CounterArea, Puzzle, 1, "This is the number of moves left."},
    {CounterArea, Puzzle, 2, "If you don't clear the board within this number"},
    {CounterArea, Puzzle, 3, "you've to restart the level again using the "},
    {CounterArea, Puzzle, 4, "restart button on the left."},
    {CounterArea, TimeAttack | TopScore, 1, "This is the number of balls left that will popup"},
    {CounterArea, TimeAttack | TopScore, 2, "and fall down from the top line each time you "},
    {CounterArea, TimeAttack | TopScore, 3, "clear 3 balls. They will require that you clear"},
    {CounterArea, TimeAttack | TopScore, 4, "the board a bit before they appear."},

    {BoardArea, TimeAttack, 1, "Align 3 or more balls of same color to clear them."},
    {BoardArea, TimeAttack, 2, "As you clear the table, you earn more time to play."},
    {BoardArea, TimeAttack, 3, "Try to make the best time using all the balls left."},
    {BoardArea, TimeAttack, 4, "New balls will come down from the top regularly."},
    {BoardArea, TopScore, 1, "Align 3 or more balls of same color to clear them."},
    {BoardArea, TopScore, 2, "Clearing balls gives you points: if you clear more than"},
    {BoardArea, TopScore, 3, "3 at time you get awarded some extra points."},
    {BoardArea, TopScore, 4, "Black ones give you triple points!"},
    {BoardArea, Puzzle, 1, "Align 3 or more balls of same color to clear them."},
    {BoardArea, Puzzle, 2, "In the puzzle mode, you have to clear all the board"},
    {BoardArea, Puzzle, 3, "within the maximum number of moves allowed."},
    {BoardArea, Puzzle, 4, "Think carefully before you click!"},
};

// The entries are grouped by their first number, 1 to 3, and each group has rows 1 to 4 in its
// second number; the flag is set only on the last entry.
constexpr TutorialLine TutorialLineTable[] = {
    {1, 1, false, "Use the left and right arrow to move the entire"},
    {1, 2, false, "row of balls on the board."},
    {1, 3, false, "As you clear them, new one will drop from the top,"},
    {1, 4, false, "and the counter BALLS LEFT will decrease!"},
    {2, 1, false, "Use the top left and top right arrows to"},
    {2, 2, false, "rotate the whole board clockwise or counter"},
    {2, 3, false, "clockwise. This is expecially useful when you"},
    {2, 4, false, "have only a few balls left on the board!"},
    {3, 1, false, "The game ends when you run out of moves:"},
    {3, 2, false, "that means that there aren't anymore 3 balls of"},
    {3, 3, false, "the same color on the board."},
    {3, 4, true, "You lose also if you run out of time!"},
};

}  // namespace

// Both spans view arrays with static storage, so a caller can keep them for the whole run.
std::span<const HelpLine> HelpLines() { return HelpLineTable; }
std::span<const TutorialLine> TutorialLines() { return TutorialLineTable; }

// The result is tested with a bitwise AND against a line's mask, so a mode's bit matches both its
// own lines and unions such as TimeAttack | TopScore.
unsigned HelpModeBit(GameMode mode) {
  switch (mode) {
    case GameMode::TimeAttack: return HelpModes::TimeAttack;
    case GameMode::TopScore: return HelpModes::TopScore;
    case GameMode::Puzzle: return HelpModes::Puzzle;
    case GameMode::None: break;
  }
  // GameMode::None, and any value outside the listed cases, gives 0, which passes no mode-own
  // line; only the All lines are drawn then.
  return 0;
}

// The panel's single buttons are matched first, then both spin buttons share one trigger, and then
// every row arrow shares another.
std::optional<HelpTrigger> ButtonHelpTrigger(int hoverIndex) {
  namespace Button = Layout::Playing;
  if (hoverIndex == Button::Tutorial) return TutorialButton;
  if (hoverIndex == Button::Restart) return RestartButton;
  if (hoverIndex == Button::QuitToMenu) return QuitButton;
  if (hoverIndex == Button::SpinCounterClockwise || hoverIndex == Button::SpinClockwise) return SpinButtons;
  // The range covers all left arrows and all right arrows, which assumes the right arrows follow
  // the left ones with no other index between them; the last one is FirstRightArrow + RowCount -
  // 1. Any other index gives no trigger and so no button lines.
  if (hoverIndex >= Button::FirstLeftArrow && hoverIndex < Button::FirstRightArrow + Button::RowCount)
    return SlideButtons;
  return std::nullopt;
}

// Rows are 15 pixels apart: row 1 is at y 415 and row 4 is at y 460.
int HelpRowY(int row) { return 415 + 15 * (row - 1); }
