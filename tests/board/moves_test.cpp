// Slides and spins as plain steps over the records: their costs in each mode,
// their refusals and the spin's frame-by-frame charge, as tables.
#include "game/board/moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/rules/board_text.h"

namespace {

// A fixed clock value, large enough that Now - 5000 below stays positive.
constexpr uint32_t Now = 100000;

// Every cell a colour in a pattern, so a moved row shows.
Board PatternBoard() {
  // Cell (x, y) holds 1 + (2x + y) % 8, so neighbouring columns differ by 2 and a shift by one
  // column changes the row's text.
  Board board;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) board.at(x, y) = static_cast<Cell>(1 + (2 * x + y) % 8);
  return board;
}

std::string RowText(const Board& board, int row) {
  std::string text;
  // Pattern values are single digits, so they join with no separator.
  for (int x = 0; x < BoardSize; ++x) text += std::to_string(board.at(x, row));
  return text;
}

// Every cell a different value, 10 x column + row, so a turn shows exactly.
Board NumberedBoard() {
  // Values run from 0 to 88: the tens give the old column and the units the old row, so 80 started
  // at (8, 0).
  Board board;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) board.at(x, y) = static_cast<Cell>(10 * x + y);
  return board;
}

std::string TopRow(const Board& board) {
  std::string text;
  // Space-separated, since numbered values have one or two digits.
  for (int x = 0; x < BoardSize; ++x) text += (x ? " " : "") + std::to_string(board.at(x, 0));
  return text;
}

// Row 0 reads 135713571: a left slide moves every ball one column left and wraps the first to the
// end, giving 357135711, and a right slide wraps the last to the front. Row 8 repeats row 0, since
// 8 % 8 is 0.
TEST(StartSlide, MovesTheRowAtOnceAndStartsItsAnimation) {
  struct Case {
    SlideDirection direction;
    int row;
    const char* rowAfter;
  };
  // Row r of the pattern holds 1 + (2x + r) % 8 in column x.
  const Case cases[] = {
      {SlideDirection::Left, 0, "357135711"},  {SlideDirection::Right, 0, "113571357"},
      {SlideDirection::Left, 4, "713571355"},  {SlideDirection::Right, 8, "113571357"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row);
    Board board = PatternBoard();
    GameSession session;
    session.mode = GameMode::TimeAttack;
    BoardAnimation anim;
    anim.animStep = 17;
    // The board changes at once; the row goes in the field for its direction, the other field
    // stays -1, the step counter drops from 17 to 0 and the timer takes Now.
    ASSERT_TRUE(StartSlide(board, session, anim, c.row, c.direction, Now));
    EXPECT_EQ(RowText(board, c.row), c.rowAfter);
    for (int other = 0; other < BoardSize; ++other) {
      if (other != c.row) {
        EXPECT_EQ(RowText(board, other), RowText(PatternBoard(), other)) << "row " << other;
      }
    }
    EXPECT_EQ(c.direction == SlideDirection::Left ? anim.slideLeftRow : anim.slideRightRow, c.row);
    EXPECT_EQ(c.direction == SlideDirection::Left ? anim.slideRightRow : anim.slideLeftRow, -1);
    EXPECT_EQ(anim.animStep, 0);
    EXPECT_EQ(anim.animTimer, Now);
  }
}

// Time attack charges nothing, top score one point with a score of 0 staying 0, and the puzzle one
// move.
TEST(StartSlide, CostsOnePointInTopScoreAndOneMoveInThePuzzle) {
  struct Case {
    GameMode mode;
    int score, moves;
    int scoreAfter, movesAfter;
  };
  const Case cases[] = {
      {GameMode::TimeAttack, 5, 3, 5, 3},
      {GameMode::TopScore, 5, 3, 4, 3},
      {GameMode::TopScore, 0, 3, 0, 3},  // accepted, never below 0
      {GameMode::Puzzle, 5, 1, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " score " << c.score);
    Board board = PatternBoard();
    GameSession session;
    session.mode = c.mode;
    session.score = static_cast<int16_t>(c.score);
    session.movesLeft = static_cast<int16_t>(c.moves);
    BoardAnimation anim;
    EXPECT_TRUE(StartSlide(board, session, anim, 2, SlideDirection::Left, Now));
    EXPECT_EQ(session.score, c.scoreAfter);
    EXPECT_EQ(session.movesLeft, c.movesAfter);
  }
}

