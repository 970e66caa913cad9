/*
 * Paints a button plate in one pass: an optional glow, a gradient body, a gradient gold rim and a
 * glassy sheen, then hands the label to PaintPlateLabel, which can also be called alone to redraw
 * just the words. Normal and highlighted plates share the same geometry and label placement and
 * differ only in colours, alpha and rim width.
 */
#include "tools/art/plates.h"

#include "tools/art/palette.h"

void PaintPlate(cairo_t* cr, double x, double y, double w, double h, const std::string& label,
                bool highlighted, const PlateStyle& style) {
  using namespace palette;
  cairo_save(cr);
  const double inset = 1.5;
  if (highlighted) {  // a warm glow just outside the rim
    // Three strokes of width 4.8, 3.2 and 1.6 at alpha 0.22 overlap along the rim, making the glow
    // strongest at the edge; half of each stroke lies outside the plate.
    for (int i = 3; i >= 1; --i) {
      RoundedRectPath(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, style.radius);
      cairo_set_line_width(cr, i * 1.6);
      SetColour(cr, Colour{kGlow.r, kGlow.g, kGlow.b, 0.22});
      cairo_stroke(cr);
    }
  }
  // The path is rebuilt because the glow strokes consumed it; the trailing true passed to the fill
  // leaves it in place for the rim stroke.
  RoundedRectPath(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, style.radius);
  Colour top = highlighted ? Rgb(104, 86, 214) : kPanelTop;
  Colour bottom = highlighted ? Rgb(56, 40, 150) : kPanelBottom;
  FillVerticalGradient(cr, y, y + h, top, bottom, true);
  cairo_set_line_width(cr, highlighted ? 2.0 : 1.5);
  // The rim pattern runs top to bottom over the plate's height; it is destroyed once stroked,
  // because cairo_set_source holds its own reference.
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, y, 0, y + h);
  Colour rimTop = highlighted ? Rgb(255, 250, 220) : kGoldLight;
  Colour rimBottom = highlighted ? kGold : kGoldDark;
  cairo_pattern_add_color_stop_rgb(rim, 0, rimTop.r, rimTop.g, rimTop.b);
  cairo_pattern_add_color_stop_rgb(rim, 1, rimBottom.r, rimBottom.g, rimBottom.b);
  cairo_set_source(cr, rim);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
  // glassy sheen over the upper half
  RoundedRectPath(cr, x + inset + 2, y + inset + 1.5, w - 2 * inset - 4, (h - 2 * inset) * 0.45,
                  style.radius - 1.5);
  // The sheen fades from alpha 0.34 (lit) or 0.2 (plain) at the top to 0.02 halfway down.
  FillVerticalGradient(cr, y, y + h * 0.5, Colour{1, 1, 1, highlighted ? 0.34 : 0.2},
                       Colour{1, 1, 1, 0.02});
  // The context is restored before the label, and PaintPlateLabel saves its own state, so the
  // label starts from the caller's state.
  cairo_restore(cr);
  PaintPlateLabel(cr, x, y, w, h, label, highlighted, style);
}

void PaintPlateLabel(cairo_t* cr, double x, double y, double w, double h, const std::string& label,
                     bool highlighted, const PlateStyle& style) {
  // An empty label draws nothing, so a plate can be painted bare.
  if (label.empty()) return;
  cairo_save(cr);
  SetFace(cr, style.face, style.textSize);
  // capitals centred vertically: the cap height is about 0.73 of the size
  const double baseline = y + h / 2 + style.textSize * 0.73 / 2;
  // lit labels turn gold with a warm edge; the words and their place stay
  const Colour fill = highlighted ? Rgb(255, 224, 120) : palette::kText;
  // The lit label gets a brown edge, the plain one a near-black edge, both stroked 2.4 wide around
  // the centred text.
  const Colour outline = highlighted ? Rgb(120, 60, 0, 0.85) : Colour{0, 0, 0.05, 0.75};
  LabelCentred(cr, label, x + w / 2, baseline, fill, outline, 2.4);
  cairo_restore(cr);
}
