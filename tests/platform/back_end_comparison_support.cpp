/*
 * Sorts each pixel where two back ends' window pictures differ by more than kChannelTolerance into
 * one of three counts. CompareBackEnds maps such a pixel back to the logical pixels it shows and
 * asks SamplesATexelEdge whether a quad of the frame samples one of them at a texel edge. Failing
 * that, it checks whether the logical pictures already differ there. Pixels in the bars outside
 * `picture` can only be unexplained.
 */
#include "back_end_comparison_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/pixman_renderer.h"

namespace {

// The largest gap over red, green and blue; alpha is not compared.
int Difference(const Rgba& a, const Rgba& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Source coordinates are in texels, so a whole number is the edge between two texels: 3.01 gives
// 0.01, under the 1/64 margin.
double EdgeDistance(double value) { return std::abs(value - std::round(value)); }

std::string Describe(const Rgba& pixel) {
  return "(" + std::to_string(pixel.r) + "," + std::to_string(pixel.g) + "," + std::to_string(pixel.b) + ")";
}

}  // namespace

bool SamplesATexelEdge(const kit::DrawList& frame, int width, int height, int x, int y) {
  const kit::PixelBox pixel{x, y, x + 1, y + 1};
  for (const kit::DrawCommand& command : frame) {
    // Non-quad draws and quads placed on whole pixels are never counted as edge samples.
    if (command.kind != kit::DrawCommand::Kind::Quad || kit::PlacedOnWholePixels(command)) continue;
    if (!kit::CommandBounds(command, width, height).Meets(pixel)) continue;
    kit::Affine map;
    if (!kit::SourceMap(command, width, height, map)) continue;
    double sourceX = 0, sourceY = 0;
    map.Apply(x + 0.5, y + 0.5, sourceX, sourceY);
    if (EdgeDistance(sourceX) < kTexelEdgeMargin || EdgeDistance(sourceY) < kTexelEdgeMargin) return true;
  }
  return false;
}

BackEndComparison CompareBackEnds(const std::vector<Rgba>& a, const std::vector<Rgba>& b, int windowWidth,
                                  int windowHeight, const ScreenRect& picture, const kit::DrawList& frame,
                                  int width, int height, const std::vector<Rgba>* logicalA,
                                  const std::vector<Rgba>* logicalB) {
  BackEndComparison result;
  const bool oneToOne = picture.width == width && picture.height == height;
  for (int y = 0; y < windowHeight; ++y)
    for (int x = 0; x < windowWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * windowWidth + x;
      // Pictures shorter than the window leave their missing pixels uncounted.
      if (i >= a.size() || i >= b.size()) continue;
      ++result.pixels;
      if (Difference(a[i], b[i]) <= kChannelTolerance) continue;
      bool explained = false;
      bool filtered = false;
      if (x >= picture.x && y >= picture.y && x < picture.x + picture.width &&
          y < picture.y + picture.height) {
        // The logical pixels the window pixel shows: one at the logical
        // size, the filter's four when scaled.
        const double logicalX = (x + 0.5 - picture.x) * width / picture.width;
        const double logicalY = (y + 0.5 - picture.y) * height / picture.height;
        // Bilinear filtering reads the logical pixel holding logicalX - 0.5 and the next one: a
        // window twice as wide, at x = 21, gives logicalX 10.75 and pixels 10 and 11.
        const int firstX =
            oneToOne ? static_cast<int>(logicalX) : static_cast<int>(std::floor(logicalX - 0.5));
        const int firstY =
            oneToOne ? static_cast<int>(logicalY) : static_cast<int>(std::floor(logicalY - 0.5));
        const int reach = oneToOne ? 1 : 2;
        int logicalDifference = 0;
        for (int ly = std::max(firstY, 0); ly < std::min(firstY + reach, height); ++ly)
          for (int lx = std::max(firstX, 0); lx < std::min(firstX + reach, width); ++lx) {
            explained = explained || SamplesATexelEdge(frame, width, height, lx, ly);
            const std::size_t at = static_cast<std::size_t>(ly) * width + lx;
            if (!oneToOne && logicalA && logicalB && at < logicalA->size() && at < logicalB->size())
              logicalDifference = std::max(logicalDifference, Difference((*logicalA)[at], (*logicalB)[at]));
          }
        // At the logical size, or without both logical pictures, logicalDifference stays 0, so a
        // pixel already past the tolerance can never pass this.
        filtered = !explained && Difference(a[i], b[i]) <= logicalDifference + 1;
      }
      if (explained) {
        ++result.atTexelEdges;
      } else if (filtered) {
        ++result.byTheFilter;
      } else if (++result.unexplainedCount <= 5) {
        result.unexplained.push_back("at " + std::to_string(x) + "," + std::to_string(y) + " " +
                                     Describe(a[i]) + " against " + Describe(b[i]));
      }
    }
  return result;
}
