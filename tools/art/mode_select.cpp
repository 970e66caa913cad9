// "gfx/select.jpg": the mode-select screen's pieces on the black screen:
// a picture and a title plate per mode, their highlights, two title banners
// and the strip back to the main menu.
#include <cmath>

#include "game/layout/screen_layout.h"

#include "tools/art/balls.h"
#include "tools/art/palette.h"
#include "tools/art/pictures.h"
#include "tools/art/plates.h"

namespace {

// Every title plate and highlight below uses the first mode's source columns, so all three titles
// are painted over one shared column span.
constexpr int kWidth = 512, kHeight = 502;
constexpr int kTitleX = Layout::ModeSelect::ModeTitles[0].source.x1;
constexpr int kTitleW = Layout::ModeSelect::ModeTitles[0].source.Width();

using Layout::ModeSelect::ModeButtons;
using Layout::ModeSelect::ModePictures;
using Layout::ModeSelect::ModeTitles;

// Holds the source rows of one mode, all taken from the layout tables, so the painting stays
// wherever the game reads its pieces from.
struct Mode {
  const char* title;
  int pictureTop, pictureBottom;  // mode picture rows, x 0..158
  int titleTop, titleBottom;      // title rows, x 158..512
  int highlightTop, highlightBottom, highlightOrigin;  // picture row of title row 0
};

// The highlight rows line up with the title they cover on screen, which puts
// their title row 0 at a different picture row for each mode.
constexpr Mode MakeMode(const char* title, int index) {
  // Worked example with sample numbers: button.srcY 300, button.y 110 and title_.y 100 give
  // highlightOrigin 290, so sheet row 300 holds title row 10, the row the button covers on screen.
  const Layout::Piece& title_ = ModeTitles[index];
  const Layout::ButtonPlace& button = ModeButtons[index];
  return {title,
          ModePictures[index].source.y1,
          ModePictures[index].source.y2,
          title_.source.y1,
          title_.source.y2,
          button.srcY,
          button.srcY + button.height,
          button.srcY - (button.y - title_.y)};
}
// The order must match the layout tables' indices 0..2 and PaintModePicture's emblems (0 clock, 1
// trophy, otherwise the mini board).
const Mode kModes[3] = {MakeMode("TIME ATTACK", 0), MakeMode("TOP SCORE", 1), MakeMode("PUZZLE", 2)};

// The fields are radius 12 and text size 22, larger than the plates' defaults.
const PlateStyle kTitleStyle{12, 22};

// Takes two corners rather than a width and height, and leaves the black source set on the
// context.
void FillBlack(cairo_t* cr, double x1, double y1, double x2, double y2) {
  cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill(cr);
}

// A title plate within title rows 2..37: the puzzle title's rows 38..39 are
// not covered by its highlight, so they stay plain black.
void PaintTitle(cairo_t* cr, const Mode& mode, double originY, bool highlighted) {
  // originY is titleTop for the plain plate and highlightOrigin for the lit one, so the same plate
  // is drawn shifted to line up with each clip.
  PaintPlate(cr, kTitleX + 4, originY + 2, kTitleW - 8, 36, mode.title, highlighted, kTitleStyle);
}

void PaintClock(cairo_t* cr, double cx, double cy) {
  cairo_arc(cr, cx, cy, 30, 0, 2 * M_PI);
  FillRadialGradient(cr, cx - 8, cy - 10, 42, Rgb(255, 252, 236), Rgb(196, 186, 220), true);
  cairo_set_line_width(cr, 5);
  SetColour(cr, palette::kGold);
  cairo_stroke(cr);
  for (int i = 0; i < 12; ++i) {
    double a = i * M_PI / 6;
    cairo_move_to(cr, cx + 22 * cos(a), cy + 22 * sin(a));
    cairo_line_to(cr, cx + 26 * cos(a), cy + 26 * sin(a));
  }
  cairo_set_line_width(cr, 2);
  SetColour(cr, Rgb(40, 30, 90));
  cairo_stroke(cr);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, cy - 20);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + 13, cy + 6);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, Rgb(200, 30, 30));
  cairo_stroke(cr);
}

