// The launcher's frames: what it draws, the hover with its sound, and the
// clicks on the two check boxes.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/launcher/launcher_test_support.h"

namespace {

namespace P = LauncherPoint;

bool TickShownAt(int x, int y) {
  for (const FakeKit::DrawCall& tick : LastFrameDrawsOf("gfx/bbutyes.tga")) {
    if (tick.dx == x && tick.dy == y && tick.sx2 - tick.sx1 == 20 && tick.sy2 - tick.sy1 == 20 &&
        tick.kind == FakeKit::DrawKind::Region) {
      return true;
    }
  }
  return false;
}

bool FullScreenTicked() { return TickShownAt(157, 149); }
bool OnlineTicked() { return TickShownAt(17, 149); }

// The three lines under "Online scores".
bool NoticeShown(bool online) {
  return LastFrameShowsCentredText(online ? "The game will" : "The game won't", 0, 150, 180) &&
         LastFrameShowsCentredText("try to connect", 0, 150, 195) &&
         LastFrameShowsCentredText("to internet.", 0, 150, 210);
}

TEST_F(LauncherTest, FirstRunShowsFullScreenTickedAndTheOfflineNotice) {
  StartUp();
  ASSERT_TRUE(Frame(P::NowhereX, P::NowhereY));
  const std::vector<FakeKit::DrawCall>& frame = FakeKit::LastFrame();
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(frame.front().kind, FakeKit::DrawKind::View);
  EXPECT_TRUE(frame.front().clear);
  const std::vector<FakeKit::DrawCall> background = LastFrameDrawsOf("gfx/blauncher.jpg");
  ASSERT_EQ(background.size(), 1u);
  EXPECT_EQ(background[0].kind, FakeKit::DrawKind::Region);
  EXPECT_EQ(background[0].sx2, 640);
  EXPECT_EQ(background[0].sy2, 480);
  EXPECT_TRUE(FullScreenTicked());
  EXPECT_FALSE(OnlineTicked());
  EXPECT_TRUE(NoticeShown(false));
  EXPECT_FALSE(NoticeShown(true));
  EXPECT_TRUE(LastFrameShowsText("Play FullScreen", 180, 155));
  EXPECT_TRUE(LastFrameShowsCentredText("Online scores", 20, 150, 155));
  EXPECT_TRUE(LastFrameShowsText("Play", 174, 203));
  EXPECT_TRUE(LastFrameShowsText("Quit", 256, 203));
}

// The file's values as the launcher shows them, and what one click on each
// box makes of them: 1 becomes 0, anything else 1.
struct ChoiceCase {
  int32_t windowed, online;
  bool fullScreenTick, onlineTick;
  int32_t windowedAfterClick, onlineAfterClick;
};

class ChoicesFromPrefs : public LauncherTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoicesFromPrefs, ShowTheirTicksAndFlipOncePerClick) {
  const ChoiceCase c = GetParam();
  WritePrefsFields(c.windowed, c.online);
  StartUp();
  ASSERT_TRUE(Frame(P::NowhereX, P::NowhereY));
  EXPECT_EQ(FullScreenTicked(), c.fullScreenTick);
  EXPECT_EQ(OnlineTicked(), c.onlineTick);
  EXPECT_TRUE(NoticeShown(c.onlineTick));

  ASSERT_TRUE(Click(P::FullScreenX, P::FullScreenY));
  ASSERT_TRUE(Click(P::OnlineX, P::OnlineY));
  EXPECT_EQ(state.prefs.windowed, c.windowedAfterClick);
  EXPECT_EQ(state.prefs.online, c.onlineAfterClick);
  ASSERT_TRUE(Frame(P::NowhereX, P::NowhereY));
  EXPECT_EQ(FullScreenTicked(), c.windowedAfterClick == 0);
  EXPECT_EQ(OnlineTicked(), c.onlineAfterClick == 1);
  EXPECT_TRUE(NoticeShown(c.onlineAfterClick == 1));
  EXPECT_EQ(FakeKit::SoundCount("snd/tik.ogg"), 2);
}

INSTANTIATE_TEST_SUITE_P(FieldValues, ChoicesFromPrefs,
                         testing::Values(ChoiceCase{0, 0, true, false, 1, 1},
                                         ChoiceCase{1, 1, false, true, 0, 0},
                                         ChoiceCase{2, 2, false, false, 1, 1},
                                         ChoiceCase{-1, 7, false, false, 1, 1}));

TEST_F(LauncherTest, OneClickFlipsABoxOnceHoweverLongItIsHeld) {
  StartUp();
  ASSERT_TRUE(Frame(P::NowhereX, P::NowhereY));
  const int flips = FakeKit::GetLog().flips;
  ASSERT_TRUE(Click(P::FullScreenX, P::FullScreenY, 5000));
  // Nothing was drawn while the button was held.
  EXPECT_EQ(FakeKit::GetLog().flips, flips + 1);
  // The following frames see the button as the press left it: up, on the box.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(RunLauncherFrame(state));
  EXPECT_EQ(state.prefs.windowed, 1);
  EXPECT_EQ(FakeKit::SoundCount("snd/tik.ogg"), 1);
  // The next press is the next click.
  ASSERT_TRUE(Click(P::FullScreenX, P::FullScreenY));
  EXPECT_EQ(state.prefs.windowed, 0);
}

