// The opening logo, the main menu and the mode-select screen, frame by frame
// with the fake kit's manual clock.
#include <string>
#include <vector>

#include "game/app/main_loop.h"
#include "game/layout/screen_layout.h"
#include "game/screens/main_menu_screen.h"
#include "tests/app/app_test_support.h"

namespace {

using Draws = std::vector<FakeKit::DrawCall>;

// What MenuFont draws for a centred text, to look for inside a frame.
Draws TextDraws(const char* text, int x1, int x2, int y) {
  // Borrows the fake's pending draw list. It saves the list, lets the font draw the text into an
  // empty list, takes those draws, and restores the saved list so the frame being built is left as
  // it was.
  Draws& pending = FakeKit::GetLog().draws;
  const Draws saved = pending;
  pending.clear();
  Game().MenuFont.DrawTextCentred(text, x1, x2, y, 0);
  Draws drawn = pending;
  pending = saved;
  return drawn;
}

bool SameDraw(const FakeKit::DrawCall& a, const FakeKit::DrawCall& b) {
  // Only the picture, kind, source rectangle and place are compared; colour, alpha and zoom are
  // ignored.
  return a.image == b.image && a.kind == b.kind && a.sx1 == b.sx1 && a.sy1 == b.sy1 &&
         a.sx2 == b.sx2 && a.sy2 == b.sy2 && a.dx == b.dx && a.dy == b.dy;
}

// Whether the last frame holds the text's glyph draws, one after the other.
bool LastFrameShows(const char* text, int x1, int x2, int y) {
  const Draws wanted = TextDraws(text, x1, x2, y);
  const Draws& frame = FakeKit::LastFrame();
  // A text that draws nothing cannot be found, so it counts as not shown rather than as trivially
  // present.
  if (wanted.empty()) return false;
  // Slides the wanted run along the frame. Its draws must appear one after the other and in the
  // same order.
  for (size_t start = 0; start + wanted.size() <= frame.size(); ++start) {
    bool all = true;
    for (size_t i = 0; i < wanted.size() && all; ++i) all = SameDraw(frame[start + i], wanted[i]);
    if (all) return true;
  }
  return false;
}

// A piece as the values a draw records: its source rectangle and place.
std::vector<float> PieceValues(const Layout::Piece& piece) {
  const Layout::Rect& r = piece.source;
  // The values are floats because the draw log records coordinates as floats, so they compare
  // directly with recorded draws.
  return {static_cast<float>(r.x1), static_cast<float>(r.y1), static_cast<float>(r.x2), static_cast<float>(r.y2),
          static_cast<float>(piece.x), static_cast<float>(piece.y)};
}

// Keeps only the RegionFx draws, the kind that carries zoom and alpha, and drops the opaque Region
// draws of the same picture.
Draws FxOf(const Draws& draws) {
  Draws fx;
  for (const FakeKit::DrawCall& draw : draws) {
    if (draw.kind == FakeKit::DrawKind::RegionFx) fx.push_back(draw);
  }
  return fx;
}

TEST_F(AppTest, OpeningLogoFadesInHoldsASecondFadesOutAndOpensTheMainMenu) {
  ASSERT_TRUE(StartUpGame());
  // The pointer rests away from every button with the button up, so the menu frame after the logo
  // draws no hover.
  FakeKit::SetMouse(Point::NowhereX, Point::NowhereY, false);
  ASSERT_TRUE(RunOneFrame());
  const FakeKit::Log& log = FakeKit::GetLog();
  constexpr int fadeIn = 41, fadeOut = 42;
  // The logo's fade frames plus the main menu's first frame.
  ASSERT_EQ(log.flips, fadeIn + fadeOut + 1);
  std::vector<float> alphas;
  for (int i = 0; i < fadeIn + fadeOut; ++i) {
    const Draws& frame = log.frames[i];
    int whiteFills = 0;
    for (const FakeKit::DrawCall& draw : frame) {
      // Each logo frame fills the whole 640 by 480 screen with opaque white exactly once, under
      // the logo.
      whiteFills += draw.kind == FakeKit::DrawKind::FillRect && draw.sx1 == 0 && draw.sy1 == 0 &&
                    draw.sx2 == 640 && draw.sy2 == 480 && draw.r == 1 && draw.g == 1 &&
                    draw.b == 1 && draw.alpha == 1;
    }
    EXPECT_EQ(whiteFills, 1) << "frame " << i;
    Draws logo;
    for (const FakeKit::DrawCall& draw : frame) {
      if (draw.image == "gfx/logo.jpg") logo.push_back(draw);
    }
    // Alpha 0 draws nothing: the first frame is plain white.
    alphas.push_back(logo.empty() ? 0.0f : logo[0].alpha);
    for (const FakeKit::DrawCall& draw : logo) {
      EXPECT_EQ(draw.kind, FakeKit::DrawKind::RegionFx);
      EXPECT_FLOAT_EQ(draw.zoom, 1.0f);
      EXPECT_EQ(draw.sx2, 640);
      EXPECT_EQ(draw.sy2, 480);
    }
  }
  // Fade-in alpha rises by 0.025 a frame from 0, reaching 1.0 at frame 40. Fade-out starts at
  // 1.025 and falls by 0.025, so its last frame, i = 41, comes to about 1.025 - 41 × 0.025 = 0.
  for (int i = 0; i < fadeIn; ++i) EXPECT_NEAR(alphas[i], 0.025f * i, 1e-4f) << i;
  for (int i = 0; i < fadeOut; ++i) {
    EXPECT_NEAR(alphas[fadeIn + i], 1.025f - 0.025f * i, 1e-4f) << fadeIn + i;
  }
  // The last fade-out alpha is near zero but above it, so the logo is still drawn on that frame.
  EXPECT_GT(alphas.back(), 0.0f);
  // 25 ms before each logo frame, 14 ms per frame shown, one second held.
  EXPECT_EQ(Game().ScreenTimer, 83u * (25 + 14) + 1000);
  EXPECT_EQ(Game().screen, ScreenState::MainMenu);
  EXPECT_TRUE(FakeKit::LastFrame().size() <= 3u);  // the loop's view and the pointer
}

TEST_F(AppTest, DifficultyLabelCoversTheSecondButtonAtAverageAndHard) {
  StartOnMainMenu();
  using namespace Layout::MainMenu;
  struct Case {
    Difficulty difficulty;
    const Layout::Piece* label;  // null: no label
  };
  const Case cases[] = {
      {Difficulty::Easy, nullptr},
      {Difficulty::Average, &AverageLabel},
      {Difficulty::Hard, &HardLabel},
  };
  // Both labels share one place, so filtering on HardLabel's place catches either of them.
  ASSERT_EQ(AverageLabel.x, HardLabel.x);
  ASSERT_EQ(AverageLabel.y, HardLabel.y);
  for (const Case& c : cases) {
    Game().session.difficulty = c.difficulty;
    ASSERT_TRUE(Frame(Point::NowhereX, Point::NowhereY));
    std::vector<std::vector<float>> labels;
    for (const FakeKit::DrawCall& draw : LastFrameDrawsOf("gfx/font2.jpg")) {
      // Any font draw at that place is collected, so a wrong label or a second label shows up as a
      // mismatch.
      if (draw.dx == HardLabel.x && draw.dy == HardLabel.y) labels.push_back({draw.sx1, draw.sy1, draw.sx2, draw.sy2});
    }
    std::vector<std::vector<float>> expected;
    if (c.label) {
      const Layout::Rect r = c.label->source;
      expected.push_back({static_cast<float>(r.x1), static_cast<float>(r.y1), static_cast<float>(r.x2),
                          static_cast<float>(r.y2)});
    }
    // For Easy the expected list is empty: no draw at all at the label's place.
    EXPECT_EQ(labels, expected) << "difficulty " << DifficultyNumber(c.difficulty);
  }
}

// The menu's pictures in drawing order (the background, the buttons, the
// difficulty label and the hovered button's highlight; not the lettering),
// as "picture sx1,sy1,sx2,sy2 @dx,dy".
std::vector<std::string> MenuPictureDraws(const Draws& frame) {
  std::vector<std::string> pictures;
  for (const FakeKit::DrawCall& d : frame) {
    // The 256-wide test keeps the label-sized font draws and leaves out the lettering.
    const bool piece = d.image.ends_with("back.jpg") || d.image.ends_with("menu.jpg") ||
                       (d.image.ends_with("font2.jpg") && d.sx2 - d.sx1 == 256);
    if (!piece) continue;
    pictures.push_back(d.image + " " + std::to_string(int(d.sx1)) + "," +
                       std::to_string(int(d.sy1)) + "," + std::to_string(int(d.sx2)) + "," +
                       std::to_string(int(d.sy2)) + " @" + std::to_string(int(d.dx)) + "," +
                       std::to_string(int(d.dy)));
  }
  return pictures;
}

// The hovered button's highlight lies over the buttons and the label.
TEST_F(AppTest, MainMenuHighlightIsDrawnOverItsButton) {
  struct Case {
    Difficulty difficulty;
    int x, y;
    std::vector<std::string> pictures;
  };
  // In each case the hovered button's highlight is the last entry, drawn after the menu picture
  // and after the label if there is one. For Hard the label at y 345 comes before the highlight at
  // y 346.
  const Case cases[] = {
      {Difficulty::Easy, Point::MainStartX, Point::MainStartY,
       {"gfx/back.jpg 0,0,640,490 @30,-10", "gfx/menu.jpg 0,0,256,128 @198,302",
        "gfx/menu.jpg 0,128,256,160 @198,302"}},
      {Difficulty::Easy, Point::MainQuitX, Point::MainQuitY,
       {"gfx/back.jpg 0,0,640,490 @30,-10", "gfx/menu.jpg 0,0,256,128 @198,302",
        "gfx/menu.jpg 0,224,256,256 @198,398"}},
      {Difficulty::Hard, Point::MainDifficultyX, Point::MainDifficultyY,
       {"gfx/back.jpg 0,0,640,490 @30,-10", "gfx/menu.jpg 0,0,256,128 @198,302",
        "gfx/font2.jpg 0,64,256,82 @198,345", "gfx/font2.jpg 0,48,256,64 @198,346"}},
  };
  StartOnMainMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Game().session.difficulty = c.difficulty;
    // Entering the main menu again for each case drops the hover left by the case before.
    Enter(ScreenState::MainMenu);
    // The first frame only moves the hover; the second frame draws it.
    ASSERT_TRUE(Frame(c.x, c.y));
    ASSERT_TRUE(Frame(c.x, c.y));
    EXPECT_EQ(MenuPictureDraws(FakeKit::LastFrame()), c.pictures);
  }
}

