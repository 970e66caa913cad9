// The level solver: its moves and moments on small boards, its search
// against a plain search over the same moves, and its quick settling against
// the plain one. (tests/screens replays solutions through the game's own
// frames and checks the shipped levels.)
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/board/rules/board_text.h"
#include "game/board/rules/colour_counts.h"
#include "game/board/rules/level_file.h"
#include "game/board/rules/match_scan.h"
#include "game/board/rules/random_fill.h"
#include "game/board/rules/rotation.h"
#include "game/board/rules/settle.h"
#include "tests/board/board_test_support.h"
#include "tools/solver/puzzle_solver.h"

namespace {

TEST(PuzzleMoves, NamesRoundTrip) {
  for (PuzzleMove move : AllPuzzleMoves()) EXPECT_EQ(ParseMoveName(MoveName(move)), move);
  EXPECT_EQ(MoveName({MoveKind::SlideLeft, 3}), "L3");
  EXPECT_EQ(MoveName({MoveKind::SpinCounterClockwise, 0}), "CCW");
  EXPECT_FALSE(ParseMoveName("L9").has_value());
  EXPECT_EQ(AllPuzzleMoves().size(), 20u);
}

TEST(SolvePuzzle, FindsTheShortestSolutionOfASmallBoard) {
  // Row 8 right makes 3 3 3; the 2 2 2 column needs a line from the spin.
  const Board board = BoardFromRows({".........", ".........", ".........", ".........", ".........",
                                     ".........", ".........", ".........", "33......3"});
  const SolveResult result = SolvePuzzle(board, 5, 10000);
  ASSERT_EQ(result.outcome, SolveOutcome::Solved);
  ASSERT_EQ(result.moves.size(), 1u);
  EXPECT_EQ(MoveName(result.moves[0]), "R8");
  EXPECT_EQ(result.depthSearched, 0);
}

// The length of the shortest solution of at most maxMoves moves, or -1: the
// plainest breadth-first search over the game's moves at every moment they
// can be made, for comparison.
int ShortestByPlainSearch(const Board& start, int maxMoves) {
  MarkGrid marks;
  std::vector<Board> layer;
  std::set<std::string> seen;
  auto reach = [&](Board board, std::vector<Board>& into) {
    do {
      if (seen.insert(BoardToText(board)).second) into.push_back(board);
    } while (WaitForNextMoment(board, marks));
  };
  Board first = start;
  ReachFirstMoment(first, marks);
  reach(first, layer);
  for (const Board& board : layer)
    if (IsCleared(board)) return 0;
  for (int depth = 1; depth <= maxMoves; ++depth) {
    std::vector<Board> next;
    for (const Board& board : layer)
      for (PuzzleMove move : AllPuzzleMoves()) {
        Board child = board;
        MakeMoveAt(child, marks, move);
        for (Board moment = child;;) {
          if (IsCleared(moment)) return depth;
          if (!WaitForNextMoment(moment, marks)) break;
        }
        reach(child, next);
      }
    layer = std::move(next);
  }
  return -1;
}

// What one move leaves at the next moment a move can be made, and the
// moments the board then passes through, as the playing frame orders them.
TEST(MakeMoveAt, FollowsTheFramesOrder) {
  struct Case {
    const char* name;
    BoardRows before;
    PuzzleMove move;
    BoardRows after;
  };
  const std::vector<Case> cases = {
      // The frame a slide ends in looks for lines before any ball falls: the
      // ball slid over the gap at column 2 is part of the line.
      {"lines before falls", {".........", ".........", ".........", ".........", ".........", ".........", ".........", "11......1", "23.23.2.3"},
       {MoveKind::SlideRight, 7},
       {".........", ".........", ".........", ".........", ".........", ".........", ".........", "***......", "23.23.2.3"}},
      // A slide while a line clears: the clearing ends during the slide, the
      // ball over it stays up until the slide ends.
      {"a slide during a clearing", {".........", ".........", ".........", ".........", ".........", ".........", ".........", "4.......5", "***.5.5.."},
       {MoveKind::SlideRight, 7},
       {".........", ".........", ".........", ".........", ".........", ".........", ".........", "54.......", "....5.5.."}},
      // A spin: the clearing ends during the turn, the cells turn, then the
      // balls fall and the lines found start clearing.
      {"a spin during a clearing", {".........", ".........", ".........", ".........", ".........", ".........", "6........", "6........", "***.6...."},
       {MoveKind::SpinClockwise, 0},
       {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "***......"}},
  };
  for (const Case& c : cases) {
    Board board = BoardFromRows(c.before);
    MarkGrid marks;
    MakeMoveAt(board, marks, c.move);
    EXPECT_EQ(board, BoardFromRows(c.after)) << c.name << "\n" << BoardToText(board);
  }
}

TEST(WaitForNextMoment, PassesThroughEachClearingOfACascadeToTheBoardAtRest) {
  Board board = BoardFromRows({".........", ".........", ".........", ".........", ".........", ".........", ".22......",
                               ".........", "2111....."});
  MarkGrid marks;
  ASSERT_TRUE(WaitForNextMoment(board, marks));  // the balls fall, the 1s clear
  EXPECT_EQ(board, BoardFromRows({".........", ".........", ".........", ".........", ".........", ".........", ".........",
                                  ".22......", "2***....."}));
  ASSERT_TRUE(WaitForNextMoment(board, marks));  // the 2s fall into a line
  EXPECT_EQ(board, BoardFromRows({".........", ".........", ".........", ".........", ".........", ".........", ".........",
                                  ".........", "***......"}));
  ASSERT_TRUE(WaitForNextMoment(board, marks));
  EXPECT_EQ(board, EmptyBoard());
  EXPECT_TRUE(IsAtRest(board));
  EXPECT_FALSE(WaitForNextMoment(board, marks));
}

TEST(SolvePuzzle, AgreesWithAPlainSearchOnSmallBoards) {
  // Three balls of each of a few colours in the lower rows, with balls of no
  // colour (12, 13) and fixed cells (-1) among them, which the search must
  // carry through its positions unchanged.
  RandomGenerator random;
  random.Seed(77);
  constexpr int MaxMoves = 3;
  int solved = 0;
  for (int round = 0; round < 40; ++round) {
    Board board = EmptyBoard();
    const Cell extras[] = {12, 13, CellCode::Clearing};
    for (Cell extra : extras) board.at(random.Next() % BoardSize, 5 + random.Next() % 4) = extra;
    for (int colour = 1; colour <= 2 + round % 2; ++colour)
      for (int ball = 0; ball < 3; ++ball) board.at(random.Next() % BoardSize, 6 + random.Next() % 3) = static_cast<Cell>(colour);
    const int shortest = ShortestByPlainSearch(board, MaxMoves);
    const SolveResult result = SolvePuzzle(board, MaxMoves, 1000000);
    ASSERT_EQ(result.outcome, shortest < 0 ? SolveOutcome::NoneWithinBudget : SolveOutcome::Solved)
        << "round " << round << "\n" << BoardToText(board);
    if (shortest < 0) continue;
    ++solved;
    EXPECT_EQ(static_cast<int>(result.moves.size()), shortest) << "round " << round << "\n" << BoardToText(board);
    // Each move is made on the board of a moment the game reaches, and the
    // last one leads to a cleared board.
    MarkGrid marks;
    Board moment = board;
    ReachFirstMoment(moment, marks);
    for (size_t i = 0; i < result.moves.size(); ++i) {
      while (moment != result.movedOn[i]) ASSERT_TRUE(WaitForNextMoment(moment, marks)) << "round " << round;
      MakeMoveAt(moment, marks, result.moves[i]);
    }
    while (!IsCleared(moment)) ASSERT_TRUE(WaitForNextMoment(moment, marks)) << "round " << round;
  }
  EXPECT_GT(solved, 5) << "too few boards with a solution to compare";
}

TEST(SolvePuzzle, ReportsBoardsThatCannotBeClearedWithinTheBudget) {
  struct Case {
    const char* name;
    BoardRows rows;
    int maxMoves;
  };
  const std::vector<Case> cases = {
      {"a colour with two balls", {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "11.222..."}, 6},
      {"needs more moves", {".........", ".........", ".........", ".........", ".........", ".........", "1........", "2........", "1.2.1.2.."}, 1},
  };
  for (const Case& c : cases) {
    const SolveResult result = SolvePuzzle(BoardFromRows(c.rows), c.maxMoves, 100000);
    EXPECT_EQ(result.outcome, SolveOutcome::NoneWithinBudget) << c.name;
    EXPECT_TRUE(result.moves.empty()) << c.name;
  }
}

TEST(SolvePuzzle, ABoardThatSettlesEmptyNeedsNoMoveAndStrangeValuesAreRefused) {
  const SolveResult cleared = SolvePuzzle(BoardFromRows({".........", ".........", ".........", ".........", ".........",
                                                         ".........", ".........", ".........", "555......"}), 3, 100);
  EXPECT_EQ(cleared.outcome, SolveOutcome::Solved);
  EXPECT_TRUE(cleared.moves.empty());

  Board strange = EmptyBoard();
  strange.at(4, 8) = 40;
  EXPECT_EQ(SolvePuzzle(strange, 3, 100).outcome, SolveOutcome::Unsupported);
}

TEST(SolvePuzzle, SaysWhenItsSearchWasCutShort) {
  const LevelText level = ParseLevelText(ShippedLevelText(10));
  ASSERT_TRUE(level.ok) << level.error;
  const SolveResult result = SolvePuzzle(level.board, 10, 50);
  EXPECT_EQ(result.outcome, SolveOutcome::CutShort);
  EXPECT_LE(result.positions, 50);
}

// The complete search stores each position once, in the layer of the
// fewest moves that reach it: the count of each layer is the game's, however
// the positions are stored.
TEST(SolvePuzzle, StoresEachPositionOnceInTheLayerOfItsFewestMoves) {
  struct Case {
    int level;
    int maxMoves;
    std::vector<int64_t> layerSizes;
    int64_t positions;
  };
  const std::vector<Case> cases = {
      {6, 5, {1, 10, 84, 921, 10498}, 11514},
      {7, 4, {1, 21, 238, 2184}, 2444},
  };
  for (const Case& c : cases) {
    const LevelText level = ParseLevelText(ShippedLevelText(c.level));
    ASSERT_TRUE(level.ok) << level.error;
    const SolveResult result = SolvePuzzle(level.board, c.maxMoves, 1000000);
    EXPECT_EQ(result.outcome, SolveOutcome::NoneWithinBudget) << "level " << c.level;
    EXPECT_EQ(result.depthSearched, c.maxMoves) << "level " << c.level;
    EXPECT_EQ(result.layerSizes, c.layerSizes) << "level " << c.level;
    EXPECT_EQ(result.positions, c.positions) << "level " << c.level;
  }
}

// Settling looks for any line before walking the runs: a line of three is
// found wherever it lies, across or down, up to every edge of the board.
TEST(SettleBoard, FindsALineOfThreeInEveryPlace) {
  // Columns alternate 1 2 / 2 1 by row: no line anywhere, and full, so nothing falls.
  Board lineFree;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) lineFree.at(x, y) = static_cast<Cell>((x + y) % 2 + 1);
  for (int across = 0; across <= 1; ++across)
    for (int x = 0; x + (across ? 2 : 0) < BoardSize; ++x)
      for (int y = 0; y + (across ? 0 : 2) < BoardSize; ++y) {
        Board board = lineFree;
        for (int k = 0; k < 3; ++k) board.at(x + (across ? k : 0), y + (across ? 0 : k)) = 5;
        MarkGrid marks;
        GameSession session;
        ASSERT_EQ(ScanForLines(board, marks, session), 1) << (across ? "across" : "down") << " at " << x << "," << y;
        EXPECT_EQ(marks.at(x + (across ? 2 : 0), y + (across ? 0 : 2)), -1);
      }
  MarkGrid marks;
  GameSession session;
  EXPECT_EQ(ScanForLines(lineFree, marks, session), 0);
}