// A click whose press and release both came before the frame looked (a
// touchpad tap, a remote desktop, a slow frame) acts exactly once.
TEST_F(LauncherTest, AClickThatCameAndWentBetweenTwoFramesActsOnce) {
  StartUp();
  ASSERT_TRUE(Frame(P::NowhereX, P::NowhereY));
  FakeKit::InputState tapped;
  tapped.mouseX = P::OnlineX;
  tapped.mouseY = P::OnlineY;
  tapped.mouseTapped = true;
  FakeKit::SetInput(tapped);
  const int pumps = FakeKit::GetLog().pumps;
  ASSERT_TRUE(RunLauncherFrame(state));
  EXPECT_EQ(state.prefs.online, 1);
  EXPECT_EQ(FakeKit::SoundCount("snd/tik.ogg"), 1);
  // The wait for the release ended at its first look.
  EXPECT_EQ(FakeKit::GetLog().pumps, pumps + 1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame(P::OnlineX, P::OnlineY));
  EXPECT_EQ(state.prefs.online, 1);

  // A second click made while the first one's release was waited for is
  // the next frame's click.
  FakeKit::InputState held = tapped;
  held.mouseTapped = false;
  held.mouseDown = true;
  FakeKit::InputState releasedThenTapped = tapped;
  FakeKit::SetInput(held);
  FakeKit::QueueInputs({held, releasedThenTapped});
  ASSERT_TRUE(RunLauncherFrame(state));
  EXPECT_EQ(state.prefs.online, 0);
  FakeKit::SetInput(FakeKit::InputState{P::OnlineX, P::OnlineY});
  ASSERT_TRUE(RunLauncherFrame(state));
  EXPECT_EQ(state.prefs.online, 1);
  ASSERT_TRUE(RunLauncherFrame(state));
  EXPECT_EQ(state.prefs.online, 1);

  // Both boxes clicked before the launcher looked: each flips, in turn,
  // though the pointer has already moved on.
  FakeKit::InputState onOnline{P::OnlineX, P::OnlineY};
  onOnline.mouseTapped = true;
  FakeKit::InputState onFullScreen{P::FullScreenX, P::FullScreenY};
  onFullScreen.mouseTapped = true;
  FakeKit::SetInput(onOnline);
  FakeKit::SetInput(onFullScreen);
  FakeKit::SetMouse(P::NowhereX, P::NowhereY, false);
  ASSERT_TRUE(RunLauncherFrame(state));
  EXPECT_EQ(state.prefs.online, 0);
  EXPECT_EQ(state.prefs.windowed, 0);
  ASSERT_TRUE(RunLauncherFrame(state));
  EXPECT_EQ(state.prefs.windowed, 1);
  ASSERT_TRUE(RunLauncherFrame(state));
  EXPECT_EQ(state.prefs.online, 0);
  EXPECT_EQ(state.prefs.windowed, 1);
}

TEST_F(LauncherTest, DraggingAcrossBothBoxesFlipsOnlyTheFirst) {
  StartUp();
  ASSERT_TRUE(Frame(P::NowhereX, P::NowhereY));
  FakeKit::InputState onFullScreen;
  onFullScreen.mouseX = P::FullScreenX;
  onFullScreen.mouseY = P::FullScreenY;
  onFullScreen.mouseDown = true;
  FakeKit::InputState onOnline = onFullScreen;
  onOnline.mouseX = P::OnlineX;
  onOnline.mouseY = P::OnlineY;
  FakeKit::InputState releasedOnOnline = onOnline;
  releasedOnOnline.mouseDown = false;
  FakeKit::SetInput(onFullScreen);
  FakeKit::QueueInputs({onFullScreen, onFullScreen, onOnline, onOnline, onOnline,
                        releasedOnOnline});
  // Enough frames to use up the script, whatever the first one left of it.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(RunLauncherFrame(state));
  EXPECT_EQ(state.prefs.windowed, 1);
  EXPECT_EQ(state.prefs.online, 0);
}

// The hover sound plays on entering an entry other than the last one
// hovered: the very first hover, and a change of entry, but not a return.
TEST_F(LauncherTest, HoverSoundOnlyOnEnteringANewEntry) {
  StartUp();
  struct Step {
    int x, y;
    int hoverSoundsSoFar;
  };
  const Step steps[] = {
      {P::NowhereX, P::NowhereY, 0}, {P::PlayX, P::PlayY, 1},     {P::PlayX + 5, P::PlayY, 1},
      {P::NowhereX, P::NowhereY, 1}, {P::PlayX, P::PlayY, 1},     {P::QuitX, P::QuitY, 2},
      {P::PlayX, P::PlayY, 3},       {P::OnlineX, P::OnlineY, 4}, {P::NowhereX, P::NowhereY, 4},
      {P::OnlineX, P::OnlineY, 4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "at " << step.x << ", " << step.y);
    ASSERT_TRUE(Frame(step.x, step.y));
    EXPECT_EQ(FakeKit::SoundCount("snd/over.ogg"), step.hoverSoundsSoFar);
  }
}

