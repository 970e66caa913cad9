// BitmapFont against the fake kit: what it draws (recorded blits) and measures.
#include "common/bitmap_font.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "tests/fake_kit/fake_kit.h"

namespace {

namespace fs = std::filesystem;

// Glyphs with easy advances: 'w' 101, 'n' 13, 'x' 2 (rectangles distinct).
constexpr GlyphEntry ArithmeticGlyphs[] = {
    {'w', 0, 0, 100, 10, 101, 11},
    {'n', 100, 0, 112, 10, 13, 11},
    {'x', 112, 0, 114, 10, 2, 11},
    {0, 0, 0, 0, 0, 0, 0},
};

// A header-only picture is enough: the fake kit sizes pictures from headers.
void WriteTgaHeader(const fs::path& path, int width, int height) {
  // Creates the gfx folder first, since each test's directory is new.
  fs::create_directories(path.parent_path());
  unsigned char header[18] = {};
  header[2] = 2;  // uncompressed true colour
  // Width and height are stored low byte first at offsets 12 to 15, so 256 becomes 0 then 1 and
  // 128 becomes 128 then 0. Offset 16 holds the bit depth.
  header[12] = static_cast<unsigned char>(width & 0xff);
  header[13] = static_cast<unsigned char>(width >> 8);
  header[14] = static_cast<unsigned char>(height & 0xff);
  header[15] = static_cast<unsigned char>(height >> 8);
  header[16] = 32;
  // Only the 18 header bytes are written, with no pixels after them.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(header), sizeof header);
}

// Source rectangle and destination point of one recorded draw, compared field by field by the
// defaulted operator==.
struct Blit {
  float sx1, sy1, sx2, sy2, dx, dy;
  bool operator==(const Blit&) const = default;
};

// Lets gtest print a Blit readably when an expectation fails.
std::ostream& operator<<(std::ostream& out, const Blit& b) {
  return out << "(" << b.sx1 << "," << b.sy1 << ")-(" << b.sx2 << "," << b.sy2 << ") at ("
             << b.dx << "," << b.dy << ")";
}

class BitmapFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeKit::Reset();
    // Each test gets its own folder, named from the run's random seed and the test name, holding
    // only a 256 x 128 font header.
    dir_ = fs::temp_directory_path() /
           ("bitmap_font_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    WriteTgaHeader(dir_ / "gfx" / "font.tga", 256, 128);
    FakeKit::SetInstallDir(dir_.string());
  }
  void TearDown() override {
    std::error_code ignored;
    // Errors are ignored so that a failed clean-up cannot fail the test.
    fs::remove_all(dir_, ignored);
  }

  std::string FontPath() const { return FakeKit::InstallPath("gfx/font.tga"); }

  // The blits of the current frame, each checked to be a blended glyph draw.
  static std::vector<Blit> Blits() {
    std::vector<Blit> blits;
    for (const FakeKit::DrawCall& draw : FakeKit::GetLog().draws) {
      EXPECT_EQ(draw.kind, FakeKit::DrawKind::RegionBlended);
      EXPECT_FALSE(draw.flipX || draw.flipY);
      blits.push_back({draw.sx1, draw.sy1, draw.sx2, draw.sy2, draw.dx, draw.dy});
    }
    // The log is cleared after reading, so each call returns only the draws made since the
    // previous call.
    FakeKit::GetLog().draws.clear();
    return blits;
  }

  static Blit GlyphAt(const BitmapFont& font, GlyphTable table, char c, int x, int y) {
    // The expected blit copies the glyph's rectangle from the table at the index FindGlyph
    // returns, which for these tables is the glyph's position in the table.
    const int index = font.FindGlyph(static_cast<unsigned char>(c));
    EXPECT_GE(index, 0) << c;
    const GlyphEntry& g = table[index];
    return {float(g.left), float(g.top), float(g.right), float(g.bottom), float(x), float(y)};
  }

  fs::path dir_;
};

// One row of the centring table: text drawn between x1 and x2 with the given spacing, the width
// TextWidth must return, and the x of each glyph actually drawn.
struct CentringCase {
  const char* name;
  const char* text;
  int x1, x2, spacing;
  int width;                    // TextWidth
  std::vector<int> glyphXs;     // where DrawTextCentred puts each drawn glyph
};

