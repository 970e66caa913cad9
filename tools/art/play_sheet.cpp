// "gfx/play2.tga": the playing screen's sheet. Balls, bursts, the board
// frame, the background column, the lower-left panel with its buttons, the
// help strip, the message box and name field, the spin buttons, the row
// arrows and the tutorial marker, each at the place the game reads it from.
#include <cmath>
#include <string>

#include "game/layout/screen_layout.h"
#include "tools/art/balls.h"
#include "tools/art/palette.h"
#include "tools/art/pictures.h"
#include "tools/art/plates.h"

namespace {

// A four-pointed sparkle around (cx, cy), its tips `tip` pixels out.
void FourPointStarPath(cairo_t* cr, double cx, double cy, double tip) {
  cairo_move_to(cr, cx, cy - tip);
  cairo_line_to(cr, cx + 1, cy - 1);
  cairo_line_to(cr, cx + tip, cy);
  cairo_line_to(cr, cx + 1, cy + 1);
  cairo_line_to(cr, cx, cy + tip);
  cairo_line_to(cr, cx - 1, cy + 1);
  cairo_line_to(cr, cx - tip, cy);
  cairo_line_to(cr, cx - 1, cy - 1);
  cairo_close_path(cr);
}

using palette::kGold;
using palette::kGoldDark;
using palette::kGoldLight;

constexpr int kSheetSize = 512;
constexpr int kCell = 40;           // ball and burst sprites
constexpr double kBallCentre = 18;  // sprite-local centre: art in columns 2..33
constexpr double kBallRadius = 15.6;

// Where the game reads things.
namespace Play = Layout::Playing;
constexpr Layout::Rect kBack = Play::BackgroundColumn.source;
constexpr int kBackX = kBack.x1, kBackY = kBack.y1, kBackW = kBack.Width(), kBackH = kBack.Height();
constexpr Layout::Rect kPanel = Play::LowerLeftPanel.source;
constexpr int kPanelX = kPanel.x1, kPanelY = kPanel.y1, kPanelW = kPanel.Width(), kPanelH = kPanel.Height();
constexpr Layout::ButtonPlace kFirstLeftArrow = Play::LeftArrowButton(0);
constexpr Layout::ButtonPlace kFirstRightArrow = Play::RightArrowButton(0);
constexpr int kArrowLeftX = kFirstLeftArrow.srcX, kArrowRightX = kFirstRightArrow.srcX;
constexpr int kArrowY = kFirstLeftArrow.srcY, kArrowPitch = Play::CellPitch;
constexpr int kArrowW = kFirstLeftArrow.width, kArrowH = kFirstLeftArrow.height;
// The columns the two arrows of a row share in the sheet.
constexpr int kSharedX1 = kArrowRightX, kSharedX2 = kArrowLeftX + kArrowW;
constexpr Layout::ButtonPlace kSpinCcw = Play::SpinCounterClockwiseButton;
constexpr Layout::ButtonPlace kSpinCw = Play::SpinClockwiseButton;
constexpr int kSpinY = kSpinCcw.srcY, kSpinW = kSpinCcw.width, kSpinH = kSpinCcw.height;
constexpr int kSpinCcwX = kSpinCcw.srcX, kSpinCwX = kSpinCw.srcX;

int BallX(int colour) { return Play::Ball(colour).x1; }
int BallY(int colour) { return Play::Ball(colour).y1; }

// ---- background column ----

// One 32-pixel column of the playing screen's wallpaper; repeats seamlessly
// side by side: the sky gradient, a faint pinstripe on its first column and a
// small star in its middle every 32 rows. Columns 5, 6, 25 and 26 are plain
// gradient, so the row arrows' shared columns can be matted for both arrows.
void PaintBackgroundColumn(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, kBackX, kBackY);
  cairo_rectangle(cr, 0, 0, kBackW, kBackH);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, kBackW, kBackH);
  FillVerticalGradient(cr, 0, kBackH, palette::kSkyTop, palette::kSkyBottom);
  cairo_rectangle(cr, 0, 0, 1, kBackH);
  SetColour(cr, Colour{0.6, 0.65, 1, 0.08});
  cairo_fill(cr);
  for (int y0 = 16; y0 < kBackH; y0 += kBackW) {
    const double cx = 16;
    cairo_arc(cr, cx, y0, 5, 0, 2 * M_PI);
    FillRadialGradient(cr, cx, y0, 5, Colour{1, 0.9, 0.7, 0.22}, Colour{1, 0.9, 0.7, 0});
    FourPointStarPath(cr, cx, y0, 4);
    SetColour(cr, Colour{1, 0.92, 0.75, 0.3});
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// What the playing screen shows at (x, y) from the background column alone.
Rgba BackgroundAt(const Picture& sheet, int screenX, int screenY) {
  return SurfacePixel(sheet.surface,
                      kBackX + ((screenX - Play::BackgroundColumn.x) % kBackW + kBackW) % kBackW,
                      kBackY + screenY);
}

// ---- balls and bursts ----

void PaintBalls(cairo_t* cr) {
  for (int c = 1; c <= kBallColours; ++c) {
    PaintBall(cr, BallX(c) + kBallCentre, BallY(c) + kBallCentre, kBallRadius, c);
  }
}

// Three frames of a colourless sparkle: a flash, a ring with rays, a fading
// scatter of glints. Semi-transparent so the board shows through.
void PaintBurst(cairo_t* cr, int frame, double cx, double cy) {
  const double grow = 0.55 + 0.35 * frame;  // 0.55, 0.9, 1.25
  const double fade = 1.0 - 0.3 * frame;
  cairo_save(cr);
  cairo_arc(cr, cx, cy, 16 * grow, 0, 2 * M_PI);
  FillRadialGradient(cr, cx, cy, 16 * grow, Colour{1, 1, 0.95, 0.75 * fade},
                     Colour{1, 0.85, 0.5, 0});
  cairo_arc(cr, cx, cy, 11 * grow, 0, 2 * M_PI);
  cairo_set_line_width(cr, 2.5 - 0.5 * frame);
  SetColour(cr, Colour{1, 1, 1, 0.7 * fade});
  cairo_stroke(cr);
  for (int i = 0; i < 8; ++i) {  // rays, turning a little each frame
    double angle = i * M_PI / 4 + frame * 0.25;
    double inner = 5 * grow, outer = (i % 2 ? 11 : 15) * grow;
    cairo_move_to(cr, cx + inner * cos(angle), cy + inner * sin(angle));
    cairo_line_to(cr, cx + outer * cos(angle), cy + outer * sin(angle));
  }
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, Colour{1, 0.95, 0.8, 0.8 * fade});
  cairo_stroke(cr);
  for (int i = 0; i < 6; ++i) {  // glints flung outwards
    double angle = i * M_PI / 3 + 0.5;
    double d = 12 * grow;
    double gx = cx + d * cos(angle), gy = cy + d * sin(angle), s = 2.2 - 0.4 * frame;
    cairo_move_to(cr, gx - s, gy);
    cairo_line_to(cr, gx, gy - s * 1.8);
    cairo_line_to(cr, gx + s, gy);
    cairo_line_to(cr, gx, gy + s * 1.8);
    cairo_close_path(cr);
  }
  SetColour(cr, Colour{1, 1, 1, 0.85 * fade});
  cairo_fill(cr);
  cairo_restore(cr);
}

