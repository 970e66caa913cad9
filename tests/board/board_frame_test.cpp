/*
 * Checks what the playing screen draws for the board, read back from the fake kit's draw log. It
 * covers which sheet region each colour uses, the order of a frame's layers, and where balls sit
 * at rest, during a fall, a row slide and a spin. It also covers the two burst layers of a
 * clearing and how the animation timers tick with the game speed. Each test enters a time-attack
 * game and sets the board and animation state by hand. It then runs one frame at a time with the
 * pointer parked away and matches draw calls by image, source rectangle and screen place.
 */
#include "game/board/board_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/app/game_state.h"
#include "tests/fake_kit/fake_kit.h"
#include "tests/ui/playing_fixture.h"

namespace {

using FakeKit::DrawCall;
using FakeKit::DrawKind;

// Cells are 34 px apart from (164, 86); for example CellX(8) is 164 + 272 = 436.
constexpr int CellX(int x) { return 164 + 34 * x; }
constexpr int CellY(int y) { return 86 + 34 * y; }

// The ball region of each colour in the ball sheet.
struct BallRegion {
  int colour;
  float sx, sy;
};
// Colours 1 to 5 run down the column at x 385 and colours 6 to 8 down x 425, each 40 px below the
// last.
constexpr BallRegion BallRegions[] = {{1, 385, 0},   {2, 385, 40},  {3, 385, 80}, {4, 385, 120},
                                      {5, 385, 160}, {6, 425, 0},   {7, 425, 40}, {8, 425, 80}};

bool IsBallRegion(const DrawCall& draw) {
  // Only whole 40 x 40 regions above y 200 count, so burst frames (from y 200) and the narrower
  // pieces of a wrapped ball are left out.
  const bool wholeBall = draw.sx2 - draw.sx1 == 40 && draw.sy2 - draw.sy1 == 40;
  return draw.image.ends_with("play2.tga") && wholeBall && draw.sy1 < 200;
}

// Burst frame n comes from source y 200 + 40n in the column at x 385.
bool IsBurst(const DrawCall& draw, int frame) {
  return draw.image.ends_with("play2.tga") && draw.sx1 == 385 && draw.sy1 == 200 + 40 * frame &&
         draw.sx2 == 425;
}

// Screen places are compared exactly, so a ball drawn even a pixel off is not found.
std::vector<DrawCall> BallsDrawnAt(const std::vector<DrawCall>& draws, float x, float y) {
  std::vector<DrawCall> found;
  for (const DrawCall& draw : draws)
    if (IsBallRegion(draw) && draw.dx == x && draw.dy == y) found.push_back(draw);
  return found;
}

class BoardFrameTest : public PlayingTest {
 protected:
  void SetUp() override {
    PlayingTest::SetUp();
    EnterPlaying(GameMode::TimeAttack);
  }
  // One frame with the pointer parked off the board and the buttons.
  const std::vector<DrawCall>& PlayFrame() {
    // The point (5, 470) lies off the board and the buttons, so no hover or press changes the
    // frame.
    Frame(5, 470);
    return Shown();
  }
};

TEST_F(BoardFrameTest, DrawBallTakesEachColoursRegionFromTheSheet) {
  for (const BallRegion& ball : BallRegions) {
    SCOPED_TRACE(ball.colour);
    // Clears the log so that the one draw left is DrawBall's own.
    FakeKit::GetLog().draws.clear();
    DrawBall(ball.colour, 240, 86);
    ASSERT_EQ(FakeKit::GetLog().draws.size(), 1u);
    const DrawCall& draw = FakeKit::GetLog().draws[0];
    EXPECT_EQ(draw.kind, DrawKind::RegionBlended);
    EXPECT_EQ(draw.sx1, ball.sx);
    EXPECT_EQ(draw.sy1, ball.sy);
    EXPECT_EQ(draw.sx2, ball.sx + 40);
    EXPECT_EQ(draw.sy2, ball.sy + 40);
    EXPECT_EQ(draw.dx, 240);
    EXPECT_EQ(draw.dy, 86);
  }
}

TEST_F(BoardFrameTest, AFrameDrawsItsLayersInTheirOrder) {
  const std::vector<DrawCall>& frame = PlayFrame();
  // Yields frame.size() when nothing matches; the assertions below catch that before the indices
  // are compared.
  auto indexOf = [&](auto predicate) {
    return std::find_if(frame.begin(), frame.end(), predicate) - frame.begin();
  };
  auto lastIndexOf = [&](auto predicate) {
    auto it = std::find_if(frame.rbegin(), frame.rend(), predicate);
    return frame.rend() - it - 1;
  };
  const auto firstView = indexOf([](const DrawCall& d) { return d.kind == DrawKind::View; });
  const auto leftColumn = indexOf([](const DrawCall& d) {
    return d.image.ends_with("font2.jpg") && d.sx1 == 1 && d.sy1 == 198 && d.dx == 0 && d.dy == 105;
  });
  const auto fadedArrow = indexOf([](const DrawCall& d) {
    return d.kind == DrawKind::RegionFx && d.alpha == 0.7f && d.dx == 190 && d.dy == 87;
  });
  const auto backdrop = indexOf([](const DrawCall& d) {
    return d.image.ends_with("font2.jpg") && d.sx1 == 191 && d.sy1 == 192 && d.dx == 235;
  });
  const auto firstBall = indexOf(IsBallRegion);
  const auto lastBall = lastIndexOf(IsBallRegion);
  const auto boardFrame = indexOf([](const DrawCall& d) {
    return d.image.ends_with("play2.tga") && d.sx1 == 7 && d.sy1 == 7 && d.dx == 166 && d.dy == 87;
  });
  const auto stripLeft = indexOf([](const DrawCall& d) {
    return d.image.ends_with("play2.tga") && d.sx1 == 154 && d.sy1 == 410 && d.dx == 170;
  });
  const auto optionsLabel = indexOf([](const DrawCall& d) {
    return d.image.ends_with("font.tga") && d.dy == 113;
  });
  const auto frameSize = static_cast<long>(frame.size());
  for (auto index : {leftColumn, fadedArrow, backdrop, firstBall, boardFrame, stripLeft, optionsLabel})
    ASSERT_LT(index, frameSize);

  EXPECT_EQ(firstView, 0);
  EXPECT_LT(leftColumn, fadedArrow);
  EXPECT_LT(fadedArrow, backdrop);
  EXPECT_LT(backdrop, firstBall);
  EXPECT_LT(lastBall, boardFrame);
  EXPECT_LT(boardFrame, stripLeft);
  EXPECT_LT(stripLeft, optionsLabel);

  // Balls and the frame under the board transform; the strip after it ended.
  EXPECT_TRUE(frame[firstBall].transform.board);
  EXPECT_TRUE(frame[boardFrame].transform.board);
  EXPECT_FALSE(frame[backdrop].transform.board);
  EXPECT_FALSE(frame[stripLeft].transform.board);
  // One ball for each of the 9 x 9 cells.
  EXPECT_EQ(std::count_if(frame.begin(), frame.end(), IsBallRegion), 81);
}

TEST_F(BoardFrameTest, BallsSitAtTheirCellsWithTheirColours) {
  const std::vector<DrawCall>& frame = PlayFrame();
  const Board& board = Game().board;
  for (int x = 0; x < BoardSize; ++x) {
    for (int y = 0; y < BoardSize; ++y) {
      const auto balls = BallsDrawnAt(frame, CellX(x), CellY(y));
      ASSERT_EQ(balls.size(), 1u) << x << "," << y;
      // A cell's code is its colour, 1 to 8, so code - 1 indexes BallRegions.
      const BallRegion& region = BallRegions[board.at(x, y) - 1];
      EXPECT_EQ(balls[0].sx1, region.sx);
      EXPECT_EQ(balls[0].sy1, region.sy);
    }
  }
}

TEST_F(BoardFrameTest, FallingBallsAreDrawnLowButTheBottomRowNever) {
  Board& board = Game().board;
  // The gap sits at row 5, so the ball at row 4 above it falls while row 6 below stays put.
  board.at(3, 5) = CellCode::Empty;  // the balls of column 3 above it fall
  for (int frameNumber = 0; frameNumber < 6; ++frameNumber) {
    const std::vector<DrawCall>& frame = PlayFrame();
    const int offset = Game().anim.dropOffset;
    ASSERT_GT(offset, 0);
    // Only the ball standing right above the gap falls; the stack above it
    // comes down one ball per fall.
    EXPECT_EQ(BallsDrawnAt(frame, CellX(3), CellY(4) + offset).size(), 1u);
    EXPECT_EQ(BallsDrawnAt(frame, CellX(3), CellY(3)).size(), 1u);
    for (int x = 0; x < BoardSize; ++x)
      EXPECT_EQ(BallsDrawnAt(frame, CellX(x), CellY(8)).size(), 1u) << "column " << x;
    EXPECT_EQ(BallsDrawnAt(frame, CellX(3), CellY(6)).size(), 1u);
  }
}

struct SlideCase {
  const char* name;
  bool left;
};

class SlideDrawing : public BoardFrameTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideDrawing, TheSlidingRowGlidesAndItsWrappedBallShowsAsTwoPieces) {
  const bool left = GetParam().left;
  constexpr int row = 4;
  BoardAnimation& anim = Game().anim;
  (left ? anim.slideLeftRow : anim.slideRightRow) = row;
  anim.animStep = 0;
  anim.animTimer = FakeKit::Now() - 14;  // started in the previous frame's input
  // A clearing cell in the sliding row keeps its burst at the cell.
  Game().board.at(2, row) = CellCode::Clearing;
  anim.clearing = true;

