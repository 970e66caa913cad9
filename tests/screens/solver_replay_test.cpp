// The level solver against the game itself: its instant settling ends where
// the playing screen's frames end, and it proves the ten shipped levels, whose
// solutions, replayed through the game's buttons and frames, clear each level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "game/board/game_start.h"
#include "game/board/rules/board_text.h"
#include "game/board/rules/colour_counts.h"
#include "game/board/rules/level_file.h"
#include "tools/solver/puzzle_solver.h"
#include "game/board/rules/random_fill.h"
#include "game/board/rules/rotation.h"
#include "game/board/rules/settle.h"
#include "game/layout/screen_layout.h"
#include "game/screens/playing_screen.h"
#include "tests/board/board_test_support.h"
#include "tests/screens/playing_fixture.h"
#include "tests/screens/solution_replay_support.h"

namespace {

constexpr int64_t LevelSearchLimit = 600000;


class SolverAgainstTheGame : public PlayingTest {
 protected:
  void SetUp() override {
    PlayingTest::SetUp();
    EnterPlaying();
  }
};

TEST_F(SolverAgainstTheGame, InstantSettlingEndsWithTheBoardTheFramesEndWith) {
  RandomGenerator random;
  random.Seed(2024);
  for (int round = 0; round < 40; ++round) {
    Board board;
    FillBoardRandom(board, random);
    // Holes and lines so that balls fall and cascade.
    for (int hole = 0; hole < 20 + round; ++hole)
      board.at(random.Next() % BoardSize, random.Next() % BoardSize) = CellCode::Empty;
    for (int x = 0; x < 3; ++x) board.at(random.Next() % 7 + x, random.Next() % BoardSize) = 2;
    if (round % 3 == 0) {
      MarkGrid scratch;
      RotateBoard(board, scratch, SpinKind::Clockwise);
    }
    Board settled = board;
    MarkGrid marks;
    SettleBoard(settled, marks);

    Game().session = GameSession{};
    Game().anim = BoardAnimation{};
    Game().session.mode = GameMode::Puzzle;
    Game().session.level = 11;  // no level to complete, whatever the board does
    Game().session.movesLeft = 5;
    Game().session.boardReady = true;
    Game().board = board;
    const int frames = RunPlayingFramesUntilSettled();
    ASSERT_LT(frames, 5000) << "the frames never came to rest";
    EXPECT_EQ(Game().board, settled) << "round " << round << ", start:\n" << BoardToText(board) << "frames:\n"
                                     << BoardToText(Game().board) << "instant:\n" << BoardToText(settled);
  }
}

class ShippedLevels : public SolverAgainstTheGame, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    std::filesystem::remove(LevelInInstall());
    SolverAgainstTheGame::TearDown();
  }
  std::filesystem::path LevelInInstall() const {
    return std::filesystem::path(playing_test::StubInstallDir()) / ("gfx/level0" + std::to_string(GetParam()) + ".dat");
  }
};

// Each level is a board at rest in the game's colours, and the search,
// complete to four moves (to n - 1 for the first five levels), finds no
// solution shorter than n. (The complete proof to n - 1 of every level, with
// the replays at every speed: level_proof, see tools/solver/README.md.)
TEST_P(ShippedLevels, HaveNoSolutionWithinFourMovesBelowTheirNumber) {
  const int n = GetParam();
  const LevelText level = ParseLevelText(ShippedLevelText(n));
  ASSERT_TRUE(level.ok) << ShippedLevelPath(n) << ": " << level.error;
  ASSERT_EQ(level.numbersRead, 81);
  const ColourCounts counts = CountColours(level.board);
  for (int colour = 1; colour <= 8; ++colour)
    EXPECT_TRUE(counts[colour] == 0 || counts[colour] >= 3) << "colour " << colour;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) {
      const Cell value = level.board.at(x, y);
      EXPECT_TRUE(value == CellCode::Empty || (value >= 1 && value <= 8)) << x << "," << y;
    }
  Board settled = level.board;
  MarkGrid marks;
  SettleBoard(settled, marks);
  EXPECT_EQ(settled, level.board) << "a designed level starts at rest, with no line";

  const int depth = std::min(4, n - 1);
  const SolveResult result = SolvePuzzle(level.board, depth, LevelSearchLimit);
  EXPECT_EQ(result.outcome, SolveOutcome::NoneWithinBudget) << "level " << n << " in " << result.moves.size();
  EXPECT_EQ(result.depthSearched, depth);
}

// Level 10's solution as level_proof found it: this test's search budget
// does not reach one of ten moves, so it is replayed as written.
constexpr std::string_view LevelTenSolution = "L8 CCW R5 CCW! L6! CCW R6 CCW R7! CW";

// Every level is cleared by a solution of n moves (the search finds it
// within this test's budget for levels 1 to 9; level 10's is written out),
// played through the game's whole frame with quick moves pressed in the
// frame they need.
TEST_P(ShippedLevels, AreClearedInTheGameByASolutionOfNMoves) {
  const int n = GetParam();
  const LevelText level = ParseLevelText(ShippedLevelText(n));
  ASSERT_TRUE(level.ok);
  const SolveResult result =
      n == 10 ? SolutionOfMoves(level.board, LevelTenSolution) : SolvePuzzle(level.board, n, LevelSearchLimit);
  ASSERT_EQ(result.outcome, SolveOutcome::Solved) << "level " << n;
  EXPECT_EQ(static_cast<int>(result.moves.size()), n) << "level " << n;

  std::filesystem::copy_file(ShippedLevelPath(n), LevelInInstall(), std::filesystem::copy_options::overwrite_existing);
  Game().session.mode = GameMode::Puzzle;
  Game().session.level = static_cast<int16_t>(n);
  RequestRestart(Game().session);
  RunPlayingFramesUntilSettled();
  ASSERT_EQ(Game().board, level.board);
  EXPECT_EQ(ReplaySolution(result, {}), "");
  EXPECT_EQ(Game().session.level, n + 1) << "the replayed solution clears level " << n << "\n"
                                         << BoardToText(Game().board);
}

INSTANTIATE_TEST_SUITE_P(OneToTen, ShippedLevels, ::testing::Range(1, 11));

}  // namespace
