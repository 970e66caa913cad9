// Shared helpers of the picture generator's tests: every picture painted once,
// and measurements over rectangles of a picture as it is written.
#pragma once

#include <string>
#include <vector>

#include "tools/art/canvas.h"

struct Rect {
  int x1, y1, x2, y2;  // right/bottom exclusive
};

// Every picture, painted once for the whole test program.
const std::vector<Picture>& AllPictures();
// The picture written as `file` ("gfx/play2.tga"); fails the test when missing.
const Picture& PictureFor(const std::string& file);

// At least `minShare` of the rectangle is visible (alpha > 0) and the visible
// pixels are not all one flat colour (or, for a shadow, one flat alpha).
bool HoldsArt(const Picture& picture, Rect r, double minShare = 0.05);
// Every pixel has alpha 0.
bool AllTransparent(const Picture& picture, Rect r);
bool AllOpaque(const Picture& picture, Rect r);
// Mean of the written (straight) colours over the rectangle, 0..255 each.
struct MeanColour {
  double r = 0, g = 0, b = 0;
};
MeanColour MeanOf(const Picture& picture, Rect r, bool opaquePixelsOnly = false);
double Luminance(const MeanColour& c);
// Largest difference in any channel (alpha included) between two pixels.
int ChannelDistance(Rgba a, Rgba b);

// Colour-vision simulation: the CIELAB colour a viewer sees.
enum class Vision { Normal, Protan, Deutan, Tritan };
struct Lab {
  double l, a, b;
};
Lab SeenAs(const MeanColour& c, Vision vision);
double DeltaE(const Lab& a, const Lab& b);
