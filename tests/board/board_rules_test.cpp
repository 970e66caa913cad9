// The board's pure rules: the random generator, the random fill, slides,
// quarter turns, the match scan with its scoring, the gravity step and the
// new balls.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/board/rules/board_text.h"
#include "game/board/rules/colour_counts.h"
#include "game/board/rules/gravity.h"
#include "game/board/rules/match_scan.h"
#include "game/board/rules/random_fill.h"
#include "game/board/rules/rotation.h"
#include "game/board/rules/slide.h"
#include "tests/board/board_test_support.h"

namespace {

// Every cell a different value, so a permutation shows exactly.
Board NumberedBoard() {
  // Each cell gets its own value 10x + y, from 0 at (0, 0) to 88 at (8, 8), so (3, 1) holds 31.
  // These are not real cell codes, so the board only suits tests that move cells without reading
  // them.
  Board board;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) board.at(x, y) = static_cast<Cell>(10 * x + y);
  return board;
}

TEST(RandomGenerator, GivesTheClassicSequenceForASeed) {
  struct Case {
    uint32_t seed;
    std::vector<int> draws;
  };
  // Each case seeds a fresh generator and compares the whole run at once, so the output shows the
  // first draw that differs.
  const std::vector<Case> cases = {
      {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
      {0, {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285, 10450, 30612}},
  };
  for (const Case& c : cases) {
    RandomGenerator random;
    random.Seed(c.seed);
    std::vector<int> draws;
    for (size_t i = 0; i < c.draws.size(); ++i) draws.push_back(random.Next());
    EXPECT_EQ(draws, c.draws) << "seed " << c.seed;
  }
}

TEST(FillBoardRandom, DrawsTheColourThenTheBlackChanceForEachCellDownTheFirstColumn) {
  // Seed 1 draws 41, 18467 | 6334, 26500 | 19169, 15724: 41 % 7 + 1 = 7 (18467 % 50
  // is not below 3); 6334 % 7 + 1 = 7 but 26500 % 50 = 0 makes it black; 19169 % 7 + 1 = 4.
  Board board;
  RandomGenerator random;
  random.Seed(1);
  // The fill goes x outer, y inner, with two draws per cell, so its first three cells are (0, 0),
  // (0, 1) and (0, 2).
  FillBoardRandom(board, random);
  EXPECT_EQ(board.at(0, 0), 7);
  EXPECT_EQ(board.at(0, 1), CellCode::Black);
  EXPECT_EQ(board.at(0, 2), 4);
}

TEST(FillBoardRandom, NeverPutsEqualNeighboursOffTheTopRowAndLeftColumn) {
  // Seeds step by 7919 (0, 7919, 15838, ...), giving 300 widely spread starting states.
  for (uint32_t seed = 0; seed < 300; ++seed) {
    Board board;
    RandomGenerator random;
    random.Seed(seed * 7919u);
    FillBoardRandom(board, random);
    for (int x = 0; x < BoardSize; ++x) {
      for (int y = 0; y < BoardSize; ++y) {
        // Every cell must be a ball from 1 to 8. Black is among them, since the fill can place it.
        // ASSERT stops at the first bad board and prints it.
        ASSERT_GE(board.at(x, y), 1) << BoardToText(board);
        ASSERT_LE(board.at(x, y), 8) << BoardToText(board);
        // Only cells with both a left and an upper neighbour are checked, so the top row and left
        // column may repeat a neighbour.
        if (x > 0 && y > 0) {
          ASSERT_NE(board.at(x, y), board.at(x - 1, y)) << "seed " << seed << " at " << x << "," << y << "\n" << BoardToText(board);
          ASSERT_NE(board.at(x, y), board.at(x, y - 1)) << "seed " << seed << " at " << x << "," << y << "\n" << BoardToText(board);
        }
      }
    }
    // A second generator with the same seed must rebuild the identical board.
    Board replay;
    RandomGenerator again;
    again.Seed(seed * 7919u);
    FillBoardRandom(replay, again);
    ASSERT_EQ(replay, board) << "a seed must replay the same board";
  }
}

TEST(Slides, MoveTheRowOneCellWithWrapAndLeaveOtherRowsAlone) {
  const Board start = NumberedBoard();
  Board left = start;
  SlideRowLeft(left, 4);
  Board right = start;
  SlideRowRight(right, 4);
  for (int x = 0; x < BoardSize; ++x) {
    // Row 4 means y = 4. A left slide pulls each cell from its right neighbour and wraps the first
    // cell to the end, so left.at(8, 4) takes start.at(0, 4) = 4. A right slide is the mirror:
    // right.at(0, 4) takes start.at(8, 4) = 84.
    EXPECT_EQ(left.at(x, 4), start.at((x + 1) % BoardSize, 4)) << "left, column " << x;
    EXPECT_EQ(right.at(x, 4), start.at((x + BoardSize - 1) % BoardSize, 4)) << "right, column " << x;
    for (int y = 0; y < BoardSize; ++y) {
      if (y == 4) continue;
      EXPECT_EQ(left.at(x, y), start.at(x, y));
      EXPECT_EQ(right.at(x, y), start.at(x, y));
    }
  }
}

TEST(Slides, LeftThenRightAndNineOfOneKindRestoreTheRow) {
  const Board start = NumberedBoard();
  for (int row = 0; row < BoardSize; ++row) {
    Board board = start;
    SlideRowLeft(board, row);
    EXPECT_NE(board, start);
    SlideRowRight(board, row);
    EXPECT_EQ(board, start) << "row " << row;

    Board nineLeft = start, nineRight = start;
    // The values in the row all differ, so the check after each of the first eight slides shows
    // the row comes back only on the ninth.
    for (int i = 0; i < BoardSize; ++i) {
      SlideRowLeft(nineLeft, row);
      SlideRowRight(nineRight, row);
      if (i < BoardSize - 1) {
        EXPECT_NE(nineLeft, start) << "after " << i + 1 << " slides";
      }
    }
    EXPECT_EQ(nineLeft, start) << "row " << row;
    EXPECT_EQ(nineRight, start) << "row " << row;
  }
}

// Cells (0, 0), (8, 0), (8, 8), (0, 8), (3, 1) and (1, 3).
std::vector<int> CellsAt(const Board& board) {
  std::vector<int> cells;
  // The corners run top-left, top-right, bottom-right, bottom-left. They are followed by two cells
  // that mirror each other across the diagonal.
  for (auto [x, y] : {std::pair{0, 0}, {8, 0}, {8, 8}, {0, 8}, {3, 1}, {1, 3}}) cells.push_back(board.at(x, y));
  return cells;
}

TEST(RotateBoard, ClockwisePutsTheTopRowIntoTheRightColumnLeftEndOnTop) {
  const Board start = NumberedBoard();
  Board board = start;
  MarkGrid scratch;
  // A clockwise turn maps new (x, y) to old (y, 8 − x). So new (0, 0) takes old (0, 8) = 8, and
  // new (3, 1) takes old (1, 5) = 15.
  RotateBoard(board, scratch, SpinKind::Clockwise);
  for (int x = 0; x < BoardSize; ++x) EXPECT_EQ(board.at(8, x), start.at(x, 0)) << x;
  // The corners and two inner cells of the numbered board (10 x + y).
  EXPECT_EQ(CellsAt(board), (std::vector<int>{8, 0, 80, 88, 15, 37}));
}

TEST(RotateBoard, CounterClockwisePutsTheTopRowIntoTheLeftColumnLeftEndAtTheBottom) {
  const Board start = NumberedBoard();
  Board board = start;
  MarkGrid scratch;
  // A counter-clockwise turn maps new (x, y) to old (8 − y, x). So new (0, 0) takes old (8, 0) =
  // 80, and new (1, 3) takes old (5, 1) = 51.
  RotateBoard(board, scratch, SpinKind::CounterClockwise);
  for (int x = 0; x < BoardSize; ++x) EXPECT_EQ(board.at(0, 8 - x), start.at(x, 0)) << x;
  EXPECT_EQ(CellsAt(board), (std::vector<int>{80, 88, 8, 0, 73, 51}));
}

TEST(RotateBoard, FourTurnsOrOneEachWayGiveTheBoardBack) {
  const Board start = NumberedBoard();
  // One scratch grid serves every turn, so what a turn leaves in it must not change the next
  // result.
  MarkGrid scratch;
  for (SpinKind kind : {SpinKind::Clockwise, SpinKind::CounterClockwise}) {
    Board board = start;
    for (int turn = 1; turn <= 4; ++turn) {
      RotateBoard(board, scratch, kind);
      if (turn < 4) {
        EXPECT_NE(board, start) << "turn " << turn;
      }
    }
    EXPECT_EQ(board, start);
  }
  Board board = start;
  RotateBoard(board, scratch, SpinKind::Clockwise);
  RotateBoard(board, scratch, SpinKind::CounterClockwise);
  EXPECT_EQ(board, start);
}

// One row of the scoring table: the board, the points and seconds the scan must add, and how many
// cells must end up marked for clearing.
struct ScoringCase {
  const char* name;
  BoardRows rows;
  int score;
  int seconds;
  int clearedCells;
};

class LineScoring : public ::testing::TestWithParam<ScoringCase> {};

TEST_P(LineScoring, ScoresEachLineOncePerInnerCellAndMarksItsCells) {
  const ScoringCase& c = GetParam();
  const Board board = BoardFromRows(c.rows);
  GameSession session;
  session.score = 5;
  session.timeLeft = 100;
  MarkGrid marks;
  marks.at(0, 0) = 7;  // stale marks from a spin are cleared first
  ScanForLines(board, marks, session);
  EXPECT_EQ(session.score, 5 + c.score) << BoardToText(board);
  EXPECT_EQ(session.timeLeft, 100 + c.seconds) << BoardToText(board);

  Board cleared = board;
  // The loop checks that every marked cell became CellCode::Clearing and that every other cell
  // kept its value.
  MarkClearingCells(cleared, marks);
  int clearing = 0;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) {
      if (cleared.at(x, y) == CellCode::Clearing) {
        ++clearing;
        EXPECT_GE(board.at(x, y), 1) << "only balls are marked";
      } else {
        EXPECT_EQ(cleared.at(x, y), board.at(x, y));
        // (0, 0) is never part of a line in the table, so the stale 7 set above must have been
        // wiped by the scan.
        EXPECT_EQ(marks.at(x, y), 0);
      }
    }
  EXPECT_EQ(clearing, c.clearedCells) << BoardToText(cleared);
  EmptyClearingCells(cleared);
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y)
      EXPECT_NE(cleared.at(x, y), CellCode::Clearing);
}