// The solver counts colours again only after a clearing, so the number of
// clearings SettleBoard reports must be exact: 0 whenever no ball left.
TEST(SettleBoard, ReportsHowManyTimesLinesWereCleared) {
  struct Case {
    const char* name;
    BoardRows rows;
    int clearings;
  };
  const std::vector<Case> cases = {
      {"at rest", {".........", ".........", ".........", ".........", ".........", ".........", ".........", "1........", "12.21.2.."}, 0},
      {"balls fall, no line", {".........", ".........", ".........", "3........", ".........", ".........", ".........", ".........", "12.21.2.."}, 0},
      {"one line", {".........", ".........", ".........", ".........", ".........", ".........", ".........", "4........", "111.2...."}, 1},
      {"a cascade", {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".22......", "2111....."}, 2},
  };
  for (const Case& c : cases) {
    Board board = BoardFromRows(c.rows);
    Board quickly = board;
    MarkGrid marks;
    EXPECT_EQ(SettleBoard(board, marks), c.clearings) << c.name;
    EXPECT_EQ(SettleBoardQuickly(quickly, marks), c.clearings) << c.name;
    EXPECT_EQ(quickly, board) << c.name;
  }
}

// The search's shortcuts look at eight cells at a time: a line of three must
// be found wherever it lies, across or down, up to every edge of the board,
// and the quick settling must end where the plain one does.
TEST(SettleBoardQuickly, FindsALineOfThreeInEveryPlaceAsThePlainSettlingDoes) {
  // Columns alternate 1 2 / 2 1 by row: no line anywhere, and full, so nothing falls.
  Board lineFree;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) lineFree.at(x, y) = static_cast<Cell>((x + y) % 2 + 1);
  for (int across = 0; across <= 1; ++across)
    for (int x = 0; x + (across ? 2 : 0) < BoardSize; ++x)
      for (int y = 0; y + (across ? 0 : 2) < BoardSize; ++y) {
        SCOPED_TRACE(::testing::Message() << (across ? "across" : "down") << " at " << x << "," << y);
        Board board = lineFree;
        for (int k = 0; k < 3; ++k) board.at(x + (across ? k : 0), y + (across ? 0 : k)) = 5;
        Board plain = board;
        MarkGrid marks;
        const int clearings = SettleBoard(plain, marks);
        ASSERT_GE(clearings, 1);
        EXPECT_EQ(SettleBoardQuickly(board, marks), clearings);
        EXPECT_EQ(board, plain);
      }
  MarkGrid marks;
  Board board = lineFree;
  EXPECT_EQ(SettleBoardQuickly(board, marks), 0);
  EXPECT_EQ(board, lineFree);
}

TEST(SettleBoardQuickly, EndsWhereThePlainSettlingEndsOnBoardsThatFallAndCascade) {
  RandomGenerator random;
  random.Seed(2024);
  for (int round = 0; round < 200; ++round) {
    Board board;
    FillBoardRandom(board, random);
    // Holes and lines so that balls fall and cascade.
    for (int hole = 0; hole < 20 + round % 40; ++hole)
      board.at(random.Next() % BoardSize, random.Next() % BoardSize) = CellCode::Empty;
    for (int x = 0; x < 3; ++x) board.at(random.Next() % 7 + x, random.Next() % BoardSize) = 2;
    if (round % 3 == 0) {
      MarkGrid scratch;
      RotateBoard(board, scratch, SpinKind::Clockwise);
    }
    Board plain = board, quickly = board;
    MarkGrid marks;
    const int clearings = SettleBoard(plain, marks);
    EXPECT_EQ(SettleBoardQuickly(quickly, marks), clearings) << "round " << round;
    EXPECT_EQ(quickly, plain) << "round " << round << ", start:\n" << BoardToText(board);
  }
}

}  // namespace