void PaintBursts(cairo_t* cr) {
  for (int frame = 0; frame < Play::BurstFrames; ++frame) {
    const Layout::Rect burst = Play::Burst(frame);
    cairo_save(cr);
    cairo_rectangle(cr, burst.x1, burst.y1, burst.Width(), burst.Height());
    cairo_clip(cr);
    PaintBurst(cr, frame, burst.x1 + kBallCentre, burst.y1 + kBallCentre);
    cairo_restore(cr);
  }
}

// ---- board frame ----

// A gold rim around the 9x9 balls and a small gold star where four cells
// meet; everything else stays clear so the balls show.
void PaintBoardFrame(cairo_t* cr) {
  constexpr Layout::Rect frame = Play::BoardFrame.source;
  constexpr double x = frame.x1, y = frame.y1, size = frame.Width();
  cairo_save(cr);
  RoundedRectPath(cr, x + 1.5, y + 1.5, size - 3, size - 3, 8);
  cairo_set_line_width(cr, 4.5);
  SetColour(cr, Colour{0.02, 0.01, 0.1, 0.8});
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 2.6);
  cairo_pattern_t* rim = cairo_pattern_create_linear(x, y, x + size, y + size);
  cairo_pattern_add_color_stop_rgb(rim, 0, kGoldLight.r, kGoldLight.g, kGoldLight.b);
  cairo_pattern_add_color_stop_rgb(rim, 0.5, kGold.r, kGold.g, kGold.b);
  cairo_pattern_add_color_stop_rgb(rim, 1, kGoldDark.r, kGoldDark.g, kGoldDark.b);
  cairo_set_source(cr, rim);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
  // cell corners: frame-local (33 + 34i, 34j) lie between four balls
  for (int i = 0; i < 8; ++i) {
    for (int j = 1; j < 9; ++j) {
      double cx = x + 33 + 34 * i, cy = y + 34 * j;
      FourPointStarPath(cr, cx, cy, 3.2);
    }
  }
  SetColour(cr, Colour{kGoldLight.r, kGoldLight.g, kGoldLight.b, 0.75});
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---- lower-left panel and its buttons ----