  const std::vector<DrawCall>& frame = PlayFrame();
  const int o = anim.animStep;
  ASSERT_EQ(o, 1);  // the slide ticked once in the first frame (clearing did not)
  const Board& board = Game().board;
  for (int x = 0; x < BoardSize; ++x)
    EXPECT_TRUE(BallsDrawnAt(frame, CellX(x), CellY(row)).empty()) << "column " << x;
  const std::vector<DrawCall> bursts = [&] {
    std::vector<DrawCall> found;
    for (const DrawCall& d : frame)
      if (IsBurst(d, 0) && d.dx == CellX(2) && d.dy == CellY(row)) found.push_back(d);
    return found;
  }();
  EXPECT_FALSE(bursts.empty());

  for (int x = 0; x < BoardSize; ++x) {
    const Cell c = board.at(x, row);
    if (c <= 0) continue;
    // The ball at the row's leaving end wraps around and is checked as two pieces below.
    const bool wrapped = left ? x == 8 : x == 0;
    if (wrapped) continue;
    const int from = left ? x + 1 : x - 1;
    // Each other ball is drawn from its neighbour's cell, shifted by o; for example, sliding left,
    // column 3 is drawn at CellX(4) - 1 = 299.
    const float expectedX = CellX(from) + (left ? -o : o);
    EXPECT_EQ(BallsDrawnAt(frame, expectedX, CellY(row)).size(), 1u) << "column " << x;
  }

