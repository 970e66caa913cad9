// The two font pictures as the kit reads them back: every glyph of every
// table holds ink inside its own rectangle, and the menu font's sprite
// regions are where the game draws them from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>

#include <unistd.h>

#include "common/glyph_layout.h"
#include "game/layout/screen_layout.h"
#include "platform/image_decode.h"

#include "tools/art/main_menu.h"
#include "tools/art/pictures.h"

namespace {

namespace fs = std::filesystem;

struct Pixel {
  int r, g, b, a;
  int Brightness() const { return std::max({r, g, b}); }
};

class FontPicturesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One folder per process: test programs run side by side must not share it.
    dir_ = new fs::path(fs::temp_directory_path() /
                        ("font_pictures_test-" + std::to_string(getpid())));
    fs::remove_all(*dir_);
    menu_ = new Picture(PaintMenuFontPicture());
    panel_ = new Picture(PaintPanelFontPicture());
    Picture buttons = PaintMenuButtonsPicture();
    for (const Picture* picture : {menu_, panel_, &buttons}) {
      ASSERT_TRUE(SavePicture(*picture, dir_->string())) << picture->file;
    }
    menuPixels_ = new DecodedPicture(DecodePictureFile((*dir_ / "gfx/font2.jpg").string()));
    panelPixels_ = new DecodedPicture(DecodePictureFile((*dir_ / "gfx/font.tga").string()));
    buttonPixels_ = new DecodedPicture(DecodePictureFile((*dir_ / "gfx/menu.jpg").string()));
    for (const DecodedPicture* picture : {menuPixels_, panelPixels_, buttonPixels_}) {
      ASSERT_TRUE(picture->Ok()) << picture->error;
    }
  }
  static void TearDownTestSuite() {
    delete menu_;
    delete panel_;
    delete menuPixels_;
    delete panelPixels_;
    delete buttonPixels_;
    std::error_code ignored;
    fs::remove_all(*dir_, ignored);
    delete dir_;
  }

  static Pixel At(const DecodedPicture& picture, int x, int y) {
    const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  // The brightest pixel and the number of pixels at least `bright` in a rectangle.
  struct Ink {
    int brightest = 0, count = 0;
  };
  static Ink InkIn(const DecodedPicture& picture, int x1, int y1, int x2, int y2, int bright) {
    Ink ink;
    for (int y = y1; y < y2; ++y) {
      for (int x = x1; x < x2; ++x) {
        const Pixel p = At(picture, x, y);
        const int shown = p.Brightness() * p.a / 255;
        ink.brightest = std::max(ink.brightest, shown);
        if (shown >= bright) ++ink.count;
      }
    }
    return ink;
  }

  static const NamedRegion* Region(const Picture& picture, const std::string& name) {
    for (const NamedRegion& region : picture.regions) {
      if (region.name == name) return &region;
    }
    return nullptr;
  }

  static fs::path* dir_;
  static Picture* menu_;
  static Picture* panel_;
  static DecodedPicture* menuPixels_;
  static DecodedPicture* panelPixels_;
  static DecodedPicture* buttonPixels_;
};

fs::path* FontPicturesTest::dir_ = nullptr;
Picture* FontPicturesTest::menu_ = nullptr;
Picture* FontPicturesTest::panel_ = nullptr;
DecodedPicture* FontPicturesTest::menuPixels_ = nullptr;
DecodedPicture* FontPicturesTest::panelPixels_ = nullptr;
DecodedPicture* FontPicturesTest::buttonPixels_ = nullptr;

std::string GlyphName(unsigned char c) { return std::string("glyph '") + char(c) + "'"; }

TEST_F(FontPicturesTest, AreWrittenInTheFormatsAndSizesTheGameLoads) {
  ASSERT_TRUE(menuPixels_->Ok()) << menuPixels_->error;
  ASSERT_TRUE(panelPixels_->Ok()) << panelPixels_->error;
  EXPECT_EQ(menu_->file, "gfx/font2.jpg");
  EXPECT_EQ(panel_->file, "gfx/font.tga");
  EXPECT_EQ(menuPixels_->width, GlyphLayout::MenuFontPictureWidth);
  EXPECT_EQ(menuPixels_->height, GlyphLayout::MenuFontPictureHeight);
  EXPECT_EQ(panelPixels_->width, GlyphLayout::PanelFontPictureWidth);
  EXPECT_EQ(panelPixels_->height, GlyphLayout::PanelFontPictureHeight);
}