// Each case blocks the slide, tried in both directions, and a refused slide must leave board,
// score, moves, slide rows and timer as they were.
TEST(StartSlide, IsRefusedWithoutAChangeWhileBallsFallARowSlidesTheGameIsOverOrNoMoveIsLeft) {
  struct Case {
    const char* name;
    void (*arrange)(GameSession&, BoardAnimation&);
  };
  const Case cases[] = {
      {"balls falling", [](GameSession&, BoardAnimation& a) { a.dropOffset = 7; }},
      {"a row sliding left", [](GameSession&, BoardAnimation& a) { a.slideLeftRow = 3; }},
      {"a row sliding right", [](GameSession&, BoardAnimation& a) { a.slideRightRow = 0; }},
      {"game over", [](GameSession& s, BoardAnimation&) { s.gameOver = true; }},
      {"no move left", [](GameSession& s, BoardAnimation&) { s.mode = GameMode::Puzzle; s.movesLeft = 0; }},
  };
  for (const Case& c : cases) {
    for (SlideDirection direction : {SlideDirection::Left, SlideDirection::Right}) {
      SCOPED_TRACE(c.name);
      Board board = PatternBoard();
      GameSession session;
      session.mode = GameMode::TopScore;
      session.score = 5;
      BoardAnimation anim;
      c.arrange(session, anim);
      const GameSession before = session;
      const BoardAnimation animBefore = anim;
      EXPECT_FALSE(StartSlide(board, session, anim, 5, direction, Now));
      EXPECT_EQ(board, PatternBoard());
      EXPECT_EQ(session.score, before.score);
      EXPECT_EQ(session.movesLeft, before.movesLeft);
      EXPECT_EQ(anim.slideLeftRow, animBefore.slideLeftRow);
      EXPECT_EQ(anim.slideRightRow, animBefore.slideRightRow);
      EXPECT_EQ(anim.animTimer, animBefore.animTimer);
    }
  }
}

// A clearing in progress does not block a slide; the slide resets the shared step counter to 0
// while clearing stays set.
TEST(StartSlide, MayStartWhileTheClearingAnimationRunsAndTakesOverItsCounter) {
  Board board = PatternBoard();
  GameSession session;
  session.mode = GameMode::TimeAttack;
  BoardAnimation anim;
  anim.clearing = true;
  anim.animStep = 2;
  ASSERT_TRUE(StartSlide(board, session, anim, 1, SlideDirection::Right, Now));
  EXPECT_EQ(anim.slideRightRow, 1);
  EXPECT_EQ(anim.animStep, 0);
  EXPECT_TRUE(anim.clearing);
}

// Prices from the table: time attack needs more than 25 seconds, top score at least 10 points, the
// puzzle one move, taken at once; falling balls refuse any spin. The floors, score - 10 and time -
// 25, are stored whether the spin starts or not, and a start resets zoom to 1 and angle to 0.
TEST(StartSpin, StartsOnlyWhenItsPriceCanBePaidAndTakesItsFloorsInEveryMode) {
  struct Case {
    const char* name;
    GameMode mode;
    int timeLeft, score, movesLeft, dropOffset;
    SpinStart start;
    int movesAfter;
  };
  const Case cases[] = {
      {"time attack, 25 seconds", GameMode::TimeAttack, 25, 50, 0, 0, SpinStart::Refused, 0},
      {"time attack, 26 seconds", GameMode::TimeAttack, 26, 0, 0, 0, SpinStart::Started, 0},
      {"top score, 9 units", GameMode::TopScore, 600, 9, 0, 0, SpinStart::Refused, 0},
      {"top score, 10 units", GameMode::TopScore, 0, 10, 0, 0, SpinStart::Started, 0},
      {"puzzle, no move", GameMode::Puzzle, 600, 100, 0, 0, SpinStart::Refused, 0},
      {"puzzle, one move", GameMode::Puzzle, 0, 0, 1, 0, SpinStart::Started, 0},
      {"balls falling", GameMode::Puzzle, 600, 100, 3, 5, SpinStart::Refused, 3},
  };
  for (const Case& c : cases) {
    for (SpinKind kind : {SpinKind::CounterClockwise, SpinKind::Clockwise}) {
      SCOPED_TRACE(c.name);
      GameSession session;
      session.mode = c.mode;
      session.timeLeft = static_cast<int16_t>(c.timeLeft);
      session.score = static_cast<int16_t>(c.score);
      session.movesLeft = static_cast<int16_t>(c.movesLeft);
      BoardAnimation anim;
      anim.dropOffset = static_cast<int16_t>(c.dropOffset);
      anim.boardZoom = 0.8f;
      anim.spinAngle = 3.0f;
      EXPECT_EQ(StartSpin(session, anim, kind), c.start);
      EXPECT_EQ(anim.spin, c.start == SpinStart::Started ? kind : SpinKind::None);
      EXPECT_EQ(session.movesLeft, c.movesAfter);
      EXPECT_EQ(anim.scoreFloor, c.score - 10);
      EXPECT_EQ(anim.timeFloor, c.timeLeft - 25);
      EXPECT_EQ(anim.boardZoom, c.start == SpinStart::Started ? 1.0f : 0.8f);
      EXPECT_EQ(anim.spinAngle, c.start == SpinStart::Started ? 0.0f : 3.0f);
    }
  }
}

TEST(StartSpin, IsIgnoredAfterTheGameEnds) {
  GameSession session;
  session.mode = GameMode::TimeAttack;
  session.timeLeft = 500;
  session.gameOver = true;
  BoardAnimation anim;
  anim.scoreFloor = 77;
  // A finished game gives Ignored rather than Refused, checked before anything is stored.
  EXPECT_EQ(StartSpin(session, anim, SpinKind::Clockwise), SpinStart::Ignored);
  EXPECT_EQ(anim.spin, SpinKind::None);
  EXPECT_EQ(anim.scoreFloor, 77) << "not even the floors are taken";
}