// Case names become test name suffixes, so they may hold only letters, digits and underscores. A
// run of n cells counts n − 2 detections: four in a row is two, giving 24 points and 12 seconds. A
// black line gives four times the points and three times the seconds of a colour line of equal
// length. Crossing lines share a cell, so the L and T score as two threes but clear five cells.
INSTANTIATE_TEST_SUITE_P(
    Table, LineScoring,
    ::testing::Values(
        ScoringCase{"three_in_a_row", {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "..333...."}, 6, 3, 3},
        ScoringCase{"four_in_a_row", {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", ".5555...."}, 24, 12, 4},
        ScoringCase{"five_in_a_column", {".........", ".........", ".........", ".........", "......2..", "......2..", "......2..", "......2..", "......2.."}, 60, 30, 5},
        ScoringCase{"black_three", {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "......888"}, 24, 9, 3},
        ScoringCase{"black_four_in_a_column", {".........", ".........", ".........", ".........", ".........", "8........", "8........", "8........", "8........"}, 96, 36, 4},
        ScoringCase{"black_five", {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "88888...."}, 240, 90, 5},
        ScoringCase{"l_shape", {".........", ".........", ".........", ".........", ".........", ".........", "..4......", "..4......", "..444...."}, 12, 6, 5},
        ScoringCase{"t_shape", {".........", ".........", ".........", ".........", ".........", ".........", "...111...", "....1....", "....1...."}, 12, 6, 5},
        ScoringCase{"two_lines_of_different_colours", {".........", ".........", ".........", ".........", ".........", ".........", ".........", "666......", "....777.."}, 12, 6, 6},
        ScoringCase{"column_run_does_not_go_on_into_the_next_column", {"6........", ".........", ".........", ".........", ".........", ".........", "6........", "6........", "6........"}, 6, 3, 3},
        ScoringCase{"row_run_stops_at_the_right_edge", {".........", "......777", "7........", ".........", ".........", ".........", ".........", ".........", "........."}, 6, 3, 3},
        ScoringCase{"two_of_a_kind_and_gaps_score_nothing", {".........", ".........", ".........", ".........", ".........", ".........", "1.1......", "11.......", "2.22....."}, 0, 0, 0}),
    [](const ::testing::TestParamInfo<ScoringCase>& info) { return std::string(info.param.name); });

TEST(MatchScan, LeavesTheBoardAsItIsAndCountsEveryDetection) {
  // The bottom-row run has three inner cells, x = 1 to 3, hence three detections. The const board
  // must match its copy afterwards.
  const Board board = BoardFromRows({".........", ".........", ".........", ".........", ".........",
                                     ".........", ".........", ".........", "22222...."});
  const Board before = board;
  GameSession session;
  MarkGrid marks;
  EXPECT_EQ(ScanForLines(board, marks, session), 3);  // found from each inner cell
  EXPECT_EQ(board, before);
}

TEST(GravityStep, AStackOfThreeOverOneGapNeedsThreeSteps) {
  Board board = BoardFromRows({".........", ".........", ".........", ".........", ".........",
                               "1........", "2........", "3........", "........."});
  // In these tests a ball moves only when the cell under it was empty before the step. So 3 drops
  // first, which frees y = 7 for 2 on the next step, and then 1 falls.
  for (int step = 1; step <= 3; ++step) {
    ASSERT_TRUE(HasBallOverGap(board)) << "before step " << step << "\n" << BoardToText(board);
    GravityStep(board);
  }
  EXPECT_FALSE(HasBallOverGap(board));
  EXPECT_EQ(board, BoardFromRows({".........", ".........", ".........", ".........", ".........",
                                  ".........", "1........", "2........", "3........"}));
}

TEST(GravityStep, MovesOnlyTheLowestBallOfAStackPerStep) {
  Board board = BoardFromRows({".........", ".........", ".........", ".........", ".........",
                               "1........", "2........", "3........", "........."});
  // 2 now sits over the gap that 3 left, but it waits for the next step.
  GravityStep(board);
  EXPECT_EQ(board, BoardFromRows({".........", ".........", ".........", ".........", ".........",
                                  "1........", "2........", ".........", "3........"}))
      << BoardToText(board);
}

TEST(GravityStep, BallsSeparatedByGapsFallTogether) {
  Board board = BoardFromRows({"..4......", ".........", "..5......", ".........", "..6......",
                               ".........", ".........", ".........", "........."});
  // All three start over a gap, so all fall one row in the same step.
  GravityStep(board);
  EXPECT_EQ(board, BoardFromRows({".........", "..4......", ".........", "..5......", ".........",
                                  "..6......", ".........", ".........", "........."}))
      << BoardToText(board);
}

TEST(GravityStep, ReportsALandingWhenAnyBallStandsBelowTheTopRow) {
  struct Case {
    const char* name;
    BoardRows rows;
    bool landed;
  };
  const std::vector<Case> cases = {
      {"empty board", {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "........."}, false},
      {"ball resting on the floor", {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "....2...."}, true},
      {"ball falling from the top row", {"7........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "........."}, true},
  };
  // The floor ball does not move yet still counts as landed. The top-row ball counts once it has
  // left row 0. Only the empty board reports no landing.
  for (const Case& c : cases) {
    Board board = BoardFromRows(c.rows);
    EXPECT_EQ(GravityStep(board), c.landed) << c.name;
    // No cell may be left holding CellCode::Blocked after a step.
    for (int x = 0; x < BoardSize; ++x)
      for (int y = 0; y < BoardSize; ++y) EXPECT_NE(board.at(x, y), CellCode::Blocked) << c.name;
  }
}

TEST(GravityStep, ClearingCellsHoldUpTheBallsAboveThem) {
  Board board = BoardFromRows({".........", ".........", ".........", ".........", ".........",
                               ".........", "3........", "*........", "........."});
  // This board has Clearing cells down to the floor, so the only question is whether the ball sits
  // on a gap.
  EXPECT_FALSE(HasBallOverGap(BoardFromRows({".........", ".........", ".........", ".........", ".........",
                                              ".........", "3........", "*........", "*........"})));
  // A Clearing cell counts as support, so the 3 stays even though the cell under the Clearing one
  // is empty.
  GravityStep(board);
  EXPECT_EQ(board.at(0, 6), 3);
}

// A board whose top two rows are empty in exactly `freeColumns` columns.
Board BoardWithFreeTops(int freeColumns) {
  // Cells get 1 + (x + y) % 7, so colours run 1 to 7 and side-by-side cells differ, e.g. (0, 0) =
  // 1 and (1, 0) = 2.
  Board board;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) board.at(x, y) = static_cast<Cell>(1 + (x + y) % 7);
  for (int x = 0; x < freeColumns; ++x) {
    board.at(x, 0) = CellCode::Empty;
    board.at(x, 1) = CellCode::Empty;
  }
  return board;
}

TEST(DropNewBalls, NeedsFourFreeColumnsAndBallsLeft) {
  struct Case {
    int freeColumns;
    int ballsLeft;
  };
  // Three free columns are too few even with balls in stock, and nine free columns drop nothing
  // with no balls left. Seed(5) leaves state at 5, which the last check needs.
  for (const Case& c : std::vector<Case>{{3, 100}, {9, 0}}) {
    Board board = BoardWithFreeTops(c.freeColumns);
    const Board before = board;
    GameSession session;
    session.ballsLeft = static_cast<int16_t>(c.ballsLeft);
    RandomGenerator random;
    random.Seed(5);
    EXPECT_EQ(DropNewBalls(board, session, random), 0);
    EXPECT_EQ(board, before);
    EXPECT_EQ(random.state, 5u) << "no draw is made when the board has no room";
  }
}

TEST(DropNewBalls, DropsOnlyIntoEmptyTopCellsAndDrawsOnceForEveryColumn) {
  int total = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    Board board = BoardWithFreeTops(4);
    const Board before = board;
    GameSession session;
    session.ballsLeft = 100;
    RandomGenerator random;
    random.Seed(seed);
    const int dropped = DropNewBalls(board, session, random);
    total += dropped;
    EXPECT_EQ(session.ballsLeft, 100 - dropped);
    int newBalls = 0;
    for (int x = 0; x < BoardSize; ++x)
      for (int y = 0; y < BoardSize; ++y) {
        if (board.at(x, y) == before.at(x, y)) continue;
        ASSERT_EQ(y, 0) << "new balls enter the top row only";
        ASSERT_LT(x, 4) << "only into empty cells";
        ASSERT_GE(board.at(x, y), 1);
        ASSERT_LE(board.at(x, y), 8);
        ++newBalls;
      }
    EXPECT_EQ(newBalls, dropped);
    RandomGenerator expected;
    expected.Seed(seed);
    // One chance draw is made for each of the nine columns, plus one colour draw per dropped ball.
    // Only their count is pinned, not their order.
    for (int draw = 0; draw < BoardSize + dropped; ++draw) expected.Next();
    EXPECT_EQ(random.state, expected.state) << "nine chance draws plus one colour draw per ball";
  }
  // 19 chances in 50 over 4 columns and 400 boards: about 608.
  EXPECT_GT(total, 500);
  // Seeds 1 to 400 fix the outcome. The bounds only check that the rate is near 19 in 50.
  EXPECT_LT(total, 720);
}

TEST(DropNewBalls, StopsWhenTheLastBallIsUsed) {
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    // Every column is free but only one ball is in stock, so at most one may drop and the stock
    // must not go negative.
    Board board = BoardWithFreeTops(9);
    GameSession session;
    session.ballsLeft = 1;
    RandomGenerator random;
    random.Seed(seed);
    EXPECT_LE(DropNewBalls(board, session, random), 1);
    EXPECT_GE(session.ballsLeft, 0);
  }
}

TEST(ColourCounts, CountOnlyTheEightColours) {
  // The counts are indexed by the colour code itself. The Clearing cell and the 9 at (5, 5) are
  // not colours.
  Board board = BoardFromRows({"12345678.", "8........", "*........", ".........", ".........",
                               ".........", ".........", ".........", "........."});
  board.at(5, 5) = 9;
  const ColourCounts counts = CountColours(board);
  EXPECT_EQ(counts[1], 1);
  EXPECT_EQ(counts[8], 2);
  // The limit is strict: colour 8's count of 2 fails a limit of 2, while every count is under 3.
  EXPECT_FALSE(AllColoursBelow(counts, 2));
  EXPECT_TRUE(AllColoursBelow(counts, 3));
}

}  // namespace