TEST_F(FontPicturesTest, EveryGlyphIsRegisteredWhereItsTableSaysAndHoldsInk) {
  struct FontCase {
    const char* name;
    const Picture* picture;
    const DecodedPicture* pixels;
    std::span<const GlyphEntry> entries;
  };
  const FontCase fonts[] = {
      {"menu", menu_, menuPixels_, GlyphLayout::MenuFontEntries()},
      {"panel and launcher", panel_, panelPixels_, GlyphLayout::LauncherFontEntries()},
  };
  for (const FontCase& font : fonts) {
    SCOPED_TRACE(font.name);
    ASSERT_TRUE(font.pixels->Ok());
    for (const GlyphEntry& g : font.entries) {
      SCOPED_TRACE(GlyphName(g.character));
      const NamedRegion* region = Region(*font.picture, GlyphName(g.character));
      ASSERT_NE(region, nullptr);
      EXPECT_TRUE(region->x1 == g.left && region->y1 == g.top && region->x2 == g.right &&
                  region->y2 == g.bottom);
      const Ink ink = InkIn(*font.pixels, g.left, g.top, g.right, g.bottom, 160);
      if (g.character == ' ') {
        EXPECT_LT(ink.brightest, 40);  // a blank cell: dark ground or transparent
      } else {
        EXPECT_GE(ink.count, 2);  // even a full stop shows a few bright pixels
      }
      if (font.picture == panel_ && g.character != ' ') {
        // the last column and row hold only the shadow: a glyph painted too
        // large for its rectangle would be cut there
        EXPECT_EQ(InkIn(*font.pixels, g.right - 1, g.top, g.right, g.bottom, 128).count, 0);
        EXPECT_EQ(InkIn(*font.pixels, g.left, g.bottom - 1, g.right, g.bottom, 128).count, 0);
      }
    }
  }
}

// Nothing of a glyph may spill beyond its rectangle, where the game never
// draws it from: the panel picture is transparent outside its glyphs, and the
// menu picture's glyph rows are black ground outside glyphs and the speed bar.
TEST_F(FontPicturesTest, GlyphInkStaysInsideItsRectangle) {
  auto inGlyph = [](std::span<const GlyphEntry> entries, int x, int y) {
    return std::any_of(entries.begin(), entries.end(), [&](const GlyphEntry& g) {
      return x >= g.left && x < g.right && y >= g.top && y < g.bottom;
    });
  };
  int strayPanel = 0, strayMenu = 0;
  for (int y = 0; y < panelPixels_->height; ++y) {
    for (int x = 0; x < panelPixels_->width; ++x) {
      if (At(*panelPixels_, x, y).a > 0 && !inGlyph(GlyphLayout::LauncherFontEntries(), x, y)) {
        ++strayPanel;
      }
    }
  }
  using namespace GlyphLayout;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < menuPixels_->width; ++x) {
      const bool speedBar =
          x >= SpeedBarLeft && x < SpeedBarRight && y >= SpeedBarTop && y < SpeedBarBottom;
      if (!speedBar && !inGlyph(MenuFontEntries(), x, y) &&
          At(*menuPixels_, x, y).Brightness() > 48) {
        ++strayMenu;
      }
    }
  }
  EXPECT_EQ(strayPanel, 0);
  EXPECT_EQ(strayMenu, 0);
}

