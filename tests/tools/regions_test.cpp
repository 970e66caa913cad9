// Every rectangle the game or launcher draws from a picture holds artwork,
// and the places that must stay clear are clear.
#include <gtest/gtest.h>

#include <string>

#include "art_support.h"

namespace {

struct Required {
  const char* file;
  const char* what;
  Rect rect;
};

// Where the programs read artwork, written out independently of the painters.
const Required kRequired[] = {
    {"gfx/menu.jpg", "buttons", {0, 0, 256, 128}},
    {"gfx/menu.jpg", "hover 1", {0, 128, 256, 160}},
    {"gfx/menu.jpg", "hover 2, difficulty 1", {0, 162, 256, 194}},
    {"gfx/menu.jpg", "hover 3", {0, 192, 256, 224}},
    {"gfx/menu.jpg", "hover 4", {0, 224, 256, 256}},
    {"gfx/select.jpg", "back strip", {0, 442, 512, 470}},
    {"gfx/select.jpg", "back strip hover", {0, 471, 512, 502}},
    {"gfx/select.jpg", "banner A", {70, 330, 445, 384}},
    {"gfx/select.jpg", "banner B", {70, 384, 445, 434}},
    {"gfx/select.jpg", "time attack picture", {0, 0, 158, 111}},
    {"gfx/select.jpg", "top score picture", {0, 111, 158, 221}},
    {"gfx/select.jpg", "puzzle picture", {0, 221, 158, 330}},
    {"gfx/select.jpg", "time attack title", {158, 0, 512, 41}},
    {"gfx/select.jpg", "top score title", {158, 111, 512, 151}},
    {"gfx/select.jpg", "puzzle title", {158, 221, 512, 261}},
    {"gfx/select.jpg", "time attack hover", {158, 69, 512, 111}},
    {"gfx/select.jpg", "top score hover", {158, 179, 512, 221}},
    {"gfx/select.jpg", "puzzle hover", {158, 292, 512, 330}},
    {"gfx/play2.tga", "burst 0", {385, 200, 425, 240}},
    {"gfx/play2.tga", "burst 1", {385, 240, 425, 280}},
    {"gfx/play2.tga", "burst 2", {385, 280, 425, 320}},
    {"gfx/play2.tga", "board frame", {7, 7, 315, 315}},
    {"gfx/play2.tga", "background column", {479, 1, 511, 481}},
    {"gfx/play2.tga", "lower-left panel", {2, 324, 152, 495}},
    {"gfx/play2.tga", "strip left end", {154, 410, 220, 476}},
    {"gfx/play2.tga", "strip middle", {220, 410, 286, 476}},
    {"gfx/play2.tga", "strip right end", {285, 410, 351, 476}},
    {"gfx/play2.tga", "tutorial arrow", {425, 122, 462, 162}},
    {"gfx/play2.tga", "box left end", {358, 395, 386, 495}},
    {"gfx/play2.tga", "box middle", {386, 395, 446, 495}},
    {"gfx/play2.tga", "box right end", {446, 395, 473, 495}},
    {"gfx/play2.tga", "field left end", {285, 478, 295, 504}},
    {"gfx/play2.tga", "field middle", {287, 478, 347, 504}},
    {"gfx/play2.tga", "field right end", {340, 478, 352, 504}},
    {"gfx/play2.tga", "tutorial button hover", {155, 322, 275, 347}},
    {"gfx/play2.tga", "restart button hover", {155, 352, 275, 377}},
    {"gfx/play2.tga", "quit button hover", {155, 382, 275, 407}},
    {"gfx/play2.tga", "tutorial button", {14, 329, 134, 354}},
    {"gfx/play2.tga", "restart button", {14, 359, 134, 384}},
    {"gfx/play2.tga", "quit button", {14, 389, 134, 414}},
    {"gfx/play2.tga", "spin counter-clockwise", {302, 323, 388, 390}},
    {"gfx/play2.tga", "spin clockwise", {388, 323, 474, 390}},
    {"gfx/logo.jpg", "logo", {0, 0, 640, 480}},
    {"gfx/back.jpg", "behind the buttons", {168, 312, 424, 440}},
    {"gfx/back.jpg", "whole screen", {0, 0, 610, 490}},
    {"gfx/PTK.tga", "logo", {0, 0, 50, 50}},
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

TEST(Regions, EveryPlaceTheProgramsDrawFromHoldsArt) {
  for (const Required& required : kRequired) {
    SCOPED_TRACE(std::string(required.file) + " " + required.what + " " + Describe(required.rect));
    const Picture& picture = PictureFor(required.file);
    ASSERT_LE(required.rect.x2, picture.width);
    ASSERT_LE(required.rect.y2, picture.height);
    EXPECT_TRUE(HoldsArt(picture, required.rect));
  }
}

TEST(Regions, EveryBallAndEveryRowArrowHoldsArt) {
  const Picture& sheet = PictureFor("gfx/play2.tga");
  for (int c = 1; c <= 8; ++c) {
    SCOPED_TRACE("ball " + std::to_string(c));
    const int x = c <= 5 ? 385 : 425, y = c <= 5 ? 40 * c - 40 : 40 * (c - 5) - 40;
    EXPECT_TRUE(HoldsArt(sheet, {x, y, x + 40, y + 40}, 0.4));
  }
  for (int r = 0; r < 9; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_TRUE(HoldsArt(sheet, {320, 8 + 34 * r, 352, 41 + 34 * r}, 0.2));
    EXPECT_TRUE(HoldsArt(sheet, {350, 8 + 34 * r, 382, 41 + 34 * r}, 0.2));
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
  const Picture& sheet = PictureFor("gfx/play2.tga");
  struct Clear {
    const char* what;
    Rect rect;
  };
  std::vector<Clear> clear = {
      // the stray fourth burst frame (385,320)-(425,360) over the spin buttons
      {"stray burst rows above the spin buttons", {385, 320, 425, 323}},
      {"stray burst over spin 6", {385, 323, 388, 360}},
      {"stray burst over spin 7", {388, 323, 425, 360}},
  };
  for (int c = 1; c <= 8; ++c) {
    const int x = c <= 5 ? 385 : 425, y = c <= 5 ? 40 * c - 40 : 40 * (c - 5) - 40;
    // ball art stays in columns 2..33 so wrapped slide pieces join
    clear.push_back({"ball columns 0-1", {x, y, x + 2, y + 40}});
    clear.push_back({"ball columns 34-39", {x + 34, y, x + 40, y + 40}});
  }
  for (int r = 0; r < 9; ++r) clear.push_back({"arrows' shared columns", {350, 8 + 34 * r, 352, 41 + 34 * r}});
  for (const Clear& place : clear) {
    SCOPED_TRACE(std::string(place.what) + " " + Describe(place.rect));
    EXPECT_TRUE(AllTransparent(sheet, place.rect));
  }
}

TEST(Regions, BoardFrameLetsEveryBallShow) {
  const Picture& sheet = PictureFor("gfx/play2.tga");
  // the frame is drawn at board (166,87); ball (x,y) is centred on frame
  // pixel (16 + 34x, 17 + 34y)
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      const int cx = 7 + 16 + 34 * x, cy = 7 + 17 + 34 * y;
      EXPECT_TRUE(AllTransparent(sheet, {cx - 9, cy - 9, cx + 9, cy + 9})) << "cell " << x << "," << y;
    }
  }
}

// Spin-button corners the board backdrop hides hold no button art.
TEST(Regions, SpinButtonArtStaysOutOfHiddenCorners) {
  const Picture& sheet = PictureFor("gfx/play2.tga");
  EXPECT_TRUE(AllTransparent(sheet, {367, 383, 388, 390}));
  EXPECT_TRUE(AllTransparent(sheet, {388, 383, 408, 390}));
}
