#include "common/glyph_layout.h"

#include <array>
#include <cstdint>

namespace {

// A glyph as designed: its size and advance, and where it lies in its row.
// Rows are written in picture order; a glyph without a fixed left edge
// follows the previous one of its row after a one-pixel gap.
struct GlyphSpec {
  unsigned char character;
  int16_t left;  // Follow, or the fixed left edge
  int16_t top;   // the row band's top: glyphs are top-aligned
  int16_t width, height, advance, cellHeight;
};

constexpr int16_t Follow = -1;

// Lays the glyphs out row by row and ends the table with its terminator.
// A glyph that would overlap its neighbour stops the compilation.
template <size_t N>
constexpr std::array<GlyphEntry, N + 1> LayOut(const std::array<GlyphSpec, N>& specs) {
  std::array<GlyphEntry, N + 1> table{};
  int rowTop = -1, pen = 0;
  for (size_t i = 0; i < N; ++i) {
    const GlyphSpec& spec = specs[i];
    if (spec.top != rowTop) {
      rowTop = spec.top;
      pen = 0;
    }
    const int left = spec.left == Follow ? pen : spec.left;
    if (left < pen) throw "glyph rectangles overlap";
    table[i] = GlyphEntry{spec.character,
                          static_cast<int16_t>(left),
                          spec.top,
                          static_cast<int16_t>(left + spec.width),
                          static_cast<int16_t>(spec.top + spec.height),
                          spec.advance,
                          spec.cellHeight};
    pen = left + spec.width + 1;
  }
  table[N] = GlyphEntry{0, 0, 0, 0, 0, 0, 0};
  return table;
}

// ---- the menu font: 15-pixel capitals, opaque cells of a JPEG ----

constexpr int16_t MenuRow1 = 1, MenuRow2 = 20;

constexpr GlyphSpec MenuCapital(unsigned char c, int16_t width, int16_t left = Follow) {
  return {c, left, MenuRow1, width, 15, static_cast<int16_t>(width + 1), 16};
}
constexpr GlyphSpec MenuMark(unsigned char c, int16_t width, int16_t left = Follow) {
  return {c, left, MenuRow2, width, 15, static_cast<int16_t>(width + 1), 16};
}
// A volume-bar segment: a solid 7x18 block repeated at 10-pixel steps.
constexpr GlyphSpec MenuBarSegment(unsigned char c, int16_t left) {
  return {c, left, MenuRow2, 7, 18, 9, 18};
}

// Widths are the bold face's at this size, trimmed so that the fixed
// letters (A at 1, I at 120, W at 301, the space at 500) fall into place.
constexpr std::array MenuFontSpecs{
    MenuCapital('A', 14, 1), MenuCapital('B', 14), MenuCapital('C', 14), MenuCapital('D', 15),
    MenuCapital('E', 12), MenuCapital('F', 12), MenuCapital('G', 15), MenuCapital('H', 15),
    MenuCapital('I', 4, 120), MenuCapital('J', 8), MenuCapital('K', 15), MenuCapital('L', 12),
    MenuCapital('M', 17), MenuCapital('N', 15), MenuCapital('O', 15), MenuCapital('P', 13),
    MenuCapital('Q', 15), MenuCapital('R', 14), MenuCapital('S', 13), MenuCapital('T', 13),
    MenuCapital('U', 14), MenuCapital('W', 18, 301), MenuCapital('V', 15), MenuCapital('X', 14),
    MenuCapital('Y', 14), MenuCapital('Z', 13),
    // digits share one width so that counters and the clock do not jitter
    MenuCapital('0', 11), MenuCapital('1', 11), MenuCapital('2', 11), MenuCapital('3', 11),
    MenuCapital('4', 11), MenuCapital('5', 11), MenuCapital('6', 11), MenuCapital('7', 11),
    MenuCapital('8', 11), MenuCapital('9', 11),
    GlyphSpec{' ', 500, MenuRow1, 8, 15, 8, 17},
    // the marks stay left of the bar segments and the speed bar
    MenuMark('!', 5, 1), MenuMark('"', 8), MenuMark('$', 12), MenuMark('%', 18),
    MenuMark('(', 7), MenuMark(')', 7), MenuMark('+', 13), MenuMark(',', 5), MenuMark('-', 7),
    MenuMark('.', 5), MenuMark('/', 8), MenuMark(':', 5), MenuMark('<', 13), MenuMark('=', 13),
    MenuMark('>', 13), MenuMark('?', 10),
    MenuBarSegment(GlyphLayout::MusicBarSegment, 175),
    MenuBarSegment(GlyphLayout::EffectsBarSegment, 187),
};

// ---- the panel font: 10-pixel outlined letters on transparent ground ----

constexpr int16_t PanelRowAN = 0, PanelRowOZ = 12, PanelRowAP = 24, PanelRowQZ = 36,
                  PanelRowDigits = 48, PanelRowMarks = 59, PanelRowSpace = 100,
                  PanelRowLauncher = 108;

// Capitals advance at most 10 pixels, so that a name of 31 capitals fits its field.
constexpr GlyphSpec PanelCapital(unsigned char c, int16_t top, int16_t width,
                                 int16_t height = 10, int16_t left = Follow) {
  const int16_t advance = width + 1 > 10 ? width : static_cast<int16_t>(width + 1);
  return {c, left, top, width, height, advance, static_cast<int16_t>(height + 1)};
}
constexpr GlyphSpec PanelGlyph(unsigned char c, int16_t top, int16_t width, int16_t height = 10,
                               int16_t left = Follow) {
  return {c, left, top, width, height, static_cast<int16_t>(width + 1),
          static_cast<int16_t>(height + 1)};
}
constexpr int16_t Descender = 12;  // g, j, p, q, y, Q and marks that reach below the line

constexpr GlyphSpec PanelSpace{' ', 1, PanelRowSpace, 7, 8, 8, 8};

constexpr std::array PanelFontSpecs{
  PanelCapital('A', PanelRowAN, 9, 10, 0), PanelCapital('B', PanelRowAN, 8),
      PanelCapital('C', PanelRowAN, 8), PanelCapital('D', PanelRowAN, 9),
      PanelCapital('E', PanelRowAN, 7), PanelCapital('F', PanelRowAN, 7),
      PanelCapital('G', PanelRowAN, 9), PanelCapital('H', PanelRowAN, 9),
      PanelCapital('I', PanelRowAN, 4), PanelCapital('J', PanelRowAN, 5),
      PanelCapital('K', PanelRowAN, 8), PanelCapital('L', PanelRowAN, 7),
      PanelCapital('M', PanelRowAN, 10), PanelCapital('N', PanelRowAN, 9),
      PanelCapital('O', PanelRowOZ, 9, 10, 0), PanelCapital('P', PanelRowOZ, 8),
      PanelCapital('Q', PanelRowOZ, 9, Descender), PanelCapital('R', PanelRowOZ, 8),
      PanelCapital('S', PanelRowOZ, 8), PanelCapital('T', PanelRowOZ, 8),
      PanelCapital('U', PanelRowOZ, 9), PanelCapital('W', PanelRowOZ, 10),
      PanelCapital('V', PanelRowOZ, 9), PanelCapital('X', PanelRowOZ, 9),
      PanelCapital('Y', PanelRowOZ, 9), PanelCapital('Z', PanelRowOZ, 8),
      PanelGlyph('a', PanelRowAP, 7, 10, 0), PanelGlyph('b', PanelRowAP, 7),
      PanelGlyph('c', PanelRowAP, 6), PanelGlyph('d', PanelRowAP, 7),
      PanelGlyph('e', PanelRowAP, 7), PanelGlyph('f', PanelRowAP, 5),
      PanelGlyph('g', PanelRowAP, 7, Descender, 46), PanelGlyph('h', PanelRowAP, 7),
      PanelGlyph('i', PanelRowAP, 3, 10, 63), PanelGlyph('j', PanelRowAP, 4, Descender),
      PanelGlyph('k', PanelRowAP, 7), PanelGlyph('l', PanelRowAP, 3),
      PanelGlyph('m', PanelRowAP, 10), PanelGlyph('n', PanelRowAP, 7),
      PanelGlyph('o', PanelRowAP, 7), PanelGlyph('p', PanelRowAP, 7, Descender),
      PanelGlyph('q', PanelRowQZ, 7, Descender, 0), PanelGlyph('r', PanelRowQZ, 5),
      PanelGlyph('s', PanelRowQZ, 6), PanelGlyph('t', PanelRowQZ, 5),
      PanelGlyph('u', PanelRowQZ, 7), PanelGlyph('v', PanelRowQZ, 7),
      PanelGlyph('w', PanelRowQZ, 10), PanelGlyph('x', PanelRowQZ, 7),
      PanelGlyph('y', PanelRowQZ, 7, Descender), PanelGlyph('z', PanelRowQZ, 6),
      PanelGlyph('.', PanelRowQZ, 3), PanelGlyph(',', PanelRowQZ, 3, Descender),
      PanelGlyph('!', PanelRowQZ, 3), PanelGlyph('?', PanelRowQZ, 6),
      PanelGlyph(':', PanelRowQZ, 3), PanelGlyph('0', PanelRowDigits, 7, 10, 0),
      PanelGlyph('1', PanelRowDigits, 7), PanelGlyph('2', PanelRowDigits, 7),
      PanelGlyph('3', PanelRowDigits, 7), PanelGlyph('4', PanelRowDigits, 7),
      PanelGlyph('5', PanelRowDigits, 7), PanelGlyph('6', PanelRowDigits, 7),
      PanelGlyph('7', PanelRowDigits, 7), PanelGlyph('8', PanelRowDigits, 7),
      PanelGlyph('9', PanelRowDigits, 7), PanelGlyph('<', PanelRowDigits, 7),
      PanelGlyph('>', PanelRowDigits, 7), PanelGlyph('"', PanelRowMarks, 5, 10, 0),
      PanelGlyph('$', PanelRowMarks, 7, Descender), PanelGlyph('%', PanelRowMarks, 10),
      PanelGlyph('(', PanelRowMarks, 5, Descender), PanelGlyph(')', PanelRowMarks, 5, Descender),
      PanelGlyph('+', PanelRowMarks, 7), PanelGlyph('-', PanelRowMarks, 5),
      PanelGlyph('/', PanelRowMarks, 5, Descender), PanelGlyph('=', PanelRowMarks, 7),
      PanelGlyph('\'', PanelRowMarks, 3), PanelSpace,
};

// The launcher shows the panel glyphs plus one large at sign below the space.
constexpr GlyphSpec LauncherAtSign{'@', 0, PanelRowLauncher, 24, 19, 25, 20};

template <size_t N>
constexpr std::array<GlyphSpec, N + 1> WithGlyph(const std::array<GlyphSpec, N>& specs,
                                                 GlyphSpec extra) {
  std::array<GlyphSpec, N + 1> all{};
  for (size_t i = 0; i < N; ++i) all[i] = specs[i];
  all[N] = extra;
  return all;
}

constexpr auto MenuFontTable = LayOut(MenuFontSpecs);
constexpr auto PanelFontTable = LayOut(PanelFontSpecs);
constexpr auto LauncherFontTable = LayOut(WithGlyph(PanelFontSpecs, LauncherAtSign));

static_assert(MenuFontTable.size() == 55 + 1);
static_assert(PanelFontTable.size() == 80 + 1);
static_assert(LauncherFontTable.size() == 81 + 1);

template <size_t N>
std::span<const GlyphEntry> EntriesOf(const std::array<GlyphEntry, N>& table) {
  return std::span<const GlyphEntry>(table.data(), N - 1);
}

}  // namespace

GlyphTable MenuFontGlyphs() { return MenuFontTable.data(); }
GlyphTable PanelFontGlyphs() { return PanelFontTable.data(); }
GlyphTable LauncherFontGlyphs() { return LauncherFontTable.data(); }

namespace GlyphLayout {

std::span<const GlyphEntry> MenuFontEntries() { return EntriesOf(MenuFontTable); }
std::span<const GlyphEntry> PanelFontEntries() { return EntriesOf(PanelFontTable); }
std::span<const GlyphEntry> LauncherFontEntries() { return EntriesOf(LauncherFontTable); }

}  // namespace GlyphLayout
