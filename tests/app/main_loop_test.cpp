// Start-up, the main loop and shut-down, through the fake kit.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/build_settings.h"
#include "game/app/main_loop.h"
#include "tests/app/app_test_support.h"

namespace {

using Strings = std::vector<std::string>;


// The main-loop frames that follow the opening logo's first frame.
bool RunFramesUntilLeft(int limit) {
  // Runs at most `limit` frames. It returns true as soon as RunOneFrame reports that the loop has
  // ended, and false if all `limit` frames ran with the game still going, so a caller that asserts
  // true is saying the game left within those frames.
  for (int i = 0; i < limit; ++i) {
    if (!RunOneFrame()) return true;
  }
  return false;
}

TEST_F(AppTest, StartUpMakesTheWindowAndTheRunLongAssetsInOrder) {
  // The clock value set before start-up becomes the random generator's seed, which is checked
  // further down as random.state.
  FakeKit::SetClock(4242);
  ASSERT_TRUE(StartUpGame());
  const FakeKit::Log& log = FakeKit::GetLog();
  EXPECT_EQ(log.startUps, 1);
  EXPECT_TRUE(log.pointerHidden);
  const FakeKit::DisplayInfo& display = FakeKit::LastDisplay();
  EXPECT_EQ(display.width, 640);
  EXPECT_EQ(display.height, 480);
  EXPECT_EQ(display.depth, 16);
  // Only the start of the title is checked, so whatever follows the name may vary.
  EXPECT_TRUE(display.title.starts_with("ROTARIX")) << display.title;
  // These are the images loaded at start-up, in this exact order: the logo, the two fonts and the
  // three pointer pictures. The pictures of the other screens are not among them.
  EXPECT_EQ(log.loadedImages, (Strings{"gfx/logo.jpg", "gfx/font2.jpg", "gfx/font.tga",
                                       "gfx/pointer.tga", "gfx/Pointer2.tga",
                                       "gfx/Pointer_s.tga"}));
  // The sounds are checked the same way, as a list in load order.
  EXPECT_EQ(log.loadedSounds,
            (Strings{"snd/click.ogg", "snd/over.ogg", "snd/spin.ogg", "snd/Clear.ogg",
                     "snd/Swirl.ogg", "snd/Pop.wav", "snd/Set.wav", "snd/Move.wav",
                     "snd/Levelup.ogg"}));
  EXPECT_FALSE(log.linearFilter);
  // The clear colour is compared as four floats: white with full alpha.
  EXPECT_EQ(std::vector<float>(log.clearColor, log.clearColor + 4),
            (std::vector<float>{1, 1, 1, 1}));
  ASSERT_NE(Game().MenuFont.Image(), nullptr);
  // The menu font picture slot holds the very image the font uses, not a second image.
  EXPECT_EQ(Game().images[Layout::Slot::MenuFontPicture].image, Game().MenuFont.Image());
  EXPECT_EQ(Game().random.state, 4242u);
  EXPECT_EQ(Game().screen, ScreenState::Splash);
  // Start-up shows no frame; the first flip comes with the logo.
  EXPECT_EQ(log.flips, 0);
}

TEST_F(AppTest, PrefsChooseBetweenFullScreenAndWindow) {
  // The prefs file sits in the stub install directory. It is removed before each case so that a
  // missing file can also be tried.
  const auto prefsPath = std::filesystem::path(GameStubInstallDir()) / "prefs";
  struct Case {
    bool writeFile;
    int32_t windowed;
    bool expectWindowed;
  };
  // With no file the game runs full screen, and with a first value of 0 it does too. Both 1 and 2
  // give a window, so among these cases any non-zero first value counts as windowed.
  for (const Case& c : {Case{false, 0, false}, Case{true, 1, true}, Case{true, 0, false},
                        Case{true, 2, true}}) {
    SCOPED_TRACE(testing::Message() << "file " << c.writeFile << " windowed " << c.windowed);
    std::filesystem::remove(prefsPath);
    if (c.writeFile) {
      // The file is written as two raw 32-bit integers in host byte order: the windowed value
      // first, then a second value that is fixed to 1 here.
      const int32_t values[2] = {c.windowed, 1};
      std::ofstream(prefsPath, std::ios::binary)
          .write(reinterpret_cast<const char*>(values), sizeof values);
    }
    // Each case resets the fake and the game state, so the display or file of the previous case
    // does not carry over.
    FakeKit::Reset();
    FakeKit::SetInstallDir(GameStubInstallDir());
    ResetGameState();
    ASSERT_TRUE(StartUpGame());
    EXPECT_EQ(FakeKit::LastDisplayWindowed(), c.expectWindowed);
    // Shutting down lets the next case start up from nothing.
    ShutDownGame();
  }
  std::filesystem::remove(prefsPath);
}

// The suite is parameterised over the pointer pictures, so each one is tried missing on its own.
class MissingPointer : public AppTest, public testing::WithParamInterface<const char*> {};

TEST_P(MissingPointer, EndsBeforeAnyFrameWithTheKitsMessage) {
  // The named file is made to fail to load. The game must still return 0, and it must do so before
  // any flip.
  FakeKit::FailLoad(GetParam());
  EXPECT_EQ(RunGame(), 0);
  const FakeKit::Log& log = FakeKit::GetLog();
  EXPECT_EQ(log.flips, 0);
  ASSERT_EQ(log.messageBoxes.size(), 1u);
  // The single message box's first string ends with the path of the file that failed.
  EXPECT_TRUE(log.messageBoxes[0].first.ends_with(GetParam())) << log.messageBoxes[0].first;
  // On this failing path too, everything loaded before the failure is released and the kit is shut
  // down exactly once.
  ExpectEverythingReleased();
  EXPECT_EQ(FakeKit::GetLog().shutDowns, 1);
}

INSTANTIATE_TEST_SUITE_P(EachPointerPicture, MissingPointer,
                         testing::Values("gfx/pointer.tga", "gfx/Pointer2.tga",
                                         "gfx/Pointer_s.tga"));

TEST_F(AppTest, WithoutAWindowTheGameEndsAtOnceWithZero) {
  // When the display cannot be created, nothing is loaded and no frame is shown. The kit is still
  // shut down once and the exit code is 0.
  FakeKit::FailDisplayCreate(true);
  EXPECT_EQ(RunGame(), 0);
  const FakeKit::Log& log = FakeKit::GetLog();
  EXPECT_EQ(log.flips, 0);
  EXPECT_TRUE(log.loadedImages.empty());
  EXPECT_TRUE(log.loadedSounds.empty());
  EXPECT_EQ(log.shutDowns, 1);
}

TEST_F(AppTest, EscapeHeldAtTheStartOfAFrameEndsTheLoop) {
  StartOnMainMenu();
  const int flips = FakeKit::GetLog().flips;
  // Escape is held rather than tapped, so it is seen when the frame starts; the frame then returns
  // false without a flip.
  FakeKit::SetKey(KeyId::Escape, true);
  EXPECT_FALSE(RunOneFrame());
  EXPECT_EQ(FakeKit::GetLog().flips, flips);
}

// The logo's frame pumps the script; Escape is only looked at when the next
// main-loop frame starts.
TEST_F(AppTest, EscapeDuringTheLogoCountsOnlyIfStillHeldAfterIt) {
  // Each case says whether Escape is let go within the logo's scripted inputs and whether the
  // frame after the logo should run.
  struct Case {
    bool releasedDuringLogo;
    bool nextFrameRuns;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.releasedDuringLogo);
    FakeKit::Reset();
    FakeKit::SetInstallDir(GameStubInstallDir());
    ResetGameState();
    ASSERT_TRUE(StartUpGame());
    FakeKit::InputState escape;
    escape.keysDown = {KeyId::Escape};
    // Held for the logo's first pumps; without a release the last state stays.
    std::vector<FakeKit::InputState> script(20, escape);
    // The empty state queued after the twenty held ones is what the logo's later pumps and the
    // next frame see.
    if (c.releasedDuringLogo) script.push_back(FakeKit::InputState{});
    FakeKit::QueueInputs(script);
    // The logo's frame itself runs on to the main menu whatever Escape does.
    EXPECT_TRUE(RunOneFrame());
    EXPECT_EQ(Game().screen, ScreenState::MainMenu);
    // If Escape is still held, the loop ends at the start of the next frame; if it was let go,
    // that frame runs.
    EXPECT_EQ(RunOneFrame(), c.nextFrameRuns);
    ShutDownGame();
  }
}

