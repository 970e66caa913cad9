// The playing screen's sheet: ball colours that everyone can tell apart,
// pieces that repeat without seams, and hover copies that look right when
// drawn without blending.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "art_support.h"

namespace {

const Picture& Sheet() { return PictureFor("gfx/play2.tga"); }

Rect Ball(int c) {
  const int x = c <= 5 ? 385 : 425, y = c <= 5 ? 40 * c - 40 : 40 * (c - 5) - 40;
  return {x, y, x + 40, y + 40};
}

// What the background column shows at screen (x, y) of the playing screen.
Rgba Background(int screenX, int screenY) {
  return PixelAt(Sheet(), 479 + ((screenX - 151) % 32 + 32) % 32, 1 + screenY);
}

}  // namespace

TEST(Balls, EightColoursStayApartForCommonColourBlindness) {
  MeanColour colours[8];
  for (int c = 1; c <= 8; ++c) colours[c - 1] = MeanOf(Sheet(), Ball(c), true);
  for (Vision vision : {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan}) {
    for (int i = 0; i < 8; ++i) {
      for (int j = i + 1; j < 8; ++j) {
        EXPECT_GE(DeltaE(SeenAs(colours[i], vision), SeenAs(colours[j], vision)), 17)
            << "colours " << i + 1 << " and " << j + 1 << " under vision " << int(vision);
      }
    }
  }
}

TEST(Balls, BlackIsClearlyTheDarkestBall) {
  const double black = Luminance(MeanOf(Sheet(), Ball(8), true));
  EXPECT_LT(black, 55);
  for (int c = 1; c <= 7; ++c) {
    EXPECT_GT(Luminance(MeanOf(Sheet(), Ball(c), true)), black + 25) << "colour " << c;
  }
}

TEST(Balls, EachColourCarriesItsOwnMark) {
  // the mark sits in the middle of the ball; its pattern of light and dark
  // differs from every other colour's
  auto markShape = [](int c) {
    const Rect r = Ball(c);
    std::vector<double> shape;
    double sum = 0;
    for (int y = r.y1 + 14; y < r.y1 + 28; ++y)
      for (int x = r.x1 + 11; x < r.x1 + 25; ++x) {
        Rgba p = PixelAt(Sheet(), x, y);
        shape.push_back(0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b);
        sum += shape.back();
      }
    for (double& v : shape) v -= sum / shape.size();  // the body colour's level cancels
    return shape;
  };
  for (int i = 1; i <= 8; ++i) {
    for (int j = i + 1; j <= 8; ++j) {
      auto a = markShape(i), b = markShape(j);
      double aa = 0, bb = 0, ab = 0;
      for (size_t k = 0; k < a.size(); ++k) {
        aa += a[k] * a[k];
        bb += b[k] * b[k];
        ab += a[k] * b[k];
      }
      EXPECT_LT(ab / std::sqrt(aa * bb), 0.9) << "marks of " << i << " and " << j << " look alike";
    }
  }
}

TEST(Sheet, RepeatedPiecesAreTheSameInEveryColumn) {
  struct Uniform {
    const char* what;
    Rect rect;  // every column in it must equal the first
  };
  const Uniform pieces[] = {
      {"help strip interior", {170, 410, 339, 476}},
      {"message box middle", {386, 395, 446, 495}},
      {"name field middle", {287, 478, 347, 504}},
  };
  for (const Uniform& piece : pieces) {
    SCOPED_TRACE(piece.what);
    int worst = 0;
    for (int x = piece.rect.x1 + 1; x < piece.rect.x2; ++x)
      for (int y = piece.rect.y1; y < piece.rect.y2; ++y)
        worst = std::max(worst, ChannelDistance(PixelAt(Sheet(), x, y), PixelAt(Sheet(), piece.rect.x1, y)));
    EXPECT_LE(worst, 1);
  }
  // the help strip is opaque where its pieces overlap on screen
  EXPECT_TRUE(AllOpaque(Sheet(), {170, 412, 339, 474}));
}

TEST(Sheet, BackgroundColumnTilesWithoutASeam) {
  auto columnStep = [](int x1, int x2) {
    double sum = 0;
    for (int y = 1; y < 481; ++y) sum += ChannelDistance(PixelAt(Sheet(), x1, y), PixelAt(Sheet(), x2, y));
    return sum / 480;
  };
  double typical = 0;
  for (int x = 479; x < 510; ++x) typical = std::max(typical, columnStep(x, x + 1));
  EXPECT_LE(columnStep(510, 479), typical + 1) << "the last column does not lead into the first";
  EXPECT_TRUE(AllOpaque(Sheet(), {479, 1, 511, 481}));
  EXPECT_TRUE(AllOpaque(Sheet(), {2, 324, 152, 495})) << "the panel is drawn without blending";
}

// Hover copies are drawn without blending, so a clear pixel shows its own
// colour: it must be the background that lies behind it on screen.
TEST(Sheet, HoverCopiesOfArrowsAndSpinButtonsAreMattedWithTheBackground) {
  struct Hover {
    const char* what;
    Rect rect;
    int screenX, screenY;
  };
  std::vector<Hover> hovers = {{"spin counter-clockwise", {302, 323, 388, 390}, 170, 20},
                               {"spin clockwise", {388, 323, 474, 390}, 535, 20}};
  for (int r = 0; r < 9; ++r) {
    hovers.push_back({"left arrow", {320, 8 + 34 * r, 352, 41 + 34 * r}, 190, 87 + 34 * r});
    hovers.push_back({"right arrow", {350, 8 + 34 * r, 382, 41 + 34 * r}, 560, 87 + 34 * r});
  }
  for (const Hover& hover : hovers) {
    SCOPED_TRACE(std::string(hover.what) + " at screen y " + std::to_string(hover.screenY));
    int clear = 0, wrong = 0;
    for (int y = hover.rect.y1; y < hover.rect.y2; ++y) {
      for (int x = hover.rect.x1; x < hover.rect.x2; ++x) {
        Rgba p = PixelAt(Sheet(), x, y);
        if (p.a != 0) continue;
        ++clear;
        Rgba behind = Background(hover.screenX + x - hover.rect.x1, hover.screenY + y - hover.rect.y1);
        behind.a = 0;
        if (ChannelDistance(p, behind) > 2) ++wrong;
      }
    }
    EXPECT_GT(clear, 0);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Sheet, PanelButtonHighlightsAreOpaqueAndShowThePanelAroundThePlate) {
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("button " + std::to_string(k + 1));
    const Rect highlight{155, 322 + 30 * k, 275, 347 + 30 * k};
    EXPECT_TRUE(AllOpaque(Sheet(), highlight));
    // the plate's rounded corner leaves the panel visible at the very corner
    EXPECT_LE(ChannelDistance(PixelAt(Sheet(), 155, 322 + 30 * k), PixelAt(Sheet(), 14, 329 + 30 * k)), 2);
  }
}
