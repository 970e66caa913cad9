/*
 * Places a logical picture inside a window of another size, scaled to fill one axis and centred on
 * the other, and maps window coordinates back into the picture's pixels, clamped to its edges.
 */
#include "platform/letterbox.h"

#include <algorithm>

ScreenRect FitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight) {
  ScreenRect rect;
  if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return rect;
  // Compare windowWidth / windowHeight with pictureWidth / pictureHeight
  // in integers, so a window of exactly the picture's shape gets no bars.
  const long long wideness = static_cast<long long>(windowWidth) * pictureHeight;
  const long long pictureWideness = static_cast<long long>(pictureWidth) * windowHeight;
  // Example: a 320x200 picture in a 1920x1080 window gives 1920*200 = 384000 > 320*1080 = 345600,
  // so the window is wider. The height is 1080, the width is 320*1080/200 = 1728, x is
  // (1920-1728)/2 = 96 and y is 0.
  if (wideness > pictureWideness) {
    rect.height = windowHeight;
    rect.width = static_cast<int>(static_cast<long long>(pictureWidth) * windowHeight / pictureHeight);
  } else {
    rect.width = windowWidth;
    rect.height = static_cast<int>(static_cast<long long>(pictureHeight) * windowWidth / pictureWidth);
  }
  rect.x = (windowWidth - rect.width) / 2;
  rect.y = (windowHeight - rect.height) / 2;
  return rect;
}

int WindowToLogical(int windowCoordinate, int rectStart, int rectSize, int logicalSize) {
  // A degenerate rectangle or logical size maps every coordinate to 0.
  if (rectSize <= 0 || logicalSize <= 0) return 0;
  const long long logical =
      static_cast<long long>(windowCoordinate - rectStart) * logicalSize / rectSize;
  return static_cast<int>(std::clamp<long long>(logical, 0, logicalSize - 1));
}