TEST_F(AppTest, ClosingTheWindowDuringTheLogoEndsThatFrame) {
  ASSERT_TRUE(StartUpGame());
  FakeKit::InputState close;
  close.closeWindow = true;
  // The close request is the third input state the logo pumps, after two empty ones.
  FakeKit::QueueInputs({FakeKit::InputState{}, FakeKit::InputState{}, close});
  EXPECT_FALSE(RunOneFrame());
  // The logo ran to its end and the frame was shown.
  EXPECT_EQ(Game().screen, ScreenState::MainMenu);
  // 84 flips are the whole logo, 41 fade-in and 42 fade-out frames, plus the main menu's first
  // flip, so the close request did not cut the logo short.
  EXPECT_EQ(FakeKit::GetLog().flips, 84);
  ShutDownGame();
  ExpectEverythingReleased();
  EXPECT_EQ(FakeKit::GetLog().shutDowns, 1);
  // Closing the window opens no page.
  EXPECT_TRUE(FakeKit::GetLog().opened.empty());
}

TEST_F(AppTest, PointerAndShadowFollowTheMouseAndTheHover) {
  StartOnMainMenu();
  struct Case {
    int x, y;
    const char* pointer;
  };
  // Over the start button the hover pointer picture is drawn; away from every button the plain one
  // is.
  for (const Case& c : {Case{Point::MainStartX, Point::MainStartY, "gfx/Pointer2.tga"},
                        Case{Point::NowhereX, Point::NowhereY, "gfx/pointer.tga"}}) {
    SCOPED_TRACE(c.pointer);
    ASSERT_TRUE(Frame(c.x, c.y));
    // The shadow and then the pointer are the last two draws of the frame, so both lie over
    // everything else.
    const std::vector<FakeKit::DrawCall>& frame = FakeKit::LastFrame();
    ASSERT_GE(frame.size(), 2u);
    const FakeKit::DrawCall& shadow = frame[frame.size() - 2];
    const FakeKit::DrawCall& pointer = frame.back();
    EXPECT_EQ(shadow.image, "gfx/Pointer_s.tga");
    EXPECT_EQ(shadow.kind, FakeKit::DrawKind::RegionFx);
    // The shadow sits two pixels right of and below the pointer, drawn at half alpha and a zoom of
    // 1.
    EXPECT_EQ(shadow.dx, c.x + 2);
    EXPECT_EQ(shadow.dy, c.y + 2);
    EXPECT_FLOAT_EQ(shadow.alpha, 0.5f);
    EXPECT_FLOAT_EQ(shadow.zoom, 1.0f);
    EXPECT_EQ(pointer.image, c.pointer);
    EXPECT_EQ(pointer.kind, FakeKit::DrawKind::RegionBlended);
    EXPECT_EQ(pointer.dx, c.x);
    EXPECT_EQ(pointer.dy, c.y);
    // The pointer is drawn from a 32 by 32 source region.
    EXPECT_EQ(pointer.sx2 - pointer.sx1, 32);
    EXPECT_EQ(pointer.sy2 - pointer.sy1, 32);
  }
}

