// The main menu: the background picture, the four buttons and the kit's logo.
#include "tools/art/main_menu.h"

#include "game/layout/screen_layout.h"

#include <cmath>

#include "tools/art/balls.h"
#include "tools/art/palette.h"
#include "tools/art/pictures.h"
#include "tools/art/plates.h"

namespace {

// Screen (x, y) is back.jpg's (x - 30, y + 10).
constexpr int kBackOffsetX = Layout::MainMenu::BackgroundX, kBackOffsetY = Layout::MainMenu::BackgroundY;
constexpr int kBackWidth = 640, kBackHeight = 500;
// Where menu.jpg's buttons lie in back.jpg's coordinates.
constexpr int kButtonsX = Layout::MainMenu::Buttons.x - kBackOffsetX;
constexpr int kButtonsY = Layout::MainMenu::Buttons.y - kBackOffsetY;

// The rows where the game writes text in its font (credit line, hint line):
// kept plain black, the ground of the font's cells.
constexpr double kCreditTop = 28, kCreditBottom = 58;  // screen 18..48
constexpr double kHintTop = 458, kHintBottom = 490;    // screen 448..480

void PaintTitle(cairo_t* cr) {
  // the eight balls in a gentle wave under the name
  for (int c = 1; c <= kBallColours; ++c) {
    double x = 290 + 44 * (c - 4.5);
    PaintBall(cr, x, 262 + 7 * sin((c - 1) * 0.9), 17, c);
  }
  SetFace(cr, Face::SansBold, 86);
  const char* word = "ROTARIX";
  cairo_text_extents_t ink;
  cairo_text_extents(cr, word, &ink);
  const double left = 290 - ink.width / 2 - ink.x_bearing, baseline = 218;
  cairo_move_to(cr, left + 3, baseline + 4);
  cairo_text_path(cr, word);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_fill(cr);
  cairo_move_to(cr, left, baseline);
  cairo_text_path(cr, word);
  cairo_set_line_width(cr, 6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, Rgb(40, 16, 4));
  cairo_stroke_preserve(cr);
  FillVerticalGradient(cr, baseline - ink.height, baseline, palette::kGoldLight, palette::kGoldDark);
  cairo_move_to(cr, left, baseline);
  cairo_text_path(cr, word);
  cairo_clip(cr);
  cairo_rectangle(cr, left, baseline - ink.height, ink.width + 8, ink.height * 0.42);
  FillVerticalGradient(cr, baseline - ink.height, baseline - ink.height * 0.58,
                       Colour{1, 1, 1, 0.55}, Colour{1, 1, 1, 0.1});
  cairo_reset_clip(cr);
}

}  // namespace

void PaintMenuBackground(cairo_t* cr) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, kBackWidth, kBackHeight);
  cairo_clip(cr);
  PaintNightSky(cr, 0, 0, kBackWidth, kBackHeight, 7);
  // fade to black where the game writes its credit and hint lines
  cairo_rectangle(cr, 0, 0, kBackWidth, kCreditBottom + 24);
  FillVerticalGradient(cr, kCreditBottom, kCreditBottom + 24, Colour{0, 0, 0, 1}, Colour{0, 0, 0, 0});
  cairo_rectangle(cr, 0, 0, kBackWidth, kCreditBottom);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, kHintTop - 24, kBackWidth, kBackHeight - kHintTop + 24);
  FillVerticalGradient(cr, kHintTop - 24, kHintTop, Colour{0, 0, 0, 0}, Colour{0, 0, 0, 1});
  cairo_rectangle(cr, 0, kHintTop, kBackWidth, kBackHeight - kHintTop);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill(cr);
  // the screen's left 30 columns lie outside the picture and stay black:
  // fade both sides into black so that band looks like a border
  const double seen = kBackWidth - kBackOffsetX;  // picture columns on screen
  cairo_pattern_t* sides = cairo_pattern_create_linear(0, 0, seen, 0);
  cairo_pattern_add_color_stop_rgba(sides, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(sides, 36 / seen, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(sides, 1 - 36 / seen, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(sides, 1, 0, 0, 0, 1);
  cairo_rectangle(cr, 0, 0, seen, kBackHeight);
  cairo_set_source(cr, sides);
  cairo_fill(cr);
  cairo_pattern_destroy(sides);
  cairo_rectangle(cr, seen, 0, kBackWidth - seen, kBackHeight);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill(cr);
  // a soft glow behind the buttons
  cairo_save(cr);
  cairo_translate(cr, kButtonsX + 128, kButtonsY + 64);
  cairo_scale(cr, 210, 95);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  FillRadialGradient(cr, kButtonsX + 128, kButtonsY + 64, 210, Colour{0.45, 0.3, 0.9, 0.35},
                     Colour{0.45, 0.3, 0.9, 0});
  PaintTitle(cr);
  cairo_restore(cr);
}

std::string MenuButtonLabel(int index) {
  static const char* const labels[] = {"START NEW GAME", "", "HIGH SCORES", "QUIT"};
  return index == 1 ? DifficultyButtonLabel(1) : labels[index];
}

std::string DifficultyButtonLabel(int difficulty) {
  static const char* const names[] = {"EASY", "AVERAGE", "HARD"};
  return std::string("DIFFICULTY: ") + names[(difficulty + 2) % 3];
}

void PaintMenuButton(cairo_t* cr, int index, const std::string& label, bool highlighted) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, kMenuButtonWidth, kMenuButtonHeight);
  cairo_clip(cr);
  cairo_save(cr);
  cairo_translate(cr, -kButtonsX, -kButtonsY - kMenuButtonHeight * index);
  PaintMenuBackground(cr);
  cairo_restore(cr);
  // the plate fills rows 3..30; the capitals sit on row 24 and reach up to
  // row 13, inside the rows the difficulty labels replace
  const PlateStyle style{10, 14.5};
  PaintPlate(cr, 6, 2, kMenuButtonWidth - 12, 29, "", highlighted, style);
  PaintPlateLabel(cr, 6, 4, kMenuButtonWidth - 12, 29, label, highlighted, style);
  cairo_restore(cr);
}

