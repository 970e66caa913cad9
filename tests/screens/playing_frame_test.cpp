// The playing screen's frame: its layers in their order, the balls at their
// cells, falls, slides, the end of a spin, the bursts and the animation
// timers, through the real frame on the fake kit.
#include "game/screens/playing_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/layout/screen_layout.h"
#include "game/screens/playing_drawing.h"
#include "tests/fake_kit/fake_kit.h"
#include "tests/screens/playing_fixture.h"

namespace {

using FakeKit::DrawCall;
using FakeKit::DrawKind;
using Layout::Playing::Ball;
using Layout::Playing::Burst;

constexpr int CellX(int x) { return Layout::Playing::CellLeft(x); }
constexpr int CellY(int y) { return Layout::Playing::CellTop(y); }

bool From(const DrawCall& draw, const Layout::Rect& rect) {
  return draw.sx1 == rect.x1 && draw.sy1 == rect.y1 && draw.sx2 == rect.x2 && draw.sy2 == rect.y2;
}
bool IsPiece(const DrawCall& draw, const char* picture, const Layout::Piece& piece) {
  return draw.image.ends_with(picture) && From(draw, piece.source) && draw.dx == piece.x && draw.dy == piece.y;
}

// The colour whose whole ball the draw shows, or 0.
int BallColour(const DrawCall& draw) {
  if (!draw.image.ends_with("play2.tga")) return 0;
  for (int colour = 1; colour <= 8; ++colour)
    if (From(draw, Ball(colour))) return colour;
  return 0;
}
bool IsBallRegion(const DrawCall& draw) { return BallColour(draw) != 0; }

bool IsBurst(const DrawCall& draw, int frame) { return draw.image.ends_with("play2.tga") && From(draw, Burst(frame)); }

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
    EnterPlayingIn(GameMode::TimeAttack);
  }
  // One frame with the pointer parked off the board and the buttons.
  const std::vector<DrawCall>& PlayFrame() {
    Frame(5, 470);
    return Shown();
  }
};

TEST_F(BoardFrameTest, DrawBallTakesEachColoursRegionFromTheSheet) {
  for (int colour = 1; colour <= 8; ++colour) {
    SCOPED_TRACE(colour);
    FakeKit::GetLog().draws.clear();
    DrawBall(SlotImage(Game().images, Layout::Slot::BallSheet), colour, 240, 86);
    ASSERT_EQ(FakeKit::GetLog().draws.size(), 1u);
    const DrawCall& draw = FakeKit::GetLog().draws[0];
    EXPECT_EQ(draw.kind, DrawKind::RegionBlended);
    EXPECT_TRUE(From(draw, Ball(colour)));
    EXPECT_EQ(draw.dx, 240);
    EXPECT_EQ(draw.dy, 86);
  }
}

TEST_F(BoardFrameTest, AFrameDrawsItsLayersInTheirOrder) {
  const std::vector<DrawCall>& frame = PlayFrame();
  auto indexOf = [&](auto predicate) {
    return std::find_if(frame.begin(), frame.end(), predicate) - frame.begin();
  };
  auto lastIndexOf = [&](auto predicate) {
    auto it = std::find_if(frame.rbegin(), frame.rend(), predicate);
    return frame.rend() - it - 1;
  };
  const auto firstView = indexOf([](const DrawCall& d) { return d.kind == DrawKind::View; });
  using namespace Layout::Playing;
  const auto leftColumn = indexOf([](const DrawCall& d) { return IsPiece(d, "font2.jpg", OptionsColumn); });
  const auto fadedArrow = indexOf([](const DrawCall& d) {
    return d.kind == DrawKind::RegionFx && d.alpha == 0.7f && IsPiece(d, "play2.tga", LeftArrowButton(0).HighlightPiece());
  });
  const auto backdrop = indexOf([](const DrawCall& d) { return IsPiece(d, "font2.jpg", BoardBackdrop); });
  const auto firstBall = indexOf(IsBallRegion);
  const auto lastBall = lastIndexOf(IsBallRegion);
  const auto boardFrame = indexOf([](const DrawCall& d) { return IsPiece(d, "play2.tga", BoardFrame); });
  const auto stripLeft = indexOf([](const DrawCall& d) { return IsPiece(d, "play2.tga", StripLeftEnd); });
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
  EXPECT_EQ(std::count_if(frame.begin(), frame.end(), IsBallRegion), 81);
}

