// The two back ends' pictures of one frame compared: every channel within
// 2/255, apart from two kinds of pixels, each named and counted:
//   - where a turned or scaled draw samples its picture at a texel's very
//     edge. There OpenGL (floating point, its vertices snapped to 1/256
//     pixel) and pixman (16.16 fixed point) may take the texels on either
//     side of the edge, and the pixel shows a neighbouring texel instead.
//   - in a scaled window, a pixel made by the filter from logical pixels
//     that already differ: OpenGL rounds the filter's sum, pixman cuts it
//     off, so it may differ by one more than they do.
#pragma once

#include <string>
#include <vector>

#include "picture_files_support.h"
#include "platform/draw_list.h"
#include "platform/letterbox.h"

// Channels may differ by this much anywhere: rounding of the blend.
inline constexpr int kChannelTolerance = 2;
// A sample this close to a texel's edge (in texels) may fall on either side.
inline constexpr double kTexelEdgeMargin = 1.0 / 64;

struct BackEndComparison {
  int pixels = 0;        // compared
  int atTexelEdges = 0;  // differing more, where a turned or scaled draw samples a texel's edge
  int byTheFilter = 0;   // differing more, by one more than the logical pixels they are made from
  std::vector<std::string> unexplained;  // the others that differ more, the first few described
  int unexplainedCount = 0;
};

// Whether a turned or scaled draw of the frame samples its picture within
// kTexelEdgeMargin of a texel's edge at logical pixel (x, y).
bool SamplesATexelEdge(const kit::DrawList& frame, int width, int height, int x, int y);

// Two window pictures (top row first) of a window of windowWidth x
// windowHeight showing the same logical frame (width x height) at
// `picture`: scaled there bilinearly unless it is of the logical size.
// `frame` is the frame's list (with pixman's pictures). For a scaled
// window, logicalA and logicalB are the pictures of the same frame in
// windows of the logical size.
BackEndComparison CompareBackEnds(const std::vector<Rgba>& a, const std::vector<Rgba>& b, int windowWidth,
                                  int windowHeight, const ScreenRect& picture, const kit::DrawList& frame,
                                  int width, int height, const std::vector<Rgba>* logicalA = nullptr,
                                  const std::vector<Rgba>* logicalB = nullptr);
