// Where the logical picture sits in a window of another size: scaled to fit
// with its aspect ratio kept, centred, black bars on the remaining sides.
#pragma once

struct ScreenRect {
  int x = 0;  // left edge, from the window's left
  int y = 0;  // top edge, from the window's top
  int width = 0;
  int height = 0;
};

ScreenRect FitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);

// A window point (x or y) back in logical picture pixels, kept inside the
// picture so the game's pointer never leaves the screen.
int WindowToLogical(int windowCoordinate, int rectStart, int rectSize, int logicalSize);
