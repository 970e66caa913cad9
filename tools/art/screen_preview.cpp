// Screen previews: the pictures put together the way the programs draw them
// (main menu, mode select, playing screen with and without the end-of-game
// box, launcher), so the artwork can be judged in place before the game runs.
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "tools/art/pictures.h"

namespace {

// The written pixels of a picture as a cairo surface: as blended by the
// programs, or with the alpha ignored as an opaque draw shows them.
class Sources {
 public:
  explicit Sources(const std::vector<Picture>& pictures) {
    for (const Picture& picture : pictures) {
      cairo_surface_t* blended = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
      cairo_surface_t* opaque = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          Rgba p = PixelAt(picture, x, y);
          SetSurfacePixel(blended, x, y, p);
          p.a = 255;
          SetSurfacePixel(opaque, x, y, p);
        }
      }
      blended_[picture.file] = blended;
      opaque_[picture.file] = opaque;
    }
  }
  ~Sources() {
    for (auto& [file, surface] : blended_) cairo_surface_destroy(surface);
    for (auto& [file, surface] : opaque_) cairo_surface_destroy(surface);
  }
  Sources(const Sources&) = delete;
  Sources& operator=(const Sources&) = delete;

  // Draws (sx1,sy1)-(sx2,sy2) of `file` with its top-left at (dx, dy).
  void Draw(cairo_t* cr, const std::string& file, int sx1, int sy1, int sx2, int sy2, double dx,
            double dy, bool opaque, double alpha = 1.0) const {
    const auto& table = opaque ? opaque_ : blended_;
    auto found = table.find(file);
    if (found == table.end()) return;
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, sx2 - sx1, sy2 - sy1);
    cairo_clip(cr);
    cairo_set_source_surface(cr, found->second, dx - sx1, dy - sy1);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
  }

 private:
  std::map<std::string, cairo_surface_t*> blended_, opaque_;
};

void Clear(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
}

void MainMenu(cairo_t* cr, const Sources& s) {
  Clear(cr);
  s.Draw(cr, "gfx/back.jpg", 0, 0, 640, 500, 30, -10, true);
  s.Draw(cr, "gfx/menu.jpg", 0, 0, 256, 128, 198, 302, true);
  s.Draw(cr, "gfx/font2.jpg", 0, 64, 256, 82, 198, 345, true);  // difficulty 3 label
  s.Draw(cr, "gfx/menu.jpg", 0, 128, 256, 160, 198, 302, true);  // entry 1 hovered
  s.Draw(cr, "gfx/PTK.tga", 0, 0, 50, 50, 295, 20, true);
  s.Draw(cr, "gfx/pointer.tga", 0, 0, 32, 32, 300, 320, false);
}

void ModeSelect(cairo_t* cr, const Sources& s) {
  Clear(cr);
  s.Draw(cr, "gfx/select.jpg", 0, 442, 512, 470, 70, 435, true);
  s.Draw(cr, "gfx/select.jpg", 70, 330, 445, 384, 145, 2, false);
  const int pictureRows[3][2] = {{0, 111}, {111, 221}, {221, 330}};
  const int titleRows[3][2] = {{0, 41}, {111, 151}, {221, 261}};
  for (int i = 0; i < 3; ++i) {
    s.Draw(cr, "gfx/select.jpg", 0, pictureRows[i][0], 158, pictureRows[i][1], 20, 65 + 120 * i, true);
    s.Draw(cr, "gfx/select.jpg", 158, titleRows[i][0], 512, titleRows[i][1], 220, 65 + 120 * i, true);
  }
  s.Draw(cr, "gfx/select.jpg", 158, 179, 512, 221, 220, 183, true);  // top score hovered
}

