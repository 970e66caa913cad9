// The launcher's pictures: its 320x240 background (inside a 640x480
// picture), the hovered plate, the hovered and ticked check boxes, and the
// page shown when no hardware-accelerated driver is found.
#include <cmath>

#include "tools/art/balls.h"
#include "tools/art/palette.h"
#include "tools/art/pictures.h"
#include "tools/art/plates.h"

namespace {

// The launcher window is 320x240, but the pictures are 640x480; only the top-left 320x240 is
// registered as the "window" region.
constexpr int kWindowW = 320, kWindowH = 240;
// Plate and box places in window coordinates, shared by the background and by the hover and tick
// pictures so each overlay lands exactly on the art beneath it.
constexpr int kPlateW = 77, kPlateH = 34;
constexpr int kPlayX = 150, kQuitX = 233, kPlateY = 194;
constexpr int kBoxSize = 20;
constexpr int kFullScreenBoxX = 157, kOnlineBoxX = 17, kBoxY = 149;
constexpr double kStarsBottom = 128;  // below this the ground depends on y only

// The launcher's ground in window coordinates. Below the title it changes
// only from row to row, so the plates and boxes, drawn without blending at
// two places each, match the ground at both.
void PaintLauncherGround(cairo_t* cr) {
  // The rectangle covers the whole 640x480 picture, while the sky gradient runs over the window's
  // 240 rows.
  cairo_rectangle(cr, 0, 0, 640, 480);
  FillVerticalGradient(cr, 0, kWindowH, palette::kSkyTop, palette::kSkyBottom);
  // a darker band behind the options and buttons
  cairo_rectangle(cr, 0, 140, 640, 100);
  // Alpha deepens from 0.25 to 0.45 down rows 140..240 and never varies with x, so the ground at
  // the online box (17, 149) equals the ground at the full screen box (157, 149).
  FillVerticalGradient(cr, 140, 240, Colour{0, 0, 0.05, 0.25}, Colour{0, 0, 0.05, 0.45});
  // A one-pixel gold rule on row 139, just above the band.
  cairo_rectangle(cr, 0, 139, 640, 1);
  SetColour(cr, Colour{palette::kGold.r, palette::kGold.g, palette::kGold.b, 0.6});
  cairo_fill(cr);
}

void PaintLauncherTitle(cairo_t* cr) {
  // Stars only above row 128; below that the ground must stay a function of y alone.
  PaintStars(cr, 0, 0, kWindowW, kStarsBottom, 23);
  SetFace(cr, Face::SansBold, 46);
  LabelCentred(cr, "ROTARIX", kWindowW / 2.0, 66, palette::kGold, Rgb(40, 16, 4), 4);
  // Balls 26 px apart centred on x = 160; for c = 1 the centre is 160 + 26 * -3.5 = 69.
  for (int c = 1; c <= kBallColours; ++c) PaintBall(cr, kWindowW / 2.0 + 26 * (c - 4.5), 100, 10.5, c);
}

// An empty check box at (x, y) in window coordinates.
void PaintCheckBox(cairo_t* cr, double x, double y, bool highlighted) {
  // The hover glow fills almost the whole 20x20 cell, inset half a pixel.
  if (highlighted) {
    RoundedRectPath(cr, x + 0.5, y + 0.5, kBoxSize - 1, kBoxSize - 1, 4);
    SetColour(cr, Colour{palette::kGlow.r, palette::kGlow.g, palette::kGlow.b, 0.45});
    cairo_fill(cr);
  }
  // The box itself is a 16x16 rounded square inset 2 px, with its gradient spanning the full 20
  // rows.
  RoundedRectPath(cr, x + 2, y + 2, kBoxSize - 4, kBoxSize - 4, 3);
  FillVerticalGradient(cr, y, y + kBoxSize, highlighted ? Rgb(40, 34, 110) : Rgb(4, 4, 20),
                       highlighted ? Rgb(80, 66, 180) : Rgb(30, 24, 70), true);
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, highlighted ? palette::kGoldLight : palette::kGold);
  cairo_stroke(cr);
}

