// The two font pictures. Every glyph is painted inside the rectangle the
// glyph layout gives it, so the game's tables and these pictures agree by
// construction. The menu font's picture is also a sprite sheet of the
// difficulty labels, the mode blocks, the options column with its counter
// plaque, the speed bar and the board's backdrop.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/glyph_layout.h"
#include "game/layout/screen_layout.h"
#include "tools/art/main_menu.h"
#include "tools/art/palette.h"
#include "tools/art/pictures.h"

namespace {

using Content = NamedRegion::Content;

// ---- glyphs ----

// Where a glyph's outline goes inside its rectangle.
struct GlyphFit {
  Face face;
  double capHeight;  // height of a capital, in pixels
  // room kept free inside the rectangle (for an edge or a shadow)
  double padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
};

std::string GlyphName(unsigned char c) { return std::string("glyph '") + char(c) + "'"; }

// Builds the glyph's outline as the current path (device space), with
// capitals standing on the baseline `capHeight` below the rectangle's top
// (after the pad) and the ink filling the rectangle's width. Marks that reach
// below the line are squeezed and lifted just enough to stay inside.
void GlyphPath(cairo_t* cr, const GlyphEntry& glyph, const GlyphFit& fit) {
  const std::string text(1, static_cast<char>(glyph.character));
  cairo_save(cr);
  SetFace(cr, fit.face, 100);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);

  double x1, y1, x2, y2;
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_text_path(cr, "H");
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  const double scale = fit.capHeight / (y2 - y1);  // font units of size 100 -> pixels

  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_text_path(cr, text.c_str());
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  cairo_new_path(cr);

  const double boxLeft = glyph.left + fit.padLeft, boxRight = glyph.right - fit.padRight;
  const double boxTop = glyph.top + fit.padTop, boxBottom = glyph.bottom - fit.padBottom;
  const double baseline = boxTop + fit.capHeight;

  const double inkHeight = (y2 - y1) * scale;
  const double sy = scale * std::min(1.0, (boxBottom - boxTop) / inkHeight);
  double shift = 0;  // lift marks that would hang out of the rectangle
  if (baseline + y2 * sy > boxBottom) shift = boxBottom - (baseline + y2 * sy);
  if (baseline + y1 * sy + shift < boxTop) shift = boxTop - (baseline + y1 * sy);

  // Fill the width, but do not fatten thin marks by more than a quarter.
  const double inkWidth = (x2 - x1) * scale;
  const double sx = scale * std::min((boxRight - boxLeft) / inkWidth, 1.25);
  const double left = (boxLeft + boxRight) / 2 - (x2 - x1) * sx / 2 - x1 * sx;

  cairo_translate(cr, left, baseline + shift);
  cairo_scale(cr, sx, sy);
  cairo_move_to(cr, 0, 0);
  cairo_text_path(cr, text.c_str());
  cairo_restore(cr);  // the path stays, in device space
}

