// The opening logo: the game's name on white, over a ring of the eight balls.
#include <cmath>

#include "tools/art/balls.h"
#include "tools/art/pictures.h"

namespace {

// The word with a soft drop shadow, a gold edge and a night-sky fill.
void PaintLogotype(cairo_t* cr, const std::string& word, double cx, double baseline, double size) {
  SetFace(cr, Face::SansBold, size);
  cairo_text_extents_t ink;
  cairo_text_extents(cr, word.c_str(), &ink);
  const double left = cx - ink.width / 2 - ink.x_bearing;
  for (int i = 6; i >= 1; --i) {  // shadow, widening and fading
    cairo_move_to(cr, left + 3, baseline + 5);
    cairo_text_path(cr, word.c_str());
    cairo_set_line_width(cr, i * 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.3, 0.035);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_move_to(cr, left, baseline);
  cairo_text_path(cr, word.c_str());
  cairo_set_line_width(cr, 7);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillVerticalGradient(cr, baseline - ink.height, baseline, Rgb(255, 226, 120), Rgb(214, 128, 20), true);
  cairo_stroke_preserve(cr);
  FillVerticalGradient(cr, baseline - ink.height, baseline, Rgb(70, 60, 190), Rgb(28, 14, 80), true);
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_stroke(cr);
  // a glassy sheen over the upper half of the letters
  cairo_save(cr);
  cairo_move_to(cr, left, baseline);
  cairo_text_path(cr, word.c_str());
  cairo_clip(cr);
  cairo_rectangle(cr, left, baseline - ink.height, ink.width + 10, ink.height * 0.45);
  FillVerticalGradient(cr, baseline - ink.height, baseline - ink.height * 0.55,
                       Colour{1, 1, 1, 0.45}, Colour{1, 1, 1, 0.08});
  cairo_restore(cr);
}

}  // namespace

Picture PaintLogoPicture() {
  Picture picture = NewPicture("gfx/logo.jpg", 640, 480);
  {
    Pen pen(picture);
    cairo_set_source_rgb(pen, 1, 1, 1);
    cairo_paint(pen);
    // a faint halo behind the word
    cairo_save(pen);
    cairo_translate(pen, 320, 215);
    cairo_scale(pen, 300, 150);
    cairo_arc(pen, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(pen);
    FillRadialGradient(pen, 320, 215, 300, Rgb(226, 222, 255), Rgb(255, 255, 255));
    // the eight balls on an arc over the word, as if the board were turning
    for (int c = 1; c <= kBallColours; ++c) {
      double angle = -0.52 + 1.04 * (c - 1) / (kBallColours - 1);
      PaintBall(pen, 320 + 300 * sin(angle), 418 - 300 * cos(angle), 19, c);
    }
    PaintLogotype(pen, "ROTARIX", 320, 262, 104);
    SetFace(pen, Face::SansBold, 19);
    TextCentred(pen, "SLIDE  \xE2\x80\xA2  SPIN  \xE2\x80\xA2  MATCH", 320, 330, Rgb(120, 96, 170));
  }
  picture.AddLayoutRegions();
  return picture;
}
