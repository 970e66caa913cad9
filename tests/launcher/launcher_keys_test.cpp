// The launcher and its no-driver page from the keyboard (a gamepad's D-pad
// and A reach them as the arrows and Enter): a focus that moves and lights
// like the pointer's hover, and Enter or Space that press it as a click.
#include <string>
#include <vector>

#include "tests/launcher/launcher_test_support.h"

namespace {

namespace P = LauncherPoint;
using Strings = std::vector<std::string>;

struct Spot {
  int x, y;
  bool operator==(const Spot&) const = default;
};
constexpr Spot Nothing{-1, -1};

// Where the last frame drew a hover highlight (bbut or bbutno), or Nothing.
Spot HighlightShown() {
  for (const char* picture : {"gfx/bbut.tga", "gfx/bbutno.tga"}) {
    const std::vector<FakeKit::DrawCall> draws = LastFrameDrawsOf(picture);
    if (!draws.empty()) return {static_cast<int>(draws[0].dx), static_cast<int>(draws[0].dy)};
  }
  return Nothing;
}

class LauncherKeys : public LauncherTest {
 protected:
  // A frame that takes the keys tapped before it (the pointer resting), and
  // the frame after it, which draws the highlight the first one chose.
  void KeysThenFrames(std::vector<int> tapped, std::vector<int> held = {}) {
    // A key both tapped and held would be two presses.
    FakeKit::TapKeys(std::move(tapped), std::move(held));
    ASSERT_TRUE(RunLauncherFrame(state));
    FakeKit::TapKeys({});
    RunLauncherFrame(state);
  }
};

TEST_F(LauncherKeys, ArrowsAndTabMoveTheFocusRoundInReadingOrderWithTheHoverLookAndSound) {
  StartUp();
  ASSERT_TRUE(Frame(P::NowhereX, P::NowhereY));
  struct Step {
    std::vector<int> tapped, held;
    Spot lit;
    int hoverSounds;
  };
  const Step steps[] = {
      {{KeyId::Down}, {}, {17, 149}, 1},    // nothing lit: forward starts at Online scores
      {{KeyId::Right}, {}, {157, 149}, 2},  // Play FullScreen
      {{KeyId::Tab}, {}, {150, 194}, 3},    // Play
      {{KeyId::Tab}, {}, {233, 194}, 4},    // Quit
      {{KeyId::Down}, {}, {17, 149}, 5},    // round to the first
      {{KeyId::Tab}, {KeyId::Shift}, {233, 194}, 6},
      {{KeyId::Up}, {}, {150, 194}, 7},
      {{KeyId::Left}, {}, {157, 149}, 8},
      {{}, {}, {157, 149}, 8},  // no key: the focus stays, the pointer resting
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "lit " << step.lit.x << ", " << step.lit.y);
    KeysThenFrames(step.tapped, step.held);
    EXPECT_EQ(HighlightShown(), step.lit);
    EXPECT_EQ(FakeKit::SoundCount("snd/over.ogg"), step.hoverSounds);
    // The pointer keeps its plain shape away from any button.
    EXPECT_EQ(LastFrameDrawsOf("gfx/pointer.tga").size(), 1u);
    EXPECT_TRUE(LastFrameDrawsOf("gfx/Pointer2.tga").empty());
  }
  EXPECT_EQ(FakeKit::SoundCount("snd/tik.ogg"), 0);
}

// Whichever was used last leads: a moving pointer takes the highlight back,
// and the keys step on from what it hovered.
TEST_F(LauncherKeys, ThePointerAndTheKeysTakeTurnsAtTheHighlight) {
  StartUp();
  ASSERT_TRUE(Frame(P::QuitX, P::QuitY));
  KeysThenFrames({KeyId::Tab});  // from Quit, round to Online scores
  EXPECT_EQ(HighlightShown(), (Spot{17, 149}));
  // Over Quit but led by the keys: the plain pointer.
  EXPECT_TRUE(LastFrameDrawsOf("gfx/Pointer2.tga").empty());
  ASSERT_TRUE(Frame(P::PlayX, P::PlayY));
  ASSERT_TRUE(Frame(P::PlayX, P::PlayY));
  EXPECT_EQ(HighlightShown(), (Spot{150, 194}));
  EXPECT_EQ(LastFrameDrawsOf("gfx/Pointer2.tga").size(), 1u);
  KeysThenFrames({KeyId::Down});  // from Play to Quit
  EXPECT_EQ(HighlightShown(), (Spot{233, 194}));
  ASSERT_TRUE(Frame(P::NowhereX, P::NowhereY));
  ASSERT_TRUE(Frame(P::NowhereX, P::NowhereY));
  EXPECT_EQ(HighlightShown(), Nothing);
}

