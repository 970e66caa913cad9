// Slides and spins as the playing screen's buttons make them: their costs in
// each mode, their refusals and the spin's frame-by-frame charge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/moves.h"
#include "game/board/rules/board_text.h"
#include "game/board/rules/rotation.h"
#include "game/board/rules/slide.h"
#include "tests/board/board_fixture.h"
#include "tests/board/board_test_support.h"

namespace {

constexpr int SpinCounterClockwiseButton = 6;
constexpr int SpinClockwiseButton = 7;
constexpr int LeftArrowOfRow0 = 8;
constexpr int RightArrowOfRow0 = 17;

class Moves : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    Board board;
    for (int x = 0; x < BoardSize; ++x)
      for (int y = 0; y < BoardSize; ++y) board.at(x, y) = static_cast<Cell>(1 + (2 * x + y) % 8);
    game().board = board;
    FakeKit::SetClock(100000);
  }

  // The button is held in this frame and let go at the next pump.
  void HoldButton() {
    FakeKit::SetMouse(300, 200, true);
    FakeKit::QueueInput({300, 200, false});
  }
  int Pumps() { return FakeKit::GetLog().pumps; }
};

TEST_F(Moves, ASlideMovesTheRowAtOncePlaysItsSoundAndWaitsForTheRelease) {
  game().session.mode = GameMode::TimeAttack;
  for (bool left : {true, false}) {
    for (int row : {0, 4, 8}) {
      Board expected = game().board;
      left ? SlideRowLeft(expected, row) : SlideRowRight(expected, row);
      const int sounds = FakeKit::SoundCount("Move.wav");
      FakeKit::AdvanceClock(40);
      const uint32_t clicked = FakeKit::Now();
      HoldButton();
      StartSlide((left ? LeftArrowOfRow0 : RightArrowOfRow0) + row);
      EXPECT_EQ(game().board, expected) << BoardToText(game().board);
      EXPECT_EQ(left ? game().anim.slideLeftRow : game().anim.slideRightRow, row);
      EXPECT_EQ(FakeKit::SoundCount("Move.wav"), sounds + 1);
      EXPECT_EQ(game().anim.animStep, 0);
      EXPECT_EQ(game().anim.animTimer, clicked);
      EXPECT_FALSE(FakeKit::CurrentInput().mouseDown) << "returns only after the release";
      game().anim.slideLeftRow = game().anim.slideRightRow = -1;
    }
  }
}

TEST_F(Moves, ASlideCostsOnePointInTopScoreAndOneMoveInThePuzzle) {
  struct Case {
    GameMode mode;
    int score, moves;
    int scoreAfter, movesAfter;
  };
  const std::vector<Case> cases = {
      {GameMode::TimeAttack, 5, 3, 5, 3},
      {GameMode::TopScore, 5, 3, 4, 3},
      {GameMode::TopScore, 0, 3, 0, 3},  // accepted, never below 0
      {GameMode::Puzzle, 5, 1, 5, 0},
  };
  for (const Case& c : cases) {
    game().anim.slideLeftRow = game().anim.slideRightRow = -1;
    game().session.mode = c.mode;
    game().session.score = static_cast<int16_t>(c.score);
    game().session.movesLeft = static_cast<int16_t>(c.moves);
    HoldButton();
    StartSlide(LeftArrowOfRow0 + 2);
    EXPECT_EQ(game().anim.slideLeftRow, 2) << "mode " << static_cast<int>(c.mode);
    EXPECT_EQ(game().session.score, c.scoreAfter) << "mode " << static_cast<int>(c.mode);
    EXPECT_EQ(game().session.movesLeft, c.movesAfter) << "mode " << static_cast<int>(c.mode);
  }
}

