// The moments of the puzzle mode, through the main loop's whole frame: the
// lines looked for in the frame a slide ends, before any ball falls; a slide
// made while a line clears; a restart while balls fall; "GAME OVER" while
// the last move's spin still turns; the millisecond clock wrapping around.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/board/game_start.h"
#include "game/board/rules/board_text.h"
#include "game/layout/screen_layout.h"
#include "tests/board/board_test_support.h"
#include "tests/screens/playing_fixture.h"
#include "tests/screens/solution_replay_support.h"

namespace {

namespace Button = Layout::Playing;
constexpr int FrameMs = 14;

class PuzzleMoments : public PlayingTest {
 protected:
  void SetUp() override {
    PlayingTest::SetUp();
    EnterPlaying();
  }
  void TearDown() override {
    std::filesystem::remove(LevelPath());
    PlayingTest::TearDown();
  }
  static std::filesystem::path LevelPath() {
    return std::filesystem::path(playing_test::StubInstallDir()) / "gfx/level03.dat";
  }
  // Level 3 holds the board; the game starts it and runs its first frame.
  static void StartLevel(const BoardRows& rows, int speed = 5) {
    std::ofstream(LevelPath(), std::ios::binary) << LevelTextOf(BoardFromRows(rows));
    Game().session.mode = GameMode::Puzzle;
    Game().session.level = 3;
    Game().session.speed = static_cast<int16_t>(speed);
    RequestRestart(Game().session);
    Frame();
  }
  // One frame of the main loop, the pointer away from the buttons, unless a
  // button is held at (x, y).
  static void Frame(int x = 5, int y = 470, bool down = false) {
    FakeKit::AdvanceClock(FrameMs);
    FakeKit::SetMouse(x, y, down);
    if (down) FakeKit::QueueInput({x, y, false});
    RunOneFrame();
    FakeKit::GetLog().draws.clear();
  }
  static void Press(const Layout::ButtonPlace& place) { Frame(place.x + 4, place.y + 4, true); }
  static int FramesUntilRest(int limit = 1000) {
    for (int frame = 1; frame <= limit; ++frame) {
      Frame();
      const BoardAnimation& anim = Game().anim;
      if (BoardIdle(anim) && anim.spin == SpinKind::None && !HasBallOverGap(Game().board)) return frame;
    }
    return limit;
  }
};

// The slide moves row 7's 1s into a line over the gap at column 2: the frame
// the slide ends in finds the line before the ball can fall into the gap.
TEST_F(PuzzleMoments, TheFrameASlideEndsInFindsItsLinesBeforeAnyBallFalls) {
  StartLevel({".........", ".........", ".........", ".........", ".........", ".........", ".........",
              "11......1", "23.23.2.3"});
  Press(Button::RightArrowButton(7));
  int frames = 0;
  while (SlideRunning(Game().anim) && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 34) << "a slide tick per frame at speed 5";
  EXPECT_EQ(Game().board, BoardFromRows({".........", ".........", ".........", ".........", ".........", ".........",
                                         ".........", "***......", "23.23.2.3"}))
      << BoardToText(Game().board);
  EXPECT_EQ(Game().anim.dropOffset, 0);
  FramesUntilRest();
  EXPECT_EQ(Game().board, BoardFromRows({".........", ".........", ".........", ".........", ".........", ".........",
                                         ".........", ".........", "23.23.2.3"}))
      << BoardToText(Game().board);
}

// Row 8's line clears under the 4. A slide of row 7 while it clears holds the
// 4 up until the slide ends, so both balls come down side by side; the same
// slide once the board rests leaves the 5 standing on the 4.
TEST_F(PuzzleMoments, ASlideWhileALineClearsEndsOtherwiseThanTheSameSlideAtRest) {
  const BoardRows start = {".........", ".........", ".........", ".........", ".........", ".........", ".........",
                           "4.......5", "111.5.5.4"};
  struct Case {
    const char* name;
    bool waitForRest;
    BoardRows end;
  };
  const Case cases[] = {
      {"while the line clears", false,
       {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
        "54..5.5.4"}},
      {"at rest", true,
       {".........", ".........", ".........", ".........", ".........", ".........", ".........", "5........",
        "4...5.5.4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartLevel(start);
    ASSERT_TRUE(Game().anim.clearing) << "the level's first frame finds the line";
    if (c.waitForRest) FramesUntilRest();
    Press(Button::RightArrowButton(7));
    EXPECT_EQ(Game().session.movesLeft, 2);
    FramesUntilRest();
    EXPECT_EQ(Game().board, BoardFromRows(c.end)) << BoardToText(Game().board);
  }
}

// A quick move as the solver plans it: pressed in the frame whose input finds
// the board it was planned on, here the frame the first slide ends in, so
// the gap at column 2 slides away under the clearing 3s before anything falls.
TEST_F(PuzzleMoments, ASlidePressedInTheFrameTheLastOneEndsMovesTheGapBeforeAnyBallFalls) {
  StartLevel({".........", ".........", ".........", ".........", ".........", ".........", ".........",
              "33......3", "13.11...3"});
  SolveResult plan;
  plan.moves = {{MoveKind::SlideRight, 7}, {MoveKind::SlideLeft, 8}};
  plan.movedOn = {Game().board, BoardFromRows({".........", ".........", ".........", ".........", ".........",
                                               ".........", ".........", "***......", "13.11...3"})};
  EXPECT_EQ(ReplaySolution(plan, {5, FrameMs}, 300), "");
  FramesUntilRest();
  EXPECT_EQ(Game().board, BoardFromRows({".........", ".........", ".........", ".........", ".........", ".........",
                                         ".........", ".........", "3.11...31"}))
      << BoardToText(Game().board);
}

// The restart loads the level again while the last fall still runs; the fall
// ends by itself and the new board stays as the level file has it.
TEST_F(PuzzleMoments, ARestartWhileBallsFallLoadsTheLevelWithItsMovesAndItRests) {
  const BoardRows level = {".........", ".........", ".........", ".........", ".........", ".........",
                           ".........", "4.....4..", "51.15.1.5"};
  StartLevel(level);
  Press(Button::LeftArrowButton(8));  // 1 1 1 meet; the 4 falls into the gap
  for (int frame = 0; frame < 200 && Game().anim.dropOffset == 0; ++frame) Frame();
  ASSERT_GT(Game().anim.dropOffset, 0) << "balls fall";
  Press(Button::RestartButton);
  Frame();  // the frame after the press starts the level again
  EXPECT_GT(Game().anim.dropOffset, 0) << "the fall goes on over the new board";
  EXPECT_EQ(Game().session.movesLeft, 3);
  EXPECT_EQ(Game().board, BoardFromRows(level));
  EXPECT_LT(FramesUntilRest(), 1000);
  EXPECT_EQ(Game().board, BoardFromRows(level)) << BoardToText(Game().board);
  EXPECT_FALSE(Game().session.gameOver);
}

// The last move is a spin: the board is idle while it turns, so the game is
// over at once and the counter says so; the line the turn makes still clears.
TEST_F(PuzzleMoments, GameOverShowsWhileTheLastMovesSpinStillTurns) {
  StartLevel({".........", ".........", ".........", ".........", ".........", ".........", "2........",
              "2.......3", "1.3.1.3.1"});
  Game().session.movesLeft = 1;
  Press(Button::SpinClockwiseButton);
  ASSERT_EQ(Game().anim.spin, SpinKind::Clockwise);
  FakeKit::AdvanceClock(FrameMs);
  FakeKit::SetMouse(5, 470, false);
  RunOneFrame();
  EXPECT_NE(Game().anim.spin, SpinKind::None);
  EXPECT_TRUE(Game().session.gameOver);
  EXPECT_EQ(playing_test::MenuTextAt(FakeKit::LastFrame(), 29, 155, 640), "GAME OVER");
  FramesUntilRest();
  EXPECT_EQ(Game().session.level, 3);
}

// Near 2^32 ms the clock wraps to 0: the timers keep ticking on the
// difference, so a slide still takes its 34 frames.
TEST_F(PuzzleMoments, TheTimersTickThroughTheClocksWrapAround) {
  FakeKit::SetClock(UINT32_MAX - 10 * FrameMs);
  StartLevel({".........", ".........", ".........", ".........", ".........", ".........", ".........",
              ".........", "1.2.1.2.1"});
  Press(Button::RightArrowButton(8));
  int frames = 0;
  while (SlideRunning(Game().anim) && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 34);
  EXPECT_LT(FakeKit::Now(), 1000u) << "the clock wrapped during the slide";

}

}  // namespace