// The tick is stroked twice along one preserved path: a 4.5 px dark stroke, then a 2.6 px light
// one, leaving a dark edge of (4.5 - 2.6) / 2 = 0.95 px on each side.
void PaintTick(cairo_t* cr, double x, double y) {
  cairo_move_to(cr, x + 4.5, y + 10.5);
  cairo_line_to(cr, x + 8.5, y + 15);
  cairo_line_to(cr, x + 16.5, y + 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 4.5);
  SetColour(cr, Rgb(40, 16, 0));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 2.6);
  SetColour(cr, palette::kGoldLight);
  cairo_stroke(cr);
}

// A launcher picture drawn without blending at window (x, y): the ground it
// covers, then the art.
Picture OverGround(const char* file, int w, int h, int x, int y,
                   void (*paint)(cairo_t* cr, double x, double y)) {
  Picture picture = NewPicture(file, w, h);
  {
    Pen pen(picture);
    // Shifting by (-x, -y) puts window (x, y) at the picture's origin; for the play plate, window
    // (150, 194) becomes picture (0, 0), so ground and art match the background there.
    cairo_translate(pen, -x, -y);
    // The ground goes first so the picture is opaque, as the game copies it without blending.
    PaintLauncherGround(pen);
    paint(pen, x, y);
  }
  picture.AddRegion(file, 0, 0, w, h);
  return picture;
}

}  // namespace

Picture PaintLauncherBackPicture() {
  Picture picture = NewPicture("gfx/blauncher.jpg", 640, 480);
  {
    Pen pen(picture);
    PaintLauncherGround(pen);
    PaintLauncherTitle(pen);
    PaintCheckBox(pen, kOnlineBoxX, kBoxY, false);
    PaintCheckBox(pen, kFullScreenBoxX, kBoxY, false);
    PaintPlate(pen, kPlayX, kPlateY, kPlateW, kPlateH, "", false);
    PaintPlate(pen, kQuitX, kPlateY, kPlateW, kPlateH, "", false);
  }
  // Regions are given as left, top, right, bottom, e.g. the online box spans 17,149 to 37,169.
  picture.AddRegion("window", 0, 0, kWindowW, kWindowH);
  picture.AddRegion("online box", kOnlineBoxX, kBoxY, kOnlineBoxX + kBoxSize, kBoxY + kBoxSize);
  picture.AddRegion("full screen box", kFullScreenBoxX, kBoxY, kFullScreenBoxX + kBoxSize, kBoxY + kBoxSize);
  picture.AddRegion("play plate", kPlayX, kPlateY, kPlayX + kPlateW, kPlateY + kPlateH);
  picture.AddRegion("quit plate", kQuitX, kPlateY, kQuitX + kPlateW, kPlateY + kPlateH);
  return picture;
}

Picture PaintLauncherButtonPicture() {
  // One hover picture serves both plates, since both sit on row 194 and the ground below the title
  // depends only on y.
  return OverGround("gfx/bbut.tga", kPlateW, kPlateH, kPlayX, kPlateY, [](cairo_t* cr, double x, double y) {
    PaintPlate(cr, x, y, kPlateW, kPlateH, "", true);
  });
}

Picture PaintLauncherBoxHoverPicture() {
  // Painted at the online box, but usable at the full screen box for the same reason.
  return OverGround("gfx/bbutno.tga", kBoxSize, kBoxSize, kOnlineBoxX, kBoxY,
                    [](cairo_t* cr, double x, double y) { PaintCheckBox(cr, x, y, true); });
}

Picture PaintLauncherBoxTickPicture() {
  return OverGround("gfx/bbutyes.tga", kBoxSize, kBoxSize, kOnlineBoxX, kBoxY,
                    [](cairo_t* cr, double x, double y) {
                      // The ticked box is the plain box with the tick drawn over it.
                      PaintCheckBox(cr, x, y, false);
                      PaintTick(cr, x, y);
                    });
}