// Runs a started spin to its end with 14 ms frames; returns the frames taken.
int RunSpin(Board& board, GameSession& session, BoardAnimation& anim, uint32_t& now) {
  MarkGrid marks;
  int frames = 0;
  // The cap of 1000 frames ends the loop even if the spin never finishes.
  while (anim.spin != SpinKind::None && frames < 1000) {
    now += 14;
    SpinStep(board, marks, session, anim, now);
    ++frames;
    // The zoom must stay between 0.6 and 1 on every frame, within a small float tolerance.
    EXPECT_GE(anim.boardZoom, 0.6f - 1e-6f);
    EXPECT_LE(anim.boardZoom, 1.0f + 1e-6f);
  }
  return frames;
}

// With 14 ms frames at speed 1, nine frames make 126 ms, so units fall at frames 1, 10, ..., 82:
// ten in 90 frames, 600 down to 590; speed 3 charges at frames 1, 7, ..., 85, fifteen units. The
// caps match the floors StartSpin stores: 26 seconds end at 26 - 25 = 1, 50 points at 40.
TEST(SpinStep, ChargesOneUnitPerPeriodWithinItsCap) {
  struct Case {
    GameMode mode;
    int speed;
    int timeLeft, score;
    int timeAfter, scoreAfter;
  };
  const Case cases[] = {
      // Speed 1: a unit every 125 ms, in the first frame and then every ninth.
      {GameMode::TimeAttack, 1, 600, 0, 590, 0},
      {GameMode::TimeAttack, 5, 600, 0, 575, 0},   // capped at 25 seconds
      {GameMode::TimeAttack, 3, 600, 0, 585, 0},   // every sixth frame: 15 units
      {GameMode::TimeAttack, 5, 26, 0, 1, 0},
      {GameMode::TopScore, 1, 600, 50, 600, 40},   // capped at 10 units
      {GameMode::TopScore, 5, 600, 10, 600, 0},    // never below 0
      {GameMode::TopScore, 5, 600, 200, 600, 190},
      {GameMode::Puzzle, 5, 30, 30, 30, 30},       // the puzzle pays with a move only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " speed " << c.speed);
    Board board = PatternBoard();
    GameSession session;
    session.mode = c.mode;
    session.speed = static_cast<int16_t>(c.speed);
    session.timeLeft = static_cast<int16_t>(c.timeLeft);
    session.score = static_cast<int16_t>(c.score);
    session.movesLeft = 4;
    BoardAnimation anim;
    uint32_t now = Now;
    // The timer is set 5000 ms back, so the very first frame already charges.
    anim.animTimer = now - 5000;  // the last tick was long ago
    ASSERT_EQ(StartSpin(session, anim, SpinKind::Clockwise), SpinStart::Started);
    EXPECT_EQ(RunSpin(board, session, anim, now), 90) << "the turn takes 90 frames at every speed";
    EXPECT_EQ(session.timeLeft, c.timeAfter);
    EXPECT_EQ(session.score, c.scoreAfter);
  }
}

TEST(SpinStep, ZoomsOutAndBackAndTurnsTheCellsAtItsLastFrame) {
  struct Case {
    SpinKind kind;
    float direction;
    const char* topRowAfter;  // the new top row, read left to right
  };
  // Clockwise the old left column becomes the top row read from the bottom
  // up; counter-clockwise the old right column read from the top down.
  const Case cases[] = {{SpinKind::Clockwise, -1.0f, "8 7 6 5 4 3 2 1 0"},
                        {SpinKind::CounterClockwise, 1.0f, "80 81 82 83 84 85 86 87 88"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topRowAfter);
    Board board = NumberedBoard();
    MarkGrid marks;
    GameSession session;
    session.mode = GameMode::Puzzle;
    session.movesLeft = 1;
    BoardAnimation anim;
    ASSERT_EQ(StartSpin(session, anim, c.kind), SpinStart::Started);
    // Every step gets the same Now, yet the spin still ends on its 90th step, so the turn counts
    // steps, not time; the angle moves by one per step, negative clockwise.
    for (int frame = 1; frame <= 89; ++frame) {
      SpinStep(board, marks, session, anim, Now);
      ASSERT_EQ(anim.spinAngle, c.direction * static_cast<float>(frame));
      ASSERT_EQ(board, NumberedBoard()) << "the cells turn only at the end";
      if (frame == 14 || frame == 50) {
        EXPECT_NEAR(anim.boardZoom, 0.6f, 1e-4f) << frame;
      }
    }
    SpinStep(board, marks, session, anim, Now);
    // Clockwise, cell (0, 8) holding 8 becomes the top-left cell; counter-clockwise, (8, 0)
    // holding 80 does.
    EXPECT_EQ(TopRow(board), c.topRowAfter) << BoardToText(board);
    EXPECT_EQ(anim.spin, SpinKind::None);
    EXPECT_EQ(anim.spinAngle, 0.0f);
    EXPECT_NEAR(anim.boardZoom, 1.0f, 1e-4f);
  }
}

}  // namespace
