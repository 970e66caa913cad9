// The launcher's start-up: the OpenGL probe, the no-driver page, its window
// and assets, and the ways start-up ends the launcher.
#include <algorithm>
#include <string>
#include <vector>

#include "common/build_settings.h"
#include "launcher/no_driver_page.h"
#include "tests/launcher/launcher_test_support.h"

namespace {

using Strings = std::vector<std::string>;

TEST_F(LauncherTest, StartUpOpensAWindowOfItsOwnAndLoadsItsAssetsInOrder) {
  // The game's full-screen choice does not make the launcher full screen.
  WritePrefsFields(0, 0);
  StartUp();
  const FakeKit::Log& log = FakeKit::GetLog();
  EXPECT_EQ(log.startUps, 1);
  EXPECT_TRUE(log.pointerHidden);
  const FakeKit::DisplayInfo& display = FakeKit::LastDisplay();
  EXPECT_EQ(display.width, 320);
  EXPECT_EQ(display.height, 240);
  EXPECT_EQ(display.depth, -1);
  EXPECT_TRUE(display.windowed);
  EXPECT_TRUE(display.title.starts_with("ROTARIX")) << display.title;
  EXPECT_EQ(log.loadedImages,
            (Strings{"gfx/blauncher.jpg", "gfx/bbutyes.tga", "gfx/bbut.tga", "gfx/bbut.tga",
                     "gfx/bbutno.tga", "gfx/bbutno.tga", "gfx/font.tga", "gfx/pointer.tga",
                     "gfx/Pointer2.tga", "gfx/Pointer_s.tga"}));
  EXPECT_EQ(log.loadedSounds, (Strings{"snd/tik.ogg", "snd/over.ogg", "snd/Main.ogg"}));
  EXPECT_FALSE(log.linearFilter);
  EXPECT_EQ(std::vector<float>(log.clearColor, log.clearColor + 4),
            (std::vector<float>{1, 1, 1, 1}));
  // The music is the only sound of start-up; the global volumes stay as they are.
  ASSERT_EQ(log.sounds.size(), 1u);
  EXPECT_EQ(log.sounds[0].file, "snd/Main.ogg");
  EXPECT_EQ(log.musicVolume, 100);
  EXPECT_EQ(log.effectsVolume, 100);
  EXPECT_EQ(log.flips, 0);
  EXPECT_EQ(state.buttons.HotSpotCount, 5);
  for (int index : {0, 5, 49}) EXPECT_EQ(state.buttons.HotSpotTable[index].enabled, -1) << index;
}

TEST_F(LauncherTest, WithoutADisplayTheLauncherEndsWithZeroAndWritesNothing) {
  FakeKit::FailDisplayCreate(true);
  EXPECT_EQ(RunLauncher(), 0);
  const FakeKit::Log& log = FakeKit::GetLog();
  EXPECT_TRUE(log.loadedImages.empty());
  EXPECT_TRUE(log.opened.empty());
  EXPECT_EQ(log.shutDowns, 1);
  EXPECT_FALSE(PrefsBytes().has_value());
  EXPECT_EQ(KDisplay::Current(), nullptr);
}

class MissingLauncherPicture : public LauncherTest,
                               public testing::WithParamInterface<const char*> {};

TEST_P(MissingLauncherPicture, EndsBeforeAnyFrameWithoutWritingPrefs) {
  FakeKit::FailLoad(GetParam());
  EXPECT_EQ(RunLauncher(), 0);
  const FakeKit::Log& log = FakeKit::GetLog();
  EXPECT_EQ(log.flips, 0);
  ASSERT_EQ(log.messageBoxes.size(), 1u);
  EXPECT_TRUE(log.messageBoxes[0].first.ends_with(GetParam())) << log.messageBoxes[0].first;
  EXPECT_FALSE(PrefsBytes().has_value());
  EXPECT_TRUE(log.opened.empty());
  EXPECT_EQ(KDisplay::Current(), nullptr);
  // Whatever was loaded before the failure has been released again.
  Strings loaded = log.loadedImages, released = log.releasedImages;
  std::sort(loaded.begin(), loaded.end());
  std::sort(released.begin(), released.end());
  EXPECT_EQ(loaded, released);
  EXPECT_EQ(log.shutDowns, 1);
}

INSTANTIATE_TEST_SUITE_P(EachPictureThatEndsStartUp, MissingLauncherPicture,
                         testing::Values("gfx/blauncher.jpg", "gfx/bbutyes.tga", "gfx/bbut.tga",
                                         "gfx/bbutno.tga", "gfx/pointer.tga", "gfx/Pointer2.tga",
                                         "gfx/Pointer_s.tga"));

TEST_F(LauncherTest, AMissingFontPictureOrSoundsLeaveTheLauncherRunning) {
  installDir = MakeStubInstall("without_sounds", false);
  FakeKit::SetInstallDir(installDir);
  FakeKit::FailLoad("gfx/font.tga");
  StartUp();
  EXPECT_TRUE(FakeKit::GetLog().loadedSounds.empty());
  // Frames run, the choices still work, silently.
  EXPECT_TRUE(Frame(LauncherPoint::NowhereX, LauncherPoint::NowhereY));
  EXPECT_TRUE(Click(LauncherPoint::OnlineX, LauncherPoint::OnlineY));
  EXPECT_EQ(state.prefs.online, 1);
  EXPECT_TRUE(FakeKit::GetLog().sounds.empty());
  EXPECT_EQ(LastFrameDrawsOf("gfx/blauncher.jpg").size(), 1u);
}

TEST_F(LauncherTest, AHardwareDriverSkipsTheNoDriverPage) {
  StartUp();
  const Strings& loaded = FakeKit::GetLog().loadedImages;
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "gfx/page1.jpg"), 0);
}

