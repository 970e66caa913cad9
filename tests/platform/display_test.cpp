// A real window (under Xvfb in the test run): drawing lands on the logical
// pixels it names, screen grabs hold the last shown frame, and the views and
// the board's transform put pixels where the game expects them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "game/screens/board_transform.h"
#include "platform/frame_choice.h"
#include "platform/kit_internal.h"
#include "window_support.h"

namespace {

// A pixel of a frame read with ShownFrame, in logical coordinates.
Rgba At(const std::vector<Rgba>& frame, int x, int y) { return frame[static_cast<std::size_t>(y) * kWidth + x]; }

TEST_F(Window, SoftwareRenderingIsNotHardwareAccelerated) {
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer.find("llvmpipe") == std::string::npos) GTEST_SKIP() << "renderer is " << renderer;
  EXPECT_FALSE(display->IsHardwareAccelerated());
}

bool LibraryLoaded(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(name) != std::string::npos) return true;
  return false;
}

// The kit's own choice on this machine: where the signs show software the
// frames are pixman's and the software renderer is never loaded; the
// launcher's answer is the one the renderer's names give.
TEST_F(Window, TheKitsOwnChoiceAnswersAsTheRenderersNamesWithoutLoadingThem) {
  const bool forcedAnswer = display->IsHardwareAccelerated();  // OpenGL, from the renderer's names
  const bool llvmBefore = LibraryLoaded("libLLVM");
  display.reset();
  unsetenv("ROTARIX_FRAMES");
  display = std::make_unique<KDisplay>();
  ASSERT_TRUE(display->Create(kWidth, kHeight, 32, true, "Rotarix kit test"));
  EXPECT_EQ(display->IsHardwareAccelerated(), forcedAnswer);
  const bool software = kit::SignsShowSoftware(kit::Signs());
  EXPECT_EQ(kit::CurrentDisplayImpl()->pixmanFrames != nullptr, software || !forcedAnswer);
  if (!software) return;
  EXPECT_EQ(kit::CurrentDisplayImpl()->context, nullptr) << "no OpenGL context for pixman's frames";
  // The OpenGL window above loaded the software renderer in this process
  // already when it was the first; ctest runs each test on its own.
  if (!llvmBefore) {
    EXPECT_FALSE(LibraryLoaded("libLLVM")) << "the software renderer was loaded";
  }
}

TEST_P(EitherFrames, DrawsAScreenSizedPicturePixelExactAndGrabsTheShownFrame) {
  const TestPicture picture = PatternPicture(kWidth, kHeight, false);
  KGraphic background;
  ASSERT_TRUE(background.Load(files.Write("back.tga", EncodeTga(picture, 24, TgaRowOrder::BottomUp,
                                                                  TgaCoding::RunLength)).c_str(),
                              true, false, true));
  ASSERT_EQ(background.Width(), kWidth);
  ClearTo(kWhite);
  background.DrawRegion(0, 0, kWidth, kHeight, 0, 0);
  Fill(10, 20, 30, 40, kRed);
  // Not waiting while in the background: other test windows may hold the focus.
  display->Flip(false);
  std::vector<Rgba> expected;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inFill = x >= 10 && x < 30 && y >= 20 && y < 40;
      expected.push_back(inFill ? kRed : picture.At(x, y));
    }
  EXPECT_EQ(CountWrongPixels(ShownFrame(), expected, "shown"), 0);

  // The next frame starts over; the grab still holds the one shown.
  ClearTo(kBlue);
  KGraphic grab;
  ASSERT_TRUE(grab.GrabScreen());
  EXPECT_EQ(grab.Width(), kWidth);
  EXPECT_EQ(grab.Height(), kHeight);
  display->Flip(false);
  EXPECT_EQ(ShownPixel(5, 5), kBlue);
  ClearTo(kBlack);
  grab.DrawRegion(0, 0, kWidth, kHeight, 0, 0);
  display->Flip(false);
  EXPECT_EQ(CountWrongPixels(ShownFrame(), expected, "grab"), 0);
}

