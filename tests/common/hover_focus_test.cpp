// The hover and keyboard focus both programs share, on its plain record: the
// keys' round along an order of entries, round at the ends and past empty
// entries, and which entry a frame presses.
#include "common/hover_focus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Entries 1 to 4 in a row, entry 3 empty.
ScreenButtons RowWithAnEmptyThird() {
  ScreenButtons buttons;
  for (int16_t index = 1; index <= 4; ++index)
    SetHotSpot(buttons, index, 0, 0, 20, 20, static_cast<int16_t>(30 * index), 10, index == 3 ? -1 : 1, 1, 0);
  buttons.HotSpotCount = 5;
  return buttons;
}

TEST(HoverFocus, TheKeysGoRoundTheOrderPastEmptyEntries) {
  const int order[] = {4, 3, 2, 1};
  struct Case {
    int lit, step, focused;
  };
  const Case cases[] = {
      {0, 1, 4},   // nothing lit: forward starts at the first of the order
      {0, -1, 1},  // and back at the last
      {4, 1, 2},   // past the empty third
      {2, -1, 4},
      {1, 1, 4},   // round at the end
      {4, -1, 1},  // and at the start
      {3, 1, 2},   // an empty entry lit (stale): on from its place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.lit << " by " << c.step);
    ScreenButtons buttons = RowWithAnEmptyThird();
    buttons.HoverIndex = static_cast<int16_t>(c.lit);
    EXPECT_EQ(StepFocus(buttons, order, c.step), c.focused);
  }
  ScreenButtons none;
  EXPECT_EQ(StepFocus(none, order, 1), 0) << "no entry enabled, none focused";
}

TEST(HoverFocus, AFramePressesTheLitEntryWhileTheButtonIsHeldOrOnEnter) {
  ScreenButtons buttons = RowWithAnEmptyThird();
  FrameInput pointerOnSecond{false, 65, 15, 0, {}};
  EXPECT_TRUE(FollowPointer(buttons, pointerOnSecond)) << "a new entry: the hover sound";
  EXPECT_EQ(PressedEntry(buttons, pointerOnSecond), 0);
  FrameInput held = pointerOnSecond;
  held.pressed = true;
  EXPECT_FALSE(FollowPointer(buttons, held)) << "the same entry: silent";
  EXPECT_EQ(PressedEntry(buttons, held), 2);

  // The keys light the fourth: Enter presses it, and the pointer at rest
  // leaves it lit.
  const FrameKeys down{.down = true};
  EXPECT_TRUE(TakeMenuKeys(buttons, down, std::vector<int>{1, 2, 3, 4}));
  FrameInput enter = pointerOnSecond;
  enter.keys.press = true;
  EXPECT_FALSE(FollowPointer(buttons, enter));
  EXPECT_EQ(PressedEntry(buttons, enter), 4);
  EXPECT_FALSE(PointerOverButton(buttons)) << "the keys lead: the plain pointer";
}

}  // namespace