// Capitals of the menu font: warm gold on the black cell ground.
void PaintMenuGlyph(cairo_t* cr, const GlyphEntry& glyph) {
  const GlyphFit fit{Face::SansBold, GlyphLayout::MenuFontCapHeight};
  cairo_save(cr);
  GlyphPath(cr, glyph, fit);
  FillVerticalGradient(cr, glyph.top, glyph.top + fit.capHeight, palette::kGoldLight,
                       palette::kGold, true);
  cairo_set_line_width(cr, 0.6);
  SetColour(cr, Colour{1, 1, 1, 0.25});
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A volume-bar segment: a solid glossy block filling its whole 7x18 cell.
void PaintBarSegment(cairo_t* cr, const GlyphEntry& glyph, Colour body) {
  const double x = glyph.left, y = glyph.top;
  const double w = glyph.right - glyph.left, h = glyph.bottom - glyph.top;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_pattern_t* shade = cairo_pattern_create_linear(x, 0, x + w, 0);
  const Colour lit = Lighter(body, 0.45), dark = Darker(body, 0.35);
  cairo_pattern_add_color_stop_rgb(shade, 0, dark.r, dark.g, dark.b);
  cairo_pattern_add_color_stop_rgb(shade, 0.35, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
  cairo_rectangle(cr, x + 1, y + 1, 2, h - 2);  // a glint down the left
  SetColour(cr, Colour{1, 1, 1, 0.35});
  cairo_fill(cr);
  cairo_restore(cr);
}

// Panel glyphs: light cream letters with a thin dark edge and a shadow to the
// lower right, legible on dark panels and light backgrounds alike.
void PaintPanelGlyph(cairo_t* cr, const GlyphEntry& glyph, const GlyphFit& fit) {
  const Colour edge = palette::kPanelEdge;
  cairo_save(cr);
  // the thin edge may reach half a pixel past the rectangle; keep it off the neighbours
  cairo_rectangle(cr, glyph.left, glyph.top, glyph.right - glyph.left, glyph.bottom - glyph.top);
  cairo_clip(cr);
  cairo_save(cr);
  cairo_translate(cr, 1, 1);
  GlyphPath(cr, glyph, fit);
  cairo_restore(cr);
  SetColour(cr, Colour{edge.r, edge.g, edge.b, 0.85});
  cairo_fill(cr);
  GlyphPath(cr, glyph, fit);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 1);
  SetColour(cr, Colour{edge.r, edge.g, edge.b, 0.6});
  cairo_stroke_preserve(cr);
  FillVerticalGradient(cr, glyph.top, glyph.top + fit.capHeight, Rgb(255, 253, 245),
                       palette::kText);
  cairo_restore(cr);
}

// ---- menu-font sprites ----

// The speed bar: a small cap, then five steps that grow taller and brighter.
// The game shows the cap and as many steps as the speed.
void PaintSpeedBar(cairo_t* cr) {
  using namespace GlyphLayout;
  const double bottom = SpeedBarBottom;
  cairo_save(cr);
  RoundedRectPath(cr, SpeedBarLeft + 0.5, bottom - 7, 4, 6.5, 1.5);
  SetColour(cr, palette::kGoldDark);
  cairo_fill(cr);
  for (int step = 0; step < 5; ++step) {
    const double x = Layout::Playing::SpeedBar(step).x2;
    const double height = 6 + 3 * step;
    const Colour body = Mix(Rgb(70, 170, 90), Rgb(255, 110, 40), step / 4.0);
    RoundedRectPath(cr, x + 1, bottom - height, 16, height, 2);
    FillVerticalGradient(cr, bottom - height, bottom, Lighter(body, 0.45), Darker(body, 0.2), true);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Colour{1, 1, 1, 0.3});
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// The difficulty label replaces the face of the main menu's second button
// from screen row 345 (button row 11); its highlight from row 346 (row 12).
constexpr int DifficultyButton = 1;
constexpr int DifficultyButtonTop = Layout::MainMenu::Buttons.y + kMenuButtonHeight * DifficultyButton;
constexpr int LabelButtonRow = Layout::MainMenu::HardLabel.y - DifficultyButtonTop;
constexpr int HighlightButtonRow = Layout::MainMenu::HardButton.y - DifficultyButtonTop;

// A part of the difficulty button as menu.jpg paints it, naming `difficulty`.
void PaintDifficultyFace(cairo_t* cr, const Layout::Rect& face, int buttonRow, int difficulty,
                         bool highlighted) {
  cairo_save(cr);
  cairo_rectangle(cr, face.x1, face.y1, face.Width(), face.Height());
  cairo_clip(cr);
  cairo_translate(cr, face.x1, face.y1 - buttonRow);
  PaintMenuButton(cr, DifficultyButton, DifficultyButtonLabel(difficulty), highlighted);
  cairo_restore(cr);
}

// A mode block: the top of the side panel, titled with the mode, with a
// black window where the game prints the clock, the score or the level.
void PaintModeBlock(cairo_t* cr, const Layout::Rect& block, const std::string& title,
                    const std::string& caption) {
  using namespace palette;
  const int x = block.x1, y = block.y1, w = block.Width(), h = block.Height();
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_rectangle(cr, x, y, w, h);
  FillVerticalGradient(cr, y, y + h, kPanelTop, kPanelBottom);
  RoundedRectPath(cr, x + 3.5, y + 3.5, w - 7, h - 7, 8);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kGoldDark);
  cairo_stroke(cr);
  RoundedRectPath(cr, x + 5.5, y + 5.5, w - 11, h - 11, 7);
  cairo_set_line_width(cr, 1);
  SetColour(cr, Colour{kGoldLight.r, kGoldLight.g, kGoldLight.b, 0.35});
  cairo_stroke(cr);

  SetFace(cr, Face::SansCondensedBold, 19);
  LabelCentred(cr, title, x + w / 2.0, y + 34, kGold, Colour{0, 0, 0.05, 0.85}, 3);
  SetFace(cr, Face::SansBold, 9);
  TextCentred(cr, caption, x + w / 2.0, y + 60, Colour{kText.r, kText.g, kText.b, 0.8});

  // the value window: black inside (the text cells are black), gold rim
  RoundedRectPath(cr, x + 9.5, y + 69.5, w - 19, 25, 5);
  SetColour(cr, kInk);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, kGold);
  cairo_stroke(cr);
  cairo_rectangle(cr, x + 12, y + 72, w - 24, 20);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The options column and, at its top, the counter plaque: the same pixels
// show the counter strip beside the board (cut into ends and a middle) and
// the "OPTIONS" title plate of the column.
using Layout::Playing::CounterStrip;
using Layout::Playing::OptionsColumn;
constexpr int ColumnLeft = OptionsColumn.source.x1, ColumnTop = OptionsColumn.source.y1;
constexpr int ColumnRight = OptionsColumn.source.x2, ColumnBottom = OptionsColumn.source.y2;
// The counter strip's left end, middle and right end side by side.
constexpr int PlaqueLeft = CounterStrip[2].source.x1, PlaqueTop = CounterStrip[0].source.y1;
constexpr int PlaqueRight = CounterStrip[3].source.x2, PlaqueBottom = CounterStrip[0].source.y2;

// Source pixels of the column for a screen pixel, where the column is drawn.
constexpr double ColumnY(int screenY) { return screenY - OptionsColumn.y + ColumnTop; }
constexpr double ColumnX(int screenX) { return screenX - OptionsColumn.x + ColumnLeft; }

void PaintCounterPlaque(cairo_t* cr) {
  using namespace palette;
  const double x = PlaqueLeft, y = PlaqueTop;
  const double w = PlaqueRight - PlaqueLeft, h = PlaqueBottom - PlaqueTop;
  cairo_save(cr);
  // Rims are horizontal lines, so the middle piece repeats without seams;
  // only the two ends round off.
  RoundedRectPath(cr, x + 0.5, y + 0.5, w - 1, h - 1, 9);
  FillVerticalGradient(cr, y, y + h, kGoldLight, kGoldDark);
  RoundedRectPath(cr, x + 2.5, y + 2.5, w - 5, h - 5, 7);
  SetColour(cr, kPanelEdge);
  cairo_fill(cr);
  RoundedRectPath(cr, x + 3.5, y + 3.5, w - 7, h - 7, 6);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A bar's trough: black (the segments are drawn as opaque cells over it)
// inside a thin gold frame.
void PaintTrough(cairo_t* cr, int screenX1, int screenY1, int screenX2, int screenY2) {
  const double x1 = ColumnX(screenX1), y1 = ColumnY(screenY1);
  const double x2 = ColumnX(screenX2), y2 = ColumnY(screenY2);
  cairo_save(cr);
  RoundedRectPath(cr, x1 - 2.5, y1 - 2.5, x2 - x1 + 5, y2 - y1 + 5, 3);
  SetColour(cr, palette::kInk);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColour(cr, palette::kGoldDark);
  cairo_stroke(cr);
  cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
  SetColour(cr, palette::kInk);
  cairo_fill(cr);
  cairo_restore(cr);
}

void PaintOptionsColumn(cairo_t* cr) {
  using namespace palette;
  const double x = ColumnLeft, y = ColumnTop;
  const double w = ColumnRight - ColumnLeft, h = ColumnBottom - ColumnTop;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_rectangle(cr, x, y, w, h);
  FillVerticalGradient(cr, y, y + h, kPanelBottom, kPanelTop);
  // gold edges down both sides continue the mode block's frame
  for (double edge : {x + 3.5, x + w - 3.5}) {
    cairo_move_to(cr, edge, y);
    cairo_line_to(cr, edge, y + h);
  }
  cairo_set_line_width(cr, 2);
  SetColour(cr, kGoldDark);
  cairo_stroke(cr);
  PaintCounterPlaque(cr);
  using namespace Layout::Playing;
  PaintTrough(cr, BarLeft, EffectsBarY, BarRight, EffectsBarY + 18);
  PaintTrough(cr, BarLeft, MusicBarY, BarRight, MusicBarY + 18);
  PaintTrough(cr, BarLeft, SpeedBarY, BarLeft + SpeedBar(5).Width(), SpeedBarY + 18);
  // faint dividers between the three options, clear of their labels
  for (int screenY : {192, 242, 292}) {
    cairo_move_to(cr, x + 20, ColumnY(screenY) + 0.5);
    cairo_line_to(cr, x + w - 20, ColumnY(screenY) + 0.5);
  }
  cairo_set_line_width(cr, 1);
  SetColour(cr, Colour{kGold.r, kGold.g, kGold.b, 0.25});
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The board's backdrop: a night sky with a recessed socket under every cell.
// The ball of a cell covers the 40 x 40 pixels from BallOnBackdrop.
constexpr Layout::Rect Backdrop = Layout::Playing::BoardBackdrop.source;
constexpr int BackdropLeft = Backdrop.x1, BackdropTop = Backdrop.y1;
constexpr int BackdropRight = Backdrop.x2, BackdropBottom = Backdrop.y2;
// Where the ball of a cell lies on the backdrop's picture, with no spin.
constexpr int BallOnBackdropX(int column) {
  using namespace Layout::Playing;
  return CellLeft(column) + BoardShiftX - BoardBackdrop.x + BackdropLeft;
}
constexpr int BallOnBackdropY(int row) {
  using namespace Layout::Playing;
  return CellTop(row) - BoardBackdrop.y + BackdropTop;
}

void PaintBoardBackdrop(cairo_t* cr) {
  cairo_save(cr);
  const double w = BackdropRight - BackdropLeft, h = BackdropBottom - BackdropTop;
  PaintNightSky(cr, BackdropLeft, BackdropTop, w, h, 7);
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      const double cx = BallOnBackdropX(column) + 20, cy = BallOnBackdropY(row) + 20;
      cairo_arc(cr, cx, cy, 16, 0, 2 * M_PI);
      FillRadialGradient(cr, cx, cy - 3, 17, Colour{0, 0, 0.05, 0.55}, Colour{0, 0, 0.1, 0.25},
                         true);
      cairo_set_line_width(cr, 1);
      cairo_pattern_t* rim = cairo_pattern_create_linear(0, cy - 16, 0, cy + 16);
      cairo_pattern_add_color_stop_rgba(rim, 0, 0, 0, 0, 0.35);
      cairo_pattern_add_color_stop_rgba(rim, 1, 0.75, 0.7, 1, 0.3);
      cairo_set_source(cr, rim);
      cairo_stroke(cr);
      cairo_pattern_destroy(rim);
    }
  }
  cairo_restore(cr);
}

void PaintMenuGlyphs(Picture& picture) {
  Pen pen(picture);
  for (const GlyphEntry& glyph : GlyphLayout::MenuFontEntries()) {
    if (glyph.character == GlyphLayout::MusicBarSegment) {
      PaintBarSegment(pen, glyph, palette::kGold);
    } else if (glyph.character == GlyphLayout::EffectsBarSegment) {
      PaintBarSegment(pen, glyph, Rgb(70, 200, 240));
    } else if (glyph.character != ' ') {
      PaintMenuGlyph(pen, glyph);
    }
    picture.AddRegion(GlyphName(glyph.character), glyph.left, glyph.top, glyph.right,
                      glyph.bottom, glyph.character == ' ' ? Content::Any : Content::Art);
  }
}

}  // namespace

