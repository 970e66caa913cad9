// Hot spots, presses and changes of screen, through whole frames of the fake kit.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/hover_focus.h"
#include "game/app/main_loop.h"
#include "game/app/screen_flow.h"
#include "game/layout/screen_layout.h"
#include "game/screens/zoom_out_transition.h"
#include "tests/app/app_test_support.h"

namespace {

// Counts how many times the fake kit has played the hover sound, across every frame since its last
// reset.
int OverSounds() { return FakeKit::SoundCount("snd/over.ogg"); }
int ClickSounds() { return FakeKit::SoundCount("snd/click.ogg"); }

// Counts draws of the grabbed picture over all logged frames. Each zoom-out draws it once per
// frame, so 41 means one zoom-out ran and 0 means none did.
int GrabDraws() {
  int count = 0;
  for (const auto& frame : FakeKit::GetLog().frames) {
    for (const FakeKit::DrawCall& draw : frame) count += draw.image == "grab";
  }
  return count;
}

// The button held for a while, then let go: the script a long press makes.
std::vector<FakeKit::InputState> HeldThenReleased(int x, int y, int pumpsHeld) {
  // For example, HeldThenReleased(x, y, 300) gives 300 held states and then one released state,
  // 301 in all.
  std::vector<FakeKit::InputState> script(pumpsHeld, FakeKit::InputState{x, y, true});
  script.push_back(FakeKit::InputState{x, y, false});
  return script;
}

// Main menu at difficulty 1: the rectangles include their right and bottom
// edges, and where entries 2 and 3 overlap (y 366 to 368) entry 2 wins.
TEST_F(AppTest, HoverFindsTheFirstEntryWhoseRectangleHoldsThePointer) {
  using namespace Layout::MainMenu;
  StartOnMainMenu();
  struct Case {
    int x, y, hovered;
  };
  const Layout::ButtonPlace start = StartGameButton, easy = EasyButton, scores = QuitAndViewScoresButton,
                            quit = QuitButton;
  // The right edge is start.x + start.width, and it still belongs to the entry. The middle x is
  // used for the probes up and down the column of entries.
  const int right = start.x + start.width, middle = CentreX(start);
  // Keeps the probe one pixel below entry 2 inside entry 3; without the overlap that point could
  // fall in a gap.
  ASSERT_LT(easy.y + easy.height, scores.y + scores.height) << "entries 2 and 3 overlap on entry 3's top rows";
  // Each edge is probed just inside and one pixel outside. The case at scores.y lies in the
  // overlap and must give entry 2.
  const Case cases[] = {
      {start.x, start.y, StartGame},
      {right, start.y, StartGame},
      {right + 1, start.y, 0},
      {start.x - 1, start.y, 0},
      {right, start.y + start.height, StartGame},
      {middle, easy.y - 1, 0},
      {middle, easy.y, ChangeDifficulty},
      {middle, scores.y, ChangeDifficulty},
      {middle, easy.y + easy.height, ChangeDifficulty},
      {middle, easy.y + easy.height + 1, QuitAndViewScores},
      {right, quit.y + quit.height, Quit},
      {right, quit.y + quit.height + 1, 0},
      {middle, start.y - 1, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Frame(c.x, c.y));
    // A HoverIndex of 0 means no entry holds the pointer.
    EXPECT_EQ(Game().buttons.HoverIndex, c.hovered) << "at " << c.x << "," << c.y;
  }
}

TEST_F(AppTest, EmptiedAndOutOfCountEntriesAreNeverHovered) {
  StartOnMainMenu();
  // Entry 5 lies beyond HotSpotCount and entry 1 is switched off.
  SetHotSpot(Game().buttons, 5, 0, 0, 50, 50, 0, 0, 1, 1, Layout::Slot::Menu);
  // An enabled value of -1 switches the entry off, so the pointer on START finds nothing.
  Game().buttons.HotSpotTable[Layout::MainMenu::StartGame].enabled = -1;
  ASSERT_TRUE(Frame(10, 10));
  EXPECT_EQ(Game().buttons.HoverIndex, 0);
  ASSERT_TRUE(Frame(Point::MainStartX, Point::MainStartY));
  EXPECT_EQ(Game().buttons.HoverIndex, 0);
}

TEST_F(AppTest, HoverSoundOnlyWhenReachingAnotherButton) {
  StartOnMainMenu();
  struct Step {
    int x, y;
    int sounds;  // over sounds so far
  };
  // The sound counts are cumulative. Going back to the last button that sounded stays silent even
  // after the pointer left it, and only another index sounds.
  const Step steps[] = {
      {Point::MainStartX, Point::MainStartY, 1},  // first button
      {Point::MainStartX, Point::MainStartY, 1},  // staying on it
      {Point::NowhereX, Point::NowhereY, 1},      // away
      {Point::MainStartX, Point::MainStartY, 1},  // back to the same one
      {Point::MainQuitX, Point::MainQuitY, 2},    // another one
      {Point::MainStartX, Point::MainStartY, 3},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(Frame(step.x, step.y));
    EXPECT_EQ(OverSounds(), step.sounds) << "at " << step.x << "," << step.y;
  }
}

TEST_F(AppTest, SameIndexStaysSilentAfterAChangeOfScreen) {
  StartOnMainMenu();
  // The press on START changes to the mode-select screen within this one frame.
  ASSERT_TRUE(Frame(Point::MainStartX, Point::MainStartY, true));
  ASSERT_EQ(Game().screen, ScreenState::ModeSelect);
  const int sounds = OverSounds();
  // Entry 1 of the mode-select screen, the time-attack panel: no sound.
  ASSERT_TRUE(Frame(Point::ModeTimeAttackX, Point::ModeTimeAttackY));
  EXPECT_EQ(Game().buttons.HoverIndex, Layout::ModeSelect::TimeAttack);
  EXPECT_EQ(OverSounds(), sounds);
  // Entry 2: a new button.
  ASSERT_TRUE(Frame(Point::ModeTopScoreX, Point::ModeTopScoreY));
  EXPECT_EQ(Game().buttons.HoverIndex, Layout::ModeSelect::TopScore);
  EXPECT_EQ(OverSounds(), sounds + 1);
}

// The middle of the main menu's "START A NEW GAME" lies in the mode-select
// puzzle panel too: holding it there chooses the puzzle at once.
TEST_F(AppTest, PressHeldThroughAChangeOfScreenActsOnTheNewScreen) {
  const Layout::ButtonPlace puzzle = Layout::ModeSelect::ModeButtons[2];
  // The test only proves anything if the main menu's START point also lies inside the puzzle
  // panel.
  ASSERT_TRUE(InHotRectangle(puzzle.x, puzzle.y, puzzle.width, puzzle.height, Point::MainStartX, Point::MainStartY));
  StartOnMainMenu();
  ASSERT_TRUE(Frame(Point::MainStartX, Point::MainStartY, true));
  ASSERT_EQ(Game().screen, ScreenState::ModeSelect);
  // The button stays down through both frames, yet the new screen takes it as a press of its own.
  ASSERT_TRUE(Frame(Point::MainStartX, Point::MainStartY, true));
  EXPECT_EQ(Game().screen, ScreenState::Playing);
  EXPECT_EQ(Game().session.mode, GameMode::Puzzle);
  EXPECT_EQ(Game().session.level, 1);
}

TEST_F(AppTest, EachDifficultyPressIsOneStepWithoutZoomOut) {
  StartOnMainMenu();
  struct Expected {
    Difficulty difficulty;
    Layout::ButtonPlace entry2;
  };
  const Expected steps[] = {
      {Difficulty::Average, Layout::MainMenu::AverageButton},
      {Difficulty::Hard, Layout::MainMenu::HardButton},
      {Difficulty::Easy, Layout::MainMenu::EasyButton},
  };
  for (const Expected& step : steps) {
    SCOPED_TRACE(DifficultyNumber(step.difficulty));
    const int flips = FakeKit::GetLog().flips;
    const int clicks = ClickSounds();
    // The 300 held states and the release are queued for the wait for the release that follows the
    // press.
    FakeKit::QueueInputs(
        HeldThenReleased(Point::MainDifficultyX, Point::MainDifficultyY, 300));
    ASSERT_TRUE(Frame(Point::MainDifficultyX, Point::MainDifficultyY, true));
    EXPECT_EQ(Game().session.difficulty, step.difficulty);
    EXPECT_EQ(ClickSounds(), clicks + 1);
    // The wait for the release reads the queued input without showing any frame.
    EXPECT_EQ(FakeKit::GetLog().flips, flips + 1);  // the frame itself, no zoom-out
    EXPECT_EQ(Game().screen, ScreenState::MainMenu);
    const HotSpot& entry = Game().buttons.HotSpotTable[Layout::MainMenu::ChangeDifficulty];
    const Layout::ButtonPlace& want = step.entry2;
    // Compared as vectors so a mismatch prints every field at once. Entry 2 is rewritten to the
    // new difficulty's button, enabled and highlighted.
    EXPECT_EQ((std::vector<int>{entry.srcX, entry.srcY, entry.width, entry.height, entry.x,
                                entry.y, entry.enabled, entry.highlight, entry.slot}),
              (std::vector<int>{want.srcX, want.srcY, want.width, want.height, want.x, want.y, 1, 1,
                                want.slot}));
  }
  // No zoom-out ran during any of the three presses.
  EXPECT_EQ(GrabDraws(), 0);
}

// A click whose press and release both came between two frames (a tap, a
// remote desktop, a frame made slow by a busy machine) is a press in the
// next frame, exactly once; a wait for its release ends at once.
TEST_F(AppTest, AClickThatCameAndWentBetweenTwoFramesIsOnePress) {
  StartOnMainMenu();
  auto tap = [](int x, int y) {
    // The button itself is up; only mouseTapped records the click.
    FakeKit::InputState tapped{x, y};
    tapped.mouseTapped = true;
    FakeKit::SetInput(tapped);
  };
  tap(Point::MainDifficultyX, Point::MainDifficultyY);
  const int pumps = FakeKit::GetLog().pumps;
  ASSERT_TRUE(RunOneFrame());
  EXPECT_EQ(Game().session.difficulty, Difficulty::Average);
  // Exactly one pump: the tap's release has already happened, so nothing more is waited for.
  EXPECT_EQ(FakeKit::GetLog().pumps, pumps + 1);
  // A frame without a new tap does not press again; the tap was used up.
  ASSERT_TRUE(Frame(Point::MainDifficultyX, Point::MainDifficultyY));
  EXPECT_EQ(Game().session.difficulty, Difficulty::Average);

  // The pointer has moved on before the frame looks: the click acts where
  // it was made.
  tap(Point::MainStartX, Point::MainStartY);
  // The pointer moves away before the frame, but the press still lands on START.
  FakeKit::SetMouse(Point::NowhereX, Point::NowhereY, false);
  ASSERT_TRUE(RunOneFrame());
  ASSERT_EQ(Game().screen, ScreenState::ModeSelect);
  // A tap at (400, 80) on the mode-select screen chooses time attack.
  tap(400, 80);
  ASSERT_TRUE(RunOneFrame());
  EXPECT_EQ(Game().screen, ScreenState::Playing);
  EXPECT_EQ(Game().session.mode, GameMode::TimeAttack);
}

// A click made while a change of screen runs is not kept for the new screen.
TEST_F(AppTest, AClickDuringTheZoomOutLapses) {
  StartOnMainMenu();
  Enter(ScreenState::ModeSelect);
  const FakeKit::InputState press{Point::ModeBackX, Point::ModeBackY, true};
  FakeKit::InputState tapped{Point::MainStartX, Point::MainStartY};
  tapped.mouseTapped = true;
  FakeKit::SetInput(press);
  // The queue puts the release first, then the tap on START while the change of screen runs, then
  // a plain state.
  FakeKit::QueueInputs({FakeKit::InputState{Point::ModeBackX, Point::ModeBackY}, tapped,
                        FakeKit::InputState{Point::MainStartX, Point::MainStartY}});
  ASSERT_TRUE(RunOneFrame());
  ASSERT_EQ(Game().screen, ScreenState::MainMenu);
  ASSERT_TRUE(RunOneFrame());
  // The second frame stays on the main menu, so the tap made during the zoom-out did not carry
  // over.
  EXPECT_EQ(Game().screen, ScreenState::MainMenu);
}

// START, QUIT and QUIT AND VIEW leave the menu through the 41 frames of the
// zoom-out (the grabbed last frame shrinking), then the press's own frame.
// QUIT AND VIEW clicks again after the zoom-out and closes the window.
TEST_F(AppTest, MainMenuChoicesLeaveThroughTheZoomOut) {
  struct Case {
    const char* name;
    int x, y;
    bool loopGoesOn;
    ScreenState screen;
    int clicks;
    bool quit, openPage;
  };
  const Case cases[] = {
      {"start", Point::MainStartX, Point::MainStartY, true, ScreenState::ModeSelect, 1, false, false},
      {"quit", Point::MainQuitX, Point::MainQuitY, true, ScreenState::MainMenu, 1, true, false},
      {"quit and view", Point::MainScoresX, Point::MainScoresY, false, ScreenState::MainMenu, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh kit and game state, since earlier cases end the loop or set
    // the quit flags.
    FakeKit::Reset();
    FakeKit::SetInstallDir(GameStubInstallDir());
    ResetGameState();
    StartOnMainMenu();
    const int flips = FakeKit::GetLog().flips;
    // Frame returns whether the main loop goes on; QUIT AND VIEW ends it.
    EXPECT_EQ(Frame(c.x, c.y, true), c.loopGoesOn);
    EXPECT_EQ(FakeKit::GetLog().flips, flips + 41 + 1);
    EXPECT_EQ(GrabDraws(), 41);
    EXPECT_EQ(Game().screen, c.screen);
    EXPECT_EQ(ClickSounds(), c.clicks);
    EXPECT_EQ(Game().QuitRequested, c.quit);
    EXPECT_EQ(Game().OpenScoresPageOnExit, c.openPage);
  }
}

TEST_F(AppTest, NothingIsHoveredOrPressedWhileTheTutorialRuns) {
  StartOnMainMenu();
  ASSERT_TRUE(Frame(Point::MainQuitX, Point::MainQuitY));
  ASSERT_EQ(Game().buttons.HoverIndex, Layout::MainMenu::Quit);
  const int sounds = OverSounds();
  // With the tutorial running, the frame skips both the hover scan and the presses.
  Game().tutorial.running = true;
  ASSERT_TRUE(Frame(Point::MainStartX, Point::MainStartY, true));
  EXPECT_EQ(Game().buttons.HoverIndex, Layout::MainMenu::Quit);  // left as it was: no scan at all
  EXPECT_EQ(OverSounds(), sounds);
  EXPECT_EQ(ClickSounds(), 0);
  EXPECT_EQ(Game().screen, ScreenState::MainMenu);
}

TEST_F(AppTest, ModeSelectPressesChooseTheModeOrGoBack) {
  struct Case {
    int x, y;
    ScreenState screen;
    GameMode mode;
  };
  using Layout::ModeSelect::ModeButtons;
  const Case cases[] = {
      {CentreX(ModeButtons[0]), CentreY(ModeButtons[0]), ScreenState::Playing, GameMode::TimeAttack},
      {CentreX(ModeButtons[1]), CentreY(ModeButtons[1]), ScreenState::Playing, GameMode::TopScore},
      {CentreX(ModeButtons[2]), CentreY(ModeButtons[2]), ScreenState::Playing, GameMode::Puzzle},
      {Point::ModeBackX, Point::ModeBackY, ScreenState::MainMenu, GameMode::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    FakeKit::Reset();
    FakeKit::SetInstallDir(GameStubInstallDir());
    ResetGameState();
    StartOnMainMenu();
    Enter(ScreenState::ModeSelect);
    const int flips = FakeKit::GetLog().flips;
    ASSERT_TRUE(Frame(c.x, c.y, true));
    EXPECT_EQ(Game().screen, c.screen);
    EXPECT_EQ(Game().session.mode, c.mode);
    EXPECT_EQ(ClickSounds(), 1);
    // 41 zoom-out frames and then the press's own frame, for BACK as for the modes.
    EXPECT_EQ(FakeKit::GetLog().flips, flips + 41 + 1);
  }
}

TEST_F(AppTest, ZoomOutShrinksAndFadesTheLastFrameOver41Frames) {
  StartOnMainMenu();
  ASSERT_TRUE(Frame(Point::NowhereX, Point::NowhereY));
  const int flips = FakeKit::GetLog().flips;
  const uint32_t start = FakeKit::Now();
  ZoomOutTransition(Game().display.get(), Game().effects);
  const FakeKit::Log& log = FakeKit::GetLog();
  ASSERT_EQ(log.flips, flips + 41);
  // Each of the 41 frames moves the clock on by 15 + 14 ms, 1189 ms in all.
  EXPECT_EQ(FakeKit::Now() - start, 41u * (15 + 14));
  float previous = 0;
  for (int i = 0; i < 41; ++i) {
    const std::vector<FakeKit::DrawCall>& frame = log.frames[log.frames.size() - 41 + i];
    // Each frame has exactly two draws: the view, cleared, and then the whole grabbed screen at
    // full size.
    ASSERT_EQ(frame.size(), 2u) << "frame " << i;
    const FakeKit::DrawCall& view = frame[0];
    const FakeKit::DrawCall& picture = frame[1];
    EXPECT_EQ(view.kind, FakeKit::DrawKind::View);
    EXPECT_TRUE(view.clear);
    EXPECT_EQ(picture.image, "grab");
    EXPECT_EQ(picture.kind, FakeKit::DrawKind::RegionFx);
    EXPECT_EQ((std::vector<float>{picture.sx1, picture.sy1, picture.sx2, picture.sy2,
                                  picture.dx, picture.dy}),
              (std::vector<float>{0, 0, Layout::ScreenWidth, Layout::ScreenHeight, 0, 0}));
    EXPECT_FLOAT_EQ(picture.zoom, 1.0f);
    // The picture's alpha tracks the view's zoom, so it shrinks and fades together.
    EXPECT_FLOAT_EQ(picture.alpha, view.zoom);
    if (i == 0) {
      EXPECT_FLOAT_EQ(view.zoom, 1.0f);
    } else {
      // After the first frame the zoom drops by 0.025 each frame. The last frame is left just
      // above 0, below 0.025.
      EXPECT_NEAR(previous - view.zoom, 0.025f, 1e-5f) << "frame " << i;
    }
    previous = view.zoom;
  }
  EXPECT_GT(previous, 0.0f);
  EXPECT_LT(previous, 0.025f);
  // The grabbed picture is released once the effect ends.
  EXPECT_EQ(log.releasedImages.back(), "grab");
}

TEST_F(AppTest, LeavingAGameZoomsOutWithTheSpinSoundIntoTheMainMenu) {
  StartOnMainMenu();
  Enter(ScreenState::Playing);
  ASSERT_TRUE(Frame(Point::NowhereX, Point::NowhereY));
  const int flips = FakeKit::GetLog().flips;
  // Clearing the list leaves only the sounds loaded by the change of screen for the check further
  // down.
  FakeKit::GetLog().loadedSounds.clear();
  ChangeScreen(Game(), ScreenChange::LeaveGame);
  const FakeKit::Log& log = FakeKit::GetLog();
  EXPECT_EQ(log.flips, flips + 41);
  EXPECT_EQ(FakeKit::SoundCount("snd/spin.ogg"), 1);
  // The view is reset (no clearing) before the effect's first frame.
  const std::vector<FakeKit::DrawCall>& first = log.frames[log.frames.size() - 41];
  ASSERT_GE(first.size(), 3u);
  EXPECT_EQ(first[0].kind, FakeKit::DrawKind::View);
  EXPECT_FALSE(first[0].clear);
  EXPECT_FLOAT_EQ(first[0].zoom, 1.0f);
  EXPECT_EQ(first.back().image, "grab");
  EXPECT_EQ(Game().screen, ScreenState::MainMenu);
  EXPECT_EQ(log.loadedSounds, std::vector<std::string>{"snd/Main.ogg"});
  // The hot spots are replaced by the main menu's own.
  EXPECT_EQ(Game().buttons.HotSpotCount, Layout::MainMenu::HotSpotCount);
}

TEST_F(AppTest, HighlightDrawsTheHoveredEntrysPictureOverItsButton) {
  StartOnMainMenu();
  ASSERT_TRUE(Frame(Point::MainQuitX, Point::MainQuitY));
  // Two frames at QUIT, so the frame inspected is drawn with QUIT already hovered.
  ASSERT_TRUE(Frame(Point::MainQuitX, Point::MainQuitY));
  const Layout::ButtonPlace quit = Layout::MainMenu::QuitButton;
  auto isHighlight = [&](const FakeKit::DrawCall& draw) {
    // A highlight copies exactly the entry's source rectangle from the menu sheet to the entry's
    // screen place.
    return draw.kind == FakeKit::DrawKind::Region && draw.sx1 == quit.srcX && draw.sy1 == quit.srcY &&
           draw.sx2 == quit.srcX + quit.width && draw.sy2 == quit.srcY + quit.height && draw.dx == quit.x &&
           draw.dy == quit.y;
  };
  const auto drawn = LastFrameDrawsOf("gfx/menu.jpg");
  EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), isHighlight), 1);
  // An entry that is not highlighted draws nothing of its own.
  Game().buttons.HotSpotTable[Layout::MainMenu::Quit].highlight = 0;
  ASSERT_TRUE(Frame(Point::MainQuitX, Point::MainQuitY));
  const auto plain = LastFrameDrawsOf("gfx/menu.jpg");
  EXPECT_EQ(std::count_if(plain.begin(), plain.end(), isHighlight), 0);
}

}  // namespace