void PaintTrophy(cairo_t* cr, double cx, double cy) {
  cairo_move_to(cr, cx - 22, cy - 26);
  cairo_line_to(cr, cx + 22, cy - 26);
  cairo_curve_to(cr, cx + 22, cy + 2, cx + 10, cy + 8, cx + 4, cy + 10);
  cairo_line_to(cr, cx + 4, cy + 18);
  cairo_line_to(cr, cx + 14, cy + 24);
  cairo_line_to(cr, cx - 14, cy + 24);
  cairo_line_to(cr, cx - 4, cy + 18);
  cairo_line_to(cr, cx - 4, cy + 10);
  cairo_curve_to(cr, cx - 10, cy + 8, cx - 22, cy + 2, cx - 22, cy - 26);
  cairo_close_path(cr);
  FillVerticalGradient(cr, cy - 26, cy + 24, palette::kGoldLight, palette::kGoldDark, true);
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, Rgb(70, 36, 0));
  cairo_stroke(cr);
  // Each handle is a ring of radius 8 centred 24 px to one side, stroked separately because each
  // cairo_stroke consumes the path.
  for (int side : {-1, 1}) {  // handles
    cairo_arc(cr, cx + side * 24, cy - 16, 8, 0, 2 * M_PI);
    cairo_set_line_width(cr, 3.5);
    SetColour(cr, palette::kGold);
    cairo_stroke(cr);
  }
  cairo_rectangle(cr, cx - 16, cy + 24, 32, 6);
  FillVerticalGradient(cr, cy + 24, cy + 30, Rgb(90, 60, 40), Rgb(50, 30, 20));
  SetFace(cr, Face::SansBold, 16);
  LabelCentred(cr, "1", cx, cy - 6, palette::kText, Rgb(90, 50, 0), 2);
}

void PaintMiniBoard(cairo_t* cr, double cx, double cy) {
  // Values are ball colour numbers passed to PaintBall, one row per board row; the balls sit 21 px
  // apart around the centre.
  static const int colours[3][3] = {{1, 4, 2}, {3, 1, 5}, {1, 6, 8}};
  RoundedRectPath(cr, cx - 34, cy - 34, 68, 68, 6);
  FillVerticalGradient(cr, cy - 34, cy + 34, Rgb(8, 8, 30), Rgb(20, 14, 50), true);
  cairo_set_line_width(cr, 2);
  SetColour(cr, palette::kGold);
  cairo_stroke(cr);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) PaintBall(cr, cx - 21 + 21 * x, cy - 21 + 21 * y, 9.5, colours[y][x]);
}

