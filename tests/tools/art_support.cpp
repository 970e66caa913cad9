/*
 * Gives the picture tests shared measurements. Every picture is painted on the first call to
 * AllPictures and kept for the rest of the program, and PictureFor finds one of them by file name.
 * The rectangle helpers read pixels through PixelAt over x1..x2-1 and y1..y2-1, and they judge
 * visibility by alpha alone. SeenAs turns a mean sRGB colour into CIELAB, first passing it through
 * a dichromacy matrix in linear RGB when one is chosen, so that DeltaE can compare how two colours
 * appear to a given viewer.
 */
#include "art_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/art/pictures.h"

// A function-local static is initialised on the first call only, so the costly painting runs once
// and each later call returns the same vector.
const std::vector<Picture>& AllPictures() {
  static const std::vector<Picture> pictures = PaintAllPictures();
  return pictures;
}

const Picture& PictureFor(const std::string& file) {
  for (const Picture& picture : AllPictures()) {
    if (picture.file == file) return picture;
  }
  // ADD_FAILURE does not abort the test, so the function still returns a valid reference: a 1×1
  // picture named "none".
  ADD_FAILURE() << "no picture is written as " << file;
  static const Picture none = NewPicture("none", 1, 1);
  return none;
}

bool HoldsArt(const Picture& picture, Rect r, double minShare) {
  int visible = 0;
  // lo starts at the top of the range and hi at the bottom, so the first visible pixel sets both.
  int lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0};
  for (int y = r.y1; y < r.y2; ++y) {
    for (int x = r.x1; x < r.x2; ++x) {
      Rgba p = PixelAt(picture, x, y);
      if (p.a == 0) continue;
      ++visible;
      const int channels[4] = {p.r, p.g, p.b, p.a};
      for (int i = 0; i < 4; ++i) {
        lo[i] = std::min(lo[i], channels[i]);
        hi[i] = std::max(hi[i], channels[i]);
      }
    }
  }
  const double area = double(r.x2 - r.x1) * (r.y2 - r.y1);
  const int spread = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], hi[3] - lo[3]});
  // For a 10×10 rectangle with minShare 0.05, at least 5 pixels must be visible. If no pixel is
  // visible, every hi-lo is 0-255, so the spread test also fails.
  return visible >= minShare * area && spread > 24;
}

bool AllTransparent(const Picture& picture, Rect r) {
  for (int y = r.y1; y < r.y2; ++y)
    for (int x = r.x1; x < r.x2; ++x)
      if (PixelAt(picture, x, y).a != 0) return false;
  return true;
}

bool AllOpaque(const Picture& picture, Rect r) {
  for (int y = r.y1; y < r.y2; ++y)
    for (int x = r.x1; x < r.x2; ++x)
      if (PixelAt(picture, x, y).a != 255) return false;
  return true;
}

MeanColour MeanOf(const Picture& picture, Rect r, bool opaquePixelsOnly) {
  MeanColour sum;
  int count = 0;
  for (int y = r.y1; y < r.y2; ++y) {
    for (int x = r.x1; x < r.x2; ++x) {
      Rgba p = PixelAt(picture, x, y);
      // When opaquePixelsOnly is false, pixels of any alpha count, fully transparent ones
      // included, and their written colour is used as it stands.
      if (opaquePixelsOnly && p.a != 255) continue;
      sum.r += p.r;
      sum.g += p.g;
      sum.b += p.b;
      ++count;
    }
  }
  // An empty selection returns all zeros instead of dividing by zero.
  if (count > 0) {
    sum.r /= count;
    sum.g /= count;
    sum.b /= count;
  }
  return sum;
}

// These are the Rec. 709 weights, applied here to the 0..255 encoded values rather than to linear
// light.
double Luminance(const MeanColour& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

int ChannelDistance(Rgba a, Rgba b) {
  // Example: (10,20,30,255) against (12,15,30,250) gives 5, from the green and alpha channels.
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

namespace {

double ToLinear(double c) {
  c /= 255;
  // Standard sRGB decoding to linear 0..1: a straight segment near black, a 2.4 power curve above
  // it. For example, 255 maps to 1.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Full-severity dichromacy in linear RGB (Machado, Oliveira and Fernandes 2009).
const double kProtan[3][3] = {{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}};
const double kDeutan[3][3] = {{0.367322, 0.860646, -0.227968},
                              {0.280085, 0.672501, 0.047413},
                              {-0.011820, 0.042940, 0.968881}};
const double kTritan[3][3] = {{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}};

}  // namespace

Lab SeenAs(const MeanColour& c, Vision vision) {
  double rgb[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
  const double(*m)[3] = vision == Vision::Protan   ? kProtan
                        : vision == Vision::Deutan ? kDeutan
                        : vision == Vision::Tritan ? kTritan
                                                   : nullptr;
  // Vision::Normal selects no matrix, so the colour goes straight to XYZ.
  if (m) {
    double out[3];
    for (int i = 0; i < 3; ++i)
      out[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0, 1.0);
    // Results go into out first because every row reads all three original rgb values, and writing
    // rgb in place would feed updated values into the later rows.
    std::copy(out, out + 3, rgb);
  }
  const double x = 0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2];
  const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
  const double z = 0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2];
  // This is the CIELAB companding function, with its linear part for very dark values so the
  // result has no infinite slope at zero.
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  const double fx = f(x / 0.9505), fy = f(y), fz = f(z / 1.089);
  return Lab{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double DeltaE(const Lab& a, const Lab& b) {
  // Plain Euclidean distance in CIELAB, which is the CIE76 colour difference.
  return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}
