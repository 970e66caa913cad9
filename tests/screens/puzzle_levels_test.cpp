// Puzzle levels in the game: reading the files, the progression from level to
// level, a level that cannot be read, and the closing "WELL DONE" screen,
// through the playing screen's real frames and buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/board/game_start.h"
#include "game/board/rules/board_text.h"
#include "game/layout/screen_layout.h"
#include "game/screens/playing_screen.h"
#include "tests/board/board_test_support.h"
#include "tests/screens/playing_fixture.h"

namespace {

namespace Button = Layout::Playing;

// Nine lines of nine space-separated 1s, 81 entries in all: when i % 9 == 8 the entry ends its
// line with a newline instead of a space. The tests write this text wherever a level must be
// completed in the frame that starts it.
std::string AllOnes() {
  std::string text;
  for (int i = 0; i < 81; ++i) text += i % 9 == 8 ? "1\n" : "1 ";
  return text;
}

// One slide of row 8 to the right makes the line of three.
const BoardRows OneMoveLevel = {".........", ".........", ".........", ".........", ".........",
                                ".........", ".........", ".........", "33......3"};

// Each test writes its own level files into the stub install directory, so the outcome depends
// only on what that test wrote.
class PuzzleLevels : public PlayingTest {
 protected:
  void SetUp() override {
    PlayingTest::SetUp();
    EnterPlaying();
  }
  void TearDown() override {
    // Removes levels 1 to 10 before the base teardown so that no test's files are left for the
    // next one; std::filesystem::remove just returns false for a file that was never written.
    for (int level = 1; level <= 10; ++level) RemoveLevel(level);
    PlayingTest::TearDown();
  }

  // The level number is appended after a fixed "0": level 5 gives "gfx/level05.dat", and level 10
  // gives "gfx/level010.dat".
  static std::filesystem::path LevelPath(int level) {
    return std::filesystem::path(playing_test::StubInstallDir()) / ("gfx/level0" + std::to_string(level) + ".dat");
  }
  // The temporary stream truncates any earlier file and is closed at the end of the statement, so
  // the game reads the whole text. Binary mode keeps the newlines exactly as written.
  static void WriteLevel(int level, const std::string& text) { std::ofstream(LevelPath(level), std::ios::binary) << text; }
  static void RemoveLevel(int level) { std::filesystem::remove(LevelPath(level)); }

