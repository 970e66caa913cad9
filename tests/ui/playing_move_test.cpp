// The playing screen's moves as values: which move a press on each of its
// buttons makes, and what the pointer's held button makes, on a bar or on a
// button.
#include "game/ui/playing_move.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = PlayingMove::Kind;

// A comparable pair of a move's kind and row, so the moves made for every hot spot can be checked
// against one expected vector with the defaulted equality.
struct Made {
  Kind kind;
  int row;
  bool operator==(const Made&) const = default;
};

// Keeps only the kind and row; a button press is judged by these two, so the bar and amount fields
// are left out of the comparison.
Made MadeOf(const PlayingMove& move) { return {move.kind, move.row}; }

TEST(PlayingMoves, EachButtonOfThePlayingScreenMakesItsMove) {
  std::vector<Made> made;
  // Hot spots 0 through 26 give 27 moves, the last one past the table's count, e.g. hot spot 12 is
  // expected as SlideLeft row 4 (12 − 8) and hot spot 20 as SlideRight row 3 (20 − 17).
  for (int hotSpot = 0; hotSpot <= 26; ++hotSpot) made.push_back(MadeOf(MoveOfButton(hotSpot)));
  const std::vector<Made> expected = {
      {Kind::None, 0},  // no entry
      {Kind::ShowTutorial, 0},
      {Kind::Restart, 0},
      {Kind::QuitToMenu, 0},
      {Kind::None, 0},  // entries 4 and 5 stay empty
      {Kind::None, 0},
      {Kind::SpinCounterClockwise, 0},
      {Kind::SpinClockwise, 0},
      {Kind::SlideLeft, 0},  {Kind::SlideLeft, 1},  {Kind::SlideLeft, 2},  {Kind::SlideLeft, 3},
      {Kind::SlideLeft, 4},  {Kind::SlideLeft, 5},  {Kind::SlideLeft, 6},  {Kind::SlideLeft, 7},
      {Kind::SlideLeft, 8},  {Kind::SlideRight, 0}, {Kind::SlideRight, 1}, {Kind::SlideRight, 2},
      {Kind::SlideRight, 3}, {Kind::SlideRight, 4}, {Kind::SlideRight, 5}, {Kind::SlideRight, 6},
      {Kind::SlideRight, 7}, {Kind::SlideRight, 8},
      {Kind::None, 0},  // beyond the table's count
  };
  EXPECT_EQ(made, expected);
}

// Whenever the kind is not SetBar, the expected bar is Effects and the amount 0, so these cases
// also pin the move's default bar and zero amount.
TEST(PlayingMoves, TheHeldButtonSetsTheBarUnderItOrPressesTheLitButton) {
  struct Case {
    const char* name;
    bool pressed;
    int x, y, lit;
    Kind kind;
    OptionBar bar;
    int amount;
  };
  const Case cases[] = {
      {"no press", false, 60, 160, 0, Kind::None, OptionBar::Effects, 0},
      {"effects bar", true, 60, 160, 0, Kind::SetBar, OptionBar::Effects, 35},
      {"music bar", true, 124, 216, 0, Kind::SetBar, OptionBar::Music, 99},
      {"speed bar", true, 46, 260, 0, Kind::SetBar, OptionBar::Speed, 2},
      {"restart button", true, 70, 357, 2, Kind::Restart, OptionBar::Effects, 0},
      {"off the bars and buttons", true, 5, 470, 0, Kind::None, OptionBar::Effects, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The time stays 0 and the last member empty; only the press and the position vary between
    // cases.
    const FrameInput input{c.pressed, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 0, {}};
    // The second argument is the lit hot spot; the restart case passes 2, the entry that makes
    // Restart in the button table.
    const PlayingMove move = MoveOfPointer(input, c.lit);
    EXPECT_EQ(move.kind, c.kind);
    EXPECT_EQ(move.bar, c.bar);
    EXPECT_EQ(move.amount, c.amount);
  }
}

}  // namespace