Picture PaintMenuBackPicture() {
  Picture picture = NewPicture("gfx/back.jpg", kBackWidth, kBackHeight);
  {
    Pen pen(picture);
    PaintMenuBackground(pen);
  }
  picture.AddRegion("background", 0, 0, kBackWidth, kBackHeight);
  picture.AddRegion("under the buttons", kButtonsX, kButtonsY,
                    kButtonsX + Layout::MainMenu::Buttons.source.Width(),
                    kButtonsY + Layout::MainMenu::Buttons.source.Height());
  picture.AddRegion("credit row", 0, 35, kBackWidth, 52, NamedRegion::Content::Any);
  picture.AddRegion("hint row", 0, 465, kBackWidth, 482, NamedRegion::Content::Any);
  return picture;
}

Picture PaintMenuButtonsPicture() {
  Picture picture = NewPicture("gfx/menu.jpg", 256, 256);
  {
    Pen pen(picture);
    for (int highlighted = 0; highlighted < 2; ++highlighted) {
      for (int index = 0; index < 4; ++index) {
        cairo_save(pen);
        cairo_translate(pen, 0, 128 * highlighted + kMenuButtonHeight * index);
        PaintMenuButton(pen, index, MenuButtonLabel(index), highlighted);
        cairo_restore(pen);
      }
    }
  }
  picture.AddLayoutRegions();
  return picture;
}

// Our kit's badge: a gold cog round a blue gem, on the menu background it is
// drawn over (the game draws it without blending).
Picture PaintKitLogoPicture() {
  constexpr int size = 50;
  constexpr int screenX = Layout::MainMenu::KitLogoX, screenY = Layout::MainMenu::KitLogoY;
  Picture picture = NewPicture("gfx/PTK.tga", size, size);
  {
    Pen pen(picture);
    cairo_save(pen);
    cairo_translate(pen, -(screenX - kBackOffsetX), -(screenY - kBackOffsetY));
    PaintMenuBackground(pen);
    cairo_restore(pen);
    const double cx = size / 2.0, cy = size / 2.0;
    cairo_new_path(pen);
    for (int i = 0; i < 24; ++i) {  // cog: 12 teeth
      double a = i * M_PI / 12, r = i % 2 == 0 ? 23 : 18.5;
      double a1 = a - M_PI / 26, a2 = a + M_PI / 26;
      cairo_line_to(pen, cx + r * cos(a1), cy + r * sin(a1));
      cairo_line_to(pen, cx + r * cos(a2), cy + r * sin(a2));
    }
    cairo_close_path(pen);
    FillVerticalGradient(pen, 2, size - 2, palette::kGoldLight, palette::kGoldDark, true);
    cairo_set_line_width(pen, 1);
    SetColour(pen, Rgb(60, 30, 0));
    cairo_stroke(pen);
    cairo_arc(pen, cx, cy, 14, 0, 2 * M_PI);
    FillRadialGradient(pen, cx - 4, cy - 5, 18, Rgb(120, 170, 255), Rgb(20, 30, 120));
    SetFace(pen, Face::SansBold, 12);
    LabelCentred(pen, "KIT", cx, cy + 4.5, palette::kText, Colour{0, 0, 0.2, 0.9}, 2);
  }
  picture.AddRegion("kit logo", 0, 0, size, size);
  return picture;
}
