// The three shipped glyph tables: the fixed rows, the picture's row bands,
// well-formed entries, and room for the texts the programs draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "common/bitmap_font.h"
#include "common/glyph_layout.h"

namespace {

// One shipped font as the tests below see it: the zero-ended table, a span over the same entries,
// and the picture size that every entry's rectangle must stay inside.
struct Font {
  const char* name;
  GlyphTable table;
  std::span<const GlyphEntry> entries;
  int pictureWidth, pictureHeight;
};

// The launcher font is checked against the panel font's picture size, because its glyphs are cut
// from that same picture; HoldExactlyTheirCharactersOnceEach checks that the launcher's entries
// repeat the panel's.
std::vector<Font> AllFonts() {
  return {
      {"MenuFont", MenuFontGlyphs(), GlyphLayout::MenuFontEntries(),
       GlyphLayout::MenuFontPictureWidth, GlyphLayout::MenuFontPictureHeight},
      {"PanelFont", PanelFontGlyphs(), GlyphLayout::PanelFontEntries(),
       GlyphLayout::PanelFontPictureWidth, GlyphLayout::PanelFontPictureHeight},
      {"LauncherFont", LauncherFontGlyphs(), GlyphLayout::LauncherFontEntries(),
       GlyphLayout::PanelFontPictureWidth, GlyphLayout::PanelFontPictureHeight},
  };
}

// Linear scan that stops at the entry whose character is 0, so every table must end with such an
// entry; it returns the first match, which would hide a duplicate, or nullptr when the character
// is absent.
const GlyphEntry* Find(GlyphTable table, unsigned char c) {
  for (const GlyphEntry* g = table; g->character != 0; ++g) {
    if (g->character == c) return g;
  }
  return nullptr;
}

// Pen movement of a text with spacing 0, as the font measures it.
int Width(GlyphTable table, const std::string& text) {
  // A character the table lacks adds nothing rather than failing, so a text with an unknown
  // character measures short; for example "AI" in the menu font is 15 + 5 = 20.
  int width = 0;
  for (char c : text) {
    if (const GlyphEntry* g = Find(table, static_cast<unsigned char>(c))) width += g->advance;
  }
  return width;
}

// Both ends are included, so Range('0', '9') gives ten characters.
std::string Range(char first, char last) {
  std::string s;
  for (char c = first; c <= last; ++c) s += c;
  return s;
}

// Takes a copy and sorts it, so two character sets compare equal whatever order the table lists
// them in.
std::string Sorted(std::string s) {
  std::sort(s.begin(), s.end());
  return s;
}

// Rectangles are half-open, with right and bottom exclusive, so two glyphs that share an edge
// (a.right == b.left) do not count as overlapping.
bool Overlap(const GlyphEntry& a, const GlyphEntry& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Pins the exact rectangle, advance and cell height of sample characters in each table, so any
// change to these entries in the layout must be mirrored here.
TEST(GlyphTables, HoldTheFixedRowsExactly) {
  struct Row {
    GlyphTable table;
    unsigned char c;
    int left, top, right, bottom, advance, cellHeight;
  };
  // For example, menu 'I' spans 120..124, which is 4 wide with an advance of 5, inside the
  // width..width+2 range that EntriesAreWellFormedAndDoNotOverlap requires.
  const Row rows[] = {
      {MenuFontGlyphs(), 'A', 1, 1, 15, 16, 15, 16},
      {MenuFontGlyphs(), 'I', 120, 1, 124, 16, 5, 16},
      {MenuFontGlyphs(), 'W', 301, 1, 319, 16, 19, 16},
      {MenuFontGlyphs(), ' ', 500, 1, 508, 16, 8, 17},
      {MenuFontGlyphs(), '@', 175, 20, 182, 38, 9, 18},
      {MenuFontGlyphs(), '#', 187, 20, 194, 38, 9, 18},
      {PanelFontGlyphs(), 'A', 0, 0, 9, 10, 10, 11},
      {PanelFontGlyphs(), 'g', 46, 24, 53, 36, 8, 13},
      {PanelFontGlyphs(), 'i', 63, 24, 66, 34, 4, 11},
      {PanelFontGlyphs(), ' ', 1, 100, 8, 108, 8, 8},
      {LauncherFontGlyphs(), '@', 0, 108, 24, 127, 25, 20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("character '") + char(row.c) + "'");
    // ASSERT_NE ends the test when the character is missing, so g is never dereferenced as null
    // below.
    const GlyphEntry* g = Find(row.table, row.c);
    ASSERT_NE(g, nullptr);
    // Comparing two vectors reports all six fields in one failure message instead of six separate
    // ones.
    EXPECT_EQ((std::vector<int>{g->left, g->top, g->right, g->bottom, g->advance, g->cellHeight}),
              (std::vector<int>{row.left, row.top, row.right, row.bottom, row.advance,
                                row.cellHeight}));
  }
}

TEST(GlyphTables, HoldExactlyTheirCharactersOnceEach) {
  // The common part is 1 + 10 + 26 = 37 characters; menu adds 18 marks for 55, and panel adds 26
  // lower-case letters and 17 marks for 80.
  const std::string common = " " + Range('0', '9') + Range('A', 'Z');
  const std::string menu = common + "!\"#$%()+,-./:<=>?@";
  const std::string panel = common + Range('a', 'z') + "!\"$%()+,-./:<=>?'";
  const struct {
    GlyphTable table;
    std::span<const GlyphEntry> entries;
    std::string characters;
  } fonts[] = {
      {MenuFontGlyphs(), GlyphLayout::MenuFontEntries(), menu},
      {PanelFontGlyphs(), GlyphLayout::PanelFontEntries(), panel},
      {LauncherFontGlyphs(), GlyphLayout::LauncherFontEntries(), panel + "@"},
  };
  // These counts guard the expected strings themselves, so a typo in them cannot quietly weaken
  // the comparison below.
  EXPECT_EQ(menu.size(), 55u);
  EXPECT_EQ(panel.size(), 80u);
  for (const auto& font : fonts) {
    std::string found;
    size_t n = 0;
    while (font.table[n].character != 0) found += static_cast<char>(font.table[n++].character);
    EXPECT_EQ(Sorted(found), Sorted(font.characters));  // also catches duplicates
    // The span must not include the terminator, and the ASSERT makes sure indexing the launcher
    // entries below stays in range.
    ASSERT_EQ(font.entries.size(), n);
    EXPECT_EQ(font.entries.data(), font.table);  // the painter and the game share one table
  }
  // The launcher shows the panel's glyphs from the same picture, plus the at sign.
  const auto panelEntries = GlyphLayout::PanelFontEntries();
  const auto launcherEntries = GlyphLayout::LauncherFontEntries();
  // Launcher entry i must equal panel entry i for all 80 panel entries, which leaves the extra '@'
  // as the launcher's last entry; cellHeight is not compared.
  for (size_t i = 0; i < panelEntries.size(); ++i) {
    const GlyphEntry& a = panelEntries[i];
    const GlyphEntry& b = launcherEntries[i];
    EXPECT_TRUE(a.character == b.character && a.left == b.left && a.top == b.top &&
                a.right == b.right && a.bottom == b.bottom && a.advance == b.advance)
        << a.character;
  }
}

TEST(GlyphTables, EntriesAreWellFormedAndDoNotOverlap) {
  for (const Font& font : AllFonts()) {
    SCOPED_TRACE(font.name);
    for (size_t i = 0; i < font.entries.size(); ++i) {
      const GlyphEntry& g = font.entries[i];
      SCOPED_TRACE(std::string("glyph '") + char(g.character) + "'");
      // Sizes are half-open differences: menu 'A' at 1..15 is 14 wide with an advance of 15, and
      // 1..16 is 15 high in a cell of 16.
      const int width = g.right - g.left, height = g.bottom - g.top;
      EXPECT_GT(width, 0);
      EXPECT_GT(height, 0);
      EXPECT_TRUE(g.left >= 0 && g.top >= 0 && g.right <= font.pictureWidth &&
                  g.bottom <= font.pictureHeight);
      // The advance may add at most two columns of spacing beyond the ink, and the cell height at
      // most two rows.
      EXPECT_GE(g.advance, width);
      EXPECT_LE(g.advance, width + 2);
      EXPECT_GE(g.cellHeight, height);
      EXPECT_LE(g.cellHeight, height + 2);
      // Each unordered pair is tested once by starting j after i.
      for (size_t j = i + 1; j < font.entries.size(); ++j) {
        EXPECT_FALSE(Overlap(g, font.entries[j])) << "with '" << font.entries[j].character << "'";
      }
    }
  }
}

// Each character lies in the band of the picture that holds its kind.
TEST(GlyphTables, FollowThePictureRowBands) {
  struct Band {
    GlyphTable table;
    std::string characters;
    // For the panel's 'O'..'Z' band, top 12 and limit 24 leave room for 'Q', whose descender makes
    // it 12 high (12 + 12 = 24).
    int top, lastBottom;  // band top (every glyph starts there); bottom limit
  };
  const std::string menuMarks = "!\"$%()+,-./:<=>?";
  const Band bands[] = {
      {MenuFontGlyphs(), Range('A', 'Z') + Range('0', '9') + " ", 1, 16},
      {MenuFontGlyphs(), menuMarks + "@#", 20, 39},
      {PanelFontGlyphs(), Range('A', 'N'), 0, 10},
      {PanelFontGlyphs(), Range('O', 'Z'), 12, 24},
      {PanelFontGlyphs(), Range('a', 'p'), 24, 36},
      {PanelFontGlyphs(), Range('q', 'z') + ".,!?:", 36, 48},
      {PanelFontGlyphs(), Range('0', '9') + "<>", 48, 58},
      {PanelFontGlyphs(), "\"$%()+-/='", 59, 72},
      {PanelFontGlyphs(), " ", 100, 108},
  };
  // The ASSERT here also proves that every letter and both 'V' and 'W' exist, which the unchecked
  // Find calls further down depend on.
  for (const Band& band : bands) {
    for (char c : band.characters) {
      const GlyphEntry* g = Find(band.table, static_cast<unsigned char>(c));
      ASSERT_NE(g, nullptr) << c;
      EXPECT_EQ(g->top, band.top) << c;
      EXPECT_LE(g->bottom, band.lastBottom) << c;
    }
  }
  for (GlyphTable table : {MenuFontGlyphs(), PanelFontGlyphs()}) {
    // 'W' lies to the left of 'V' in both pictures, so the letters are not in alphabetical order
    // within a row.
    EXPECT_LT(Find(table, 'W')->left, Find(table, 'V')->left);
  }
  // Capital letters of the panel font are 10 high, 12 with a descender.
  for (char c : Range('A', 'Z') + Range('a', 'z')) {
    const GlyphEntry* g = Find(PanelFontGlyphs(), static_cast<unsigned char>(c));
    const bool descender = std::string("gjpqyQ").find(c) != std::string::npos;
    // For example, panel 'g' spans 24..36 and is 12 high, while 'i' spans 24..34 and is 10 high.
    EXPECT_EQ(g->bottom - g->top, descender ? 12 : 10) << c;
  }
  // The marks of the second menu row keep clear of the speed bar drawn there.
  for (char c : menuMarks + "@#") {
    const GlyphEntry* g = Find(MenuFontGlyphs(), static_cast<unsigned char>(c));
    // Because right is exclusive, a glyph ending exactly at SpeedBarLeft still counts as clear of
    // the bar.
    EXPECT_TRUE(g->right <= GlyphLayout::SpeedBarLeft || g->left >= GlyphLayout::SpeedBarRight)
        << c;
  }
}

TEST(GlyphTables, BarSegmentsOnlyWhereTheyBelong) {
  // Each bar segment glyph must be in the menu table, 7 wide and 18 high, and absent from the
  // panel table.
  for (unsigned char c : {GlyphLayout::MusicBarSegment, GlyphLayout::EffectsBarSegment}) {
    const GlyphEntry* g = Find(MenuFontGlyphs(), c);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->right - g->left, 7);
    EXPECT_EQ(g->bottom - g->top, 18);
    EXPECT_EQ(Find(PanelFontGlyphs(), c), nullptr);
  }
  // The launcher table holds '@' but not '#'.
  EXPECT_NE(Find(LauncherFontGlyphs(), '@'), nullptr);
  EXPECT_EQ(Find(LauncherFontGlyphs(), '#'), nullptr);
}

// The texts the programs draw fit the places they are drawn in.
TEST(GlyphTables, TextsFitWhereTheyAreDrawn) {
  // Together with the all-'M' row below, this covers the widest possible 31-character name.
  const std::string longestName(31, 'W');  // W and M are the widest capitals
  struct Fit {
    GlyphTable table;
    std::string text;
    int limit;
  };
  // Limits are in pixels; Width assumes spacing 0, so any extra spacing the drawing code adds is
  // not counted.
  const Fit fits[] = {
      {MenuFontGlyphs(), "QUIT THE GAME AND VIEW THE ONLINE HIGHSCORES", 640},
      {MenuFontGlyphs(), "CHANGE DIFFICULTY LEVEL", 640},
      {MenuFontGlyphs(), "PLAY AGAINST THE TIME IN THIS MODE", 444},
      {MenuFontGlyphs(), "BE QUICKER THAN THE OTHERS!", 444},
      {MenuFontGlyphs(), "TRY TO MAKE MORE POINTS POSSIBLE", 444},
      {MenuFontGlyphs(), "AND BEAT THE ONLINE HIGHSCORES!", 444},
      {MenuFontGlyphs(), "GO THROUGH SEVERAL PUZZLE LEVELS", 444},
      {MenuFontGlyphs(), "WITH INCREASING DIFFICULTY", 444},
      {MenuFontGlyphs(), "BALLS LEFT    ", 185},
      {MenuFontGlyphs(), "MOVES LEFT    ", 185},
      {MenuFontGlyphs(), "GAME OVER", 217},
      {MenuFontGlyphs(), "-9999", 80},
      {MenuFontGlyphs(), "00 : -1", 150},
      {MenuFontGlyphs(), "99999990", 150},
      {PanelFontGlyphs(), "clockwise or counterclockwise. But be careful, each time", 490},
      {PanelFontGlyphs(), "Clearing balls gives you points: if you clear more than", 490},
      {PanelFontGlyphs(), "Click this button to restart the current game type.", 490},
      {PanelFontGlyphs(), "You've finished all the 10 puzzle levels!", 349},
      {PanelFontGlyphs(), "But you can't enter the online scoring", 349},
      {PanelFontGlyphs(), longestName, 319},
      {PanelFontGlyphs(), std::string(31, 'M'), 319},
      {PanelFontGlyphs(), "MUSIC VOLUME", 148},
      {LauncherFontGlyphs(), "Online scores", 96},
      {LauncherFontGlyphs(), "Play FullScreen", 140},
      {LauncherFontGlyphs(), "Play", 53},
      {LauncherFontGlyphs(), "Quit", 54},
      {LauncherFontGlyphs(), "The game won't", 150},
  };
  for (const Fit& fit : fits) {
    EXPECT_LE(Width(fit.table, fit.text), fit.limit) << '"' << fit.text << '"';
  }
}

}  // namespace