// The hint shows from the frame after the pointer reaches the button, since
// drawing comes before input.
TEST_F(AppTest, MainMenuHintFollowsThePreviousFramesHover) {
  StartOnMainMenu();
  struct Case {
    int x, y;
    const char* hint;
  };
  const Case cases[] = {
      {Point::MainStartX, Point::MainStartY, "START A NEW GAME"},
      {Point::MainDifficultyX, Point::MainDifficultyY, "CHANGE DIFFICULTY LEVEL"},
      {Point::MainScoresX, Point::MainScoresY, "QUIT THE GAME AND VIEW THE ONLINE HIGHSCORES"},
      {Point::MainQuitX, Point::MainQuitY, "QUIT THE GAME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    // Moving the pointer away first clears any hint left from the previous case.
    ASSERT_TRUE(Frame(Point::NowhereX, Point::NowhereY));
    ASSERT_TRUE(Frame(c.x, c.y));
    // The main menu's hint is centred across the full width at y 455.
    EXPECT_FALSE(LastFrameShows(c.hint, 0, 640, 455));
    ASSERT_TRUE(Frame(c.x, c.y));
    EXPECT_TRUE(LastFrameShows(c.hint, 0, 640, 455));
  }
}

TEST_F(AppTest, ModeSelectHintsAreTwoLinesForTheThreeModesOnly) {
  StartOnMainMenu();
  Enter(ScreenState::ModeSelect);
  struct Case {
    int x, y;
    const char* first;
    const char* second;
    int lineY;
  };
  const Case cases[] = {
      {Point::ModeTimeAttackX, Point::ModeTimeAttackY, "PLAY AGAINST THE TIME IN THIS MODE",
       "BE QUICKER THAN THE OTHERS!", 120},
      {Point::ModeTopScoreX, Point::ModeTopScoreY, "TRY TO MAKE MORE POINTS POSSIBLE",
       "AND BEAT THE ONLINE HIGHSCORES!", 240},
      {CentreX(Layout::ModeSelect::ModeButtons[2]), CentreY(Layout::ModeSelect::ModeButtons[2]),
       "GO THROUGH SEVERAL PUZZLE LEVELS", "WITH INCREASING DIFFICULTY", 360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    ASSERT_TRUE(Frame(c.x, c.y));
    ASSERT_TRUE(Frame(c.x, c.y));
    EXPECT_TRUE(LastFrameShows(c.first, 160, 640, c.lineY));
    EXPECT_TRUE(LastFrameShows(c.second, 160, 640, c.lineY + 20));
  }
  // The back strip has no hint: nothing of the font is drawn.
  ASSERT_TRUE(Frame(Point::ModeBackX, Point::ModeBackY));
  ASSERT_TRUE(Frame(Point::ModeBackX, Point::ModeBackY));
  EXPECT_EQ(Game().buttons.HoverIndex, Layout::ModeSelect::Back);
  EXPECT_TRUE(LastFrameDrawsOf("gfx/font2.jpg").empty());
}

// Phase 0 is the kit's logo, 1 to 3 the credit lines, 4 blank.
void ExpectCreditShown(int phase) {
  bool kitLogo = false;
  for (const FakeKit::DrawCall& draw : FakeKit::LastFrame()) {
    // the whole picture: the stub installation's logo is 64 x 48
    kitLogo |= draw.image == "gfx/PTK.tga" && draw.dx == Layout::MainMenu::KitLogoX &&
               draw.dy == Layout::MainMenu::KitLogoY && draw.sx2 == 64 && draw.sy2 == 48;
  }
  int creditGlyphs = 0;
  for (const FakeKit::DrawCall& draw : FakeKit::LastFrame()) {
    // Any font draw with dy from 25 up to, but not including, 45 counts as credit lettering.
    creditGlyphs += draw.image == "gfx/font2.jpg" && draw.dy >= 25 && draw.dy < 45;
  }
  EXPECT_EQ(kitLogo, phase == 0) << "phase " << phase;
  // Phases that have a credit line must show it at y 25; the others must show no lettering in that
  // band.
  if (const char* line = CreditLine(phase)) {
    EXPECT_TRUE(LastFrameShows(line, 0, 640, 25)) << "phase " << phase;
  } else {
    EXPECT_EQ(creditGlyphs, 0) << "phase " << phase;
  }
}

// MenuFont has only capitals, digits, space and a few signs: a credit line
// with any other character would lose it on the screen.
TEST_F(AppTest, CreditLinesUseOnlyMenuFontCharactersAndFitTheScreen) {
  ASSERT_TRUE(StartUpGame());
  for (int phase = 1; phase <= 3; ++phase) {
    const char* line = CreditLine(phase);
    ASSERT_NE(line, nullptr) << "phase " << phase;
    for (const char* c = line; *c != '\0'; ++c) {
      // FindGlyph gives a negative value for a character the font lacks.
      EXPECT_GE(Game().MenuFont.FindGlyph(static_cast<unsigned char>(*c)), 0)
          << "'" << *c << "' in " << line;
    }
    // Each line must also fit within the 640-pixel screen width.
    EXPECT_LE(Game().MenuFont.TextWidth(line, 0), 640) << line;
  }
  EXPECT_EQ(CreditLine(0), nullptr);
  EXPECT_EQ(CreditLine(4), nullptr);
}

TEST_F(AppTest, CreditsChangeAfterMoreThanFiveSecondsThroughFivePhases) {
  StartOnMainMenu();
  // With no clock advance per flip, only SetClock moves time, so each frame sees exactly the time
  // that was set.
  FakeKit::SetClockPerFlip(0);
  uint32_t stamp = Game().ScreenTimer;
  // At exactly 5000 ms the phase stays at 0; it takes more than five seconds to change.
  FakeKit::SetClock(stamp + 5000);
  ASSERT_TRUE(Frame(Point::NowhereX, Point::NowhereY));
  EXPECT_EQ(Game().menu.CreditPhase, 0);
  ExpectCreditShown(0);
  // Each frame 5001 ms after the last stamp moves on one phase and stamps ScreenTimer again; after
  // phase 4 it goes round to 0.
  for (int expected : {1, 2, 3, 4, 0, 1}) {
    FakeKit::SetClock(stamp + 5001);
    ASSERT_TRUE(Frame(Point::NowhereX, Point::NowhereY));
    EXPECT_EQ(Game().menu.CreditPhase, expected);
    EXPECT_EQ(Game().ScreenTimer, stamp + 5001);
    ExpectCreditShown(expected);
    stamp = Game().ScreenTimer;
  }
}

TEST_F(AppTest, CreditPhaseCarriesOverAVisitToTheModeSelectScreen) {
  StartOnMainMenu();
  FakeKit::SetClockPerFlip(0);
  for (int i = 0; i < 2; ++i) {
    FakeKit::SetClock(Game().ScreenTimer + 5001);
    ASSERT_TRUE(Frame(Point::NowhereX, Point::NowhereY));
  }
  ASSERT_EQ(Game().menu.CreditPhase, 2);
  // Clicking start goes straight to the mode select.
  ASSERT_TRUE(Frame(Point::MainStartX, Point::MainStartY, true));
  ASSERT_EQ(Game().screen, ScreenState::ModeSelect);
  // The two seconds spent on the mode select do not count towards the next change.
  FakeKit::AdvanceClock(2000);
  ASSERT_TRUE(Frame(Point::ModeBackX, Point::ModeBackY, true));
  ASSERT_EQ(Game().screen, ScreenState::MainMenu);
  // The phase is kept and its five seconds start again on arrival.
  const uint32_t arrival = Game().ScreenTimer;
  EXPECT_EQ(Game().menu.CreditPhase, 2);
  // Exactly five seconds after arrival the phase is still 2; one millisecond more moves it on.
  FakeKit::SetClock(arrival + 5000);
  ASSERT_TRUE(Frame(Point::NowhereX, Point::NowhereY));
  EXPECT_EQ(Game().menu.CreditPhase, 2);
  FakeKit::SetClock(arrival + 5001);
  ASSERT_TRUE(Frame(Point::NowhereX, Point::NowhereY));
  EXPECT_EQ(Game().menu.CreditPhase, 3);
}

// The banners switch five seconds after the stamp the main menu set, not five
// seconds after arriving on the mode-select screen.
TEST_F(AppTest, BannerSwitchIsTimedFromTheSharedScreenTimer) {
  StartOnMainMenu();
  FakeKit::SetClockPerFlip(0);
  const uint32_t stamp = Game().ScreenTimer;
  // Arriving 3000 ms after the stamp means that, if the timer restarted on arrival, the switch
  // would come at 8001 rather than 5001.
  FakeKit::SetClock(stamp + 3000);
  Enter(ScreenState::ModeSelect);
  struct Step {
    uint32_t at;
    bool toggle;
  };
  // The switch at 5001 stamps the timer again, so the next switch needs more than 5000 ms beyond
  // it: at 10001 the toggle is still set, and at 10002 it flips back.
  for (const Step& step : {Step{5000, false}, Step{5001, true}, Step{10001, true},
                           Step{10002, false}}) {
    FakeKit::SetClock(stamp + step.at);
    ASSERT_TRUE(Frame(Point::NowhereX, Point::NowhereY));
    EXPECT_EQ(Game().menu.BannerToggle, step.toggle) << "at " << step.at;
  }
}

TEST_F(AppTest, BannerGrowsAStepPerFrameHoldsThenShrinks) {
  StartOnMainMenu();
  Enter(ScreenState::ModeSelect);
  const MenuAnimation& menu = Game().menu;
  int previous = menu.BannerStep;
  int frames = 0;
  // The loop stops once the banner is fully grown, with 300 frames as a cap.
  while (menu.BannerStep < 100 && frames < 300) {
    ASSERT_TRUE(Frame(Point::NowhereX, Point::NowhereY));
    ++frames;
    // The step grows by at most one a frame; it may also stay the same.
    EXPECT_LE(menu.BannerStep - previous, 1);
    previous = menu.BannerStep;
    const Draws banner = FxOf(LastFrameDrawsOf("gfx/select.jpg"));
    if (menu.BannerStep == 0) {
      EXPECT_TRUE(banner.empty());
      continue;
    }
    ASSERT_EQ(banner.size(), 1u);
    // Zoom and alpha both equal the step over 100, so step 50 draws at 0.5.
    EXPECT_FLOAT_EQ(banner[0].zoom, menu.BannerStep / 100.0f);
    EXPECT_FLOAT_EQ(banner[0].alpha, menu.BannerStep / 100.0f);
    EXPECT_EQ((std::vector<float>{banner[0].sx1, banner[0].sy1, banner[0].sx2, banner[0].sy2,
                                  banner[0].dx, banner[0].dy}),
              PieceValues(Layout::ModeSelect::BannerB));
  }
  ASSERT_EQ(menu.BannerStep, 100);
  EXPECT_EQ(menu.BannerStepDelay, 750);
  // Held at full size for more than 750 ms: 54 frames of 14 ms.
  int held = 0;
  while (menu.BannerStep == 100 && held < 100) {
    ASSERT_TRUE(Frame(Point::NowhereX, Point::NowhereY));
    ++held;
  }
  // 54 frames of 14 ms make 756 ms, the first count past 750, since 53 × 14 = 742.
  EXPECT_EQ(held, 54);
  EXPECT_EQ(menu.BannerStep, 101);
  const Draws shrinking = FxOf(LastFrameDrawsOf("gfx/select.jpg"));
  ASSERT_EQ(shrinking.size(), 1u);
  // Step 101 draws at zoom 0.99, one hundredth under full size.
  EXPECT_FLOAT_EQ(shrinking[0].zoom, 0.99f);
}

TEST_F(AppTest, ModeSelectDrawsBackStripAndThePanelsOpaque) {
  StartOnMainMenu();
  Enter(ScreenState::ModeSelect);
  ASSERT_TRUE(Frame(Point::NowhereX, Point::NowhereY));
  std::vector<std::vector<float>> opaque;
  for (const FakeKit::DrawCall& draw : LastFrameDrawsOf("gfx/select.jpg")) {
    // Only the opaque Region draws are kept, which leaves out the RegionFx banner.
    if (draw.kind == FakeKit::DrawKind::Region) {
      opaque.push_back({draw.sx1, draw.sy1, draw.sx2, draw.sy2, draw.dx, draw.dy});
    }
  }
  // The back strip first, then the three pictures, then the three titles.
  using namespace Layout::ModeSelect;
  std::vector<std::vector<float>> expected = {PieceValues(BackStrip)};
  for (const Layout::Piece& piece : ModePictures) expected.push_back(PieceValues(piece));
  for (const Layout::Piece& piece : ModeTitles) expected.push_back(PieceValues(piece));
  EXPECT_EQ(opaque, expected);
}

}  // namespace
