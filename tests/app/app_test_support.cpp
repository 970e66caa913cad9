#include "tests/app/app_test_support.h"

#include <algorithm>

#include "game/app/assets.h"
#include "game/app/main_loop.h"
#include "tests/fake_kit/stub_install.h"

namespace {

constexpr FakeKit::StubPicture Pictures[] = {
    {"gfx/back.jpg", 640, 490},   {"gfx/PTK.tga", 64, 48},      {"gfx/menu.jpg", 256, 256},
    {"gfx/select.jpg", 512, 512}, {"gfx/play2.tga", 512, 512},  {"gfx/logo.jpg", 640, 480},
    {"gfx/font2.jpg", 512, 128},  {"gfx/font.tga", 256, 128},   {"gfx/pointer.tga", 32, 32},
    {"gfx/Pointer2.tga", 32, 32}, {"gfx/Pointer_s.tga", 32, 32},
};

constexpr const char* Sounds[] = {
    "snd/Main.ogg",  "snd/Select.ogg", "snd/theme.ogg", "snd/click.ogg",
    "snd/over.ogg",  "snd/spin.ogg",   "snd/Clear.ogg", "snd/Swirl.ogg",
    "snd/Pop.wav",   "snd/Set.wav",    "snd/Move.wav",  "snd/Levelup.ogg",
};

}  // namespace

const std::string& StubInstallDir() {
  // Made on first use, removed when the test program ends.
  static const FakeKit::ScratchFolder scratch("rotarix_app_tests_");
  static const std::string dir = [] {
    FakeKit::WriteStubInstall(scratch.path(), Pictures, Sounds);
    return scratch.path().string();
  }();
  return dir;
}

void AppTest::SetUp() {
  FakeKit::Reset();
  FakeKit::SetInstallDir(StubInstallDir());
  ResetGameState();
}

void AppTest::TearDown() { ResetGameState(); }

void AppTest::StartOnMainMenu() {
  ASSERT_TRUE(StartUpGame());
  FakeKit::SetMouse(Point::NowhereX, Point::NowhereY, false);
  ASSERT_TRUE(RunOneFrame());
  ASSERT_EQ(Game().screen, ScreenState::MainMenu);
}

bool AppTest::Frame(int x, int y, bool down) {
  FakeKit::SetMouse(x, y, down);
  return RunOneFrame();
}

void AppTest::Enter(ScreenState screen) {
  Game().screen = screen;
  EnterScreen();
}

void ExpectEverythingReleased() {
  const FakeKit::Log& log = FakeKit::GetLog();
  auto sorted = [](std::vector<std::string> names) {
    std::erase(names, "grab");
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(sorted(log.loadedImages), sorted(log.releasedImages));
  EXPECT_EQ(sorted(log.loadedSounds), sorted(log.releasedSounds));
}