  const Cell wrappedColour = board.at(left ? 8 : 0, row);
  const float sx = BallRegions[wrappedColour - 1].sx;
  std::vector<std::pair<float, float>> expected;  // (source x1, screen x) of the two pieces
  // With o = 1, sliding left gives pieces from source sx + 3 at x 166 and from sx at x 469.
  // Sliding right gives sx + 35 at 166 and sx at 437.
  if (left) {
    expected = {{sx + 2 + o, 166}, {sx, 470 - o}};
  } else {
    expected = {{sx + 36 - o, 166}, {sx, 436 + o}};
  }
  for (auto [sourceX, screenX] : expected) {
    const bool found = std::any_of(frame.begin(), frame.end(), [&](const DrawCall& d) {
      return d.image.ends_with("play2.tga") && d.sx1 == sourceX && d.dx == screenX &&
             d.dy == CellY(row) && d.transform.board;
    });
    EXPECT_TRUE(found) << "piece from source x " << sourceX << " at " << screenX;
  }
}

TEST_P(SlideDrawing, TheSlideEndsAfterThirtyFourTicks) {
  const bool left = GetParam().left;
  BoardAnimation& anim = Game().anim;
  int16_t& slideRow = left ? anim.slideLeftRow : anim.slideRightRow;
  slideRow = 2;
  anim.animStep = 0;
  anim.animTimer = FakeKit::Now() - 14;
  // Frames 1 to 33 leave the slide running; the 34th ends it.
  for (int frameNumber = 1; frameNumber < 34; ++frameNumber) PlayFrame();
  EXPECT_EQ(slideRow, 2);
  PlayFrame();
  EXPECT_EQ(slideRow, -1);
  // From the next frame the ball pass draws the row at its cells again.
  const std::vector<DrawCall>& settled = PlayFrame();
  for (int x = 0; x < BoardSize; ++x)
    EXPECT_EQ(BallsDrawnAt(settled, CellX(x), CellY(2)).size(), 1u) << "column " << x;
}