// The frames drawn and shown take turns in the kit: a grab must follow the
// newest shown frame through any number of flips, and a grab taken earlier
// must keep its own picture when the frame it came from is drawn over.
TEST_P(EitherFrames, GrabsFollowTheNewestShownFrameAndKeepTheirPicture) {
  const Rgba colours[] = {kRed, kBlue, kWhite, Rgba{0, 255, 0, 255}, kRed};
  std::vector<std::unique_ptr<KGraphic>> grabs;
  for (const Rgba& colour : colours) {
    ClearTo(colour);
    Fill(0, 0, 1, 1, kWhite);  // a mark in the corner: the grab's rows are upright
    display->Flip(false);
    ClearTo(kBlack);
    grabs.push_back(std::make_unique<KGraphic>());
    ASSERT_TRUE(grabs.back()->GrabScreen());
  }
  ClearTo(kBlack);
  for (std::size_t i = 0; i < grabs.size(); ++i) grabs[i]->DrawRegion(0, 0, 10, 10, static_cast<float>(i * 20), 0);
  display->Flip(false);
  const std::vector<Rgba> shown = ShownFrame();
  for (std::size_t i = 0; i < grabs.size(); ++i) {
    const int x = static_cast<int>(i * 20);
    EXPECT_EQ(At(shown, x, 0), kWhite) << "grab " << i << ": the corner mark";
    EXPECT_EQ(At(shown, x + 5, 5), colours[i]) << "grab " << i << ": the frame's colour";
  }
}

TEST_P(EitherFrames, OpaqueBlendedAndEffectDraws) {
  // Two pixels: opaque red, then blue with no coverage at all.
  TestPicture picture{2, 1, {Rgba{255, 0, 0, 255}, Rgba{0, 0, 255, 0}}};
  KGraphic pair;
  ASSERT_TRUE(pair.Load(files.Write("pair.tga", EncodeTga(picture, 32, TgaRowOrder::TopDown, TgaCoding::Plain)).c_str(),
                        true, false, true));
  ClearTo(kWhite);
  pair.DrawRegion(0, 0, 2, 1, 100, 50);
  pair.DrawRegionBlended(0, 0, 2, 1, 100, 60);
  // Turned half round about its centre: the pixels swap places.
  pair.DrawRegionFx(0, 0, 2, 1, 100, 70, 180, 1, 1);
  // Half faded: half the red over white.
  pair.DrawRegionFx(0, 0, 1, 1, 100, 80, 0, 1, 0.5f);
  // Nothing at all for no zoom or no alpha.
  pair.DrawRegionFx(0, 0, 2, 1, 100, 90, 0, 0, 1);
  pair.DrawRegionFx(0, 0, 2, 1, 110, 90, 0, 1, 0);
  // Three times the size about its centre: one pixel more on every side.
  pair.DrawRegionFx(0, 0, 1, 1, 200, 100, 0, 3, 1);
  display->Flip(false);
  const std::vector<Rgba> shown = ShownFrame();

  struct Expectation {
    int x, y;
    Rgba colour;
    const char* why;
  };
  const Expectation expectations[] = {
      {100, 50, kRed, "opaque draw, first pixel"},
      {101, 50, Rgba{0, 0, 255, 255}, "opaque draw ignores alpha"},
      {100, 60, kRed, "blended draw, opaque pixel"},
      {101, 60, kWhite, "blended draw, transparent pixel"},
      {100, 70, kWhite, "turned: the transparent pixel comes first"},
      {101, 70, kRed, "turned: the red pixel comes second"},
      {100, 90, kWhite, "zoom 0 draws nothing"},
      {110, 90, kWhite, "alpha 0 draws nothing"},
      {199, 99, kRed, "zoomed 3 times about the centre, top left"},
      {201, 101, kRed, "zoomed 3 times about the centre, bottom right"},
      {198, 100, kWhite, "zoomed 3 times, just outside"},
  };
  for (const Expectation& e : expectations)
    EXPECT_EQ(At(shown, e.x, e.y), e.colour) << e.why << ": got " << Describe(At(shown, e.x, e.y));
  const Rgba faded = At(shown, 100, 80);
  EXPECT_EQ(faded.r, 255);
  EXPECT_NEAR(faded.g, 128, 2);
  EXPECT_NEAR(faded.b, 128, 2);
}

