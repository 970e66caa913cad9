// The rules of input that need no window: presses kept from one look to the
// next and lapsing after a frame, and the stick's dead zone.
#include <gtest/gtest.h>

#include <string>

#include "platform/game_controllers.h"
#include "platform/input_latch.h"
#include "platform/kit.h"

namespace {

// What the looks report for a sequence of happenings on one button.
// 'P' a press arrives (held afterwards), 'R' the release, 'T' a tap (press
// and release between two looks), 'F' a frame is shown, 'L' a look whose
// answer is appended to the result.
std::string LooksFor(const std::string& steps) {
  InputLatches latches;
  bool held = false;
  std::string seen;
  for (char step : steps) {
    switch (step) {
      case 'P':
        held = true;
        latches.NoteMousePress({});
        break;
      case 'R':
        held = false;
        break;
      case 'T':
        latches.NoteMousePress({});
        break;
      case 'F':
        latches.NoteFrameShown();
        break;
      case 'L':
        seen += latches.LookAtMouse(held).down ? '1' : '0';
        break;
    }
  }
  return seen;
}

TEST(PressLatch, EachPressIsSeenByOneLookAndTheReleaseByTheNext) {
  struct Case {
    const char* steps;
    const char* looks;
  };
  const Case cases[] = {
      {"L", "0"},
      {"PLLRL", "110"},         // held: seen while held, up after the release
      {"PRLL", "10"},           // pressed and released before the look
      {"TLL", "10"},            // a tap
      {"PRPRLLL", "110"},       // two clicks before a look: two looks see them
      {"PLRLPRL", "101"},       // a second click after the first was seen
      {"PRFLL", "10"},          // the next frame still sees it
      {"PRFFL", "0"},           // a press nobody looked for through a whole frame lapses
      {"FFPRFLFL", "10"},       // dated by the frame it came in
      {"PFFL", "1"},            // a held button does not lapse
      {"PRLPRFFL", "10"},       // an old press taken, a later one lapsed
      {"TTFLFLFL", "110"},      // presses left over wait while each frame looks
      {"TTFFL", "0"},           // and lapse together when none does
      {"TTTTTTTTTLLLLLLLLL", "111111110"},  // at most eight are kept
  };
  for (const Case& c : cases) EXPECT_EQ(LooksFor(c.steps), c.looks) << c.steps;
}

TEST(PressLatch, ALookTakesTheOldestClickWithTheSpotItWasMadeOn) {
  InputLatches latches;
  latches.NoteMousePress({198, 302});
  latches.NoteMousePress({25, 158});
  const MouseLook first = latches.LookAtMouse(false);
  ASSERT_TRUE(first.press.has_value());
  EXPECT_EQ(first.press->x, 198);
  EXPECT_EQ(first.press->y, 302);
  const MouseLook second = latches.LookAtMouse(true);
  ASSERT_TRUE(second.press.has_value());
  EXPECT_EQ(second.press->x, 25);
  EXPECT_EQ(second.press->y, 158);
  const MouseLook held = latches.LookAtMouse(true);
  EXPECT_TRUE(held.down);
  EXPECT_FALSE(held.press.has_value());
}

TEST(PressLatch, KeysKeepTheirOwnPressesAndWindowsForgetThem) {
  InputLatches latches;
  latches.NoteKeyPress(KeyId::Enter);
  latches.NoteKeyPress(KeyId::Enter);
  latches.NoteKeyPress(KeyId::Last + 1);  // no such key: ignored
  latches.NoteKeyPress(-1);
  EXPECT_FALSE(latches.LookAtKey(KeyId::Space, false));
  EXPECT_FALSE(latches.LookAtMouse(false).down);
  EXPECT_TRUE(latches.LookAtKey(KeyId::Enter, false));
  EXPECT_TRUE(latches.LookAtKey(KeyId::Enter, false));
  EXPECT_FALSE(latches.LookAtKey(KeyId::Enter, false));
  EXPECT_FALSE(latches.LookAtKey(KeyId::Last + 1, false));
  EXPECT_TRUE(latches.LookAtKey(KeyId::Last + 1, true));  // held is held

  latches.NoteMousePress({});
  latches.NoteKeyPress(KeyId::PadStart);
  latches.ForgetPresses();
  EXPECT_FALSE(latches.LookAtMouse(false).down);
  EXPECT_FALSE(latches.LookAtKey(KeyId::PadStart, false));
}

TEST(Stick, OnePushIsOneStepWithADeadZone) {
  struct Case {
    int previous, axis, direction;
  };
  const Case cases[] = {
      {0, 0, 0},           {0, 15999, 0},       {0, 16000, 1},       {0, 32767, 1},
      {0, -16000, -1},     {0, -32768, -1},     {0, -15999, 0},      {1, 8001, 1},
      {1, 8000, 0},        {1, 0, 0},           {-1, -8001, -1},     {-1, -8000, 0},
      {1, -16000, -1},     {-1, 16000, 1},      {1, -8001, 0},       {-1, 12000, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StickDirection(c.previous, c.axis), c.direction) << c.previous << " " << c.axis;
}

}  // namespace
