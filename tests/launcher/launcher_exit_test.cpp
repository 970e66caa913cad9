// The four ways out of the launcher's loop and the exit sequence: "prefs" is
// always written once the window has gone, and only Play starts the game.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/launcher/launcher_test_support.h"

namespace {

namespace P = LauncherPoint;

enum class WayOut { Escape, PlayButton, QuitButton, WindowClosed };

struct ExitCase {
  WayOut way;
  const char* name;
  bool startsGame;
  int clickSounds;
};

class LeavingTheLauncher : public LauncherTest, public testing::WithParamInterface<ExitCase> {
 protected:
  // Runs frames the way the player leaves; returns how many frames ran.
  void Leave(WayOut way) {
    switch (way) {
      case WayOut::Escape:
        FakeKit::SetKey(KeyId::Escape, true);
        EXPECT_FALSE(RunLauncherFrame(state));
        break;
      case WayOut::PlayButton:
        // The loop ends at the start of the frame after the click.
        EXPECT_TRUE(Click(P::PlayX, P::PlayY));
        EXPECT_TRUE(state.PlayChosen);
        EXPECT_FALSE(Frame(P::PlayX, P::PlayY));
        break;
      case WayOut::QuitButton:
        EXPECT_FALSE(Frame(P::QuitX, P::QuitY, true));
        break;
      case WayOut::WindowClosed:
        FakeKit::CloseWindow();
        EXPECT_FALSE(Frame(P::NowhereX, P::NowhereY));
        break;
    }
  }
};

TEST_P(LeavingTheLauncher, WritesPrefsAfterTheWindowHasGoneAndStartsOnlyOnPlay) {
  const ExitCase c = GetParam();
  WritePrefsFields(2, 0);
  StartUp();
  ASSERT_TRUE(Frame(P::NowhereX, P::NowhereY));
  ASSERT_TRUE(Click(P::OnlineX, P::OnlineY));
  Leave(c.way);
  EXPECT_EQ(FakeKit::SoundCount("snd/tik.ogg"), c.clickSounds);

  const uint32_t before = FakeKit::Now();
  ExitLauncher(state);
  const FakeKit::Log& log = FakeKit::GetLog();
  EXPECT_EQ(KDisplay::Current(), nullptr);
  // The window goes, 150 ms pass, "prefs" is written, 150 ms more pass.
  EXPECT_GE(FakeKit::Now() - before, 300u);
  // The untouched field is written back as read, the clicked one as 1.
  EXPECT_EQ(PrefsBytes(), (std::vector<unsigned char>{2, 0, 0, 0, 1, 0, 0, 0}));
  if (c.startsGame) {
    EXPECT_EQ(log.opened, std::vector<std::string>{FakeKit::InstallPath("game")});
  } else {
    EXPECT_TRUE(log.opened.empty());
  }
  EXPECT_EQ(log.shutDowns, 1);
  // The music and every picture are released.
  EXPECT_EQ(std::count(log.releasedSounds.begin(), log.releasedSounds.end(), "snd/Main.ogg"), 1);
  EXPECT_EQ(log.releasedImages.size(), log.loadedImages.size());
}

INSTANTIATE_TEST_SUITE_P(
    EachWayOut, LeavingTheLauncher,
    testing::Values(ExitCase{WayOut::Escape, "Escape", false, 1},
                    ExitCase{WayOut::PlayButton, "Play", true, 2},
                    ExitCase{WayOut::QuitButton, "Quit", false, 1},
                    ExitCase{WayOut::WindowClosed, "Closed", false, 1}),
    [](const testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

TEST_F(LauncherTest, QuittingAtOnceOnTheFirstRunWritesEightZeroBytes) {
  ASSERT_FALSE(PrefsBytes().has_value());
  FakeKit::SetKey(KeyId::Escape, true);
  EXPECT_EQ(RunLauncher(), 0);
  EXPECT_EQ(PrefsBytes(), std::vector<unsigned char>(8, 0));
  EXPECT_TRUE(FakeKit::GetLog().opened.empty());
}

TEST_F(LauncherTest, QuittingRewritesAnOverlongFileAsItsEightBytes) {
  {
    std::ofstream file(PrefsPath(), std::ios::binary);
    const unsigned char bytes[] = {1, 0, 0, 0, 5, 0, 0, 0, 9, 9, 9};
    file.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  FakeKit::SetKey(KeyId::Escape, true);
  EXPECT_EQ(RunLauncher(), 0);
  EXPECT_EQ(PrefsBytes(), (std::vector<unsigned char>{1, 0, 0, 0, 5, 0, 0, 0}));
}

// SIGTERM or SIGINT (the fake's stop signal): the launcher ends promptly
// wherever it is. A signal is neither a click nor Play: it writes "prefs"
// only where closing its window would have, and never starts the game.
FakeKit::InputState Signalled(FakeKit::InputState state) {
  state.stopSignal = true;
  return state;
}

TEST_F(LauncherTest, ASignalOnTheNoDriverPageEndsTheLauncherAsIsWithoutAClick) {
  FakeKit::SetHardwareAccelerated(false);
  const FakeKit::InputState onDownload{570, 420};
  FakeKit::SetInput(onDownload);
  FakeKit::QueueInputs({onDownload, onDownload, onDownload, Signalled(onDownload)});
  EXPECT_EQ(RunLauncher(), 0);
  const FakeKit::Log& log = FakeKit::GetLog();
  EXPECT_TRUE(log.outsideCalls.empty());
  EXPECT_FALSE(PrefsBytes().has_value());
  // The launcher's own window never came.
  EXPECT_EQ(FakeKit::LastDisplay().width, 640);
  EXPECT_EQ(log.shutDowns, 1);
}

TEST_F(LauncherTest, ASignalBeforeTheWindowIsUpWritesNothing) {
  FakeKit::RaiseStopSignal();
  EXPECT_EQ(RunLauncher(), 0);
  EXPECT_FALSE(PrefsBytes().has_value());
  EXPECT_TRUE(FakeKit::GetLog().outsideCalls.empty());
  EXPECT_EQ(FakeKit::GetLog().flips, 0);
}

TEST_F(LauncherTest, ASignalInTheLauncherWindowEndsItAsClosingTheWindowWouldButNeverPlays) {
  struct Case {
    const char* when;
    int x, y;
    bool pressed;  // the button held on the entry when the signal comes
  };
  const Case cases[] = {{"idle", P::NowhereX, P::NowhereY, false},
                        {"waiting for the release of Play", P::PlayX, P::PlayY, true},
                        {"waiting for the release of a box", P::OnlineX, P::OnlineY, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    FakeKit::Reset();
    FakeKit::SetInstallDir(installDir);
    std::filesystem::remove(PrefsPath());
    state = LauncherState{};
    StartUp();
    ASSERT_TRUE(Frame(P::NowhereX, P::NowhereY));
    const FakeKit::InputState there{c.x, c.y, c.pressed};
    FakeKit::SetInput(there);
    FakeKit::QueueInputs({there, there, Signalled(there)});
    int frames = 0;
    while (RunLauncherFrame(state)) ASSERT_LT(++frames, 3);
    ExitLauncher(state);
    EXPECT_TRUE(FakeKit::GetLog().opened.empty());
    const unsigned char online = c.x == P::OnlineX ? 1 : 0;
    EXPECT_EQ(PrefsBytes(), (std::vector<unsigned char>{0, 0, 0, 0, online, 0, 0, 0}));
  }
}

TEST_F(LauncherTest, PrefsThatCannotBeWrittenStillLetTheGameStart) {
  // A directory in the way of the file.
  std::filesystem::create_directories(PrefsPath() + "/taken");
  StartUp();
  ASSERT_TRUE(Click(P::PlayX, P::PlayY));
  ASSERT_FALSE(Frame(P::NowhereX, P::NowhereY));
  ExitLauncher(state);
  EXPECT_TRUE(std::filesystem::is_directory(PrefsPath()));
  EXPECT_EQ(FakeKit::GetLog().opened, std::vector<std::string>{FakeKit::InstallPath("game")});
}

}  // namespace