TEST_F(FontPicturesTest, VolumeBarSegmentsAreSolidBlocks) {
  for (unsigned char c : {GlyphLayout::MusicBarSegment, GlyphLayout::EffectsBarSegment}) {
    const GlyphEntry* g = nullptr;
    for (const GlyphEntry& entry : GlyphLayout::MenuFontEntries()) {
      if (entry.character == c) g = &entry;
    }
    ASSERT_NE(g, nullptr);
    for (int y = g->top; y < g->bottom; ++y) {
      for (int x = g->left; x < g->right; ++x) {
        ASSERT_GT(At(*menuPixels_, x, y).Brightness(), 60) << c << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(FontPicturesTest, SpriteRegionsLieInsideThePicture) {
  for (const NamedRegion& region : menu_->regions) {
    EXPECT_TRUE(region.x1 >= 0 && region.y1 >= 0 && region.x2 <= GlyphLayout::MenuFontPictureWidth &&
                region.y2 <= GlyphLayout::MenuFontPictureHeight && region.x1 < region.x2 && region.y1 < region.y2)
        << region.name;
  }
}

// Where the game prints MenuFont text over sprites, the ground must be the
// glyph cells' own black, or every text would show as a box.
TEST_F(FontPicturesTest, TextWindowsShareTheGlyphCellGround) {
  using namespace Layout::Playing;
  struct Window {
    const char* name;
    int x1, y1, x2, y2;
  };
  // The value window inside a mode block.
  auto value = [](const char* name, const Layout::Rect& block) {
    return Window{name, block.x1 + 12, block.y1 + 72, block.x1 + 138, block.y1 + 92};
  };
  // A bar's trough in the options column, for its place on the screen.
  auto trough = [](const char* name, int screenY, int width) {
    const int x = BarLeft - OptionsColumn.x + OptionsColumn.source.x1;
    const int y = screenY - OptionsColumn.y + OptionsColumn.source.y1;
    return Window{name, x, y, x + width, y + 18};
  };
  const Layout::Rect counter = CounterStrip[0].source;
  const Window windows[] = {
      value("time attack value", TimeAttackBlock),
      value("top score value", TopScoreBlock),
      value("puzzle value", PuzzleBlock),
      {"counter strip middle, text rows", counter.x1, counter.y1 + 4, counter.x2, counter.y1 + 20},
      trough("effects bar trough", EffectsBarY, BarRight - BarLeft),
      trough("music bar trough", MusicBarY, BarRight - BarLeft),
      {"speed bar ground", SpeedBar(0).x1, SpeedBar(0).y1, SpeedBar(0).x2, SpeedBar(0).y1 + 10},
  };
  for (const Window& w : windows) {
    EXPECT_LT(InkIn(*menuPixels_, w.x1, w.y1, w.x2, w.y2, 0).brightest, 24) << w.name;
  }
}

TEST_F(FontPicturesTest, SpeedBarStepsGrowFromLeftToRight) {
  int previous = 0;
  for (int step = 0; step < 5; ++step) {
    const Layout::Rect shown = Layout::Playing::SpeedBar(step + 1);
    const int x1 = Layout::Playing::SpeedBar(step).x2;
    const Ink ink = InkIn(*menuPixels_, x1, shown.y1, shown.x2, shown.y2, 60);
    EXPECT_GT(ink.count, previous) << "step " << step + 1;
    previous = ink.count;
  }
}

// The labels replace part of the menu's difficulty button: their edges must
// continue menu.jpg's button seamlessly; hard is on the left, average (the
// longer word) on the right.
TEST_F(FontPicturesTest, DifficultyLabelsContinueTheMenuButton) {
  ASSERT_TRUE(buttonPixels_->Ok());
  using namespace Layout::MainMenu;
  const int buttonTop = kMenuButtonHeight;  // the difficulty button's band in menu.jpg
  // the label's first row lies this far into the button on the screen
  const int labelRow = HardLabel.y - (Buttons.y + buttonTop);
  for (const Layout::Piece& labelPiece : {HardLabel, AverageLabel}) {
    const Layout::Rect label_ = labelPiece.source;
    const int labelLeft = label_.x1;
    for (int row = 0; row < label_.Height(); ++row) {
      for (int x : {0, 3, 8, 20, 235, 248, 252, 255}) {
        const Pixel label = At(*menuPixels_, labelLeft + x, label_.y1 + row);
        const Pixel button = At(*buttonPixels_, x, buttonTop + labelRow + row);
        EXPECT_NEAR(label.r, button.r, 24) << labelLeft << ": " << x << "," << row;
        EXPECT_NEAR(label.b, button.b, 24) << labelLeft << ": " << x << "," << row;
      }
    }
  }
  auto textSpan = [&](const Layout::Rect& label) {
    int first = label.Width(), last = -1;
    for (int y = label.y1; y < label.y2; ++y) {
      for (int x = 20; x < label.Width() - 20; ++x) {  // inside the plate's rim
        if (At(*menuPixels_, label.x1 + x, y).Brightness() > 200) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    }
    return last - first;
  };
  EXPECT_LT(textSpan(HardLabel.source), textSpan(AverageLabel.source));
}

}  // namespace
