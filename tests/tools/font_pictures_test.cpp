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

TEST_F(FontPicturesTest, SpriteRegionsAreWhereTheGameDrawsThemFrom) {
  struct Expected {
    const char* name;
    int x1, y1, x2, y2;
  };
  const Expected regions[] = {
      {"difficulty hard highlight", 0, 48, 256, 64},
      {"difficulty average highlight", 256, 48, 512, 64},
      {"difficulty hard", 0, 64, 256, 82},
      {"difficulty average", 256, 64, 512, 82},
      {"mode block time attack", 1, 87, 151, 192},
      {"mode block top score", 152, 87, 302, 192},
      {"mode block puzzle", 303, 87, 453, 192},
      {"options column", 1, 198, 151, 404},
      {"counter strip middle", 26, 199, 123, 224},
      {"counter strip left end", 11, 199, 25, 224},
      {"counter strip right end", 123, 199, 139, 224},
      {"speed bar 1", 205, 20, 228, 38},
      {"speed bar 5", 205, 20, 300, 38},
      {"board backdrop", 191, 192, 511, 512},
  };
  for (const Expected& e : regions) {
    const NamedRegion* region = Region(*menu_, e.name);
    ASSERT_NE(region, nullptr) << e.name;
    EXPECT_TRUE(region->x1 == e.x1 && region->y1 == e.y1 && region->x2 == e.x2 &&
                region->y2 == e.y2)
        << e.name;
  }
  for (const NamedRegion& region : menu_->regions) {
    EXPECT_TRUE(region.x1 >= 0 && region.y1 >= 0 && region.x2 <= 512 && region.y2 <= 512 &&
                region.x1 < region.x2 && region.y1 < region.y2)
        << region.name;
  }
}

// Where the game prints MenuFont text over sprites, the ground must be the
// glyph cells' own black, or every text would show as a box.
TEST_F(FontPicturesTest, TextWindowsShareTheGlyphCellGround) {
  struct Window {
    const char* name;
    int x1, y1, x2, y2;
  };
  const Window windows[] = {
      {"time attack value", 1 + 12, 87 + 72, 1 + 138, 87 + 92},
      {"top score value", 152 + 12, 87 + 72, 152 + 138, 87 + 92},
      {"puzzle value", 303 + 12, 87 + 72, 303 + 138, 87 + 92},
      {"counter strip middle, text rows", 26, 199 + 4, 123, 199 + 20},
      {"effects bar trough", 26, 243, 126, 261},
      {"music bar trough", 26, 293, 126, 311},
      {"speed bar ground", 205, 20, 210, 30},
  };
  for (const Window& w : windows) {
    EXPECT_LT(InkIn(*menuPixels_, w.x1, w.y1, w.x2, w.y2, 0).brightest, 24) << w.name;
  }
}

TEST_F(FontPicturesTest, SpeedBarStepsGrowFromLeftToRight) {
  int previous = 0;
  for (int step = 0; step < 5; ++step) {
    const int x1 = GlyphLayout::SpeedBarLeft + 5 + 18 * step;
    const Ink ink = InkIn(*menuPixels_, x1, GlyphLayout::SpeedBarTop, x1 + 18,
                          GlyphLayout::SpeedBarBottom, 60);
    EXPECT_GT(ink.count, previous) << "step " << step + 1;
    previous = ink.count;
  }
}

// The labels replace part of the menu's difficulty button: their edges must
// continue menu.jpg's button seamlessly; hard is on the left, average (the
// longer word) on the right.
TEST_F(FontPicturesTest, DifficultyLabelsContinueTheMenuButton) {
  ASSERT_TRUE(buttonPixels_->Ok());
  const int buttonTop = kMenuButtonHeight;  // the difficulty button's band in menu.jpg
  for (int labelLeft : {0, 256}) {
    for (int row = 0; row < 18; ++row) {
      for (int x : {0, 3, 8, 20, 235, 248, 252, 255}) {
        const Pixel label = At(*menuPixels_, labelLeft + x, 64 + row);
        const Pixel button = At(*buttonPixels_, x, buttonTop + 11 + row);
        EXPECT_NEAR(label.r, button.r, 24) << labelLeft << ": " << x << "," << row;
        EXPECT_NEAR(label.b, button.b, 24) << labelLeft << ": " << x << "," << row;
      }
    }
  }
  auto textSpan = [&](int labelLeft) {
    int first = 256, last = -1;
    for (int y = 64; y < 82; ++y) {
      for (int x = 20; x < 236; ++x) {  // inside the plate's rim
        if (At(*menuPixels_, labelLeft + x, y).Brightness() > 200) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    }
    return last - first;
  };
  EXPECT_LT(textSpan(0), textSpan(256));
}

}  // namespace
