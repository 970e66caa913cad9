// Every rectangle the game or launcher draws from a picture holds artwork,
// and the places that must stay clear are clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "art_support.h"
#include "game/layout/screen_layout.h"

namespace {

Rect FromLayout(const Layout::Rect& r) { return {r.x1, r.y1, r.x2, r.y2}; }

struct Required {
  const char* file;
  const char* what;
  Rect rect;
};

// Where the launcher reads artwork (the game's places come from its layout).
const Required kLauncherRequired[] = {
    {"gfx/blauncher.jpg", "window", {0, 0, 320, 240}},
    {"gfx/blauncher.jpg", "online box", {17, 149, 37, 169}},
    {"gfx/blauncher.jpg", "full screen box", {157, 149, 177, 169}},
    {"gfx/blauncher.jpg", "play plate", {150, 194, 227, 228}},
    {"gfx/blauncher.jpg", "quit plate", {233, 194, 310, 228}},
    {"gfx/bbut.tga", "plate", {0, 0, 77, 34}},
    {"gfx/bbutno.tga", "box", {0, 0, 20, 20}},
    {"gfx/bbutyes.tga", "box", {0, 0, 20, 20}},
    {"gfx/page1.jpg", "page", {0, 0, 640, 480}},
    {"gfx/page1.jpg", "continue button", {334, 362, 460, 480}},
    {"gfx/page1.jpg", "driver button", {504, 362, 639, 480}},
    {"gfx/pointer.tga", "pointer", {0, 0, 32, 32}},
    {"gfx/Pointer2.tga", "button pointer", {0, 0, 32, 32}},
    {"gfx/Pointer_s.tga", "shadow", {0, 0, 32, 32}},
};

std::string Describe(Rect r) {
  return "(" + std::to_string(r.x1) + "," + std::to_string(r.y1) + ")-(" + std::to_string(r.x2) +
         "," + std::to_string(r.y2) + ")";
}

}  // namespace

TEST(Regions, EveryPlaceTheGameDrawsFromIsRegisteredAndHoldsArt) {
  for (const Layout::NamedRect& region : Layout::DrawnRegions()) {
    SCOPED_TRACE(region.file + " " + region.name + " " + Describe(FromLayout(region.rect)));
    const Picture& picture = PictureFor(region.file);
    ASSERT_LE(region.rect.x2, picture.width);
    ASSERT_LE(region.rect.y2, picture.height);
    EXPECT_TRUE(HoldsArt(picture, FromLayout(region.rect)));
    const bool registered = std::any_of(picture.regions.begin(), picture.regions.end(), [&](const NamedRegion& r) {
      return r.name == region.name && r.x1 == region.rect.x1 && r.y1 == region.rect.y1 &&
             r.x2 == region.rect.x2 && r.y2 == region.rect.y2;
    });
    EXPECT_TRUE(registered) << "the contact sheet would not show it";
  }
}

TEST(Regions, EveryPlaceTheLauncherDrawsFromHoldsArt) {
  for (const Required& required : kLauncherRequired) {
    SCOPED_TRACE(std::string(required.file) + " " + required.what + " " + Describe(required.rect));
    const Picture& picture = PictureFor(required.file);
    ASSERT_LE(required.rect.x2, picture.width);
    ASSERT_LE(required.rect.y2, picture.height);
    EXPECT_TRUE(HoldsArt(picture, required.rect));
  }
}

// The main menu draws its background and the kit's logo whole.
TEST(Regions, TheMainMenusWholePicturesHoldArtWhereTheScreenShowsThem) {
  using namespace Layout::MainMenu;
  const Rect onScreen = {0, 0, Layout::ScreenWidth - BackgroundX, Layout::ScreenHeight - BackgroundY};
  const Rect behindButtons = {Buttons.x - BackgroundX, Buttons.y - BackgroundY,
                              Buttons.x - BackgroundX + Buttons.source.Width(),
                              Buttons.y - BackgroundY + Buttons.source.Height()};
  EXPECT_TRUE(HoldsArt(PictureFor("gfx/back.jpg"), onScreen));
  EXPECT_TRUE(HoldsArt(PictureFor("gfx/back.jpg"), behindButtons));
  const Picture& logo = PictureFor("gfx/PTK.tga");
  EXPECT_TRUE(HoldsArt(logo, {0, 0, logo.width, logo.height}));
}

TEST(Regions, EveryBallAndEveryRowArrowHoldsArtOverMostOfItsPlace) {
  using namespace Layout::Playing;
  const Picture& sheet = PictureFor("gfx/play2.tga");
  for (int c = 1; c <= 8; ++c) {
    SCOPED_TRACE("ball " + std::to_string(c));
    EXPECT_TRUE(HoldsArt(sheet, FromLayout(Ball(c)), 0.4));
  }
  for (int r = 0; r < RowCount; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_TRUE(HoldsArt(sheet, FromLayout(LeftArrowButton(r).Highlight()), 0.2));
    EXPECT_TRUE(HoldsArt(sheet, FromLayout(RightArrowButton(r).Highlight()), 0.2));
  }
}