TEST_F(AppTest, EveryFrameStartsWithAClearedPlainView) {
  StartOnMainMenu();
  ASSERT_TRUE(Frame(Point::NowhereX, Point::NowhereY));
  // Each frame's first draw resets the view with a clear, a zoom of 1 and an angle of 0, so an
  // earlier zoom or rotation does not carry into the frame.
  const FakeKit::DrawCall& first = FakeKit::LastFrame().front();
  EXPECT_EQ(first.kind, FakeKit::DrawKind::View);
  EXPECT_TRUE(first.clear);
  EXPECT_FLOAT_EQ(first.zoom, 1.0f);
  EXPECT_FLOAT_EQ(first.angle, 0.0f);
}

// The test build keeps the default score host.
TEST_F(AppTest, ScoresPageAddressIsOnTheScoreServiceHost) {
  EXPECT_EQ(ScoresPageAddress(), "http://127.0.0.1:8480/highscores/rotarix/");
}

// Only "QUIT THE GAME AND VIEW THE ONLINE HIGHSCORES" opens the page, and only
// once the window has gone.
TEST_F(AppTest, OnlyTheScoresChoiceOpensThePageAfterTheWindowHasGone) {
  struct Case {
    const char* name;
    int x, y;
    bool escape;
    bool opensPage;
  };
  // The three ways off the main menu: clicking the scores choice, clicking quit, and pressing
  // Escape with the pointer away from every button.
  for (const Case& c : {Case{"quit and view", Point::MainScoresX, Point::MainScoresY, false, true},
                        Case{"quit", Point::MainQuitX, Point::MainQuitY, false, false},
                        Case{"escape", Point::NowhereX, Point::NowhereY, true, false}}) {
    SCOPED_TRACE(c.name);
    FakeKit::Reset();
    FakeKit::SetInstallDir(GameStubInstallDir());
    // The fake answers on the local score host, so the probe made before opening finds a server
    // running.
    FakeKit::SetAnswering("127.0.0.1:8480", true);
    ResetGameState();
    StartOnMainMenu();
    // The current state holds the button down over the choice and the queued state lets it go in
    // the same place, which makes a click. For Escape the button stays up.
    FakeKit::SetMouse(c.x, c.y, !c.escape);
    FakeKit::SetKey(KeyId::Escape, c.escape);
    FakeKit::QueueInput(FakeKit::InputState{c.x, c.y, false});
    // Each of the three ways must leave the loop within five frames.
    EXPECT_TRUE(RunFramesUntilLeft(5));
    // Nothing is opened while the game still runs; opening waits for shut-down.
    EXPECT_TRUE(FakeKit::GetLog().opened.empty());
    ShutDownGame();
    // The display is already gone when the opened list is checked.
    EXPECT_EQ(Game().display, nullptr);
    const Strings expected = c.opensPage ? Strings{ScoresPageAddress()} : Strings{};
    EXPECT_EQ(FakeKit::GetLog().opened, expected);
    // A local score server is made sure of (here: found running) before the
    // page opens, and only then.
    const Strings outside = c.opensPage ? Strings{"probe 127.0.0.1:8480", "open " + ScoresPageAddress()}
                                        : Strings{};
    // The outside calls are checked only when the build's score host is the local one the fake
    // answers on.
    if (std::string(ScoreServiceHost) == "127.0.0.1:8480") {
      EXPECT_EQ(FakeKit::GetLog().outsideCalls, outside);
    }
    ExpectEverythingReleased();
  EXPECT_EQ(FakeKit::GetLog().shutDowns, 1);
  }
}

