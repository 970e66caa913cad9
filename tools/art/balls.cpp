/*
 * Paints the game's balls with cairo so the eight colours can also be told apart by shape.
 * BallColour maps a colour number onto an eight-entry palette, wrapping around. PaintBall draws on
 * the caller's context in layers: a radially shaded body, a bounced light clipped to the ball, a
 * mark from MarkPath pressed in by drawing it twice, a specular highlight and a thin dark edge.
 * IsLight chooses dark ink and a white under-mark for the light colours. MarkPath only builds a
 * path; PaintBall sets the fill rule and colour and fills it.
 */
#include "tools/art/balls.h"

#include <cmath>

namespace {

// The shapes that tell the colours apart without colour: ring, triangle,
// square, diamond, star, cross, two dots and a four-point sparkle.
void MarkPath(cairo_t* cr, int colour, double cx, double cy, double s) {
  // Colour 8 and every number outside 1 to 7 fall to the default sparkle.
  switch (colour) {
    case 1:
      cairo_arc(cr, cx, cy, s, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      // The inner circle runs the opposite way, so it stays a hole under either fill rule.
      cairo_arc_negative(cr, cx, cy, s * 0.5, 2 * M_PI, 0);
      break;
    case 2:
      cairo_move_to(cr, cx, cy - s);
      cairo_line_to(cr, cx + s * 1.05, cy + s * 0.8);
      cairo_line_to(cr, cx - s * 1.05, cy + s * 0.8);
      cairo_close_path(cr);
      break;
    case 3:
      cairo_rectangle(cr, cx - s * 0.82, cy - s * 0.82, s * 1.64, s * 1.64);
      break;
    case 4:
      cairo_move_to(cr, cx, cy - s * 1.1);
      cairo_line_to(cr, cx + s * 0.85, cy);
      cairo_line_to(cr, cx, cy + s * 1.1);
      cairo_line_to(cr, cx - s * 0.85, cy);
      cairo_close_path(cr);
      break;
    case 5:
      // Ten vertices 36° apart, starting straight up, alternating radius 1.1 s and 0.45 s, make a
      // five-point star.
      for (int i = 0; i < 10; ++i) {
        double r = i % 2 == 0 ? s * 1.1 : s * 0.45;
        double a = -M_PI / 2 + i * M_PI / 5;
        i == 0 ? cairo_move_to(cr, cx + r * cos(a), cy + r * sin(a))
               : cairo_line_to(cr, cx + r * cos(a), cy + r * sin(a));
      }
      cairo_close_path(cr);
      break;
    case 6: {
      // The arms start where the bar ends, so nothing overlaps and the even-odd fill cuts no hole;
      // for s = 10, t = 3.6, the bar spans cy − 3.6 to cy + 3.6 and the upper arm cy − 10 to cy −
      // 3.6.
      double t = s * 0.36;
      cairo_rectangle(cr, cx - s, cy - t, 2 * s, 2 * t);
      cairo_rectangle(cr, cx - t, cy - s, 2 * t, s - t);
      cairo_rectangle(cr, cx - t, cy + t, 2 * t, s - t);
      break;
    }
    case 7:
      cairo_arc(cr, cx - s * 0.55, cy, s * 0.45, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx + s * 0.55, cy, s * 0.45, 0, 2 * M_PI);
      break;
    default:
      // Eight vertices 45° apart, alternating 1.2 s and 0.3 s, give a thin four-point sparkle.
      for (int i = 0; i < 8; ++i) {
        double r = i % 2 == 0 ? s * 1.2 : s * 0.3;
        double a = -M_PI / 2 + i * M_PI / 4;
        i == 0 ? cairo_move_to(cr, cx + r * cos(a), cy + r * sin(a))
               : cairo_line_to(cr, cx + r * cos(a), cy + r * sin(a));
      }
      cairo_close_path(cr);
      break;
  }
}

// Yellow, cyan and pearl white take dark ink and a white under-mark; the other colours take light
// ink and a dark under-mark.
bool IsLight(int colour) { return colour == 2 || colour == 6 || colour == 7; }

}  // namespace

Colour BallColour(int colour) {
  static const Colour palette[kBallColours] = {
      Rgb(188, 6, 16),     // red
      Rgb(255, 212, 38),   // yellow
      Rgb(84, 172, 26),    // green
      Rgb(47, 72, 204),    // blue
      Rgb(196, 66, 150),   // magenta
      Rgb(0, 184, 232),    // cyan
      Rgb(232, 246, 236),  // pearl white
      Rgb(16, 16, 20),     // black
  };
  // Colour 1 picks entry 0 and colour 8 entry 7; 0 wraps to entry 7 ((0 − 1 + 8) % 8) and 9 to
  // entry 0.
  return palette[(colour - 1 + kBallColours) % kBallColours];
}

void PaintBall(cairo_t* cr, double cx, double cy, double radius, int colour) {
  Colour body = BallColour(colour);
  // Only colour number kBallColours takes the black-specific tones below.
  const bool black = colour == kBallColours;
  cairo_save(cr);
  // body: lit from the upper left, darker towards the rim
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  // The gradient runs from a small circle up and left of centre to a circle just past the rim, so
  // the ball lightens towards the upper left.
  cairo_pattern_t* shade = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4,
                                                       radius * 0.1, cx, cy, radius * 1.05);
  Colour lit = black ? Rgb(50, 50, 62) : Lighter(body, 0.35);
  Colour rim = Darker(body, black ? 0.3 : 0.45);
  cairo_pattern_add_color_stop_rgb(shade, 0, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(shade, 0.55, body.r, body.g, body.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, rim.r, rim.g, rim.b);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
  // light bounced up from below
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  // The clip stays in force until the final restore, so the bounce glow and the highlight never
  // spill past the ball's outline.
  cairo_clip(cr);
  cairo_arc(cr, cx, cy + radius * 0.95, radius * 0.75, 0, 2 * M_PI);
  Colour bounce = Lighter(body, black ? 0.15 : 0.5);
  FillRadialGradient(cr, cx, cy + radius * 0.95, radius * 0.75,
                     Colour{bounce.r, bounce.g, bounce.b, 0.55},
                     Colour{bounce.r, bounce.g, bounce.b, 0});
  // the mark, pressed into the surface
  double markSize = radius * 0.3;
  double my = cy + radius * 0.12;
  Colour ink = IsLight(colour) ? Colour{0.05, 0.05, 0.15, 0.5} : Colour{1, 1, 1, 0.62};
  if (black) ink = Rgb(255, 200, 70, 0.95);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  // The mark is filled first 0.8 px lower in the under-mark colour, then at its own place in ink,
  // which gives the pressed-in look.
  MarkPath(cr, colour, cx, my + 0.8, markSize);
  SetColour(cr, IsLight(colour) ? Colour{1, 1, 1, 0.5} : Colour{0, 0, 0, 0.35});
  cairo_fill(cr);
  MarkPath(cr, colour, cx, my, markSize);
  SetColour(cr, ink);
  cairo_fill(cr);
  // specular highlight
  cairo_save(cr);
  cairo_translate(cr, cx - radius * 0.3, cy - radius * 0.48);
  // Drawing the unit circle under this translate and scale gives an ellipse; restoring the matrix
  // afterwards keeps the path but returns the fill to unscaled coordinates.
  cairo_scale(cr, radius * 0.52, radius * 0.32);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  FillVerticalGradient(cr, cy - radius * 0.8, cy - radius * 0.15, Colour{1, 1, 1, 0.95},
                       Colour{1, 1, 1, 0.05});
  cairo_arc(cr, cx - radius * 0.45, cy - radius * 0.5, radius * 0.12, 0, 2 * M_PI);
  SetColour(cr, Colour{1, 1, 1, 0.9});
  cairo_fill(cr);
  cairo_restore(cr);
  // a thin dark edge keeps neighbouring balls apart
  cairo_arc(cr, cx, cy, radius - 0.5, 0, 2 * M_PI);
  SetColour(cr, Colour{0, 0, 0.08, 0.45});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}