// What each painter declares must be inside its picture and hold what it says.
TEST(Regions, DeclaredRegionsHoldWhatTheyDeclare) {
  for (const Picture& picture : AllPictures()) {
    EXPECT_FALSE(picture.regions.empty()) << picture.file;
    for (const NamedRegion& region : picture.regions) {
      SCOPED_TRACE(picture.file + " " + region.name);
      ASSERT_GE(region.x1, 0);
      ASSERT_GE(region.y1, 0);
      ASSERT_LT(region.x1, region.x2);
      ASSERT_LT(region.y1, region.y2);
      ASSERT_LE(region.x2, picture.width);
      ASSERT_LE(region.y2, picture.height);
      const Rect rect{region.x1, region.y1, region.x2, region.y2};
      if (region.content == NamedRegion::Content::Art) {
        EXPECT_TRUE(HoldsArt(picture, rect));
      } else if (region.content == NamedRegion::Content::Transparent) {
        EXPECT_TRUE(AllTransparent(picture, rect));
      }
    }
  }
}

// Places of the sheet read by accident or by slide pieces must draw nothing.
TEST(Regions, SheetPlacesThatMustDrawNothingAreClear) {
  using namespace Layout::Playing;
  const Picture& sheet = PictureFor("gfx/play2.tga");
  struct Clear {
    const char* what;
    Rect rect;
  };
  // A slide started during a clearing can show a fourth burst frame, over
  // the tops of the spin buttons.
  std::vector<Clear> clear = {{"a fourth burst frame", FromLayout(Burst(BurstFrames))}};
  for (int c = 1; c <= 8; ++c) {
    const Layout::Rect ball = Ball(c);
    // ball art stays in columns 2..33 so wrapped slide pieces join
    clear.push_back({"ball columns 0-1", {ball.x1, ball.y1, ball.x1 + 2, ball.y2}});
    clear.push_back({"ball columns 34-39", {ball.x1 + 34, ball.y1, ball.x2, ball.y2}});
  }
  // the columns a row's left and right arrows share in the sheet
  for (int r = 0; r < RowCount; ++r) {
    const Layout::ButtonPlace left = LeftArrowButton(r), right = RightArrowButton(r);
    clear.push_back({"arrows' shared columns", {right.srcX, left.srcY, left.srcX + left.width, left.srcY + left.height}});
  }
  for (const Clear& place : clear) {
    SCOPED_TRACE(std::string(place.what) + " " + Describe(place.rect));
    EXPECT_TRUE(AllTransparent(sheet, place.rect));
  }
}

TEST(Regions, BoardFrameLetsEveryBallShow) {
  using namespace Layout::Playing;
  const Picture& sheet = PictureFor("gfx/play2.tga");
  // the middle of each cell's ball, in the frame's picture
  for (int y = 0; y < RowCount; ++y) {
    for (int x = 0; x < RowCount; ++x) {
      const int cx = CellLeft(x) + 18 - BoardFrame.x + BoardFrame.source.x1;
      const int cy = CellTop(y) + 18 - BoardFrame.y + BoardFrame.source.y1;
      EXPECT_TRUE(AllTransparent(sheet, {cx - 9, cy - 9, cx + 9, cy + 9})) << "cell " << x << "," << y;
    }
  }
}

// Spin-button corners the board backdrop hides hold no button art.
TEST(Regions, SpinButtonArtStaysOutOfHiddenCorners) {
  using namespace Layout::Playing;
  const Picture& sheet = PictureFor("gfx/play2.tga");
  const Layout::Rect backdrop = {BoardBackdrop.x, BoardBackdrop.y, BoardBackdrop.x + BoardBackdrop.source.Width(),
                                 BoardBackdrop.y + BoardBackdrop.source.Height()};
  for (const Layout::ButtonPlace& spin : {SpinCounterClockwiseButton, SpinClockwiseButton}) {
    SCOPED_TRACE(spin.index);
    // the part of the button the backdrop covers, in the sheet
    const int x1 = std::max(spin.x, backdrop.x1), x2 = std::min(spin.x + spin.width, backdrop.x2);
    const int y1 = std::max(spin.y, backdrop.y1), y2 = spin.y + spin.height;
    ASSERT_LT(x1, x2);
    ASSERT_LT(y1, y2);
    EXPECT_TRUE(AllTransparent(sheet, {spin.srcX + x1 - spin.x, spin.srcY + y1 - spin.y,
                                       spin.srcX + x2 - spin.x, spin.srcY + y2 - spin.y}));
  }
}