Picture PaintMenuFontPicture() {
  Picture picture = NewPicture("gfx/font2.jpg", GlyphLayout::MenuFontPictureWidth,
                               GlyphLayout::MenuFontPictureHeight);
  {
    Pen pen(picture);
    SetColour(pen, palette::kInk);  // the glyph cells' ground, shown wherever text is drawn
    cairo_paint(pen);
    PaintSpeedBar(pen);
    // difficulty 3 (hard) on the left, difficulty 2 (average) on the right
    using namespace Layout::MainMenu;
    PaintDifficultyFace(pen, HardButton.Highlight(), HighlightButtonRow, 3, true);
    PaintDifficultyFace(pen, AverageButton.Highlight(), HighlightButtonRow, 2, true);
    PaintDifficultyFace(pen, HardLabel.source, LabelButtonRow, 3, false);
    PaintDifficultyFace(pen, AverageLabel.source, LabelButtonRow, 2, false);
    PaintModeBlock(pen, Layout::Playing::TimeAttackBlock, "TIME ATTACK", "TIME LEFT");
    PaintModeBlock(pen, Layout::Playing::TopScoreBlock, "TOP SCORE", "SCORE");
    PaintModeBlock(pen, Layout::Playing::PuzzleBlock, "PUZZLE", "LEVEL");
    PaintOptionsColumn(pen);
    PaintBoardBackdrop(pen);
  }
  PaintMenuGlyphs(picture);

  picture.AddLayoutRegions();
  return picture;
}

Picture PaintPanelFontPicture() {
  Picture picture = NewPicture("gfx/font.tga", GlyphLayout::PanelFontPictureWidth,
                               GlyphLayout::PanelFontPictureHeight);
  // the shadow takes the last column and row of each rectangle
  const GlyphFit letters{Face::SansCondensedBold, GlyphLayout::PanelFontLetterHeight - 1.0, 0.5,
                         1, 0, 1};
  const GlyphFit atSign{Face::SansBold, 16, 0.5, 1, 0.5, 1};
  {
    Pen pen(picture);
    for (const GlyphEntry& glyph : GlyphLayout::LauncherFontEntries()) {
      if (glyph.character == ' ') continue;
      PaintPanelGlyph(pen, glyph, glyph.character == '@' ? atSign : letters);
    }
  }
  for (const GlyphEntry& glyph : GlyphLayout::LauncherFontEntries()) {
    picture.AddRegion(GlyphName(glyph.character), glyph.left, glyph.top, glyph.right,
                      glyph.bottom, glyph.character == ' ' ? Content::Transparent : Content::Art);
  }
  return picture;
}