void PlayingScreen(cairo_t* cr, const Sources& s, bool withBox) {
  Clear(cr);
  const std::string sheet = "gfx/play2.tga", font = "gfx/font2.jpg";
  for (int i = 0; i < 16; ++i) s.Draw(cr, sheet, 479, 1, 511, 481, 151 + 32 * i, 0, true);
  s.Draw(cr, sheet, 2, 324, 152, 495, 0, 310, true);
  s.Draw(cr, font, 1, 198, 151, 404, 0, 105, true);
  s.Draw(cr, font, 1, 87, 151, 192, 0, 0, true);
  s.Draw(cr, sheet, 302, 323, 388, 390, 170, 20, false, 0.7);
  s.Draw(cr, sheet, 388, 323, 474, 390, 535, 20, false, 0.7);
  for (int r = 0; r < 9; ++r) {
    s.Draw(cr, sheet, 320, 8 + 34 * r, 352, 41 + 34 * r, 190, 87 + 34 * r, false, 0.7);
    s.Draw(cr, sheet, 350, 8 + 34 * r, 382, 41 + 34 * r, 560, 87 + 34 * r, false, 0.7);
  }
  s.Draw(cr, sheet, 350, 76, 382, 109, 560, 155, true);  // row 2's right arrow hovered
  s.Draw(cr, sheet, 155, 352, 275, 377, 12, 345, true);   // restart hovered
  s.Draw(cr, font, 191, 192, 511, 512, 235, 80, true);
  std::mt19937 random(5);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      const int c = 1 + random() % 8;
      const int bx = c <= 5 ? 385 : 425, by = c <= 5 ? 40 * c - 40 : 40 * (c - 5) - 40;
      if (y == 4 && x >= 3 && x <= 5) {
        s.Draw(cr, sheet, 385, 240, 425, 280, 240 + 34 * x, 86 + 34 * y, false);  // a burst
        continue;
      }
      s.Draw(cr, sheet, bx, by, bx + 40, by + 40, 240 + 34 * x, 86 + 34 * y, false);
    }
  }
  s.Draw(cr, sheet, 7, 7, 315, 315, 242, 87, false);
  s.Draw(cr, sheet, 154, 410, 220, 476, 170, 410, false);
  for (int i = 0; i < 6; ++i) s.Draw(cr, sheet, 220, 410, 286, 476, 214 + 66 * i, 410, false);
  s.Draw(cr, sheet, 285, 410, 351, 476, 556, 410, false);
  s.Draw(cr, font, 26, 199, 123, 224, 298, 25, true);
  s.Draw(cr, font, 26, 199, 123, 224, 394, 25, true);
  s.Draw(cr, font, 11, 199, 25, 224, 285, 25, true);
  s.Draw(cr, font, 123, 199, 139, 224, 490, 25, true);
  s.Draw(cr, font, 205, 20, 264, 38, 25, 250, true);  // speed 3
  for (int i = 0; i < 6; ++i) s.Draw(cr, font, 187, 20, 194, 38, 25 + 10 * i, 150, false);
  for (int i = 0; i < 8; ++i) s.Draw(cr, font, 175, 20, 182, 38, 25 + 10 * i, 200, false);
  s.Draw(cr, sheet, 425, 122, 462, 162, 535, 20, false);  // tutorial marker on spin 7
  if (withBox) {
    s.Draw(cr, sheet, 358, 395, 386, 495, 212, 192, false);
    for (int i = 0; i < 5; ++i) {
      s.Draw(cr, sheet, 386, 395, 446, 495, 240 + 60 * i, 192, false);
      s.Draw(cr, sheet, 287, 478, 347, 504, 240 + 60 * i, 252, false);
    }
    s.Draw(cr, sheet, 446, 395, 473, 495, 540, 192, false);
    s.Draw(cr, sheet, 285, 478, 295, 504, 230, 252, false);
    s.Draw(cr, sheet, 340, 478, 352, 504, 540, 252, false);
  }
  s.Draw(cr, "gfx/Pointer_s.tga", 0, 0, 32, 32, 572, 167, false, 0.5);
  s.Draw(cr, "gfx/Pointer2.tga", 0, 0, 32, 32, 570, 165, false);
}

void Launcher(cairo_t* cr, const Sources& s) {
  Clear(cr);
  s.Draw(cr, "gfx/blauncher.jpg", 0, 0, 640, 480, 0, 0, true);
  s.Draw(cr, "gfx/bbut.tga", 0, 0, 77, 34, 150, 194, true);
  s.Draw(cr, "gfx/bbutno.tga", 0, 0, 20, 20, 17, 149, true);
  s.Draw(cr, "gfx/bbutyes.tga", 0, 0, 20, 20, 157, 149, true);
}

}  // namespace

bool WriteScreenPreviews(const std::vector<Picture>& pictures, const std::string& dir) {
  Sources sources(pictures);
  struct Screen {
    const char* name;
    int width, height;
    std::function<void(cairo_t*)> paint;
  };
  const Screen screens[] = {
      {"preview_main_menu.png", 640, 480, [&](cairo_t* cr) { MainMenu(cr, sources); }},
      {"preview_mode_select.png", 640, 480, [&](cairo_t* cr) { ModeSelect(cr, sources); }},
      {"preview_playing.png", 640, 480, [&](cairo_t* cr) { PlayingScreen(cr, sources, false); }},
      {"preview_end_of_game.png", 640, 480, [&](cairo_t* cr) { PlayingScreen(cr, sources, true); }},
      {"preview_launcher.png", 320, 240, [&](cairo_t* cr) { Launcher(cr, sources); }},
  };
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  bool written = true;
  for (const Screen& screen : screens) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, screen.width, screen.height);
    {
      Pen pen(surface);
      screen.paint(pen);
    }
    const std::string path = (std::filesystem::path(dir) / screen.name).string();
    written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS && written;
    cairo_surface_destroy(surface);
  }
  return written;
}