// The spin buttons' lower corners lie under the board's backdrop: the hover
// highlight goes over its faded button and under the backdrop, as the button
// itself does, so the backdrop's corner stays whole.
TEST_F(BoardFrameTest, TheHoverHighlightLiesOverItsButtonAndUnderTheBoardsBackdrop) {
  using namespace Layout::Playing;
  for (const Layout::ButtonPlace& spin : {SpinCounterClockwiseButton, SpinClockwiseButton}) {
    SCOPED_TRACE(spin.index);
    // The hover found in one frame is drawn from the next.
    Frame(spin.x + spin.width / 2, spin.y + spin.height / 2);
    Frame(spin.x + spin.width / 2, spin.y + spin.height / 2);
    const std::vector<DrawCall>& frame = Shown();
    auto indexOf = [&](auto predicate) {
      return std::find_if(frame.begin(), frame.end(), predicate) - frame.begin();
    };
    const auto faded = indexOf([&](const DrawCall& d) {
      return d.kind == DrawKind::RegionFx && d.alpha == 0.7f && IsPiece(d, "play2.tga", spin.HighlightPiece());
    });
    const auto highlight = indexOf([&](const DrawCall& d) {
      return d.kind == DrawKind::Region && IsPiece(d, "play2.tga", spin.HighlightPiece());
    });
    const auto backdrop = indexOf([](const DrawCall& d) { return IsPiece(d, "font2.jpg", BoardBackdrop); });
    ASSERT_LT(backdrop, static_cast<long>(frame.size()));
    ASSERT_LT(highlight, static_cast<long>(frame.size()));
    EXPECT_LT(faded, highlight);
    EXPECT_LT(highlight, backdrop);
  }
}

TEST_F(BoardFrameTest, BallsSitAtTheirCellsWithTheirColours) {
  const std::vector<DrawCall>& frame = PlayFrame();
  const Board& board = Game().board;
  for (int x = 0; x < BoardSize; ++x) {
    for (int y = 0; y < BoardSize; ++y) {
      const auto balls = BallsDrawnAt(frame, CellX(x), CellY(y));
      ASSERT_EQ(balls.size(), 1u) << x << "," << y;
      EXPECT_EQ(BallColour(balls[0]), board.at(x, y));
    }
  }
}