// SIGTERM or SIGINT (the fake's stop signal) ends the game within the
// frame it comes in: the opening logo and the zoom-out are cut short, a
// frame that has not begun does not run, and nothing is opened.
TEST_F(AppTest, ASignalEndsTheGameWithinItsFrameAndOpensNothing) {
  // The stop signal comes in one of four places: during the logo, during the zoom-out after
  // pressing the start choice, during the zoom-out after pressing the scores choice, or before a
  // frame has begun.
  enum class Where { Logo, StartPressZoomOut, QuitAndViewZoomOut, BetweenFrames };
  struct Case {
    const char* name;
    Where where;
    int mostFlips;  // the logo alone shows 84 frames, a zoom-out 41
  };
  // A few flips at most during the logo and the zoom-outs, far under 84 or 41, show that they were
  // cut short. Between frames no flip is allowed.
  const Case cases[] = {{"logo", Where::Logo, 4},
                        {"zoom-out of START A NEW GAME", Where::StartPressZoomOut, 5},
                        {"zoom-out of the scores choice", Where::QuitAndViewZoomOut, 5},
                        {"between frames", Where::BetweenFrames, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeKit::Reset();
    FakeKit::SetInstallDir(GameStubInstallDir());
    FakeKit::SetAnswering("127.0.0.1:8480", true);
    ResetGameState();
    FakeKit::InputState signal;
    signal.stopSignal = true;
    int flipsBefore = 0;
    if (c.where == Where::Logo) {
      ASSERT_TRUE(StartUpGame());
      // The signal is the third input state the logo pumps.
      FakeKit::QueueInputs({FakeKit::InputState{}, FakeKit::InputState{}, signal});
    } else {
      StartOnMainMenu();
      flipsBefore = FakeKit::GetLog().flips;
      if (c.where == Where::BetweenFrames) {
        // The signal is raised before RunOneFrame, so that frame must not begin.
        FakeKit::RaiseStopSignal();
      } else {
        const bool scores = c.where == Where::QuitAndViewZoomOut;
        // Both presses use the start button's x; only y picks between the start choice and the
        // scores choice.
        const FakeKit::InputState press{Point::MainStartX, scores ? Point::MainScoresY : Point::MainStartY,
                                        true};
        FakeKit::SetInput(press);
        signal.mouseX = press.mouseX;
        signal.mouseY = press.mouseY;
        // The button is held in the current state and in two queued states, and then the signal
        // comes at the same place, so the pointer does not move off the button.
        FakeKit::QueueInputs({press, press, signal});
      }
    }
    EXPECT_FALSE(RunOneFrame());
    EXPECT_LE(FakeKit::GetLog().flips - flipsBefore, c.mostFlips);
    ShutDownGame();
    // Even after the scores choice, a signal means nothing is probed or opened.
    EXPECT_TRUE(FakeKit::GetLog().outsideCalls.empty());
    ExpectEverythingReleased();
    EXPECT_EQ(FakeKit::GetLog().shutDowns, 1);
  }
}

TEST_F(AppTest, QuitTheGameEndsTheLoopAtTheStartOfTheNextFrame) {
  StartOnMainMenu();
  // The click on quit only sets QuitRequested, so this frame still returns true.
  EXPECT_TRUE(Frame(Point::MainQuitX, Point::MainQuitY, true));
  EXPECT_TRUE(Game().QuitRequested);
  const int flips = FakeKit::GetLog().flips;
  // The next frame ends at its start, with no flip.
  EXPECT_FALSE(Frame(Point::MainQuitX, Point::MainQuitY, false));
  EXPECT_EQ(FakeKit::GetLog().flips, flips);
}

}  // namespace