INSTANTIATE_TEST_SUITE_P(BothWays, SlideDrawing,
                         ::testing::Values(SlideCase{"left", true}, SlideCase{"right", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardFrameTest, WhereTheSpinCompletesTheBallsAreDrawnUnturnedInTheirNewCells) {
  Board& board = Game().board;
  // Black is colour 8, drawn from the sheet region at (425, 80).
  board.at(0, 0) = CellCode::Black;  // the one black ball: top-left before the turn
  BoardAnimation& anim = Game().anim;
  anim.spin = SpinKind::Clockwise;
  // At -88 degrees the first frame draws the board at -89, and the next frame completes the turn.
  anim.spinAngle = -88.0f;
  anim.boardZoom = 0.97f;

  const std::vector<DrawCall>& turning = PlayFrame();
  const auto black = std::find_if(turning.begin(), turning.end(), [](const DrawCall& d) {
    return IsBallRegion(d) && d.sx1 == 425 && d.sy1 == 80;
  });
  ASSERT_NE(black, turning.end());
  EXPECT_EQ(black->dx, CellX(0));
  EXPECT_EQ(black->transform.angle, -89.0f);

  const std::vector<DrawCall>& done = PlayFrame();
  EXPECT_EQ(anim.spin, SpinKind::None);
  const auto turned = std::find_if(done.begin(), done.end(), [](const DrawCall& d) {
    return IsBallRegion(d) && d.sx1 == 425 && d.sy1 == 80;
  });
  ASSERT_NE(turned, done.end());
  // Clockwise the old top row becomes the right column, its left end on top.
  EXPECT_EQ(turned->dx, CellX(8));
  EXPECT_EQ(turned->dy, CellY(0));
  EXPECT_TRUE(turned->transform.board);
  EXPECT_EQ(turned->transform.angle, 0.0f);
}

TEST_F(BoardFrameTest, TheSecondBurstLayerDriftsUpAndLeft) {
  struct Case {
    int step;
    int dx, dy;
  };
  // For each burst step, the second layer's offset up and left from the cell: none at step 0, (0,
  // 1) at step 1, (1, 2) at step 2.
  const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Game().board = playing_test::CalmBoard();
    Game().board.at(2, 3) = CellCode::Clearing;
    BoardAnimation& anim = Game().anim;
    anim.clearing = true;
    anim.animStep = static_cast<int16_t>(c.step);
    anim.animTimer = FakeKit::Now();  // no clearing tick in this frame
    const std::vector<DrawCall>& frame = PlayFrame();
    std::vector<std::pair<float, float>> places;
    for (const DrawCall& d : frame)
      if (IsBurst(d, c.step)) places.emplace_back(d.dx, d.dy);
    const std::vector<std::pair<float, float>> expected = {
        {CellX(2), CellY(3)}, {CellX(2) - c.dx, CellY(3) - c.dy}};
    EXPECT_EQ(places, expected);
  }
}

// The slide and the clearing share animStep, so the slide's tick takes it from 2 to 3. The burst
// is then drawn with frame 3 at the offset (-1, -2).
TEST_F(BoardFrameTest, ASlideStartedDuringAClearingCanShowTheFourthBurstFrame) {
  Game().board.at(2, 3) = CellCode::Clearing;
  BoardAnimation& anim = Game().anim;
  anim.clearing = true;
  anim.animStep = 2;
  anim.slideLeftRow = 6;
  // 13 ms is past the slide's period but not the clearing's, so only the slide ticks.
  anim.animTimer = FakeKit::Now() - 13;  // the slide ticks, the clearing does not
  const std::vector<DrawCall>& frame = PlayFrame();
  const auto stray = std::count_if(frame.begin(), frame.end(), [](const DrawCall& d) {
    return IsBurst(d, 3) && d.dx == CellX(2) - 1 && d.dy == CellY(3) - 2;
  });
  EXPECT_EQ(stray, 1);
}

// Each timer fires only when strictly more than its period has passed.
TEST_F(BoardFrameTest, AnimationPeriodsFollowTheGameSpeed) {
  enum class Timer { Fall, Clearing, Slide };
  struct Case {
    Timer timer;
    int speed;
    uint32_t elapsed;
    bool ticks;
  };
  // Each pair gives the last elapsed time that does not tick and the first that does. For example,
  // the fall at speed 1 waits 20 ms and ticks at 21.
  const Case cases[] = {
      {Timer::Fall, 5, 0, false},     {Timer::Fall, 5, 1, true},
      {Timer::Fall, 1, 20, false},    {Timer::Fall, 1, 21, true},
      {Timer::Clearing, 3, 60, false}, {Timer::Clearing, 3, 61, true},
      {Timer::Clearing, 5, 20, false}, {Timer::Clearing, 5, 21, true},
      {Timer::Slide, 1, 24, false},   {Timer::Slide, 1, 25, true},
      {Timer::Slide, 5, 0, false},    {Timer::Slide, 5, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.timer) << " speed " << c.speed
                                      << " after " << c.elapsed);
    Game().board = playing_test::CalmBoard();
    Game().anim = BoardAnimation{};
    Game().session.speed = static_cast<int16_t>(c.speed);
    BoardAnimation& anim = Game().anim;
    const uint32_t stamp = FakeKit::Now() - c.elapsed;
    int before = 0;
    int16_t* counter = nullptr;
    switch (c.timer) {
      case Timer::Fall:
        // A gap in the bottom row under column 4 gives the fall a ball to move. The fall is timed
        // by ScreenTimer, not animTimer.
        Game().board.at(4, 8) = CellCode::Empty;
        anim.dropOffset = before = 5;
        Game().ScreenTimer = stamp;
        counter = &anim.dropOffset;
        break;
      case Timer::Clearing:
        Game().board.at(4, 8) = CellCode::Clearing;
        anim.clearing = true;
        anim.animTimer = stamp;
        counter = &anim.animStep;
        break;
      case Timer::Slide:
        anim.slideRightRow = 1;
        anim.animTimer = stamp;
        counter = &anim.animStep;
        break;
    }
    PlayFrameBoard();
    // A fall tick adds 2 to dropOffset, while clearing and slide ticks add 1 to animStep.
    const int step = c.timer == Timer::Fall ? 2 : 1;
    EXPECT_EQ(*counter, before + (c.ticks ? step : 0));
  }
}

}  // namespace