// Enter or Space on a lit box flips it once, with the click sound, however
// long the key is held; on Play it starts the game; with nothing lit they do
// nothing.
TEST_F(LauncherKeys, EnterAndSpacePressTheLitEntryAsAClick) {
  StartUp();
  ASSERT_TRUE(Frame(P::NowhereX, P::NowhereY));
  KeysThenFrames({KeyId::Enter});
  KeysThenFrames({KeyId::Space});
  EXPECT_EQ(state.prefs.online, 0);
  EXPECT_EQ(state.prefs.windowed, 0);
  EXPECT_EQ(FakeKit::SoundCount("snd/tik.ogg"), 0);

  KeysThenFrames({KeyId::Down});  // Online scores
  FakeKit::TapKeys({}, {KeyId::Enter});  // pressed, then held for three frames
  for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(RunLauncherFrame(state));
  EXPECT_EQ(state.prefs.online, 1);
  EXPECT_EQ(FakeKit::SoundCount("snd/tik.ogg"), 1);
  FakeKit::TapKeys({});
  ASSERT_TRUE(RunLauncherFrame(state));
  EXPECT_EQ(state.prefs.online, 1);
  KeysThenFrames({KeyId::Space});
  EXPECT_EQ(state.prefs.online, 0);
  KeysThenFrames({KeyId::Right});  // Play FullScreen
  KeysThenFrames({KeyId::Enter});
  EXPECT_EQ(state.prefs.windowed, 1);
  EXPECT_EQ(FakeKit::SoundCount("snd/tik.ogg"), 3);

  FakeKit::TapKeys({KeyId::Tab});  // Play
  ASSERT_TRUE(RunLauncherFrame(state));
  FakeKit::TapKeys({KeyId::Enter});
  ASSERT_TRUE(RunLauncherFrame(state));
  EXPECT_TRUE(state.PlayChosen);
  EXPECT_EQ(FakeKit::SoundCount("snd/tik.ogg"), 4);
  EXPECT_FALSE(RunLauncherFrame(state));
}

TEST_F(LauncherKeys, EnterOnQuitClosesTheLauncherWithoutPlaying) {
  StartUp();
  ASSERT_TRUE(Frame(P::NowhereX, P::NowhereY));
  FakeKit::TapKeys({KeyId::Up});  // nothing lit: back starts at the last, Quit
  ASSERT_TRUE(RunLauncherFrame(state));
  FakeKit::TapKeys({KeyId::Enter});
  EXPECT_FALSE(RunLauncherFrame(state));
  EXPECT_FALSE(state.PlayChosen);
  EXPECT_EQ(FakeKit::SoundCount("snd/tik.ogg"), 0);
}

// The no-driver page from the keys: each step lights a button with a frame
// in a new frame, and Enter or Space presses the lit one.
struct PageKeys {
  const char* name;
  std::vector<std::vector<int>> taps;  // one pump's taps each
  std::vector<int> framedLefts;        // the framed button's left edge, per redraw
  bool opensDriverPage;
};

class NoDriverPageKeys : public LauncherTest, public testing::WithParamInterface<PageKeys> {};

// The left edge of the frame drawn over the page in a frame, or -1.
int FrameLeft(const std::vector<FakeKit::DrawCall>& frame) {
  int left = -1;
  for (const FakeKit::DrawCall& draw : frame) {
    if (draw.kind != FakeKit::DrawKind::FillRect) continue;
    // The frame's top edge: two pixels high, white, along the band's top.
    if (draw.sy1 == 362 && draw.sy2 == 364 && draw.r == 1 && draw.g == 1 && draw.b == 1) {
      left = static_cast<int>(draw.sx1);
      EXPECT_EQ(draw.sx2 - draw.sx1, left == 334 ? 126 : 135);
    }
  }
  return left;
}

TEST_P(NoDriverPageKeys, LightAndPressThePagesButtons) {
  const PageKeys& keys = GetParam();
  FakeKit::SetHardwareAccelerated(false);
  FakeKit::AnswerOnceStarted("127.0.0.1:8480");
  // The pointer rests over the download button: only the keys choose.
  FakeKit::InputState resting{570, 420};
  std::vector<FakeKit::InputState> script(4, resting);
  for (const std::vector<int>& tapped : keys.taps) {
    FakeKit::InputState tap = resting;
    tap.keysTapped = tapped;
    script.push_back(tap);
    script.push_back(resting);
  }
  FakeKit::SetInput(resting);
  FakeKit::QueueInputs(script);

  const bool goesOn = StartUpLauncher(state);
  const FakeKit::Log& log = FakeKit::GetLog();
  ASSERT_GE(log.frames.size(), 2 + keys.framedLefts.size());
  EXPECT_EQ(FrameLeft(log.frames[1]), -1);
  for (size_t redraw = 0; redraw < keys.framedLefts.size(); ++redraw) {
    const std::vector<FakeKit::DrawCall>& frame = log.frames[2 + redraw];
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame.front().image, "gfx/page1.jpg");
    EXPECT_EQ(FrameLeft(frame), keys.framedLefts[redraw]) << redraw;
  }
  if (keys.opensDriverPage) {
    EXPECT_FALSE(goesOn);
    EXPECT_EQ(log.opened, Strings{"http://127.0.0.1:8480/download.php?name=nodriver"});
    EndLauncherDuringStartUp(state);
  } else {
    EXPECT_TRUE(goesOn);
    EXPECT_TRUE(log.opened.empty());
    EXPECT_EQ(FakeKit::LastDisplay().width, 320);
  }
}

INSTANTIATE_TEST_SUITE_P(
    KeysOnThePage, NoDriverPageKeys,
    testing::Values(PageKeys{"RightEnterContinues", {{KeyId::Right}, {KeyId::Enter}}, {334}, false},
                    PageKeys{"TabTwiceSpaceDownloads", {{KeyId::Tab}, {KeyId::Tab}, {KeyId::Space}}, {334, 504}, true},
                    PageKeys{"EnterWithNothingLitWaitsThenLeftDownloads",
                             {{KeyId::Enter}, {KeyId::Left}, {KeyId::Enter}},
                             {504},
                             true},
                    PageKeys{"RoundAndBackContinues", {{KeyId::Down}, {KeyId::Down}, {KeyId::Down}, {KeyId::Enter}},
                             {334, 504, 334},
                             false}),
    [](const testing::TestParamInfo<PageKeys>& info) { return std::string(info.param.name); });

}  // namespace