TEST_P(EitherFrames, ViewsAndTheBoardTransformPutPixelsWhereTheGameExpects) {
  struct Case {
    const char* what;
    int viewKind;  // 0 screen view, 1 board transform
    float dx, dy, angle, zoom;
    int fillX, fillY;      // a one-pixel fill at this logical point...
    int expectX, expectY;  // ...shows here
  };
  const Case cases[] = {
      {"plain view", 0, 0, 0, 0, 1, 50, 60, 50, 60},
      {"view moved right and down", 0, 30, 20, 0, 1, 50, 60, 80, 80},
      {"view zoomed about the centre", 0, 0, 0, 0, 2, 330, 250, 341, 261},
      {"view turned a quarter, counter-clockwise", 0, 0, 0, 90, 1, 420, 240, 320, 139},
      {"board: shifted right", 1, 0, 0, 0, 1, 50, 60, 126, 60},
      {"board: turned a quarter, counter-clockwise", 1, 0, 0, 90, 1, 420, 240, 396, 139},
      {"board: zoomed about its centre", 1, 0, 0, 0, 2, 330, 250, 417, 261},
  };
  for (const Case& c : cases) {
    ClearTo(kWhite);
    if (c.viewKind == 0) {
      display->SetView(c.dx, c.dy, c.angle, c.zoom, false);
    } else {
      SetBoardTransform(c.angle, c.zoom);
    }
    Fill(static_cast<float>(c.fillX), static_cast<float>(c.fillY), static_cast<float>(c.fillX + 1),
         static_cast<float>(c.fillY + 1), kRed);
    display->Flip(false);
    const std::vector<Rgba> shown = ShownFrame();
    EXPECT_EQ(At(shown, c.expectX, c.expectY), kRed) << c.what;
    int redPixels = 0;
    for (const Rgba& pixel : shown) redPixels += pixel.r == 255 && pixel.g == 0;
    const int expectedArea = static_cast<int>(c.zoom * c.zoom);
    EXPECT_EQ(redPixels, expectedArea) << c.what;
  }
  display->ResetView();
}

TEST_P(EitherFrames, FullScreenScalesToTheDesktopAndMapsThePointerBack) {
  display.reset();
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  if (desktop.w != 1280 || desktop.h != 1024) GTEST_SKIP() << "made for a 1280 x 1024 screen";
  display = std::make_unique<KDisplay>();
  ASSERT_TRUE(display->Create(kWidth, kHeight, 16, false, "Rotarix full screen"));
  display->Flip(false);
  // 640 x 480 doubled is 1280 x 960, with bars of 32 pixels above and below.
  struct Case {
    int screenX, screenY, logicalX, logicalY;
  };
  const Case cases[] = {{200, 132, 100, 50}, {0, 32, 0, 0}, {1279, 991, 639, 479}, {640, 5, 320, 0}};
  for (const Case& c : cases) {
    SDL_WarpMouseGlobal(c.screenX, c.screenY);
    // The move reaches the kit through the window's events.
    for (int i = 0; i < 50 && KControls::MouseX() != c.logicalX; ++i) KClock::Wait(10, true);
    EXPECT_EQ(KControls::MouseX(), c.logicalX) << c.screenX << "," << c.screenY;
    EXPECT_EQ(KControls::MouseY(), c.logicalY) << c.screenX << "," << c.screenY;
  }
}

// A window event as the window system would send it.
void SendWindowEvent(SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(what);
  SDL_PushEvent(&event);
}

TEST_P(EitherFrames, WaitsWhileInTheBackgroundUntilBroughtBackOrClosed) {
  // The window's own start-up events first.
  for (int i = 0; i < 5; ++i) display->Flip(false);

  struct Case {
    SDL_WindowEventID ending;
    bool closedAfter;
  };
  for (const Case& c : {Case{SDL_WINDOWEVENT_FOCUS_GAINED, false}, Case{SDL_WINDOWEVENT_CLOSE, true}}) {
    SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // After a wake-up from another thread SDL may hold an event back for one
    // poll: pump a few times so the loss of focus is surely seen first.
    for (int i = 0; i < 10; ++i) display->PumpMessages();
    std::atomic<bool> ended{false};
    std::thread player([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ended = true;
      SendWindowEvent(c.ending);
    });
    display->Flip(true);
    // Flip came back only after the event that ends the wait was sent.
    EXPECT_TRUE(ended);
    player.join();
    EXPECT_EQ(display->IsClosed(), c.closedAfter);
  }
}

TEST_P(EitherFrames, ClosingAndQuitting) {
  EXPECT_FALSE(display->IsClosed());
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  // The window's own start-up events may come first: one at a time until done.
  for (int i = 0; i < 100 && !display->IsClosed(); ++i) display->PumpMessages();
  EXPECT_TRUE(display->IsClosed());

  KDisplay second;
  ASSERT_TRUE(second.Create(320, 240, -1, true, "second"));
  EXPECT_FALSE(second.IsClosed());
  second.Quit();
  EXPECT_TRUE(second.IsClosed());
}

}  // namespace