TEST_F(Moves, ARefusedSlideChangesNothingAndDoesNotWaitForTheRelease) {
  struct Case {
    const char* name;
    void (*arrange)(GameState&);
  };
  const std::vector<Case> cases = {
      {"balls falling", [](GameState& g) { g.anim.dropOffset = 7; }},
      {"a row sliding left", [](GameState& g) { g.anim.slideLeftRow = 3; }},
      {"a row sliding right", [](GameState& g) { g.anim.slideRightRow = 0; }},
      {"game over", [](GameState& g) { g.session.gameOver = true; }},
      {"no move left", [](GameState& g) { g.session.mode = GameMode::Puzzle; g.session.movesLeft = 0; }},
  };
  for (const Case& c : cases) {
    game().session = GameSession{};
    game().session.mode = GameMode::TopScore;
    game().session.score = 5;
    game().anim = BoardAnimation{};
    c.arrange(game());
    const Board before = game().board;
    const GameSession session = game().session;
    FakeKit::SetMouse(300, 200, true);  // held for good: a wait would never end
    const int pumps = Pumps();
    StartSlide(LeftArrowOfRow0 + 5);
    StartSlide(RightArrowOfRow0 + 5);
    EXPECT_EQ(Pumps(), pumps) << c.name;
    EXPECT_EQ(game().board, before) << c.name;
    EXPECT_EQ(game().session.score, session.score) << c.name;
    EXPECT_EQ(game().session.movesLeft, session.movesLeft) << c.name;
    EXPECT_EQ(FakeKit::SoundCount("Move.wav"), 0) << c.name;
  }
}

TEST_F(Moves, ASlideMayStartWhileTheClearingAnimationRuns) {
  game().session.mode = GameMode::TimeAttack;
  game().anim.clearing = true;
  game().anim.animStep = 2;
  HoldButton();
  StartSlide(RightArrowOfRow0 + 1);
  EXPECT_EQ(game().anim.slideRightRow, 1);
  EXPECT_EQ(game().anim.animStep, 0);
  EXPECT_TRUE(game().anim.clearing);
}

struct SpinCase {
  const char* name;
  GameMode mode;
  int timeLeft, score, movesLeft, dropOffset;
  bool accepted;
  int movesAfter;
};

TEST_F(Moves, ASpinStartsOnlyWhenItsPriceCanBePaid) {
  const std::vector<SpinCase> cases = {
      {"time attack, 25 seconds", GameMode::TimeAttack, 25, 50, 0, 0, false, 0},
      {"time attack, 26 seconds", GameMode::TimeAttack, 26, 0, 0, 0, true, 0},
      {"top score, 9 units", GameMode::TopScore, 600, 9, 0, 0, false, 0},
      {"top score, 10 units", GameMode::TopScore, 0, 10, 0, 0, true, 0},
      {"puzzle, no move", GameMode::Puzzle, 600, 100, 0, 0, false, 0},
      {"puzzle, one move", GameMode::Puzzle, 0, 0, 1, 0, true, 0},
      {"balls falling", GameMode::Puzzle, 600, 100, 3, 5, false, 3},
  };
  for (const SpinCase& c : cases) {
    for (int button : {SpinCounterClockwiseButton, SpinClockwiseButton}) {
      game().session = GameSession{};
      game().anim = BoardAnimation{};
      game().session.mode = c.mode;
      game().session.timeLeft = static_cast<int16_t>(c.timeLeft);
      game().session.score = static_cast<int16_t>(c.score);
      game().session.movesLeft = static_cast<int16_t>(c.movesLeft);
      game().anim.dropOffset = static_cast<int16_t>(c.dropOffset);
      game().anim.boardZoom = 0.8f;
      const int sounds = FakeKit::SoundCount("spin.ogg");
      const int pumps = Pumps();
      HoldButton();
      StartSpin(button);
      const SpinKind expected = !c.accepted ? SpinKind::None
                                : button == SpinClockwiseButton ? SpinKind::Clockwise
                                                                : SpinKind::CounterClockwise;
      EXPECT_EQ(game().anim.spin, expected) << c.name;
      EXPECT_EQ(FakeKit::SoundCount("spin.ogg"), sounds + (c.accepted ? 1 : 0)) << c.name;
      EXPECT_EQ(game().session.movesLeft, c.movesAfter) << c.name;
      EXPECT_GT(Pumps(), pumps) << c.name << ": waits for the release, started or not";
      EXPECT_EQ(game().anim.scoreFloor, c.score - 10) << c.name;
      EXPECT_EQ(game().anim.timeFloor, c.timeLeft - 25) << c.name;
      if (c.accepted) {
        EXPECT_EQ(game().anim.boardZoom, 1.0f);
        EXPECT_EQ(game().anim.spinAngle, 0.0f);
      }
    }
  }
}