  // A restart of the puzzle at a level: the next playing frame starts it.
  static void StartPuzzleAt(int level) {
    Game().session.mode = GameMode::Puzzle;
    Game().session.level = static_cast<int16_t>(level);
    RequestRestart(Game().session);
    // One frame's 14 ms passes on the fake clock before the frame is played.
    FakeKit::AdvanceClock(14);
    PlayFrameBoard(Game(), Now());
  }
  // A click on a move button, released at the next pump.
  static void Click(int hotSpot) {
    FakeKit::SetMouse(300, 200, true);
    FakeKit::QueueInput({300, 200, false});
    // The move comes from the button's hot spot; the held pointer only gives the wait for the
    // release something to end.
    MakeMove(Game(), MoveOfButton(hotSpot), FakeKit::Now());
  }
};

// As the tests show, a level allows as many moves as its number: 1 on level 1, 2 on level 2, 5 on
// level 5, 10 on level 10.
TEST_F(PuzzleLevels, LevelTenReadsTheFileEndingIn010AndAllowsTenMoves) {
  WriteLevel(10, LevelTextOf(BoardFromRows(OneMoveLevel)));
  StartPuzzleAt(10);
  EXPECT_EQ(Game().board, BoardFromRows(OneMoveLevel)) << BoardToText(Game().board);
  EXPECT_EQ(Game().session.movesLeft, 10);
  EXPECT_FALSE(Game().session.gameOver);
}

TEST_F(PuzzleLevels, AnEmptyLevelIsCompletedInItsFirstFrame) {
  WriteLevel(1, AllOnes());
  WriteLevel(2, LevelTextOf(BoardFromRows(OneMoveLevel)));
  StartPuzzleAt(1);
  // Level 1 is done in its first frame. Level 2 is loaded in its place with 2 moves and its own
  // board, and the level-up sound plays once.
  EXPECT_EQ(Game().session.level, 2);
  EXPECT_EQ(Game().session.movesLeft, 2);
  EXPECT_EQ(Game().board, BoardFromRows(OneMoveLevel));
  EXPECT_EQ(FakeKit::SoundCount("Levelup.ogg"), 1);
}

TEST_F(PuzzleLevels, ALevelClearedByItsLastMoveGoesOnAndRestartReloadsWithFullMoves) {
  WriteLevel(1, LevelTextOf(BoardFromRows(OneMoveLevel)));
  WriteLevel(2, LevelTextOf(BoardFromRows(OneMoveLevel)));
  StartPuzzleAt(1);
  RunPlayingFramesUntilSettled();
  Click(Button::FirstRightArrow + 8);
  // The single move of level 1 is spent, yet after settling the cleared line moves the game on to
  // the next level rather than ending it.
  EXPECT_EQ(Game().session.movesLeft, 0);
  RunPlayingFramesUntilSettled();
  EXPECT_EQ(Game().session.level, 2) << BoardToText(Game().board);
  EXPECT_FALSE(Game().session.gameOver);
  EXPECT_EQ(Game().session.movesLeft, 2);

  Click(Button::FirstLeftArrow + 8);  // a wasted move on level 2
  RunPlayingFramesUntilSettled();
  EXPECT_EQ(Game().session.movesLeft, 1);
  // Restarting reloads level 2's file, so the wasted move comes back and the board is as the file
  // has it.
  StartPuzzleAt(2);  // restart
  EXPECT_EQ(Game().session.movesLeft, 2);
  EXPECT_EQ(Game().board, BoardFromRows(OneMoveLevel));
}

TEST_F(PuzzleLevels, AfterTheTenthLevelTheClosingScreenShowsAgainOnEveryRestart) {
  WriteLevel(10, AllOnes());
  // The closing screen keeps pumping: the first three pumps bring nothing, and the press on the
  // fourth ends its wait, after at least two shown frames.
  FakeKit::QueueInputs({{}, {}, {}, {300, 200, true}});
  const int flipsBefore = FakeKit::GetLog().flips;
  StartPuzzleAt(10);
  EXPECT_EQ(Game().session.level, 11);
  EXPECT_TRUE(Game().session.gameOver);
  const int flips = FakeKit::GetLog().flips;
  EXPECT_GE(flips - flipsBefore, 2);

  // The button is released first so the press left from before does not end the new wait; the
  // Space key on the second pump ends it.
  FakeKit::SetMouse(300, 200, false);
  FakeKit::QueueInputs({{}, {0, 0, false, {KeyId::Space}}});
  StartPuzzleAt(11);  // restart at level 11
  EXPECT_TRUE(Game().session.gameOver);
  EXPECT_GT(FakeKit::GetLog().flips, flips);
  EXPECT_EQ(Game().session.level, 11);

  // Level 1 is given explicitly when starting, so the next assertions see level 1 with its single
  // move.
  ChooseMode(Game().session, GameMode::Puzzle);
  WriteLevel(1, LevelTextOf(BoardFromRows(OneMoveLevel)));
  StartPuzzleAt(1);
  EXPECT_EQ(Game().session.level, 1);
  EXPECT_EQ(Game().session.movesLeft, 1);
  EXPECT_FALSE(Game().session.gameOver);
}

TEST_F(PuzzleLevels, TheClosingScreenDrawsTheFrozenPictureTheBoxAndItsLines) {
  using namespace Layout::MessageBox;
  // The board and the moves are set beforehand, so the checks on the last two lines show that the
  // closing screen leaves both untouched.
  Game().board = BoardFromRows(OneMoveLevel);
  Game().session.movesLeft = 3;
  FakeKit::QueueInputs({{}, {0, 0, false, {KeyId::Space}}});
  StartPuzzleAt(11);
  // The closing screen's last frame, before the playing frame went on.
  const auto& frames = FakeKit::GetLog().frames;
  ASSERT_FALSE(frames.empty());
  const auto& frame = frames.back();
  ASSERT_FALSE(frame.empty());
  // The frame opens with a view draw before any image is drawn.
  EXPECT_EQ(frame.front().kind, FakeKit::DrawKind::View);
  bool grabbed = false;
  std::vector<float> boxX;
  for (const FakeKit::DrawCall& draw : frame) {
    if (draw.image == "grab") {
      grabbed = true;
      EXPECT_EQ(draw.kind, FakeKit::DrawKind::Region);
      // the whole frozen picture, the last column and row included
      EXPECT_EQ((std::vector<float>{draw.sx1, draw.sy1, draw.sx2, draw.sy2, draw.dx, draw.dy}),
                (std::vector<float>{0, 0, Layout::ScreenWidth, Layout::ScreenHeight, 0, 0}));
    }
    if (draw.image == "gfx/play2.tga") {
      EXPECT_EQ(draw.kind, FakeKit::DrawKind::RegionBlended);
      EXPECT_EQ(draw.dy, Middle.y);
      boxX.push_back(draw.dx);
    }
  }
  EXPECT_TRUE(grabbed);
  // The box is expected as both ends plus MiddleCount middle pieces, each MiddleStep further
  // right. Both lists are sorted so that the order of the draws is not checked.
  std::vector<float> expectedX = {static_cast<float>(LeftEnd.x), static_cast<float>(RightEnd.x)};
  for (int i = 0; i < MiddleCount; ++i) expectedX.push_back(static_cast<float>(Middle.x + MiddleStep * i));
  std::sort(boxX.begin(), boxX.end());
  std::sort(expectedX.begin(), expectedX.end());
  EXPECT_EQ(boxX, expectedX);
  EXPECT_EQ(playing_test::PanelTextAt(frame, 198), "WELL DONE");
  EXPECT_EQ(playing_test::PanelTextAt(frame, 230), "You've finished all the 10 puzzle levels!");
  EXPECT_EQ(playing_test::PanelTextAt(frame, 250), "You're truly a master of Rotarix.");
  EXPECT_EQ(Game().board, BoardFromRows(OneMoveLevel)) << "the board stays as it was";
  EXPECT_EQ(Game().session.movesLeft, 3);
}

TEST_F(PuzzleLevels, ClosingTheWindowEndsTheClosingScreensWait) {
  FakeKit::InputState closing;
  closing.closeWindow = true;
  // The close request arrives on the third pump. It ends the wait without any press, and the game
  // stays over.
  FakeKit::QueueInputs({{}, {}, closing});
  StartPuzzleAt(11);
  EXPECT_TRUE(Game().display->IsClosed());
  EXPECT_TRUE(Game().session.gameOver);
}

TEST_F(PuzzleLevels, AnUnreadableLevelIsNotTakenForACleared) {
  // Each way of spoiling level 5's file: anything that is not a regular file
  // read without error is as good as missing.
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> spoil;
  };
  const Case cases[] = {
      {"missing file", [](const std::filesystem::path&) {}},
      {"not numbers", [](const std::filesystem::path&) { WriteLevel(5, "0 0 0 level 2 2 2\n"); }},
      {"directory", [](const std::filesystem::path& level) { std::filesystem::create_directory(level); }},
      {"device", [](const std::filesystem::path& level) { std::filesystem::create_symlink("/dev/null", level); }},
      // Reading a process's memory from address 0 fails with an I/O error.
      {"read error",
       [](const std::filesystem::path& level) { std::filesystem::create_symlink("/proc/self/mem", level); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the count of one refers to this case's message box alone.
    FakeKit::GetLog().messageBoxes.clear();
    // remove_all also takes away the directory or symlink left by the previous case.
    std::filesystem::remove_all(LevelPath(5));
    c.spoil(LevelPath(5));
    StartPuzzleAt(5);
    ASSERT_EQ(FakeKit::GetLog().messageBoxes.size(), 1u);
    EXPECT_EQ(FakeKit::GetLog().messageBoxes[0].first, FakeKit::InstallPath("gfx/level05.dat"));
    // rfind at position 0 tests only that the message begins with this line; the reason for the
    // failure follows it.
    EXPECT_EQ(FakeKit::GetLog().messageBoxes[0].second.rfind("could not read this puzzle level:\n", 0), 0u);
    EXPECT_TRUE(Game().session.gameOver);
    EXPECT_EQ(Game().board, EmptyBoard());
    RunPlayingFramesUntilSettled(3);
    // Unlike the empty level at level 1, the empty board left by a failed read never advances the
    // level.
    EXPECT_EQ(Game().session.level, 5) << "the empty board is no cleared level";
    Click(Button::FirstLeftArrow);
    EXPECT_EQ(Game().anim.slideLeftRow, -1) << "no move on an unreadable level";

    std::filesystem::remove_all(LevelPath(5));
    // With a readable file the same restart loads the level normally: 5 moves and the file's
    // board.
    WriteLevel(5, LevelTextOf(BoardFromRows(OneMoveLevel)));
    StartPuzzleAt(5);  // restart tries again
    EXPECT_FALSE(Game().session.gameOver);
    EXPECT_EQ(Game().session.movesLeft, 5);
    EXPECT_EQ(Game().board, BoardFromRows(OneMoveLevel));
  }
}

}  // namespace
