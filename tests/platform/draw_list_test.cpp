// The frame's list of draws as plain records: where a draw can reach, which
// areas differ between two frames, and what a frame drawn over an older one
// still needs of it. No window needed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/draw_list.h"
#include "platform/frame_lists.h"

namespace {

using kit::DrawCommand;
using kit::DrawList;
using kit::PixelBox;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
const PixelBox kWholeScreen{0, 0, kWidth, kHeight};

// A quad over the logical rectangle (x1, y1)-(x2, y2), y downwards.
DrawCommand Quad(float x1, float y1, float x2, float y2, bool blended = false) {
  DrawCommand command;
  command.blended = blended;
  command.corners[0] = x1;
  command.corners[1] = kHeight - y1;
  command.corners[2] = x2;
  command.corners[3] = kHeight - y2;
  return command;
}

DrawCommand Clear() {
  DrawCommand command;
  command.kind = DrawCommand::Kind::Clear;
  return command;
}

TEST(DrawList, BoundsOfDraws) {
  DrawCommand moved = Quad(10, 20, 30, 40);
  moved.view = {5, 7, 0, 1};
  DrawCommand halfPixel = Quad(10.5f, 20, 30, 40);
  DrawCommand turnedView = Quad(310, 230, 330, 250);
  turnedView.view = {0, 0, 30, 2};
  // 20 x 20 about its own centre, which the turn puts at (100, 100).
  DrawCommand turnedDraw = Quad(-10, kHeight - 10.0f, 10, kHeight + 10.0f);
  turnedDraw.turned = true;
  turnedDraw.turn = {100, kHeight - 100.0f, 45, 1};
  struct Case {
    const char* what;
    DrawCommand command;
    PixelBox bounds;
  };
  const Case cases[] = {
      {"a clear", Clear(), kWholeScreen},
      {"a quad on whole pixels", Quad(10, 20, 30, 40), {10, 20, 30, 40}},
      {"moved by the view", moved, {15, 27, 35, 47}},
      {"partly off the screen", Quad(620, 470, 660, 500), {620, 470, 640, 480}},
      {"wholly off the screen", Quad(700, 10, 740, 50), {}},
      {"on half a pixel: a pixel more each side", halfPixel, {9, 19, 31, 41}},
      // 20 x 20 about the centre, doubled and turned 30 degrees: 54.6 wide.
      {"under a turned and zoomed view", turnedView, {291, 211, 349, 269}},
      // 20 x 20 turned 45 degrees: 28.3 wide, about (100, 100).
      {"turned by itself", turnedDraw, {84, 84, 116, 116}},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::CommandBounds(c.command, kWidth, kHeight), c.bounds) << c.what;
}

TEST(DrawList, WhatCoversTheScreen) {
  DrawCommand moved = Quad(0, 0, kWidth, kHeight);
  moved.view = {1, 0, 0, 1};
  EXPECT_TRUE(kit::CoversScreen(Clear(), kWidth, kHeight));
  EXPECT_TRUE(kit::CoversScreen(Quad(0, 0, kWidth, kHeight), kWidth, kHeight));
  EXPECT_TRUE(kit::CoversScreen(Quad(-5, -5, kWidth + 5, kHeight + 5), kWidth, kHeight));
  EXPECT_FALSE(kit::CoversScreen(Quad(0, 0, kWidth, kHeight, true), kWidth, kHeight)) << "blended";
  EXPECT_FALSE(kit::CoversScreen(Quad(0, 0, kWidth - 1, kHeight), kWidth, kHeight)) << "a column short";
  EXPECT_FALSE(kit::CoversScreen(moved, kWidth, kHeight)) << "moved off the first column";
}

DrawList Frame(std::initializer_list<DrawCommand> commands) { return DrawList(commands); }

// Changed areas are whole tiles of 16 x 16 pixels.
TEST(DrawList, ChangedAreasOfTwoFrames) {
  const DrawCommand backdrop = Quad(0, 0, kWidth, kHeight);
  DrawCommand paler = Quad(100, 100, 140, 140, true);
  paler.colour[3] = 0.5f;
  DrawCommand turned = Quad(300, 200, 340, 240, true);
  turned.view = {76, 0, 10, 1};
  DrawCommand turnedFurther = turned;
  turnedFurther.view.angle = 11;
  struct Case {
    const char* what;
    DrawList before, after;
    std::vector<PixelBox> areas;
  };
  const Case cases[] = {
      {"equal frames", Frame({Clear(), backdrop, Quad(10, 10, 20, 20, true)}),
       Frame({Clear(), backdrop, Quad(10, 10, 20, 20, true)}), {}},
      {"a pointer moved: its old and its new place",
       Frame({Clear(), backdrop, Quad(100, 100, 132, 132, true)}),
       Frame({Clear(), backdrop, Quad(300, 200, 332, 232, true)}),
       {{96, 96, 144, 144}, {288, 192, 336, 240}}},
      {"a pointer moved a little: one area, on whole tiles", Frame({Clear(), backdrop, Quad(100, 100, 132, 132, true)}),
       Frame({Clear(), backdrop, Quad(104, 102, 136, 134, true)}), {{96, 96, 144, 144}}},
      {"a draw in the middle changed, the rest is equal",
       Frame({Clear(), backdrop, Quad(100, 100, 140, 140, true), Quad(400, 10, 420, 30, true)}),
       Frame({Clear(), backdrop, paler, Quad(400, 10, 420, 30, true)}), {{96, 96, 144, 144}}},
      {"a draw more at the end", Frame({Clear(), backdrop}),
       Frame({Clear(), backdrop, Quad(5, 6, 7, 8, true)}), {{0, 0, 16, 16}}},
      {"draws in between removed: all of them between the equal ends",
       Frame({Clear(), Quad(0, 0, 10, 10), Quad(50, 50, 60, 60), Quad(600, 0, 640, 10)}),
       Frame({Clear(), Quad(0, 0, 10, 10), Quad(600, 0, 640, 10)}), {{48, 48, 64, 64}}},
      {"a turned view turning further", Frame({Clear(), turned}), Frame({Clear(), turnedFurther}),
       {{352, 192, 432, 256}}},
      {"a new clear colour: everything", Frame({Clear(), Quad(0, 0, 10, 10)}),
       Frame({[] { DrawCommand c = Clear(); c.colour[0] = 0; return c; }(), Quad(0, 0, 10, 10)}), {kWholeScreen}},
      {"apart, but more than half the screen: their union in one",
       Frame({Clear(), Quad(0, 0, 300, 480, true), Quad(330, 0, 600, 100, true)}),
       Frame({Clear(), Quad(0, 0, 301, 480, true), Quad(330, 0, 600, 101, true)}), {{0, 0, 608, 480}}},
      {"apart and small: each on its own", Frame({Clear(), Quad(0, 0, 30, 40, true), Quad(330, 0, 640, 100, true)}),
       Frame({Clear(), Quad(0, 0, 31, 40, true), Quad(330, 0, 640, 101, true)}),
       {{0, 0, 32, 48}, {320, 0, 640, 112}}},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::ChangedAreas(c.before, c.after, kWidth, kHeight), c.areas) << c.what;
}

TEST(DrawList, ManySmallChangesBecomeAFewAreas) {
  DrawList before{Clear()};
  DrawList after{Clear()};
  for (int i = 0; i < 20; ++i) {
    const float x = static_cast<float>(i * 30);
    before.push_back(Quad(x, 10, x + 10, 20, true));
    after.push_back(Quad(x, 300, x + 10, 310, true));
  }
  const std::vector<PixelBox> areas = kit::ChangedAreas(before, after, kWidth, kHeight);
  EXPECT_LE(areas.size(), 6u);
  long long area = 0;
  for (const PixelBox& box : areas) area += box.Area();
  // Every changed pixel is still inside, at less than the whole screen's cost.
  for (int i = 0; i < 20; ++i)
    for (const int y : {10, 300}) {
      const PixelBox changed{i * 30, y, i * 30 + 10, y + 10};
      EXPECT_TRUE(std::any_of(areas.begin(), areas.end(), [&](const PixelBox& box) { return box.Contains(changed); }))
          << i << " at " << y;
    }
  EXPECT_LT(area, static_cast<long long>(kWidth) * kHeight / 2);
}

TEST(DrawList, AFrameDrawnOverAnOlderOneKeepsOnlyWhatStillShows) {
  DrawCommand turned = Quad(300, 200, 340, 240, true);
  turned.view = {0, 0, 30, 1};
  const DrawList base{Clear(), Quad(10, 10, 50, 50), Quad(630, 10, 650, 50), turned, Quad(600, 470, 640, 480)};
  // An opaque picture of all but the last column and row, and a blended
  // piece that hides nothing.
  const DrawList over{Quad(0, 0, 639, 479), Quad(0, 470, 640, 480, true)};
  const DrawList drawn = kit::DrawnOver(base, over, kWidth, kHeight);
  const DrawList expected{Clear(), Quad(630, 10, 650, 50), Quad(600, 470, 640, 480), Quad(0, 0, 639, 479),
                          Quad(0, 470, 640, 480, true)};
  EXPECT_EQ(drawn, expected);
}

// A screen drawn again and again without clearing, as the puzzle's closing
// screen draws a 639 x 479 grab: what it keeps of older frames stays small.
TEST(DrawList, FramesDrawnWithoutClearingDoNotGrowWithoutEnd) {
  kit::FrameLists frames;
  frames.Reset();
  const float black[4] = {0, 0, 0, 1};
  frames.Clear(black);
  for (int i = 0; i < 40; ++i)
    frames.Draw(Quad(static_cast<float>(i * 16), 0, static_cast<float>(i * 16 + 16), 240), kWidth, kHeight);
  frames.Show(kWidth, kHeight);
  for (int frame = 0; frame < 200; ++frame) {
    frames.Draw(Quad(0, 0, 639, 479), kWidth, kHeight);
    frames.Draw(Quad(200, 200, 440, 280, true), kWidth, kHeight);
    frames.Show(kWidth, kHeight);
  }
  // The clear, the last strip (it reaches the last column, which the
  // 639-wide picture leaves) and the frame's own two draws.
  EXPECT_EQ(frames.Shown().size(), 4u);
}

}  // namespace