namespace {

// A big button of the no-driver page with an icon above two lines of label.
void PaintPageButton(cairo_t* cr, double x1, double x2, const char* line1, const char* line2,
                     bool download) {
  // Both buttons run from row 362 to the bottom; the plate is inset 2 px and is 118 - 6 = 112 rows
  // tall.
  const double y1 = 362, y2 = 480, w = x2 - x1, cx = (x1 + x2) / 2;
  PaintPlate(cr, x1 + 2, y1 + 2, w - 4, y2 - y1 - 6, "", download, PlateStyle{14, 14});
  // icon: a download arrow or a play triangle
  cairo_save(cr);
  if (download) {
    // Download arrow: a 12x18 shaft, a head reaching y1 + 50 and a bar at y1 + 53, all filled by
    // the one gradient below.
    cairo_rectangle(cr, cx - 6, y1 + 16, 12, 18);
    cairo_move_to(cr, cx - 16, y1 + 34);
    cairo_line_to(cr, cx + 16, y1 + 34);
    cairo_line_to(cr, cx, y1 + 50);
    cairo_close_path(cr);
    cairo_rectangle(cr, cx - 18, y1 + 53, 36, 4);
  } else {
    cairo_move_to(cr, cx - 12, y1 + 16);
    cairo_line_to(cr, cx + 16, y1 + 34);
    cairo_line_to(cr, cx - 12, y1 + 52);
    cairo_close_path(cr);
  }
  FillVerticalGradient(cr, y1 + 14, y1 + 58, palette::kGoldLight, palette::kGoldDark, true);
  cairo_set_line_width(cr, 1.2);
  SetColour(cr, Rgb(60, 24, 0));
  cairo_stroke(cr);
  // The restore drops the stroke width and source set for the icon before the labels.
  cairo_restore(cr);
  SetFace(cr, Face::SansBold, 15);
  LabelCentred(cr, line1, cx, y1 + 80, palette::kText, Colour{0, 0, 0.1, 0.8}, 2.4);
  LabelCentred(cr, line2, cx, y1 + 99, palette::kText, Colour{0, 0, 0.1, 0.8}, 2.4);
}

}  // namespace

Picture PaintNoDriverPicture() {
  Picture picture = NewPicture("gfx/page1.jpg", 640, 480);
  {
    Pen pen(picture);
    PaintNightSky(pen, 0, 0, 640, 480, 31);
    SetFace(pen, Face::SansBold, 40);
    LabelCentred(pen, "ROTARIX", 320, 62, palette::kGold, Rgb(40, 16, 4), 4);
    SetFace(pen, Face::SansBold, 22);
    LabelCentred(pen, "NO 3D GRAPHICS DRIVER FOUND", 320, 128, palette::kGoldLight, Rgb(40, 16, 4), 3);
    const char* const lines[] = {
        "This computer has no hardware-accelerated OpenGL driver.",
        "Without one the game may run very slowly or look wrong.",
        "",
        "The maker of your graphics card offers a driver for it.",
        "Click GET A DRIVER to open the driver page in your browser,",
        "or click anywhere else to continue without one.",
    };
    SetFace(pen, Face::Sans, 16);
    // Text lines start at row 178, 25 px apart; the empty string leaves a blank line between
    // paragraphs.
    double y = 178;
    for (const char* line : lines) {
      TextCentred(pen, line, 320, y, palette::kText);
      y += 25;
    }
    PaintPageButton(pen, 334, 460, "CONTINUE", "ANYWAY", false);
    PaintPageButton(pen, 504, 639, "GET A", "DRIVER", true);
  }
  picture.AddRegion("page", 0, 0, 640, 480);
  // These spans match the x1 and x2 given to PaintPageButton and its fixed rows 362..480.
  picture.AddRegion("continue anyway", 334, 362, 460, 480);
  picture.AddRegion("get a driver", 504, 362, 639, 480);
  return picture;
}