// The no-driver page in the probe window: a press on its download button
// opens the driver page and ends the launcher; a press anywhere else goes on.
// Where the press was made counts, not where it is let go; the probe window
// stays until it is let go.
struct PagePress {
  int x, y;
  bool opensDriverPage;
  bool byClosingTheWindow = false;
  bool tapped = false;  // pressed and let go before the page looked
};

class NoDriverPage : public LauncherTest, public testing::WithParamInterface<PagePress> {};

TEST_P(NoDriverPage, DownloadButtonEndsTheLauncherElsewhereGoesOn) {
  const PagePress press = GetParam();
  FakeKit::SetHardwareAccelerated(false);
  FakeKit::AnswerOnceStarted("127.0.0.1:8480");
  FakeKit::InputState waiting;
  waiting.mouseX = press.x;
  waiting.mouseY = press.y;
  FakeKit::InputState pressed = waiting;
  if (press.byClosingTheWindow) {
    pressed.closeWindow = true;
  } else if (press.tapped) {
    pressed.mouseTapped = true;
  } else {
    pressed.mouseDown = true;
  }
  // Let go on the page's other button, away from where it was pressed.
  const FakeKit::InputState letGo{400, 420};
  FakeKit::SetInput(waiting);
  // The page's two frames and some idle pumps pass before the press.
  FakeKit::QueueInputs({waiting, waiting, waiting, waiting, waiting, pressed, pressed, letGo});

  const bool goesOn = StartUpLauncher(state);
  // The probe window was given up only once the button was up: at once
  // after a tap or a closed window, after the release for a held press.
  const bool held = !press.byClosingTheWindow && !press.tapped;
  EXPECT_EQ(FakeKit::CurrentInput().mouseX, held ? 400 : press.x);
  const FakeKit::Log& log = FakeKit::GetLog();
  // The page filled both frames of the 640 x 480 probe window.
  ASSERT_GE(log.frames.size(), 2u);
  EXPECT_EQ(log.frames[0].front().kind, FakeKit::DrawKind::View);
  EXPECT_FALSE(log.frames[0].front().clear);
  for (size_t frame = 0; frame < 2; ++frame) {
    ASSERT_FALSE(log.frames[frame].empty()) << frame;
    const FakeKit::DrawCall& page = log.frames[frame].back();
    EXPECT_EQ(page.image, "gfx/page1.jpg");
    EXPECT_EQ(page.kind, FakeKit::DrawKind::Region);
    EXPECT_EQ(page.sx2, 640);
    EXPECT_EQ(page.sy2, 480);
    EXPECT_EQ(page.dx, 0);
    EXPECT_EQ(page.dy, 0);
  }
  EXPECT_EQ(log.flips, 2);
  EXPECT_EQ(std::count(log.releasedImages.begin(), log.releasedImages.end(), "gfx/page1.jpg"), 1);

  if (press.opensDriverPage) {
    EXPECT_FALSE(goesOn);
    EXPECT_EQ(log.opened, Strings{"http://127.0.0.1:8480/download.php?name=nodriver"});
    // The bundled server, which serves the page, is started first when
    // nothing answers on its loopback address.
    if (std::string(DriverPageHost) == "127.0.0.1:8480") {
      EXPECT_EQ(log.outsideCalls,
                (Strings{"probe 127.0.0.1:8480", "start " + FakeKit::InstallPath("rotarix-score-server"),
                         "probe 127.0.0.1:8480",
                         "open http://127.0.0.1:8480/download.php?name=nodriver"}));
    }
    EXPECT_EQ(FakeKit::LastDisplay().width, 640);
    EXPECT_EQ(FakeKit::LastDisplay().height, 480);
    EndLauncherDuringStartUp(state);
    EXPECT_FALSE(PrefsBytes().has_value());
  } else {
    EXPECT_TRUE(goesOn);
    EXPECT_TRUE(log.opened.empty());
    EXPECT_EQ(FakeKit::LastDisplay().width, 320);
    EXPECT_EQ(FakeKit::LastDisplay().height, 240);
  }
}

INSTANTIATE_TEST_SUITE_P(
    PressesOnThePage, NoDriverPage,
    testing::Values(PagePress{504, 362, true}, PagePress{638, 479, true}, PagePress{570, 420, true},
                    PagePress{503, 420, false}, PagePress{639, 420, false},
                    PagePress{570, 361, false}, PagePress{400, 420, false},
                    PagePress{100, 100, false}, PagePress{570, 420, true, true},
                    PagePress{400, 420, false, true}, PagePress{570, 420, true, false, true},
                    PagePress{100, 100, false, false, true}),
    [](const testing::TestParamInfo<PagePress>& info) {
      const PagePress& p = info.param;
      return std::string(p.byClosingTheWindow ? "Closed" : p.tapped ? "Tapped" : "Pressed") + "At" +
             std::to_string(p.x) + "x" + std::to_string(p.y);
    });

}  // namespace