// A framed night-sky picture with the mode's emblem and a few balls.
void PaintModePicture(cairo_t* cr, int index, const Mode& mode) {
  // The picture sits 4 px inside its rows and column 0, spanning columns 4..154 and the mode's
  // rows less 4 at each end.
  const double x = 4, y = mode.pictureTop + 4, w = 150, h = mode.pictureBottom - mode.pictureTop - 8;
  cairo_save(cr);
  RoundedRectPath(cr, x, y, w, h, 10);
  cairo_clip_preserve(cr);
  PaintNightSky(cr, x, y, w, h, 11 + index);
  cairo_new_path(cr);
  const double cx = x + w / 2, cy = y + h / 2;
  if (index == 0) {
    PaintClock(cr, cx + 18, cy);
    PaintBall(cr, cx - 40, cy + 14, 13, 1);
    PaintBall(cr, cx - 48, cy - 16, 10, 4);
  } else if (index == 1) {
    PaintTrophy(cr, cx, cy - 2);
    PaintBall(cr, cx - 50, cy + 18, 12, 8);
    PaintBall(cr, cx + 50, cy + 18, 12, 2);
  } else {
    PaintMiniBoard(cr, cx, cy);
  }
  // The clip is dropped so the gold rim, drawn 1 px inside the frame, is stroked whole rather than
  // half-cut by the clip edge.
  cairo_reset_clip(cr);
  RoundedRectPath(cr, x + 1, y + 1, w - 2, h - 2, 9);
  cairo_set_line_width(cr, 2.5);
  SetColour(cr, palette::kGold);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A banner: large gold words with a warm glow on black, so no box edge shows
// while it grows and fades.
void PaintBanner(cairo_t* cr, const Layout::Rect& banner, const char* text) {
  const double x = banner.x1, y = banner.y1, w = banner.Width(), h = banner.Height();
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // The clip keeps the wide glow strokes from spilling past the banner's rectangle into
  // neighbouring pieces.
  cairo_clip(cr);
  SetFace(cr, Face::SansBold, 27);
  // Centres capital letters vertically, taking the cap height as about 0.73 of the 27-point size,
  // the same rule the plate labels use.
  const double baseline = y + h / 2 + 27 * 0.73 / 2;
  // Strokes of width 12, 9, 6 and 3 at alpha 0.16 overlap, so the glow builds densest close to the
  // glyphs.
  for (int i = 4; i >= 1; --i) {
    cairo_text_extents_t ink;
    cairo_text_extents(cr, text, &ink);
    // Subtracting x_bearing centres the inked glyphs themselves, not the advance box.
    cairo_move_to(cr, x + w / 2 - ink.width / 2 - ink.x_bearing, baseline);
    cairo_text_path(cr, text);
    cairo_set_line_width(cr, i * 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Colour{0.9, 0.45, 0.1, 0.16});
    cairo_stroke(cr);
  }
  LabelCentred(cr, text, x + w / 2, baseline, palette::kGold, Rgb(60, 20, 0), 2.5);
  cairo_restore(cr);
}

}  // namespace

Picture PaintModeSelectPicture() {
  Picture picture = NewPicture("gfx/select.jpg", kWidth, kHeight);
  {
    Pen pen(picture);
    // The black ground goes down first, because rows no plate covers, such as the puzzle title's
    // rows 38..39, must stay black.
    FillBlack(pen, 0, 0, kWidth, kHeight);
    for (int i = 0; i < 3; ++i) {
      const Mode& mode = kModes[i];
      PaintModePicture(pen, i, mode);
      cairo_save(pen);
      // The plain plate is clipped to the title's own rows so its glow cannot reach the highlight
      // rows or another mode's rows.
      cairo_rectangle(pen, kTitleX, mode.titleTop, kTitleW, mode.titleBottom - mode.titleTop);
      cairo_clip(pen);
      PaintTitle(pen, mode, mode.titleTop, false);
      cairo_restore(pen);
      cairo_save(pen);
      // The highlight is clipped to the button's source rows while the plate starts at
      // highlightOrigin, so only the part of the lit title that the button shows on screen is
      // kept.
      cairo_rectangle(pen, kTitleX, mode.highlightTop, kTitleW, mode.highlightBottom - mode.highlightTop);
      cairo_clip(pen);
      PaintTitle(pen, mode, mode.highlightOrigin, true);
      cairo_restore(pen);
    }
    PaintBanner(pen, Layout::ModeSelect::BannerA.source, "CHOOSE YOUR GAME");
    PaintBanner(pen, Layout::ModeSelect::BannerB.source, "HOW WILL YOU PLAY?");
    // the strip back to the menu and its highlight
    using Layout::ModeSelect::BackButton, Layout::ModeSelect::BackStrip;
    const PlateStyle stripStyle{10, 15};
    PaintPlate(pen, 4, BackStrip.source.y1, kWidth - 8, 27, "BACK TO MAIN MENU", false, stripStyle);
    cairo_save(pen);
    // The lit strip is drawn from BackButton.srcY but clipped to the button's source rectangle,
    // keeping it apart from the plain strip at BackStrip's rows.
    cairo_rectangle(pen, BackButton.srcX, BackButton.srcY, BackButton.width, BackButton.height);
    cairo_clip(pen);
    PaintPlate(pen, 4, BackButton.srcY, kWidth - 8, 27, "BACK TO MAIN MENU", true, stripStyle);
    cairo_restore(pen);
  }
  picture.AddLayoutRegions();
  return picture;
}
