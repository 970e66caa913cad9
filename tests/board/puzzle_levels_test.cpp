// Puzzle levels in the game: reading the files, the progression from level to
// level, a level that cannot be read, and the closing "WELL DONE" screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/board/game_start.h"
#include "game/board/match_resolution.h"
#include "game/board/moves.h"
#include "game/board/puzzle_levels.h"
#include "game/board/rules/board_text.h"
#include "tests/board/board_fixture.h"
#include "tests/board/board_test_support.h"

namespace {

// Builds nine lines of nine "1" entries, spaced within a line, with a newline after every ninth
// entry (i % 9 == 8). The tests write it as a level that is cleared at once, both at level 1 and
// at level 10.
std::string AllOnes() {
  std::string text;
  for (int i = 0; i < 81; ++i) text += i % 9 == 8 ? "1\n" : "1 ";
  return text;
}

// One slide of row 8 to the right makes the line of three.
const BoardRows OneMoveLevel = {".........", ".........", ".........", ".........", ".........",
                                ".........", ".........", ".........", "33......3"};

// Fixture that starts puzzle mode at a chosen level and presses a hot spot. Each start goes
// through StartGame, so it reloads the level file written beforehand with WriteLevel.
class PuzzleLevels : public BoardFixture {
 protected:
  void StartPuzzleAt(int level) {
    game().session.mode = GameMode::Puzzle;
    // The session keeps the level as int16_t, so the level is narrowed here before StartGame reads
    // it.
    game().session.level = static_cast<int16_t>(level);
    StartGame();
  }
  void Click(int hotSpot) {
    // The button is held at (300, 200) now, and a release at the same point is queued. The press
    // StartSlide sees is then followed by an up state when input is next taken.
    FakeKit::SetMouse(300, 200, true);
    FakeKit::QueueInput({300, 200, false});
    StartSlide(hotSpot);
  }
};

TEST_F(PuzzleLevels, LevelTenReadsTheFileEndingIn010AndAllowsTenMoves) {
  // The board read back must equal the rows written. The move allowance equals the level number
  // here (10), as it does for levels 1, 2 and 5 below.
  WriteLevel(10, LevelTextOf(BoardFromRows(OneMoveLevel)));
  StartPuzzleAt(10);
  EXPECT_EQ(game().board, BoardFromRows(OneMoveLevel)) << BoardToText(game().board);
  EXPECT_EQ(game().session.movesLeft, 10);
  EXPECT_FALSE(game().session.gameOver);
}

TEST_F(PuzzleLevels, AnEmptyLevelIsCompletedAtOnce) {
  WriteLevel(1, AllOnes());
  WriteLevel(2, LevelTextOf(BoardFromRows(OneMoveLevel)));
  StartPuzzleAt(1);
  // One evaluation of the empty board counts as clearing level 1. The level goes up, level 2's
  // file is loaded with its 2 moves, and the level-up sound plays once.
  EvaluateBoard();
  EXPECT_EQ(game().session.level, 2);
  EXPECT_EQ(game().session.movesLeft, 2);
  EXPECT_EQ(game().board, BoardFromRows(OneMoveLevel));
  EXPECT_EQ(FakeKit::SoundCount("Levelup.ogg"), 1);
}

TEST_F(PuzzleLevels, ALevelClearedByItsLastMoveGoesOnAndRestartReloadsWithFullMoves) {
  WriteLevel(1, LevelTextOf(BoardFromRows(OneMoveLevel)));
  WriteLevel(2, LevelTextOf(BoardFromRows(OneMoveLevel)));
  StartPuzzleAt(1);
  RunBoardFrames();
  // Hot spot 17 + 8 slides row 8 right, which forms the line of three in OneMoveLevel and spends
  // level 1's only move.
  Click(17 + 8);  // row 8 to the right
  EXPECT_EQ(game().session.movesLeft, 0);
  // The match is resolved in the following frames. Reaching 0 moves does not end the game, because
  // the same move cleared the board.
  RunBoardFrames();
  EXPECT_EQ(game().session.level, 2) << BoardToText(game().board);
  EXPECT_FALSE(game().session.gameOver);
  EXPECT_EQ(game().session.movesLeft, 2);

  // Level 2 starts with 2 moves; this move makes no line, so it only uses one of them up.
  Click(8 + 8);  // a wasted move on level 2
  RunBoardFrames();
  EXPECT_EQ(game().session.movesLeft, 1);
  // Restarting reloads level 2 from its file, so the move count and the board return to their
  // starting values rather than to what the wasted move left.
  StartGame();  // restart
  EXPECT_EQ(game().session.movesLeft, 2);
  EXPECT_EQ(game().board, BoardFromRows(OneMoveLevel));
}

TEST_F(PuzzleLevels, AfterTheTenthLevelTheClosingScreenShowsAgainOnEveryRestart) {
  WriteLevel(10, AllOnes());
  StartPuzzleAt(10);
  // Two quiet inputs and then a press at (300, 200) end the closing screen's wait; the screen has
  // been flipped at least twice by then.
  FakeKit::QueueInputs({{}, {}, {300, 200, true}});
  // Clearing level 10 raises the level to 11, which sets gameOver and shows the closing screen.
  EvaluateBoard();
  EXPECT_EQ(game().session.level, 11);
  EXPECT_TRUE(game().session.gameOver);
  const int flips = FakeKit::GetLog().flips;
  EXPECT_GE(flips, 2);

  // The button is set up first, because once the script is used up the last scripted state, still
  // pressed, would stay in force. This time the wait ends on Space.
  FakeKit::SetMouse(300, 200, false);
  FakeKit::QueueInputs({{}, {0, 0, false, {KeyId::Space}}});
  // Starting at level 11 goes straight to the closing screen again: more frames are flipped and
  // the level stays 11.
  StartGame();  // restart at level 11
  EXPECT_TRUE(game().session.gameOver);
  EXPECT_GT(FakeKit::GetLog().flips, flips);
  EXPECT_EQ(game().session.level, 11);

  // After ChooseMode(3) the next start is back at level 1 with its one move, so a fresh level-1
  // file is written before it.
  ChooseMode(3);
  WriteLevel(1, LevelTextOf(BoardFromRows(OneMoveLevel)));
  StartGame();
  EXPECT_EQ(game().session.level, 1);
  EXPECT_EQ(game().session.movesLeft, 1);
  EXPECT_FALSE(game().session.gameOver);
}

TEST_F(PuzzleLevels, TheClosingScreenDrawsTheFrozenPictureTheBoxAndItsLines) {
  LoadBallSheet();
  game().board = BoardFromRows(OneMoveLevel);
  // The board and move count are set by hand to show that the closing screen draws over them
  // without changing either.
  game().session.movesLeft = 3;
  FakeKit::QueueInputs({{}, {0, 0, false, {KeyId::Space}}});
  game().session.level = 11;
  game().session.mode = GameMode::Puzzle;
  StartGame();
  // The last flipped frame starts with a view call. It then holds the grabbed screen drawn whole
  // (source to 639, 479) from x 0, and the box pieces from gfx/play2.tga, all at y 192.
  const auto& frame = FakeKit::LastFrame();
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(frame.front().kind, FakeKit::DrawKind::View);
  bool grabbed = false;
  std::vector<float> boxX;
  for (const FakeKit::DrawCall& draw : frame) {
    if (draw.image == "grab") {
      grabbed = true;
      EXPECT_EQ(draw.kind, FakeKit::DrawKind::Region);
      EXPECT_EQ(draw.sx2, 639);
      EXPECT_EQ(draw.sy2, 479);
      EXPECT_EQ(draw.dx, 0);
    }
    if (draw.image == "gfx/play2.tga") {
      EXPECT_EQ(draw.kind, FakeKit::DrawKind::RegionBlended);
      EXPECT_EQ(draw.dy, 192);
      boxX.push_back(draw.dx);
    }
  }
  EXPECT_TRUE(grabbed);
  // The draw order of the pieces is not checked, so their x positions are sorted: one piece at
  // 212, then pieces every 60 from 240 to 540.
  std::sort(boxX.begin(), boxX.end());
  EXPECT_EQ(boxX, (std::vector<float>{212, 240, 300, 360, 420, 480, 540}));
  EXPECT_EQ(game().board, BoardFromRows(OneMoveLevel)) << "the board stays as it was";
  EXPECT_EQ(game().session.movesLeft, 3);
}

TEST_F(PuzzleLevels, ClosingTheWindowEndsTheClosingScreensWait) {
  game().session.mode = GameMode::Puzzle;
  game().session.level = 11;
  FakeKit::InputState closing;
  closing.closeWindow = true;
  // The third input closes the window, which ends the wait: the display reports closed and the
  // game stays over.
  FakeKit::QueueInputs({{}, {}, closing});
  StartGame();
  EXPECT_TRUE(game().display->IsClosed());
  EXPECT_TRUE(game().session.gameOver);
}

TEST_F(PuzzleLevels, AnUnreadableLevelIsNotTakenForACleared) {
  // Each way of spoiling level 5's file: anything that is not a regular file
  // read without error is as good as missing.
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> spoil;
  };
  const Case cases[] = {
      {"missing file", [](const std::filesystem::path& level) { std::filesystem::remove(level); }},
      {"not numbers", [this](const std::filesystem::path&) { WriteLevel(5, "0 0 0 level 2 2 2\n"); }},
      {"directory", [](const std::filesystem::path& level) { std::filesystem::create_directory(level); }},
      {"device", [](const std::filesystem::path& level) { std::filesystem::create_symlink("/dev/null", level); }},
      // Reading a process's memory from address 0 fails with an I/O error.
      {"read error",
       [](const std::filesystem::path& level) { std::filesystem::create_symlink("/proc/self/mem", level); }},
  };
  // Each case starts from fresh game and kit state, with a new display because the kit was reset.
  // Message boxes and the game-over flag therefore come only from this case.
  for (const Case& c : cases) {
    ResetGameState();
    FakeKit::Reset();
    FakeKit::SetInstallDir(installDir);
    game().display = std::make_unique<KDisplay>();
    const std::filesystem::path levelPath = std::filesystem::path(installDir) / "gfx/level05.dat";
    // Whatever the previous case left at the level path (a file, a directory or a symlink) is
    // removed before this case spoils it.
    std::filesystem::remove_all(levelPath);
    c.spoil(levelPath);
    StartPuzzleAt(5);
    // Exactly one message box is shown, titled with the level's full install path, and its text
    // starts with the fixed line; rfind from 0 returns 0 only when the text has that prefix.
    ASSERT_EQ(FakeKit::GetLog().messageBoxes.size(), 1u) << c.name;
    EXPECT_EQ(FakeKit::GetLog().messageBoxes[0].first, FakeKit::InstallPath("gfx/level05.dat")) << c.name;
    EXPECT_EQ(FakeKit::GetLog().messageBoxes[0].second.rfind("could not read this puzzle level:\n", 0), 0u)
        << c.name;
    EXPECT_TRUE(game().session.gameOver) << c.name;
    EXPECT_EQ(game().board, EmptyBoard()) << c.name;
    // Three evaluations of the empty board must not advance the level, as an empty level 1 did in
    // AnEmptyLevelIsCompletedAtOnce.
    for (int frame = 0; frame < 3; ++frame) EvaluateBoard();
    EXPECT_EQ(game().session.level, 5) << c.name << ": the empty board is no cleared level";
    FakeKit::SetMouse(300, 200, true);
    // With the game over, pressing hot spot 8 starts no slide, so slideLeftRow stays -1.
    StartSlide(8);
    EXPECT_EQ(game().anim.slideLeftRow, -1) << "no move on an unreadable level";

    // Replacing the spoiled path with a good file and restarting loads level 5 normally, with 5
    // moves.
    std::filesystem::remove_all(levelPath);
    WriteLevel(5, LevelTextOf(BoardFromRows(OneMoveLevel)));
    StartGame();  // restart tries again
    EXPECT_FALSE(game().session.gameOver) << c.name;
    EXPECT_EQ(game().session.movesLeft, 5);
    EXPECT_EQ(game().board, BoardFromRows(OneMoveLevel));
  }
}

}  // namespace
