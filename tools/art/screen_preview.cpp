// Screen previews: the pictures put together the way the programs draw them
// (main menu, mode select, playing screen with and without the end-of-game
// box, launcher), so the artwork can be judged in place before the game runs.
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "common/glyph_layout.h"
#include "game/layout/screen_layout.h"
#include "tools/art/pictures.h"

namespace {

// The written pixels of a picture as a cairo surface: as blended by the
// programs, or with the alpha ignored as an opaque draw shows them.
class Sources {
 public:
  // Each picture is copied twice, pixel by pixel, into surfaces keyed by its file name: one keeps
  // the alpha, one has it forced to full.
  explicit Sources(const std::vector<Picture>& pictures) {
    for (const Picture& picture : pictures) {
      cairo_surface_t* blended = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
      cairo_surface_t* opaque = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          Rgba p = PixelAt(picture, x, y);
          SetSurfacePixel(blended, x, y, p);
          // With alpha 255, an opaque draw shows the stored colour even where the picture is
          // transparent.
          p.a = 255;
          SetSurfacePixel(opaque, x, y, p);
        }
      }
      blended_[picture.file] = blended;
      opaque_[picture.file] = opaque;
    }
  }
  // The object owns every surface in both tables, so copying is deleted below; two copies would
  // destroy the same surfaces twice.
  ~Sources() {
    for (auto& [file, surface] : blended_) cairo_surface_destroy(surface);
    for (auto& [file, surface] : opaque_) cairo_surface_destroy(surface);
  }
  Sources(const Sources&) = delete;
  Sources& operator=(const Sources&) = delete;

  // Draws (sx1,sy1)-(sx2,sy2) of `file` with its top-left at (dx, dy).
  void Draw(cairo_t* cr, const std::string& file, int sx1, int sy1, int sx2, int sy2, double dx,
            double dy, bool opaque, double alpha = 1.0) const {
    // A file that no picture wrote draws nothing, silently.
    const auto& table = opaque ? opaque_ : blended_;
    auto found = table.find(file);
    if (found == table.end()) return;
    cairo_save(cr);
    // The clip is as large as the source rectangle, and the whole surface is offset so that
    // (sx1,sy1) lands on (dx,dy). For example, sx1 = 10 and dx = 100 put the surface's left edge
    // at 90, and only pixels 10 onward show.
    cairo_rectangle(cr, dx, dy, sx2 - sx1, sy2 - sy1);
    cairo_clip(cr);
    cairo_set_source_surface(cr, found->second, dx - sx1, dy - sy1);
    // Nearest sampling keeps pixel edges hard instead of smoothing them when the offset or the
    // scale is not whole.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    // The alpha fades the whole piece on top of the picture's own alpha, if the blended copy is
    // used.
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
  }

 private:
  std::map<std::string, cairo_surface_t*> blended_, opaque_;
};

// Every screen starts from black, so areas no picture covers show as black in the preview.
void Clear(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
}

using Layout::ButtonPlace;
using Layout::Piece;
using Layout::Rect;

const char* const kSheet = "gfx/play2.tga";
const char* const kFont = "gfx/font2.jpg";

void DrawPiece(cairo_t* cr, const Sources& s, const std::string& file, const Rect& source, int x, int y,
               bool opaque, double alpha = 1.0) {
  s.Draw(cr, file, source.x1, source.y1, source.x2, source.y2, x, y, opaque, alpha);
}
void DrawPiece(cairo_t* cr, const Sources& s, const std::string& file, const Piece& piece, bool opaque,
               double alpha = 1.0) {
  DrawPiece(cr, s, file, piece.source, piece.x, piece.y, opaque, alpha);
}
void DrawHighlight(cairo_t* cr, const Sources& s, const std::string& file, const ButtonPlace& button,
                   double alpha = 1.0) {
  // Only a full-strength highlight draws opaque. Any fade draws the blended copy, so both the
  // picture's alpha and the fade apply.
  DrawPiece(cr, s, file, button.HighlightPiece(), alpha == 1.0, alpha);
}

// Pieces are painted back to front. The hovered highlight goes over the buttons, and the pointer
// goes last, blended through its alpha.
void MainMenu(cairo_t* cr, const Sources& s) {
  using namespace Layout::MainMenu;
  Clear(cr);
  s.Draw(cr, "gfx/back.jpg", 0, 0, 640, 500, BackgroundX, BackgroundY, true);
  DrawPiece(cr, s, "gfx/menu.jpg", Buttons, true);
  DrawPiece(cr, s, kFont, HardLabel, true);
  DrawHighlight(cr, s, "gfx/menu.jpg", StartGameButton);
  s.Draw(cr, "gfx/PTK.tga", 0, 0, 50, 50, KitLogoX, KitLogoY, true);
  s.Draw(cr, "gfx/pointer.tga", 0, 0, 32, 32, 300, 320, false);
}

void ModeSelect(cairo_t* cr, const Sources& s) {
  using namespace Layout::ModeSelect;
  Clear(cr);
  DrawPiece(cr, s, "gfx/select.jpg", BackStrip, true);
  DrawPiece(cr, s, "gfx/select.jpg", BannerA, false);
  for (const Piece& piece : ModePictures) DrawPiece(cr, s, "gfx/select.jpg", piece, true);
  for (const Piece& piece : ModeTitles) DrawPiece(cr, s, "gfx/select.jpg", piece, true);
  DrawHighlight(cr, s, "gfx/select.jpg", ModeButtons[1]);  // top score hovered
}

