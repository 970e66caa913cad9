// WaitMouseRelease: pumps until the button is up (at least once), draws
// nothing, and cannot be trapped by a window that closed meanwhile.
#include "common/wait_mouse_release.h"

#include <gtest/gtest.h>

#include "platform/kit.h"
#include "tests/fake_kit/fake_kit.h"

namespace {

class WaitMouseReleaseTest : public ::testing::Test {
 protected:
  void SetUp() override { FakeKit::Reset(); }
  void TearDown() override { FakeKit::Reset(); }
};

FakeKit::InputState Held(bool down) { return {100, 200, down, {}}; }

struct ReleaseCase {
  bool heldAtStart;
  int heldPumps;     // scripted pumps that still report the button held
  int expectedPumps;
};

class WaitMouseReleaseCases : public WaitMouseReleaseTest,
                              public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(WaitMouseReleaseCases, PumpsUntilTheButtonIsUp) {
  KDisplay display;
  FakeKit::SetInput(Held(GetParam().heldAtStart));
  for (int i = 0; i < GetParam().heldPumps; ++i) FakeKit::QueueInput(Held(true));
  FakeKit::QueueInput(Held(false));
  FakeKit::QueueInput(Held(true));  // a later press must not be waited out

  KControls::MouseDown();  // the frame's look that found the press
  WaitMouseRelease();

  EXPECT_EQ(FakeKit::GetLog().pumps, GetParam().expectedPumps);
  EXPECT_FALSE(KControls::MouseDown());
  EXPECT_EQ(FakeKit::GetLog().flips, 0);
  EXPECT_TRUE(FakeKit::GetLog().draws.empty());
}

INSTANTIATE_TEST_SUITE_P(Presses, WaitMouseReleaseCases,
                         ::testing::Values(ReleaseCase{false, 0, 1},  // already up: one pump
                                           ReleaseCase{true, 0, 1},
                                           ReleaseCase{true, 3, 4}));

TEST_F(WaitMouseReleaseTest, EndsWhenTheWindowClosesWithTheButtonHeld) {
  KDisplay display;
  FakeKit::SetInput(Held(true));
  FakeKit::QueueInputs({Held(true), {100, 200, true, {}, true}});
  WaitMouseRelease();
  EXPECT_TRUE(display.IsClosed());
  EXPECT_EQ(FakeKit::GetLog().pumps, 2);
}

TEST_F(WaitMouseReleaseTest, ReturnsWithoutADisplay) {
  ASSERT_EQ(KDisplay::Current(), nullptr);
  FakeKit::SetInput(Held(true));
  WaitMouseRelease();
  EXPECT_EQ(FakeKit::GetLog().pumps, 0);
}

}  // namespace