TEST_F(Moves, NoSpinAfterTheGameEndsAndNoWaitForTheRelease) {
  game().session.mode = GameMode::TimeAttack;
  game().session.timeLeft = 500;
  game().session.gameOver = true;
  game().anim.scoreFloor = 77;
  FakeKit::SetMouse(300, 200, true);
  const int pumps = Pumps();
  StartSpin(SpinClockwiseButton);
  EXPECT_EQ(game().anim.spin, SpinKind::None);
  EXPECT_EQ(Pumps(), pumps);
  EXPECT_EQ(game().anim.scoreFloor, 77);
}

// Runs a started spin to its end with 14 ms frames; returns the frames taken.
int RunSpin(GameState& game) {
  int frames = 0;
  while (game.anim.spin != SpinKind::None && frames < 1000) {
    FakeKit::AdvanceClock(14);
    SpinStep();
    ++frames;
    EXPECT_GE(game.anim.boardZoom, 0.6f - 1e-6f);
    EXPECT_LE(game.anim.boardZoom, 1.0f + 1e-6f);
  }
  return frames;
}

TEST_F(Moves, ASpinChargesOneUnitPerPeriodWithinItsCap) {
  struct Case {
    GameMode mode;
    int speed;
    int timeLeft, score;
    int timeAfter, scoreAfter;
  };
  const std::vector<Case> cases = {
      // Speed 1: a unit every 125 ms, in the first frame and then every ninth.
      {GameMode::TimeAttack, 1, 600, 0, 590, 0},
      {GameMode::TimeAttack, 5, 600, 0, 575, 0},   // capped at 25 seconds
      {GameMode::TimeAttack, 3, 600, 0, 585, 0},   // every sixth frame: 15 units
      {GameMode::TimeAttack, 5, 26, 0, 1, 0},
      {GameMode::TopScore, 1, 600, 50, 600, 40},   // capped at 10 units
      {GameMode::TopScore, 5, 600, 10, 600, 0},    // never below 0
      {GameMode::TopScore, 5, 600, 200, 600, 190},
      {GameMode::Puzzle, 5, 30, 30, 30, 30},        // the puzzle pays with a move only
  };
  for (const Case& c : cases) {
    game().session = GameSession{};
    game().anim = BoardAnimation{};
    game().session.mode = c.mode;
    game().session.speed = static_cast<int16_t>(c.speed);
    game().session.timeLeft = static_cast<int16_t>(c.timeLeft);
    game().session.score = static_cast<int16_t>(c.score);
    game().session.movesLeft = 4;
    game().anim.animTimer = FakeKit::Now() - 5000;  // the last tick was long ago
    HoldButton();
    StartSpin(SpinClockwiseButton);
    ASSERT_EQ(game().anim.spin, SpinKind::Clockwise);
    EXPECT_EQ(RunSpin(game()), 90) << "the turn takes 90 frames at every speed";
    EXPECT_EQ(game().session.timeLeft, c.timeAfter) << "mode " << static_cast<int>(c.mode) << " speed " << c.speed;
    EXPECT_EQ(game().session.score, c.scoreAfter) << "mode " << static_cast<int>(c.mode) << " speed " << c.speed;
  }
}

TEST_F(Moves, ASpinZoomsOutAndBackAndTurnsTheCellsAtItsLastFrame) {
  for (SpinKind kind : {SpinKind::Clockwise, SpinKind::CounterClockwise}) {
    game().session.mode = GameMode::Puzzle;
    game().session.movesLeft = 1;
    const Board before = game().board;
    HoldButton();
    StartSpin(kind == SpinKind::Clockwise ? SpinClockwiseButton : SpinCounterClockwiseButton);
    const float direction = kind == SpinKind::Clockwise ? -1.0f : 1.0f;
    for (int frame = 1; frame <= 89; ++frame) {
      SpinStep();
      ASSERT_EQ(game().anim.spinAngle, direction * static_cast<float>(frame));
      ASSERT_EQ(game().board, before) << "the cells turn only at the end";
      if (frame == 14 || frame == 50) {
        EXPECT_NEAR(game().anim.boardZoom, 0.6f, 1e-4f) << frame;
      }
    }
    SpinStep();
    Board turned = before;
    MarkGrid scratch;
    RotateBoard(turned, scratch, kind);
    EXPECT_EQ(game().board, turned) << BoardToText(game().board);
    EXPECT_EQ(game().anim.spin, SpinKind::None);
    EXPECT_EQ(game().anim.spinAngle, 0.0f);
    EXPECT_NEAR(game().anim.boardZoom, 1.0f, 1e-4f);
  }
}

}  // namespace