TEST_F(BitmapFontTest, CentresAndMeasuresPerTheDrawingRules) {
  // Width is the sum of advance plus spacing over found glyphs, and the first glyph goes at x1 +
  // (x2 - x1 - width) / 2 with C++ division. For example, "w" gives (640 - 101) / 2 = 269. "nx"
  // with spacing -1 measures 12 + 1 = 13, starts at (10 - 13) / 2 = -1, and puts 'x' at -1 + 13 -
  // 1 = 11. Widths of 0, -2 and -1 draw nothing at all.
  const std::vector<CentringCase> cases = {
      {"odd remainder rounds toward x1", "w", 0, 640, 0, 101, {269}},
      {"wider than its span starts left of x1", "nx", 0, 10, -1, 13, {-1, 11}},
      {"spacing counts after every glyph", "nn", 0, 100, 2, 30, {35, 50}},
      {"missing characters take no room", "n?n", 0, 26, 0, 26, {0, 13}},
      {"only missing characters measure 0, draw nothing", "ABC", 0, 640, 0, 0, {}},
      {"negative spacing to zero draws nothing", "w", 0, 640, -101, 0, {}},
      {"negative spacing below zero draws nothing", "xx", 0, 640, -3, -2, {}},
      {"empty text measures -1, draws nothing", "", 0, 640, 0, -1, {}},
  };
  BitmapFont font(FontPath().c_str(), ArithmeticGlyphs);
  for (const CentringCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(font.TextWidth(c.text, c.spacing), c.width);
    font.DrawTextCentred(c.text, c.x1, c.x2, 7, c.spacing);
    std::vector<Blit> expected;
    // Expected blits pair each found glyph, in order, with the next listed x, and stop when the
    // list runs out, so rows with no positions expect no blits.
    for (const char* p = c.text; *p && expected.size() < c.glyphXs.size(); ++p) {
      if (font.FindGlyph(static_cast<unsigned char>(*p)) < 0) continue;
      expected.push_back(GlyphAt(font, ArithmeticGlyphs, *p, c.glyphXs[expected.size()], 7));
    }
    EXPECT_EQ(Blits(), expected);
  }
}

TEST_F(BitmapFontTest, DrawTextStillDrawsOverlappingGlyphsWithNegativeSpacing) {
  BitmapFont font(FontPath().c_str(), ArithmeticGlyphs);
  // DrawText does no measuring: each glyph goes at the current x, which then moves by advance plus
  // spacing. Here that gives 50, then 50 + 2 - 3 = 49, then 48, even though the glyphs overlap.
  font.DrawText("xxn", 50, 3, -3);
  EXPECT_EQ(Blits(), (std::vector<Blit>{GlyphAt(font, ArithmeticGlyphs, 'x', 50, 3),
                                        GlyphAt(font, ArithmeticGlyphs, 'x', 49, 3),
                                        GlyphAt(font, ArithmeticGlyphs, 'n', 48, 3)}));
  font.DrawText("", 50, 3, 0);
  EXPECT_TRUE(Blits().empty());
}

TEST_F(BitmapFontTest, FindGlyphScansToTheTerminatorAndNeverFindsZero) {
  BitmapFont font(FontPath().c_str(), ArithmeticGlyphs);
  // FindGlyph returns the table position of the character. The zero entry ends the scan, so 0
  // itself is never found.
  EXPECT_EQ(font.FindGlyph('w'), 0);
  EXPECT_EQ(font.FindGlyph('x'), 2);
  EXPECT_EQ(font.FindGlyph('W'), -1);  // case-sensitive
  EXPECT_EQ(font.FindGlyph(0), -1);
  EXPECT_EQ(font.FindGlyph(0xE9), -1);  // bytes above 127 are looked up like any other
}

TEST_F(BitmapFontTest, MenuFontTrailingSpacesAndMissingLowerCase) {
  BitmapFont font(FontPath().c_str(), MenuFontGlyphs());
  // Four trailing spaces add 32 to the width, so padding shifts the centred start left by half of
  // that, 16.
  const int padded = font.TextWidth("BALLS LEFT    ", 0);
  const int bare = font.TextWidth("BALLS LEFT", 0);
  EXPECT_EQ(padded - bare, 32);

  font.DrawTextCentred("BALLS LEFT    ", 115, 640, 29, 0);
  const float paddedX = Blits().front().dx;
  font.DrawTextCentred("BALLS LEFT", 115, 640, 29, 0);
  EXPECT_EQ(Blits().front().dx, paddedX + 16);

  // Lowercase letters are absent from the menu font: 'b' adds nothing to the width and is not
  // drawn, leaving only 'A'.
  EXPECT_EQ(font.TextWidth("Ab", 0), 15);
  font.DrawText("Ab", 10, 20, 0);
  EXPECT_EQ(Blits(), (std::vector<Blit>{{1, 1, 15, 16, 10, 20}}));

  // Text with no found glyph measures 0, and centred drawing draws nothing.
  EXPECT_EQ(font.TextWidth("abc", 0), 0);
  font.DrawTextCentred("abc", 0, 640, 20, 0);
  EXPECT_TRUE(Blits().empty());
}