const char* const kPanelButtons[3] = {"TUTORIAL", "RESTART", "MAIN MENU"};
constexpr Layout::ButtonPlace kPanelButtonPlaces[3] = {Play::TutorialButton, Play::RestartButton,
                                                       Play::QuitToMenuButton};

// The panel's ground in panel-local coordinates (screen (0,310) is (0,0)). It
// continues the options column above it: the same gradient running on, and
// the column's two gold edges (screen x 3.5 and 146.5) closing in rounded
// corners just above the bottom of the screen.
void PaintPanelGround(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, kPanelW, kPanelH);
  FillVerticalGradient(cr, 0, kPanelH, palette::kPanelTop, palette::kPanelBottom);
  constexpr double left = 3.5, right = kPanelW - 3.5, bottom = 166.5, radius = 8;
  cairo_move_to(cr, left, 0);
  cairo_arc_negative(cr, left + radius, bottom - radius, radius, M_PI, M_PI / 2);
  cairo_arc_negative(cr, right - radius, bottom - radius, radius, M_PI / 2, 0);
  cairo_line_to(cr, right, 0);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kGoldDark);
  cairo_stroke(cr);
}

// Button k's plate in panel-local coordinates: exactly under its hot spot
// once the panel piece is drawn on the screen.
void PanelButtonBox(int k, double& x, double& y) {
  x = kPanelButtonPlaces[k].x - Play::LowerLeftPanel.x;
  y = kPanelButtonPlaces[k].y - Play::LowerLeftPanel.y;
}

void PaintPanel(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, kPanelX, kPanelY);
  cairo_rectangle(cr, 0, 0, kPanelW, kPanelH);
  cairo_clip(cr);
  PaintPanelGround(cr);
  for (int k = 0; k < 3; ++k) {
    double x, y;
    PanelButtonBox(k, x, y);
    PaintPlate(cr, x, y, kPanelButtonPlaces[k].width, kPanelButtonPlaces[k].height, kPanelButtons[k],
               false, PlateStyle{7, 12});
  }
  // the game's name in the space below the buttons, with a gold rule
  cairo_rectangle(cr, 20, 108, kPanelW - 40, 1);
  SetColour(cr, Colour{kGold.r, kGold.g, kGold.b, 0.35});
  cairo_fill(cr);
  SetFace(cr, Face::SansBold, 20);
  LabelCentred(cr, "ROTARIX", kPanelW / 2.0 - 1, 140, kGold, Colour{0, 0, 0.1, 0.8}, 3);
  for (int c = 1; c <= kBallColours; ++c) PaintBall(cr, 19 + 15.5 * (c - 1), 157, 5.5, c);
  cairo_restore(cr);
}

// The highlights of the three buttons: each shows the panel ground it covers
// and the same plate lit up, so it is opaque and lines up exactly.
void PaintPanelHighlights(cairo_t* cr) {
  for (int k = 0; k < 3; ++k) {
    double x, y;
    PanelButtonBox(k, x, y);
    const Layout::ButtonPlace& button = kPanelButtonPlaces[k];
    const double hx = button.srcX, hy = button.srcY;
    cairo_save(cr);
    cairo_rectangle(cr, hx, hy, button.width, button.height);
    cairo_clip(cr);
    cairo_translate(cr, hx - x, hy - y);
    PaintPanelGround(cr);
    PaintPlate(cr, x, y, button.width, button.height, kPanelButtons[k], true, PlateStyle{7, 12});
    cairo_restore(cr);
  }
}