TEST_F(BoardFrameTest, FallingBallsAreDrawnLowButTheBottomRowNever) {
  Board& board = Game().board;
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
    const bool wrapped = left ? x == 8 : x == 0;
    if (wrapped) continue;
    const int from = left ? x + 1 : x - 1;
    const float expectedX = CellX(from) + (left ? -o : o);
    EXPECT_EQ(BallsDrawnAt(frame, expectedX, CellY(row)).size(), 1u) << "column " << x;
  }

  using Layout::Playing::BoardEdgeLeft, Layout::Playing::BoardEdgeRight;
  const Cell wrappedColour = board.at(left ? 8 : 0, row);
  const float sx = Ball(wrappedColour).x1;
  // (source x1, screen x) of the two pieces, cut at the board's edges
  std::vector<std::pair<float, float>> expected;
  if (left) {
    expected = {{sx + 2 + o, BoardEdgeLeft}, {sx, BoardEdgeRight - o}};
  } else {
    expected = {{sx + 36 - o, BoardEdgeLeft}, {sx, BoardEdgeRight - 34 + o}};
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
  board.at(0, 0) = CellCode::Black;  // the one black ball: top-left before the turn
  BoardAnimation& anim = Game().anim;
  anim.spin = SpinKind::Clockwise;
  anim.spinAngle = -88.0f;
  anim.boardZoom = 0.97f;

  const std::vector<DrawCall>& turning = PlayFrame();
  const auto black = std::find_if(turning.begin(), turning.end(), [](const DrawCall& d) {
    return BallColour(d) == CellCode::Black;
  });
  ASSERT_NE(black, turning.end());
  EXPECT_EQ(black->dx, CellX(0));
  EXPECT_EQ(black->transform.angle, -89.0f);

  const std::vector<DrawCall>& done = PlayFrame();
  EXPECT_EQ(anim.spin, SpinKind::None);
  const auto turned = std::find_if(done.begin(), done.end(), [](const DrawCall& d) {
    return BallColour(d) == CellCode::Black;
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

TEST_F(BoardFrameTest, ASlideStartedDuringAClearingCanShowTheFourthBurstFrame) {
  Game().board.at(2, 3) = CellCode::Clearing;
  BoardAnimation& anim = Game().anim;
  anim.clearing = true;
  anim.animStep = 2;
  anim.slideLeftRow = 6;
  anim.animTimer = FakeKit::Now() - 13;  // the slide ticks, the clearing does not
  const std::vector<DrawCall>& frame = PlayFrame();
  const auto stray = std::count_if(frame.begin(), frame.end(), [](const DrawCall& d) {
    return IsBurst(d, 3) && d.dx == CellX(2) - 1 && d.dy == CellY(3) - 2;
  });
  EXPECT_EQ(stray, 1);
}

// The side panel's clock is drawn before the frame's tick takes its second.
TEST_F(BoardFrameTest, TheClockShowsTheTimeBeforeTheFramesTick) {
  Game().session.timeLeft = 415;
  Game().lastClockTick = FakeKit::Now() - 5000;
  const std::vector<DrawCall>& frame = PlayFrame();
  EXPECT_EQ(playing_test::MenuTextAt(frame, 74, 0, 150), "06 : 55");
  EXPECT_EQ(Game().session.timeLeft, 414);
}

// The frame in which a slide moves its last pixel already finds the board
// idle and evaluates it: a line starts clearing in that same frame.
TEST_F(BoardFrameTest, TheFrameASlideEndsInEvaluatesTheBoard) {
  Board& board = Game().board;
  for (int x = 0; x < 3; ++x) board.at(x, 8) = 1;  // a line of three at the bottom
  BoardAnimation& anim = Game().anim;
  anim.slideLeftRow = 2;
  anim.animStep = 33;
  anim.animTimer = FakeKit::Now() - 100;  // the last tick is due
  PlayFrame();
  EXPECT_EQ(anim.slideLeftRow, -1);
  EXPECT_TRUE(anim.clearing);
  EXPECT_EQ(board.at(1, 8), CellCode::Clearing);
}

// The frame hands its timers the game speed and their own stamps: the fall
// the screen timer the menus share, the clearing and the slide the animation
// timer. (tests/board/board_timing_test.cpp has the periods at every speed.)
TEST_F(BoardFrameTest, TheFramesTimersTickWithTheGameSpeedFromTheirOwnStamps) {
  const uint32_t now = FakeKit::Now();
  Game().session.speed = 1;
  BoardAnimation& anim = Game().anim;

  Game().board.at(4, 8) = CellCode::Empty;  // balls fall into it
  anim.dropOffset = 5;
  anim.animTimer = now;  // no other timer is due
  Game().ScreenTimer = now - 20;
  PlayFrameBoard(Game(), Now());
  EXPECT_EQ(anim.dropOffset, 5) << "at speed 1 a fall tick needs more than 20 ms";
  Game().ScreenTimer = now - 21;
  PlayFrameBoard(Game(), Now());
  EXPECT_EQ(anim.dropOffset, 7);
  EXPECT_EQ(Game().ScreenTimer, now);

  Game().board = playing_test::CalmBoard();
  anim = BoardAnimation{};
  anim.slideRightRow = 1;
  Game().ScreenTimer = now - 1000;  // not the slide's stamp
  anim.animTimer = now - 24;
  PlayFrameBoard(Game(), Now());
  EXPECT_EQ(anim.animStep, 0) << "at speed 1 a slide tick needs more than 24 ms";
  anim.animTimer = now - 25;
  PlayFrameBoard(Game(), Now());
  EXPECT_EQ(anim.animStep, 1);
}

}  // namespace