// Both edges of a rectangle belong to it: the pixel at x + width and at
// y + height still hovers, one further does not.
struct EdgeCase {
  const char* entry;
  int x, y;
  bool hovers;
};

class HoverEdges : public LauncherTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(HoverEdges, IncludeTheFarEdges) {
  const EdgeCase c = GetParam();
  StartUp();
  ASSERT_TRUE(Frame(c.x, c.y));
  const std::vector<FakeKit::DrawCall> shadow = LastFrameDrawsOf("gfx/Pointer_s.tga");
  const std::vector<FakeKit::DrawCall> buttonPointer = LastFrameDrawsOf("gfx/Pointer2.tga");
  const std::vector<FakeKit::DrawCall> pointer = LastFrameDrawsOf("gfx/pointer.tga");
  ASSERT_EQ(shadow.size(), 1u);
  EXPECT_EQ(shadow[0].kind, FakeKit::DrawKind::RegionFx);
  EXPECT_EQ(shadow[0].dx, c.x + 2);
  EXPECT_EQ(shadow[0].dy, c.y + 2);
  EXPECT_FLOAT_EQ(shadow[0].alpha, 0.5f);
  const std::vector<FakeKit::DrawCall>& shown = c.hovers ? buttonPointer : pointer;
  EXPECT_TRUE((c.hovers ? pointer : buttonPointer).empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, FakeKit::DrawKind::RegionBlended);
  EXPECT_EQ(shown[0].dx, c.x);
  EXPECT_EQ(shown[0].dy, c.y);
  EXPECT_EQ(FakeKit::LastFrame().back().image, shown[0].image);
  EXPECT_EQ(FakeKit::SoundCount("snd/over.ogg"), c.hovers ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachEntry, HoverEdges,
    testing::Values(EdgeCase{"Play", 150, 194, true}, EdgeCase{"Play", 227, 228, true},
                    EdgeCase{"Play", 149, 200, false}, EdgeCase{"Play", 200, 229, false},
                    EdgeCase{"Quit", 233, 194, true}, EdgeCase{"Quit", 310, 228, true},
                    EdgeCase{"Quit", 311, 200, false}, EdgeCase{"Quit", 228, 200, false},
                    EdgeCase{"FullScreen", 157, 149, true}, EdgeCase{"FullScreen", 177, 169, true},
                    EdgeCase{"FullScreen", 178, 160, false}, EdgeCase{"FullScreen", 160, 148, false},
                    EdgeCase{"Online", 17, 149, true}, EdgeCase{"Online", 37, 169, true},
                    EdgeCase{"Online", 16, 160, false}, EdgeCase{"Online", 30, 170, false}));

// The highlight is drawn from the previous frame's hover, under the texts and
// the tick.
TEST_F(LauncherTest, HighlightFollowsThePreviousFramesHover) {
  StartUp();
  struct Case {
    int x, y;
    const char* picture;
    int spotX, spotY, width, height;
  };
  for (const Case& c : {Case{P::PlayX, P::PlayY, "gfx/bbut.tga", 150, 194, 77, 34},
                        Case{P::QuitX, P::QuitY, "gfx/bbut.tga", 233, 194, 77, 34},
                        Case{P::FullScreenX, P::FullScreenY, "gfx/bbutno.tga", 157, 149, 20, 20},
                        Case{P::OnlineX, P::OnlineY, "gfx/bbutno.tga", 17, 149, 20, 20}}) {
    SCOPED_TRACE(c.picture + std::to_string(c.spotX));
    ASSERT_TRUE(Frame(P::NowhereX, P::NowhereY));
    ASSERT_TRUE(Frame(c.x, c.y));
    EXPECT_TRUE(LastFrameDrawsOf("bbut.tga").empty());
    EXPECT_TRUE(LastFrameDrawsOf("bbutno.tga").empty());
    ASSERT_TRUE(Frame(c.x, c.y));
    const std::vector<FakeKit::DrawCall>& frame = FakeKit::LastFrame();
    const auto highlight = std::find_if(frame.begin(), frame.end(), [&](const auto& draw) {
      return draw.image == c.picture;
    });
    ASSERT_NE(highlight, frame.end());
    EXPECT_EQ(highlight->kind, FakeKit::DrawKind::Region);
    EXPECT_EQ(highlight->dx, c.spotX);
    EXPECT_EQ(highlight->dy, c.spotY);
    EXPECT_EQ(highlight->sx2 - highlight->sx1, c.width);
    EXPECT_EQ(highlight->sy2 - highlight->sy1, c.height);
    // Right after the background, before any text or tick.
    ASSERT_GE(highlight - frame.begin(), 2);
    EXPECT_EQ((highlight - 1)->image, "gfx/blauncher.jpg");
  }
}

}  // namespace