void PlayingScreen(cairo_t* cr, const Sources& s, bool withBox) {
  using namespace Layout::Playing;
  Clear(cr);
  // Copies of the column are laid side by side, each shifted by the source's width, so they butt
  // edge to edge.
  for (int i = 0; i < BackgroundColumnCount; ++i)
    DrawPiece(cr, s, kSheet, BackgroundColumn.source, BackgroundColumn.x + BackgroundColumn.source.Width() * i,
              BackgroundColumn.y, true);
  DrawPiece(cr, s, kSheet, LowerLeftPanel, true);
  DrawPiece(cr, s, kFont, OptionsColumn, true);
  DrawPiece(cr, s, kFont, TimeAttackBlock, ModeBlockX, ModeBlockY, true);
  // Every spin and arrow highlight is first drawn faded at 0.7. The two hovered ones are then
  // drawn again below at full strength over their faded copies.
  DrawHighlight(cr, s, kSheet, SpinCounterClockwiseButton, 0.7);
  DrawHighlight(cr, s, kSheet, SpinClockwiseButton, 0.7);
  for (int r = 0; r < RowCount; ++r) {
    DrawHighlight(cr, s, kSheet, LeftArrowButton(r), 0.7);
    DrawHighlight(cr, s, kSheet, RightArrowButton(r), 0.7);
  }
  DrawHighlight(cr, s, kSheet, RightArrowButton(2));  // row 2's right arrow hovered
  DrawHighlight(cr, s, kSheet, RestartButton);        // restart hovered
  DrawPiece(cr, s, kFont, BoardBackdrop, true);
  // A fixed seed gives the same ball colours on every run, so the previews can be compared between
  // runs. The colours c range over 1..8.
  std::mt19937 random(5);
  for (int y = 0; y < RowCount; ++y) {
    for (int x = 0; x < RowCount; ++x) {
      const int c = 1 + random() % 8;
      // The balls and, below, the board frame are both shifted by BoardShiftX, so they stay lined
      // up.
      const int px = CellLeft(x) + BoardShiftX, py = CellTop(y);
      // Three cells of row 4 (columns 3 to 5) show the burst picture in place of a ball.
      const bool burst = y == 4 && x >= 3 && x <= 5;
      DrawPiece(cr, s, kSheet, burst ? Burst(1) : Ball(c), px, py, false);
    }
  }
  DrawPiece(cr, s, kSheet, BoardFrame.source, BoardFrame.x + BoardShiftX, BoardFrame.y, false);
  DrawPiece(cr, s, kSheet, StripLeftEnd, false);
  for (int i = 0; i < StripMiddleCount; ++i)
    DrawPiece(cr, s, kSheet, StripMiddle.source, StripMiddle.x + StripMiddleStep * i, StripMiddle.y, false);
  DrawPiece(cr, s, kSheet, StripRightEnd, false);
  for (const Piece& piece : CounterStrip) DrawPiece(cr, s, kFont, piece, true);
  DrawPiece(cr, s, kFont, SpeedBar(3), BarLeft, SpeedBarY, true);
  // Looks up a character's rectangle in the menu font table. A character not in the table gives an
  // empty rectangle, which clips away the whole draw.
  const auto segment = [](unsigned char c) {
    for (const GlyphEntry& glyph : GlyphLayout::MenuFontEntries())
      if (glyph.character == c) return Rect{glyph.left, glyph.top, glyph.right, glyph.bottom};
    return Rect{0, 0, 0, 0};
  };
  // Six effects segments and eight music segments, each one VolumeSegmentStep to the right of the
  // one before.
  for (int i = 0; i < 6; ++i)
    DrawPiece(cr, s, kFont, segment(GlyphLayout::EffectsBarSegment), BarLeft + VolumeSegmentStep * i,
              EffectsBarY, false);
  for (int i = 0; i < 8; ++i)
    DrawPiece(cr, s, kFont, segment(GlyphLayout::MusicBarSegment), BarLeft + VolumeSegmentStep * i,
              MusicBarY, false);
  // The tutorial arrow is placed at the clockwise spin button's corner, not at a position of its
  // own.
  DrawPiece(cr, s, kSheet, TutorialArrow, SpinClockwiseButton.x, SpinClockwiseButton.y, false);
  if (withBox) {
    using namespace Layout::MessageBox;
    // The repeated middles are drawn before the right end and the field ends, so those ends paint
    // over any overlap.
    DrawPiece(cr, s, kSheet, LeftEnd, false);
    for (int i = 0; i < MiddleCount; ++i) {
      DrawPiece(cr, s, kSheet, Middle.source, Middle.x + MiddleStep * i, Middle.y, false);
      DrawPiece(cr, s, kSheet, FieldMiddle.source, FieldMiddle.x + MiddleStep * i, FieldMiddle.y, false);
    }
    DrawPiece(cr, s, kSheet, RightEnd, false);
    DrawPiece(cr, s, kSheet, FieldLeftEnd, false);
    DrawPiece(cr, s, kSheet, FieldRightEnd, false);
  }
  // The shadow sits 2 pixels right and below the hand pointer, at half strength, and is drawn
  // first so the pointer covers it.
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

// The screen lambdas capture `sources` by reference, which holds because they run only within this
// call.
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
  // The error code keeps a failed directory creation from throwing. Such a failure then shows up
  // as failed PNG writes and a false result.
  std::filesystem::create_directories(dir, error);
  bool written = true;
  for (const Screen& screen : screens) {
    // RGB24 has no alpha channel, so the preview files are fully opaque.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, screen.width, screen.height);
    {
      // The block ends the Pen's life before the surface is written out and destroyed.
      Pen pen(surface);
      screen.paint(pen);
    }
    const std::string path = (std::filesystem::path(dir) / screen.name).string();
    // The write comes before `&& written`, so every screen is still attempted after a failure. The
    // result is false if any single write failed.
    written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS && written;
    cairo_surface_destroy(surface);
  }
  return written;
}
