// Highlights look like the normal look they cover, lit up; pictures drawn
// without blending match what lies around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art_support.h"
#include "game/layout/screen_layout.h"

namespace {

struct Pair {
  const char* file;
  const char* what;
  Rect normal;
  Rect highlight;  // same size, lined up with the normal look on screen
};

// A button's highlight and the normal look it lands on: the part of the
// piece drawn under the button's hot rectangle, and the same part of the
// highlight picture.
Pair OnScreen(const char* file, const char* what, const Layout::Piece& normal, const Layout::ButtonPlace& button) {
  const int x1 = std::max(button.x, normal.x), y1 = std::max(button.y, normal.y);
  const int x2 = std::min(button.x + button.width, normal.x + normal.source.Width());
  const int y2 = std::min(button.y + button.height, normal.y + normal.source.Height());
  const Rect normalPart{normal.source.x1 + x1 - normal.x, normal.source.y1 + y1 - normal.y,
                        normal.source.x1 + x2 - normal.x, normal.source.y1 + y2 - normal.y};
  const Rect highlightPart{button.srcX + x1 - button.x, button.srcY + y1 - button.y, button.srcX + x2 - button.x,
                           button.srcY + y2 - button.y};
  return {file, what, normalPart, highlightPart};
}

std::vector<Pair> Pairs() {
  using namespace Layout;
  return {
      OnScreen("gfx/menu.jpg", "new game", MainMenu::Buttons, MainMenu::StartGameButton),
      OnScreen("gfx/menu.jpg", "difficulty", MainMenu::Buttons, MainMenu::EasyButton),
      OnScreen("gfx/menu.jpg", "high scores", MainMenu::Buttons, MainMenu::QuitAndViewScoresButton),
      OnScreen("gfx/menu.jpg", "quit", MainMenu::Buttons, MainMenu::QuitButton),
      OnScreen("gfx/select.jpg", "time attack", ModeSelect::ModeTitles[0], ModeSelect::ModeButtons[0]),
      OnScreen("gfx/select.jpg", "top score", ModeSelect::ModeTitles[1], ModeSelect::ModeButtons[1]),
      OnScreen("gfx/select.jpg", "puzzle", ModeSelect::ModeTitles[2], ModeSelect::ModeButtons[2]),
      OnScreen("gfx/select.jpg", "back strip", ModeSelect::BackStrip, ModeSelect::BackButton),
      OnScreen("gfx/play2.tga", "tutorial", Playing::LowerLeftPanel, Playing::TutorialButton),
      OnScreen("gfx/play2.tga", "restart", Playing::LowerLeftPanel, Playing::RestartButton),
      OnScreen("gfx/play2.tga", "quit to menu", Playing::LowerLeftPanel, Playing::QuitToMenuButton),
  };
}

// Correlation of the two rectangles' light-and-dark detail (each minus its
// own mean): the same shape and words give a high value whatever the tint.
double ShapeLikeness(const Picture& a, Rect ra, const Picture& b, Rect rb) {
  std::vector<double> va, vb;
  for (int y = 0; y < ra.y2 - ra.y1; ++y)
    for (int x = 0; x < ra.x2 - ra.x1; ++x) {
      Rgba pa = PixelAt(a, ra.x1 + x, ra.y1 + y), pb = PixelAt(b, rb.x1 + x, rb.y1 + y);
      va.push_back(0.2126 * pa.r + 0.7152 * pa.g + 0.0722 * pa.b);
      vb.push_back(0.2126 * pb.r + 0.7152 * pb.g + 0.0722 * pb.b);
    }
  double ma = 0, mb = 0;
  for (size_t i = 0; i < va.size(); ++i) ma += va[i], mb += vb[i];
  ma /= va.size();
  mb /= vb.size();
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < va.size(); ++i) {
    ab += (va[i] - ma) * (vb[i] - mb);
    aa += (va[i] - ma) * (va[i] - ma);
    bb += (vb[i] - mb) * (vb[i] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

}  // namespace

TEST(Highlights, AreBrighterCopiesOfTheNormalLook) {
  for (const Pair& pair : Pairs()) {
    SCOPED_TRACE(std::string(pair.file) + " " + pair.what);
    const Picture& picture = PictureFor(pair.file);
    EXPECT_GT(Luminance(MeanOf(picture, pair.highlight)), Luminance(MeanOf(picture, pair.normal)) + 8);
    EXPECT_GT(ShapeLikeness(picture, pair.normal, picture, pair.highlight), 0.5);
  }
}

TEST(Highlights, DifferentButtonsDoNotLookAlike) {
  // the likeness measure above must tell buttons with other words apart
  const Pair newGame = Pairs()[0], quit = Pairs()[3];
  const Picture& menu = PictureFor("gfx/menu.jpg");
  EXPECT_LT(ShapeLikeness(menu, newGame.normal, menu, quit.highlight), 0.5);
}

TEST(Highlights, LauncherHoverPicturesAreBrighterVersionsOfTheirPlaces) {
  const Picture& back = PictureFor("gfx/blauncher.jpg");
  struct Hover {
    const char* file;
    Rect place;
  };
  const Hover hovers[] = {{"gfx/bbut.tga", {150, 194, 227, 228}},
                          {"gfx/bbut.tga", {233, 194, 310, 228}},
                          {"gfx/bbutno.tga", {157, 149, 177, 169}},
                          {"gfx/bbutno.tga", {17, 149, 37, 169}}};
  for (const Hover& hover : hovers) {
    SCOPED_TRACE(std::string(hover.file) + " at x " + std::to_string(hover.place.x1));
    const Picture& picture = PictureFor(hover.file);
    const Rect whole{0, 0, picture.width, picture.height};
    EXPECT_GT(Luminance(MeanOf(picture, whole)), Luminance(MeanOf(back, hover.place)) + 8);
    EXPECT_GT(ShapeLikeness(back, hover.place, picture, whole), 0.4);
  }
}

// Pictures drawn without blending show every pixel: they are opaque, and
// their edges match the picture around the place they are drawn.
TEST(OpaqueDraws, MatchWhatLiesAroundThem) {
  struct Placed {
    const char* file;
    const char* under;
    int x, y;  // where the picture lands in `under`
  };
  const Placed placed[] = {
      {"gfx/bbut.tga", "gfx/blauncher.jpg", 150, 194},  {"gfx/bbut.tga", "gfx/blauncher.jpg", 233, 194},
      {"gfx/bbutno.tga", "gfx/blauncher.jpg", 157, 149}, {"gfx/bbutno.tga", "gfx/blauncher.jpg", 17, 149},
      {"gfx/bbutyes.tga", "gfx/blauncher.jpg", 157, 149}, {"gfx/bbutyes.tga", "gfx/blauncher.jpg", 17, 149},
      {"gfx/PTK.tga", "gfx/back.jpg", Layout::MainMenu::KitLogoX - Layout::MainMenu::BackgroundX,
       Layout::MainMenu::KitLogoY - Layout::MainMenu::BackgroundY},
  };
  for (const Placed& p : placed) {
    SCOPED_TRACE(std::string(p.file) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
    const Picture& picture = PictureFor(p.file);
    const Picture& under = PictureFor(p.under);
    EXPECT_TRUE(AllOpaque(picture, {0, 0, picture.width, picture.height}));
    for (auto [cx, cy] : {std::pair{0, 0}, {picture.width - 1, 0}, {0, picture.height - 1},
                          {picture.width - 1, picture.height - 1}}) {
      EXPECT_LE(ChannelDistance(PixelAt(picture, cx, cy), PixelAt(under, p.x + cx, p.y + cy)), 6)
          << "corner " << cx << "," << cy;
    }
  }
}

TEST(OpaqueDraws, MenuButtonsJoinTheBackground) {
  // menu.jpg's normal block lands on back.jpg; the gaps between the plates
  // must continue the background
  using namespace Layout::MainMenu;
  const Picture& menu = PictureFor("gfx/menu.jpg");
  const Picture& back = PictureFor("gfx/back.jpg");
  const int left = Buttons.x - BackgroundX, top = Buttons.y - BackgroundY, right = Buttons.source.Width() - 1;
  for (int y = 0; y < Buttons.source.Height(); y += 32) {
    EXPECT_LE(ChannelDistance(PixelAt(menu, 0, y), PixelAt(back, left, top + y)), 6) << "row " << y;
    EXPECT_LE(ChannelDistance(PixelAt(menu, right, y), PixelAt(back, left + right, top + y)), 6) << "row " << y;
  }
}
