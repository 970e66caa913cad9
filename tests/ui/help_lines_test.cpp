// The help lines under the board: what each button, area and mode says, as
// the three drawing steps show them with the hover and the pointer handed in.
#include "game/ui/help_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/layout/screen_layout.h"
#include "game/ui/help_texts.h"
#include "tests/ui/ui_fixture.h"

namespace {

using Rows = std::array<std::string, 4>;

// The fixture builds on UiTest, which supplies panelFont and the recorded draws that TakeDraws
// hands back.
class HelpLinesTest : public UiTest {
 protected:
  // The four help rows with the pointer at (x, y) and the given hot spot hovered.
  Rows RowsShown(GameMode mode, int hover, int x, int y) {
    // HelpPointer holds 16-bit coordinates, so the int test positions are narrowed to int16_t.
    const HelpPointer pointer{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    // Discards draws recorded earlier, so the rows read below come only from the three help steps
    // of this call.
    TakeDraws();
    // The three steps run in this order with the same mode. Button help gets only the hover, area
    // help only the pointer, and mode help gets both.
    DrawButtonHelp(*panelFont, hover, mode);
    DrawAreaHelp(*panelFont, pointer, mode);
    DrawModeHelp(*panelFont, hover, pointer, mode);
    const auto draws = TakeDraws();
    Rows rows;
    // Reads the panel text drawn at each row's height. HelpRowY takes rows 1 to 4, hence the shift
    // into the 0-based array. The expected tables use "" for a row with no text.
    for (int row = 1; row <= 4; ++row) rows[row - 1] = FakeKit::PanelTextAt(draws, HelpRowY(row));
    return rows;
  }
};

namespace Button = Layout::Playing;
// Short aliases keep each row of the case table on few lines.
constexpr GameMode TA = GameMode::TimeAttack, TS = GameMode::TopScore, PZ = GameMode::Puzzle;
// A pointer position that the cases pair with hover 0 and that expects all four rows empty.
constexpr int Nowhere[2] = {5, 470};

// One row of the table: hover is a hot-spot index, with 0 meaning none, and x, y is the pointer
// position.
struct HelpCase {
  const char* name;
  GameMode mode;
  int hover, x, y;
  Rows expected;
};

// Shared expected rows, for cases whose text must not differ between modes or positions.
const Rows TutorialLines = {"Click this button to view a quick tutorial.",
                            "Remember that there's also a detailed help HTML",
                            "page that you can find in the installation folder.", ""};
const Rows OptionsLines = {"Click on the Sound Effects or Music volume bar to",
                           "adjust the sound volume.",
                           "Click on the Game Speed bar to make the game run", "faster or slower."};
const Rows BallsCounterLines = {"This is the number of balls left that will popup",
                                "and fall down from the top line each time you ",
                                "clear 3 balls. They will require that you clear",
                                "the board a bit before they appear."};
// Most cases put the pointer over the hovered button. The area cases pin borders: x=15 lies
// outside the options area, y=49 is the counter area's last row and y=50 lies below it, and
// (400,400) lies below the board. Time attack and top score share the counter lines, while puzzle
// has its own.
const HelpCase Cases[] = {
    {"tutorial button", TS, Button::Tutorial, 20, 320, TutorialLines},
    {"restart in time attack", TA, Button::Restart, 20, 350,
     {"Click this button to restart the current game type.",
      "Your time will be reset to zero and the board will", "be filled with random balls again.",
      ""}},
    {"restart in top score", TS, Button::Restart, 20, 350,
     {"Click this button to restart the current game type.",
      "Your score will be reset to zero and the board will", "be filled with random balls again.",
      ""}},
    {"restart in puzzle", PZ, Button::Restart, 20, 350,
     {"Click this button to restart the current game type.",
      "Your moves left will be reset to default", "and you can start the puzzle again.", ""}},
    {"quit", PZ, Button::QuitToMenu, 20, 380,
     {"Click this button to quit the current game and go", "back to the main menu", "", ""}},
    {"spin in time attack", TA, Button::SpinCounterClockwise, 200, 40,
     {"Use the spin buttons to rotate the whole board",
      "clockwise or counterclockwise. But be careful, each time",
      "you use it, you lose 25 seconds from your time.",
      "If you don't have 25 seconds left you can't use it."}},
    {"spin in top score", TS, Button::SpinClockwise, 560, 40,
     {"Use the spin buttons to rotate the whole board",
      "clockwise or counterclockwise. But be careful, each time",
      "you use it, you lose 100 points.", "If you don't have enough point you can't use it."}},
    {"spin in puzzle", PZ, Button::SpinCounterClockwise, 200, 40,
     {"Use the spin buttons to rotate the whole board",
      "clockwise or counterclockwise. But be careful, each time",
      "you use it, it counts as a move.", ""}},
    {"slide in time attack", TA, Button::FirstLeftArrow, 200, 100,
     {"Use the left and right button to slide the balls", "along the selected row.", "", ""}},
    {"slide in top score", TS, Button::FirstRightArrow + 8, 570, 370,
     {"Use the left and right button to slide the balls", "along the selected row.",
      "For every click, your score is decreased by 10 points.", ""}},
    {"slide in puzzle", PZ, Button::FirstLeftArrow + 4, 200, 230,
     {"Use the left and right button to slide the balls", "along the selected row.",
      "Every moves is counted in puzzle mode.", ""}},
    {"options area", TA, 0, 60, 200, OptionsLines},
    {"options area left edge is outside", TA, 0, 15, 200, {"", "", "", ""}},
    {"counter area in time attack", TA, 0, 300, 30, BallsCounterLines},
    {"counter area in top score", TS, 0, 499, 11, BallsCounterLines},
    {"counter area's last row", TS, 0, 300, 49, BallsCounterLines},
    {"below the counter area", TS, 0, 300, 50, {"", "", "", ""}},
    {"counter area in puzzle", PZ, 0, 300, 30,
     {"This is the number of moves left.", "If you don't clear the board within this number",
      "you've to restart the level again using the ", "restart button on the left."}},
    {"board in time attack", TA, 0, 400, 250,
     {"Align 3 or more balls of same color to clear them.",
      "As you clear the table, you earn more time to play.",
      "Try to make the best time using all the balls left.",
      "New balls will come down from the top regularly."}},
    {"board in top score", TS, 0, 151, 111,
     {"Align 3 or more balls of same color to clear them.",
      "Clearing balls gives you points: if you clear more than",
      "3 at time you get awarded some extra points.", "Black ones give you triple points!"}},
    {"board in puzzle", PZ, 0, 599, 399,
     {"Align 3 or more balls of same color to clear them.",
      "In the puzzle mode, you have to clear all the board",
      "within the maximum number of moves allowed.", "Think carefully before you click!"}},
    {"board below its area", PZ, 0, 400, 400, {"", "", "", ""}},
    {"nothing pointed at", TA, 0, Nowhere[0], Nowhere[1], {"", "", "", ""}},
};

TEST_F(HelpLinesTest, EachTriggerShowsItsLinesForTheMode) {
  for (const HelpCase& c : Cases) {
    SCOPED_TRACE(c.name);
    // RowsShown clears the draw list first, so no case sees text left over from the one before.
    EXPECT_EQ(RowsShown(c.mode, c.hover, c.x, c.y), c.expected);
  }
}

TEST(HelpTexts, EveryLineSitsOnARowAndEveryButtonGroupHasAGeneralFirstLine) {
  for (const HelpLine& line : HelpLines()) {
    SCOPED_TRACE(line.text);
    EXPECT_GE(line.row, 1);
    EXPECT_LE(line.row, 4);
    // A mode mask of zero would match no mode, so the line could never be shown.
    EXPECT_NE(line.modes, 0u);
  }
  // Every button of the playing screen has help lines; the empty entries 4
  // and 5, the one past the table and "no button" have none.
  for (int hover = 0; hover <= Button::HotSpotCount; ++hover) {
    // The loop runs to HotSpotCount inclusive. Every index except 0, 4, 5 and HotSpotCount must
    // map to a trigger.
    const bool hasHelp = hover != 0 && hover != 4 && hover != 5 && hover != Button::HotSpotCount;
    EXPECT_EQ(ButtonHelpTrigger(hover).has_value(), hasHelp) << hover;
  }
  // Each button's group opens with a line for every mode on row 1, which
  // DrawButtonHelp shows before the mode's own lines.
  for (HelpTrigger button : {HelpTrigger::TutorialButton, HelpTrigger::RestartButton, HelpTrigger::QuitButton,
                             HelpTrigger::SpinButtons, HelpTrigger::SlideButtons}) {
    // Counting rather than searching catches a group with two general first lines as well as one
    // with none.
    int generalFirstLines = 0;
    for (const HelpLine& line : HelpLines()) {
      // The bool adds 1 for each line of this button that applies to all modes and sits on row 1.
      generalFirstLines += line.trigger == button && line.modes == HelpModes::All && line.row == 1;
    }
    EXPECT_EQ(generalFirstLines, 1) << "button group " << static_cast<int>(button);
  }
}

}  // namespace
