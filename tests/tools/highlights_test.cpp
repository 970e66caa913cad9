// Highlights look like the normal look they cover, lit up; pictures drawn
// without blending match what lies around them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "art_support.h"

namespace {

struct Pair {
  const char* file;
  const char* what;
  Rect normal;
  Rect highlight;  // same size, lined up with the normal look on screen
};

// Each highlight with the normal-look rectangle it lands on.
const Pair kPairs[] = {
    {"gfx/menu.jpg", "new game", {0, 0, 256, 32}, {0, 128, 256, 160}},
    {"gfx/menu.jpg", "difficulty", {0, 34, 256, 66}, {0, 162, 256, 194}},
    {"gfx/menu.jpg", "high scores", {0, 64, 256, 96}, {0, 192, 256, 224}},
    {"gfx/menu.jpg", "quit", {0, 96, 256, 128}, {0, 224, 256, 256}},
    {"gfx/select.jpg", "time attack", {158, 0, 512, 41}, {158, 70, 512, 111}},
    {"gfx/select.jpg", "top score", {158, 111, 512, 151}, {158, 181, 512, 221}},
    {"gfx/select.jpg", "puzzle", {158, 221, 512, 259}, {158, 292, 512, 330}},
    {"gfx/select.jpg", "back strip", {0, 442, 512, 470}, {0, 471, 512, 499}},
    {"gfx/play2.tga", "tutorial", {14, 329, 134, 354}, {155, 322, 275, 347}},
    {"gfx/play2.tga", "restart", {14, 359, 134, 384}, {155, 352, 275, 377}},
    {"gfx/play2.tga", "quit to menu", {14, 389, 134, 414}, {155, 382, 275, 407}},
};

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
  for (const Pair& pair : kPairs) {
    SCOPED_TRACE(std::string(pair.file) + " " + pair.what);
    const Picture& picture = PictureFor(pair.file);
    EXPECT_GT(Luminance(MeanOf(picture, pair.highlight)), Luminance(MeanOf(picture, pair.normal)) + 8);
    EXPECT_GT(ShapeLikeness(picture, pair.normal, picture, pair.highlight), 0.5);
  }
}

TEST(Highlights, DifferentButtonsDoNotLookAlike) {
  // the likeness measure above must tell buttons with other words apart
  const Picture& menu = PictureFor("gfx/menu.jpg");
  EXPECT_LT(ShapeLikeness(menu, {0, 0, 256, 32}, menu, {0, 224, 256, 256}), 0.5);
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
      {"gfx/PTK.tga", "gfx/back.jpg", 265, 30},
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
  // menu.jpg's normal block lands on back.jpg (168,312)-(424,440); the gaps
  // between the plates must continue the background
  const Picture& menu = PictureFor("gfx/menu.jpg");
  const Picture& back = PictureFor("gfx/back.jpg");
  for (int y = 0; y < 128; y += 32) {
    EXPECT_LE(ChannelDistance(PixelAt(menu, 0, y), PixelAt(back, 168, 312 + y)), 6) << "row " << y;
    EXPECT_LE(ChannelDistance(PixelAt(menu, 255, y), PixelAt(back, 423, 312 + y)), 6) << "row " << y;
  }
}