// ---- help strip, message box, name field ----

// One rounded bar over x1..x2; its middle is the same in every column, so
// the game can repeat and overlap the pieces in any order.
void PaintHelpStrip(cairo_t* cr) {
  constexpr double x1 = Play::StripLeftEnd.source.x1, x2 = Play::StripRightEnd.source.x2;
  constexpr double y1 = Play::StripMiddle.source.y1, y2 = Play::StripMiddle.source.y2, radius = 10;
  cairo_save(cr);
  RoundedRectPath(cr, x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1, radius);
  FillVerticalGradient(cr, y1, y2, Rgb(30, 24, 84), Rgb(12, 10, 42), true);
  cairo_set_line_width(cr, 1.4);
  SetColour(cr, kGold);
  cairo_stroke(cr);
  // inner gold hairline a little inside the rim
  cairo_rectangle(cr, x1 + radius, y1 + 3, x2 - x1 - 2 * radius, 1);
  cairo_rectangle(cr, x1 + radius, y2 - 4, x2 - x1 - 2 * radius, 1);
  SetColour(cr, Colour{kGold.r, kGold.g, kGold.b, 0.35});
  cairo_fill(cr);
  cairo_restore(cr);
}

void PaintMessageBox(cairo_t* cr) {
  using namespace Layout::MessageBox;
  constexpr double x1 = LeftEnd.source.x1, x2 = RightEnd.source.x2;
  constexpr double y1 = Middle.source.y1, y2 = Middle.source.y2, radius = 14;
  cairo_save(cr);
  RoundedRectPath(cr, x1 + 1, y1 + 1, x2 - x1 - 2, y2 - y1 - 2, radius);
  FillVerticalGradient(cr, y1, y2, Rgb(58, 44, 130, 0.96), Rgb(22, 16, 62, 0.96), true);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kGold);
  cairo_stroke(cr);
  RoundedRectPath(cr, x1 + 4, y1 + 4, x2 - x1 - 8, y2 - y1 - 8, radius - 3);
  cairo_set_line_width(cr, 1);
  SetColour(cr, Colour{kGoldLight.r, kGoldLight.g, kGoldLight.b, 0.3});
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A dark inset field: light rims at the ends (columns 285 and 351) and along
// top and bottom; the columns between are all alike.
void PaintNameField(cairo_t* cr) {
  using namespace Layout::MessageBox;
  constexpr double x1 = FieldLeftEnd.source.x1, x2 = FieldRightEnd.source.x2;
  constexpr double y1 = FieldMiddle.source.y1, y2 = FieldMiddle.source.y2;
  cairo_save(cr);
  cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
  FillVerticalGradient(cr, y1, y2, Rgb(2, 2, 14, 0.95), Rgb(16, 14, 44, 0.95));
  cairo_rectangle(cr, x1, y1, x2 - x1, 1);
  SetColour(cr, kGoldDark);
  cairo_fill(cr);
  cairo_rectangle(cr, x1, y2 - 1, x2 - x1, 1);
  SetColour(cr, kGoldLight);
  cairo_fill(cr);
  cairo_rectangle(cr, x1, y1, 1, y2 - y1);
  cairo_rectangle(cr, x2 - 1, y1, 1, y2 - y1);
  SetColour(cr, kGold);
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---- spin buttons, row arrows, tutorial marker ----

// The clockwise spin button in button-local coordinates: a glossy disc with a
// circular arrow. Its top-left 37x37 stays clear (the tutorial marker sits
// there, and a stray burst frame reads it) and so do its bottom-left rows
// 60..66 (hidden by the board backdrop).
void PaintSpinButton(cairo_t* cr) {
  constexpr double cx = 61, cy = 37, r = 22;
  cairo_arc(cr, cx + 1, cy + 1.5, r, 0, 2 * M_PI);
  SetColour(cr, Colour{0, 0, 0.05, 0.45});
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  FillRadialGradient(cr, cx - 6, cy - 8, r * 1.3, Lighter(palette::kPanelTop, 0.25),
                     palette::kPanelBottom, true);
  cairo_set_line_width(cr, 2.2);
  SetColour(cr, kGold);
  cairo_stroke(cr);
  // circular arrow, clockwise: an arc with a head at its end
  const double ar = 12, start = -M_PI * 0.95, end = M_PI * 0.55;
  cairo_arc(cr, cx, cy, ar, start, end);
  cairo_set_line_width(cr, 4.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, kGoldLight);
  cairo_stroke(cr);
  const double hx = cx + ar * cos(end), hy = cy + ar * sin(end);
  const double tx = -sin(end), ty = cos(end);  // direction of travel
  const double nx = cos(end), ny = sin(end);
  cairo_move_to(cr, hx + tx * 7, hy + ty * 7);
  cairo_line_to(cr, hx + nx * 6 - tx * 2, hy + ny * 6 - ty * 2);
  cairo_line_to(cr, hx - nx * 6 - tx * 2, hy - ny * 6 - ty * 2);
  cairo_close_path(cr);
  cairo_fill(cr);
  // gloss
  cairo_save(cr);
  cairo_translate(cr, cx, cy - r * 0.45);
  cairo_scale(cr, r * 0.75, r * 0.42);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  FillVerticalGradient(cr, cy - r, cy, Colour{1, 1, 1, 0.35}, Colour{1, 1, 1, 0});
}

void PaintSpinButtons(Picture& sheet) {
  {
    Pen pen(sheet);
    cairo_translate(pen, kSpinCwX, kSpinY);
    cairo_rectangle(pen, 0, 0, kSpinW, kSpinH);
    cairo_clip(pen);
    PaintSpinButton(pen);
  }
  // the counter-clockwise button is its mirror image
  Pen pen(sheet);
  cairo_rectangle(pen, kSpinCcwX, kSpinY, kSpinW, kSpinH);
  cairo_clip(pen);
  cairo_translate(pen, kSpinCcwX + kSpinW, kSpinY);
  cairo_scale(pen, -1, 1);
  PaintSpinButton(pen);
}

// A glossy gold arrow pointing left (or right), in arrow-local coordinates
// within columns 0..29 so the shared columns stay clear.
void PaintRowArrow(cairo_t* cr, bool right) {
  cairo_save(cr);
  if (right) {  // mirrored about the 30 usable columns, placed two columns in
    cairo_translate(cr, 32, 0);
    cairo_scale(cr, -1, 1);
  }
  const double tipX = 4, backX = 26, cy = 16.5, half = 11;
  auto path = [&](double dx, double dy) {
    cairo_move_to(cr, tipX + dx, cy + dy);
    cairo_line_to(cr, backX + dx, cy - half + dy);
    cairo_line_to(cr, backX - 3 + dx, cy + dy);
    cairo_line_to(cr, backX + dx, cy + half + dy);
    cairo_close_path(cr);
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  path(1, 1.5);
  SetColour(cr, Colour{0, 0, 0.05, 0.45});
  cairo_fill(cr);
  path(0, 0);
  FillVerticalGradient(cr, cy - half, cy + half, kGoldLight, kGoldDark, true);
  cairo_set_line_width(cr, 1.3);
  SetColour(cr, Rgb(70, 36, 0));
  cairo_stroke(cr);
  cairo_move_to(cr, tipX + 4, cy - 1);
  cairo_line_to(cr, backX - 2, cy - half + 3.5);
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, Colour{1, 1, 0.9, 0.7});
  cairo_stroke(cr);
  cairo_restore(cr);
}

void PaintRowArrows(cairo_t* cr) {
  for (int r = 0; r < 9; ++r) {
    for (bool right : {false, true}) {
      cairo_save(cr);
      cairo_translate(cr, right ? kArrowRightX : kArrowLeftX, kArrowY + kArrowPitch * r);
      cairo_rectangle(cr, right ? 2 : 0, 0, kArrowW - 2, kArrowH);
      cairo_clip(cr);
      PaintRowArrow(cr, right);
      cairo_restore(cr);
    }
  }
}

// A downward chevron with a glow: it reads as "here" whichever side of a
// button it is drawn on.
void PaintTutorialMarker(cairo_t* cr) {
  constexpr double x = Play::TutorialArrow.x1, y = Play::TutorialArrow.y1, cx = x + 18.5;
  cairo_save(cr);
  cairo_arc(cr, cx, y + 22, 17, 0, 2 * M_PI);
  FillRadialGradient(cr, cx, y + 22, 17, Colour{1, 0.85, 0.4, 0.45}, Colour{1, 0.85, 0.4, 0});
  auto chevron = [&](double top) {
    cairo_move_to(cr, cx - 12, top);
    cairo_line_to(cr, cx, top + 12);
    cairo_line_to(cr, cx + 12, top);
    cairo_line_to(cr, cx + 12, top + 7);
    cairo_line_to(cr, cx, top + 19);
    cairo_line_to(cr, cx - 12, top + 7);
    cairo_close_path(cr);
  };
  for (double top : {y + 5.0, y + 17.0}) {
    chevron(top);
    FillVerticalGradient(cr, top, top + 19, kGoldLight, Rgb(232, 120, 10), true);
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, Rgb(80, 30, 0));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Hover copies are drawn without blending: give every not fully opaque pixel
// of the arrows and spin buttons the background it covers on screen.
void MatteButtonsOverBackground(Picture& sheet) {
  auto matte = [&](int x1, int y1, int w, int h, int screenX, int screenY) {
    MatteRect(sheet, x1, y1, x1 + w, y1 + h, [&](int x, int y) {
      return BackgroundAt(sheet, screenX + (x - x1), screenY + (y - y1));
    });
  };
  for (int r = 0; r < Play::RowCount; ++r) {
    const Layout::ButtonPlace left = Play::LeftArrowButton(r), right = Play::RightArrowButton(r);
    matte(left.srcX, left.srcY, left.width - 2, left.height, left.x, left.y);
    matte(right.srcX + 2, right.srcY, right.width - 2, right.height, right.x + 2, right.y);
    // the two shared columns: as the left arrow's last columns they cover
    // background columns 5-6, as the right arrow's first ones columns 25-26,
    // which the background column paints alike
    matte(kSharedX1, left.srcY, kSharedX2 - kSharedX1, left.height, left.x + (kSharedX1 - left.srcX),
          left.y);
  }
  matte(kSpinCcw.srcX, kSpinCcw.srcY, kSpinCcw.width, kSpinCcw.height, kSpinCcw.x, kSpinCcw.y);
  matte(kSpinCw.srcX, kSpinCw.srcY, kSpinCw.width, kSpinCw.height, kSpinCw.x, kSpinCw.y);
}

void AddSheetRegions(Picture& sheet) {
  using Content = NamedRegion::Content;
  sheet.AddLayoutRegions();
  for (int c = 1; c <= kBallColours; ++c) {
    const int x = BallX(c), y = BallY(c);
    // clear outside columns 2..33 so the wrapped slide pieces join cleanly
    sheet.AddRegion("ball " + std::to_string(c) + " right margin", x + 34, y, x + kCell, y + kCell,
                    Content::Transparent);
    sheet.AddRegion("ball " + std::to_string(c) + " left margin", x, y, x + 2, y + kCell,
                    Content::Transparent);
  }
  // A slide started during a clearing can show a fourth burst frame, read
  // from below the third: over the tops of the spin buttons, it must be clear.
  const Layout::Rect stray = Play::Burst(Play::BurstFrames);
  sheet.AddRegion("stray burst rows", stray.x1, stray.y1, stray.x2, kSpinY, Content::Transparent);
  sheet.AddRegion("spin 6 burst corner", stray.x1, kSpinY, kSpinCwX, stray.y2, Content::Transparent);
  sheet.AddRegion("spin 7 burst corner", kSpinCwX, kSpinY, stray.x2, stray.y2, Content::Transparent);
  for (int r = 0; r < Play::RowCount; ++r) {
    const int y = kArrowY + kArrowPitch * r;
    sheet.AddRegion("arrows shared columns row " + std::to_string(r), kSharedX1, y, kSharedX2, y + kArrowH,
                    Content::Transparent);
  }
}

}  // namespace

Picture PaintPlaySheetPicture() {
  Picture sheet = NewPicture("gfx/play2.tga", kSheetSize, kSheetSize);
  {
    Pen pen(sheet);
    PaintBackgroundColumn(pen);
    PaintBalls(pen);
    PaintBursts(pen);
    PaintBoardFrame(pen);
    PaintPanel(pen);
    PaintPanelHighlights(pen);
    PaintHelpStrip(pen);
    PaintMessageBox(pen);
    PaintNameField(pen);
    PaintRowArrows(pen);
    PaintTutorialMarker(pen);
  }
  PaintSpinButtons(sheet);
  MatteButtonsOverBackground(sheet);
  AddSheetRegions(sheet);
  return sheet;
}