TEST_F(BitmapFontTest, NumbersAreFormattedInDecimalAndCentred) {
  BitmapFont font(FontPath().c_str(), MenuFontGlyphs());
  const GlyphTable menu = MenuFontGlyphs();
  struct NumberCase {
    int32_t value;
    const char* text;
  };
  for (const NumberCase& c : {NumberCase{-5, "-5"}, NumberCase{0, "0"}, NumberCase{1234, "1234"},
                              NumberCase{INT32_MIN, "-2147483648"}}) {
    SCOPED_TRACE(c.text);
    // The number is written out in decimal, INT32_MIN included with its full sign and digits, and
    // centred in the 80-pixel span from 420 to 500.
    font.DrawNumberCentred(c.value, 420, 500, 29, 0);
    const std::vector<Blit> blits = Blits();
    ASSERT_EQ(blits.size(), std::string(c.text).size());
    // The expected start uses the same centring sum as DrawTextCentred; then each glyph moves x by
    // its own advance from the menu table.
    int x = 420 + (80 - font.TextWidth(c.text, 0)) / 2;
    for (size_t i = 0; i < blits.size(); ++i) {
      EXPECT_EQ(blits[i], GlyphAt(font, menu, c.text[i], x, 29));
      x += menu[font.FindGlyph(static_cast<unsigned char>(c.text[i]))].advance;
    }
  }
}

TEST_F(BitmapFontTest, AbsentTextDrawsNothingAndMeasuresMinusOne) {
  BitmapFont font(FontPath().c_str(), ArithmeticGlyphs);
  // A null text is measured as -1 like the empty string, and neither drawing call records a blit.
  EXPECT_EQ(font.TextWidth(nullptr, 0), -1);
  font.DrawText(nullptr, 0, 0, 0);
  font.DrawTextCentred(nullptr, 0, 640, 0, 0);
  EXPECT_TRUE(Blits().empty());
}

TEST_F(BitmapFontTest, LoadsItsPictureOnceAndReleasesIt) {
  {
    BitmapFont font(FontPath().c_str(), ArithmeticGlyphs);
    ASSERT_NE(font.Image(), nullptr);
    // The picture is loaded once at construction and is 256 wide, as the written header says.
    EXPECT_EQ(font.Image()->Width(), 256);
    EXPECT_EQ(FakeKit::GetLog().loadedImages, std::vector<std::string>{"gfx/font.tga"});

    // After Release the font has no picture and acts as one with no glyphs: lookups fail, widths
    // are -1 and no draw call records anything.
    font.Release();
    EXPECT_EQ(font.Image(), nullptr);
    EXPECT_EQ(FakeKit::GetLog().releasedImages, std::vector<std::string>{"gfx/font.tga"});
    EXPECT_EQ(font.FindGlyph('w'), -1);
    EXPECT_EQ(font.TextWidth("w", 0), -1);
    font.DrawText("w", 0, 0, 0);
    font.DrawTextCentred("w", 0, 640, 0, 0);
    font.DrawNumberCentred(7, 0, 640, 0, 0);
    EXPECT_TRUE(Blits().empty());
  }  // destroying a released font releases nothing twice
  // The destructor at the closing brace added no second release.
  EXPECT_EQ(FakeKit::GetLog().releasedImages.size(), 1u);

  // A default-constructed font measures and looks up like a released one.
  BitmapFont empty;
  EXPECT_EQ(empty.TextWidth("w", 0), -1);
  EXPECT_EQ(empty.FindGlyph('w'), -1);
}

TEST_F(BitmapFontTest, AFontWhosePictureIsMissingStillMeasures) {
  BitmapFont font(FakeKit::InstallPath("gfx/missing.jpg").c_str(), MenuFontGlyphs());
  // A missing picture file shows one message box. The font still keeps a picture object and its
  // glyph table, so width and lookup still work.
  ASSERT_EQ(FakeKit::GetLog().messageBoxes.size(), 1u);
  EXPECT_EQ(FakeKit::GetLog().messageBoxes[0].second, "file not found or out of memory");
  EXPECT_NE(font.Image(), nullptr);
  EXPECT_EQ(font.TextWidth("A", 0), 15);
  EXPECT_EQ(font.FindGlyph('A'), 0);
  font.DrawTextCentred("A", 0, 640, 0, 0);  // blits of a picture without pixels show nothing
  EXPECT_TRUE(Blits().empty());
}

}  // namespace
