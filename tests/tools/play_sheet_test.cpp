// The playing screen's sheet: ball colours that everyone can tell apart,
// pieces that repeat without seams, and hover copies that look right when
// drawn without blending.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "art_support.h"
#include "game/layout/screen_layout.h"

namespace {

const Picture& Sheet() { return PictureFor("gfx/play2.tga"); }

namespace Play = Layout::Playing;

Rect FromLayout(const Layout::Rect& r) { return {r.x1, r.y1, r.x2, r.y2}; }
Rect Ball(int c) { return FromLayout(Play::Ball(c)); }

// What the background column shows at screen (x, y) of the playing screen.
Rgba Background(int screenX, int screenY) {
  const Layout::Piece& column = Play::BackgroundColumn;
  const int width = column.source.Width();
  return PixelAt(Sheet(), column.source.x1 + ((screenX - column.x) % width + width) % width,
                 column.source.y1 + screenY - column.y);
}

// The help strip between the rounded corners of its two ends.
Rect HelpStripInterior() {
  return {Play::StripLeftEnd.source.x1 + 16, Play::StripMiddle.source.y1, Play::StripRightEnd.source.x2 - 12,
          Play::StripMiddle.source.y2};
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
      {"help strip interior", HelpStripInterior()},
      {"message box middle", FromLayout(Layout::MessageBox::Middle.source)},
      {"name field middle", FromLayout(Layout::MessageBox::FieldMiddle.source)},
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
  const Rect strip = HelpStripInterior();
  EXPECT_TRUE(AllOpaque(Sheet(), {strip.x1, strip.y1 + 2, strip.x2, strip.y2 - 2}));
}

TEST(Sheet, BackgroundColumnTilesWithoutASeam) {
  const Layout::Rect column = Play::BackgroundColumn.source;
  auto columnStep = [&](int x1, int x2) {
    double sum = 0;
    for (int y = column.y1; y < column.y2; ++y)
      sum += ChannelDistance(PixelAt(Sheet(), x1, y), PixelAt(Sheet(), x2, y));
    return sum / column.Height();
  };
  double typical = 0;
  for (int x = column.x1; x < column.x2 - 2; ++x) typical = std::max(typical, columnStep(x, x + 1));
  EXPECT_LE(columnStep(column.x2 - 1, column.x1), typical + 1) << "the last column does not lead into the first";
  EXPECT_TRUE(AllOpaque(Sheet(), FromLayout(column)));
  EXPECT_TRUE(AllOpaque(Sheet(), FromLayout(Play::LowerLeftPanel.source))) << "the panel is drawn without blending";
}

// Hover copies are drawn without blending, so a clear pixel shows its own
// colour: it must be the background that lies behind it on screen.
TEST(Sheet, HoverCopiesOfArrowsAndSpinButtonsAreMattedWithTheBackground) {
  std::vector<Layout::ButtonPlace> hovers = {Play::SpinCounterClockwiseButton, Play::SpinClockwiseButton};
  for (int r = 0; r < Play::RowCount; ++r) {
    hovers.push_back(Play::LeftArrowButton(r));
    hovers.push_back(Play::RightArrowButton(r));
  }
  for (const Layout::ButtonPlace& hover : hovers) {
    SCOPED_TRACE("hot spot " + std::to_string(hover.index));
    const Layout::Rect rect = hover.Highlight();
    int clear = 0, wrong = 0;
    for (int y = rect.y1; y < rect.y2; ++y) {
      for (int x = rect.x1; x < rect.x2; ++x) {
        Rgba p = PixelAt(Sheet(), x, y);
        if (p.a != 0) continue;
        ++clear;
        Rgba behind = Background(hover.x + x - rect.x1, hover.y + y - rect.y1);
        behind.a = 0;
        if (ChannelDistance(p, behind) > 2) ++wrong;
      }
    }
    EXPECT_GT(clear, 0);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Sheet, PanelButtonHighlightsAreOpaqueAndShowThePanelAroundThePlate) {
  const Layout::Piece& panel = Play::LowerLeftPanel;
  for (const Layout::ButtonPlace& button : {Play::TutorialButton, Play::RestartButton, Play::QuitToMenuButton}) {
    SCOPED_TRACE("button " + std::to_string(button.index));
    EXPECT_TRUE(AllOpaque(Sheet(), FromLayout(button.Highlight())));
    // the plate's rounded corner leaves the panel visible at the very corner:
    // the highlight's corner is the panel's pixel under the button
    const Rgba panelUnder = PixelAt(Sheet(), panel.source.x1 + button.x - panel.x, panel.source.y1 + button.y - panel.y);
    EXPECT_LE(ChannelDistance(PixelAt(Sheet(), button.srcX, button.srcY), panelUnder), 2);
  }
}
