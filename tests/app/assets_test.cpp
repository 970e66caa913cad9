// Screen assets, music and sound effects, through the fake kit.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/app/main_loop.h"
#include "game/layout/screen_layout.h"
#include "tests/app/app_test_support.h"

namespace {

using Strings = std::vector<std::string>;

Strings Sorted(Strings names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Only the asset and sound lists are emptied; the draw log and message boxes stay as they are.
void ClearAssetLog() {
  FakeKit::Log& log = FakeKit::GetLog();
  log.loadedImages.clear();
  log.releasedImages.clear();
  log.loadedSounds.clear();
  log.releasedSounds.clear();
  log.sounds.clear();
}

// One change of screen: the assets the entry must release and load, the music it stops and starts,
// and the hot-spot table it must leave behind.
struct ScreenSwap {
  const char* name;
  ScreenState from, to;
  Strings releasedImages, loadedImages;
  Strings releasedMusic, startedMusic;
  int hotSpotCount;
  std::vector<int> enabledEntries;
};

// Gives each parameter its name in gtest's failure output instead of a byte dump.
void PrintTo(const ScreenSwap& change, std::ostream* os) { *os << change.name; }

class EnterScreenSwap : public AppTest, public testing::WithParamInterface<ScreenSwap> {};

TEST_P(EnterScreenSwap, ReleasesTheOldScreenKeepsSlot7AndLoadsTheNew) {
  const ScreenSwap& change = GetParam();
  ASSERT_TRUE(StartUpGame());
  Enter(change.from);
  // Cleared after entering the first screen, so the log holds only what the second change does.
  ClearAssetLog();
  Enter(change.to);
  const FakeKit::Log& log = FakeKit::GetLog();
  // Releases are compared in any order, loads in their exact order.
  EXPECT_EQ(Sorted(log.releasedImages), Sorted(change.releasedImages));
  EXPECT_EQ(log.loadedImages, change.loadedImages);
  EXPECT_EQ(log.releasedSounds, change.releasedMusic);
  EXPECT_EQ(log.loadedSounds, change.startedMusic);
  // Started from its beginning, looping.
  ASSERT_EQ(log.sounds.size(), change.startedMusic.size());
  for (const FakeKit::SoundPlay& play : log.sounds) {
    EXPECT_TRUE(play.stream);
    EXPECT_TRUE(play.loop);
  }
  // The menu font's slot still holds the font's own picture after every change of screen, and is
  // never emptied.
  EXPECT_EQ(Game().images[Layout::Slot::MenuFontPicture].image, Game().MenuFont.Image());
  EXPECT_NE(Game().MenuFont.Image(), nullptr);
  EXPECT_EQ(Game().buttons.HotSpotCount, change.hotSpotCount);
  std::vector<int> enabled;
  for (int i = 0; i < HotSpotTableSize; ++i) {
    // Only entries with a positive enabled flag count. They are gathered in index order, so gaps
    // such as the playing screen's entries 4 and 5 show up.
    if (Game().buttons.HotSpotTable[i].enabled > 0) enabled.push_back(i);
  }
  EXPECT_EQ(enabled, change.enabledEntries);
}

// Every button of the screen, in index order.
std::vector<int> MenuEntries() {
  using namespace Layout::MainMenu;
  return {StartGame, ChangeDifficulty, QuitAndViewScores, Quit};
}
std::vector<int> ModeSelectEntries() {
  using namespace Layout::ModeSelect;
  return {TimeAttack, TopScore, Puzzle, Back};
}
// The panel's three buttons, then the spins and arrows; entries 4 and 5 stay empty.
std::vector<int> PlayingEntries() {
  using namespace Layout::Playing;
  std::vector<int> entries = {Tutorial, Restart, QuitToMenu};
  for (int i = SpinCounterClockwise; i < FirstRightArrow + RowCount; ++i) entries.push_back(i);
  return entries;
}

constexpr int MenuCount = Layout::MainMenu::HotSpotCount;
constexpr int ModeSelectCount = Layout::ModeSelect::HotSpotCount;
constexpr int PlayingCount = Layout::Playing::HotSpotCount;

// Each instance is named after its case's name field. PlayingAgain checks that re-entering the
// playing screen still releases and reloads its picture and restarts its music.
INSTANTIATE_TEST_SUITE_P(
    EachChangeOfScreen, EnterScreenSwap,
    testing::Values(
        ScreenSwap{"LogoToMainMenu", ScreenState::Splash, ScreenState::MainMenu,
                     {"gfx/logo.jpg"}, {"gfx/back.jpg", "gfx/PTK.tga", "gfx/menu.jpg"},
                     {}, {"snd/Main.ogg"}, MenuCount, MenuEntries()},
        ScreenSwap{"MainMenuToModeSelect", ScreenState::MainMenu, ScreenState::ModeSelect,
                     {"gfx/back.jpg", "gfx/PTK.tga", "gfx/menu.jpg"}, {"gfx/select.jpg"},
                     {"snd/Main.ogg"}, {"snd/Select.ogg"}, ModeSelectCount, ModeSelectEntries()},
        ScreenSwap{"ModeSelectToPlaying", ScreenState::ModeSelect, ScreenState::Playing,
                     {"gfx/select.jpg"}, {"gfx/play2.tga"},
                     {"snd/Select.ogg"}, {"snd/theme.ogg"}, PlayingCount, PlayingEntries()},
        ScreenSwap{"PlayingToMainMenu", ScreenState::Playing, ScreenState::MainMenu,
                     {"gfx/play2.tga"}, {"gfx/back.jpg", "gfx/PTK.tga", "gfx/menu.jpg"},
                     {"snd/theme.ogg"}, {"snd/Main.ogg"}, MenuCount, MenuEntries()},
        ScreenSwap{"PlayingAgain", ScreenState::Playing, ScreenState::Playing,
                     {"gfx/play2.tga"}, {"gfx/play2.tga"},
                     {"snd/theme.ogg"}, {"snd/theme.ogg"}, PlayingCount, PlayingEntries()}),
    [](const testing::TestParamInfo<ScreenSwap>& info) { return info.param.name; });

TEST_F(AppTest, MissingModeSelectPictureLeavesItsButtonsWorking) {
  // The select picture fails to load, so there must be exactly one message box naming it and an
  // empty slot, while the screen still switches.
  FakeKit::FailLoad("gfx/select.jpg");
  StartOnMainMenu();
  ASSERT_TRUE(Frame(Point::MainStartX, Point::MainStartY, true));
  ASSERT_EQ(Game().screen, ScreenState::ModeSelect);
  const FakeKit::Log& log = FakeKit::GetLog();
  ASSERT_EQ(log.messageBoxes.size(), 1u);
  EXPECT_TRUE(log.messageBoxes[0].first.ends_with("select.jpg"));
  EXPECT_EQ(Game().images[Layout::Slot::Select].image, nullptr);
  ASSERT_TRUE(Frame(Point::ModeTimeAttackX, Point::ModeTimeAttackY));
  ASSERT_TRUE(Frame(Point::ModeTimeAttackX, Point::ModeTimeAttackY));
  EXPECT_EQ(Game().buttons.HoverIndex, 1);
  EXPECT_TRUE(LastFrameDrawsOf("select.jpg").empty());
  EXPECT_FALSE(LastFrameDrawsOf("gfx/font2.jpg").empty());  // the hint still shows
  // Pressing the button still leads to the playing screen, even without the picture.
  ASSERT_TRUE(Frame(Point::ModeTimeAttackX, Point::ModeTimeAttackY, true));
  EXPECT_EQ(Game().screen, ScreenState::Playing);
}

TEST_F(AppTest, SlotImageDrawsItsWholePictureOpaqueOrBlended) {
  ASSERT_TRUE(StartUpGame());
  ASSERT_TRUE(LoadSlotImage(Game().images, 20, "gfx\\PTK.tga"));
  EXPECT_EQ(Game().images[20].width, 64);
  EXPECT_EQ(Game().images[20].height, 48);
  struct Case {
    int mode;
    std::vector<FakeKit::DrawKind> kinds;
  };
  // Mode 1 draws opaque, mode 2 blended and mode 3 nothing. Every draw takes the whole 64 by 48
  // picture and places it at (7, -3).
  for (const Case& c : {Case{1, {FakeKit::DrawKind::Region}},
                        Case{2, {FakeKit::DrawKind::RegionBlended}}, Case{3, {}}}) {
    FakeKit::GetLog().draws.clear();
    DrawSlotImage(Game().images, 20, 7, -3, c.mode);
    DrawSlotImage(Game().images, 21, 7, -3, c.mode);  // empty: nothing
    std::vector<FakeKit::DrawKind> kinds;
    for (const FakeKit::DrawCall& draw : FakeKit::GetLog().draws) {
      kinds.push_back(draw.kind);
      EXPECT_EQ((std::vector<float>{draw.sx1, draw.sy1, draw.sx2, draw.sy2, draw.dx, draw.dy}),
                (std::vector<float>{0, 0, 64, 48, 7, -3}));
    }
    EXPECT_EQ(kinds, c.kinds) << "mode " << c.mode;
  }
  // A failed load into an occupied slot leaves the slot empty; the earlier picture is not kept.
  FakeKit::FailLoad("gfx/menu.jpg");
  EXPECT_FALSE(LoadSlotImage(Game().images, 20, "gfx\\menu.jpg"));
  EXPECT_EQ(Game().images[20].image, nullptr);
}

// Effects are loaded at volume 200: full level down to an effects volume of
// 50, twice the percentage below it.
TEST_F(AppTest, EffectsAreHeardAtTwiceTheEffectsVolumeCappedAt99) {
  struct Case {
    int16_t sfxVolume;
    int level;
  };
  // 30 gives 60; 50 gives 100 and 80 gives 160, and both of those are capped to 99.
  for (const Case& c : {Case{80, 99}, Case{50, 99}, Case{30, 60}}) {
    // Each case resets the kit and the game and starts again, so its volume is set before start-up
    // loads the effects.
    FakeKit::Reset();
    FakeKit::SetInstallDir(GameStubInstallDir());
    ResetGameState();
    Game().options.sfxVolume = c.sfxVolume;
    ASSERT_TRUE(StartUpGame());
    PlayCue(Game().effects, Cue::ButtonPressed);
    const FakeKit::Log& log = FakeKit::GetLog();
    ASSERT_EQ(log.sounds.size(), 1u);
    EXPECT_EQ(log.sounds[0].file, "snd/click.ogg");
    EXPECT_EQ(log.sounds[0].level, c.level) << "effects volume " << c.sfxVolume;
    EXPECT_FALSE(log.sounds[0].loop) << "an effect plays once";
  }
}

TEST_F(AppTest, MissingEffectStaysSilentAndTheOthersPlay) {
  std::filesystem::path moved = std::filesystem::path(GameStubInstallDir()) / "snd/Move.wav";
  // The wave file is moved away only during start-up and is put back before any assertion can end
  // the test, so later tests find the stub installation whole.
  std::filesystem::rename(moved, moved.string() + ".away");
  const bool started = StartUpGame();
  std::filesystem::rename(moved.string() + ".away", moved);
  ASSERT_TRUE(started);
  PlayCue(Game().effects, Cue::RowSlid);
  // The slide cue, whose file is missing, logs no sound; only the leaving cue's sound plays.
  PlayCue(Game().effects, Cue::LeavingGame);
  const FakeKit::Log& log = FakeKit::GetLog();
  ASSERT_EQ(log.sounds.size(), 1u);
  EXPECT_EQ(log.sounds[0].file, "snd/spin.ogg");
}

TEST_F(AppTest, ShutDownReleasesFontsImagesSoundsAndMusic) {
  StartOnMainMenu();
  // Pressing Start first enters the mode-select screen, so shut-down has that screen's picture and
  // music to release too.
  ASSERT_TRUE(Frame(Point::MainStartX, Point::MainStartY, true));
  ShutDownGame();
  ExpectEverythingReleased();
  // Shut-down also empties the font's slot.
  EXPECT_EQ(Game().images[Layout::Slot::MenuFontPicture].image, nullptr);
}

}  // namespace