namespace {

TEST(LetBallsFall, EndsWhereRepeatedGravityStepsEnd) {
  RandomGenerator random;
  random.Seed(77);
  for (int round = 0; round < 200; ++round) {
    Board board;
    for (int x = 0; x < BoardSize; ++x)
      for (int y = 0; y < BoardSize; ++y) {
        // A single generator runs through all rounds. Picks 0 to 4 give an empty cell, 5 to 8 a
        // ball of that colour, and 9 writes Cell{-4}.
        const int pick = random.Next() % 10;
        // Mostly holes and balls; now and then a cell that is neither, as a
        // level file can hold, on which balls come to rest.
        board.at(x, y) = pick < 5 ? CellCode::Empty : pick == 9 ? Cell{-4} : static_cast<Cell>(pick);
      }
    Board stepped = board;
    int steps = 0;
    // The cap of 100 ends the loop if a board never settles; such a board then fails the checks
    // below.
    while (HasBallOverGap(stepped) && steps < 100) {
      GravityStep(stepped);
      ++steps;
    }
    Board fallen = board;
    // One call must reach the same board as the step-by-step fall, including balls resting on the
    // -4 cells.
    LetBallsFall(fallen);
    EXPECT_EQ(fallen, stepped) << "start:\n" << BoardToText(board) << "stepped:\n" << BoardToText(stepped)
                               << "at once:\n" << BoardToText(fallen);
    EXPECT_FALSE(HasBallOverGap(fallen));
  }
}

}  // namespace
