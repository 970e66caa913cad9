#include "platform/draw_list.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Changes are redrawn in whole tiles of this many pixels each way.
constexpr int kTile = 16;
// Changed tiles in a row this close are redrawn together.
constexpr int kJoinGap = 4;
// Beyond this many separate areas the closest are merged: every area costs
// a pass over the list.
constexpr std::size_t kMostAreas = 6;
// Beyond this many runs of tiles, each row is taken as one run.
constexpr std::size_t kMostRuns = 32;
// Changes that cover more than this share of the screen are redrawn in one
// pass over their union.
constexpr double kOnePassShare = 0.5;

Affine Moved(double x, double y) { return {1, 0, 0, 1, x, y}; }
Affine Scaled(double zoom) { return {zoom, 0, 0, zoom, 0, 0}; }
Affine Turned(double degrees) {
  const double radians = degrees * 3.14159265358979323846 / 180.0;
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);
  return {cosine, sine, -sine, cosine, 0, 0};
}

bool Whole(float value) { return std::floor(value) == value; }

PixelBox ClippedToScreen(PixelBox box, int width, int height) {
  box.x1 = std::max(box.x1, 0);
  box.y1 = std::max(box.y1, 0);
  box.x2 = std::min(box.x2, width);
  box.y2 = std::min(box.y2, height);
  if (box.Empty()) return {};
  return box;
}

int ClampedToInt(double value) { return static_cast<int>(std::clamp(value, -1e6, 1e6)); }

// Runs of marked tiles in each tile row, gaps narrower than joinGap tiles
// joined, each run growing downwards while the rows below have the same run.
std::vector<PixelBox> TileRuns(const std::vector<unsigned char>& marked, int columns, int rows, int joinGap,
                               int width, int height) {
  std::vector<PixelBox> areas;
  std::vector<std::size_t> above;  // the areas that reach the row above
  std::vector<std::size_t> here;
  for (int row = 0; row < rows; ++row) {
    here.clear();
    int column = 0;
    while (column < columns) {
      if (!marked[static_cast<std::size_t>(row * columns + column)]) {
        ++column;
        continue;
      }
      const int start = column;
      int end = column + 1;  // one past the last marked tile of the run
      for (int next = end; next < columns && next - end < joinGap; ++next)
        if (marked[static_cast<std::size_t>(row * columns + next)]) end = next + 1;
      column = end;
      const PixelBox run{start * kTile, row * kTile, std::min(end * kTile, width), std::min((row + 1) * kTile, height)};
      const auto same = std::find_if(above.begin(), above.end(), [&](std::size_t i) {
        return areas[i].x1 == run.x1 && areas[i].x2 == run.x2;
      });
      if (same != above.end()) {
        areas[*same].y2 = run.y2;
        here.push_back(*same);
      } else {
        areas.push_back(run);
        here.push_back(areas.size() - 1);
      }
    }
    std::swap(above, here);
  }
  return areas;
}

// The areas to redraw for a set of changed boxes: whole tiles of the
// screen, in a few rectangles. Drawing some pixels more costs less than
// passing over the list for every small change.
std::vector<PixelBox> Simplified(const std::vector<PixelBox>& boxes, int width, int height) {
  const int columns = (width + kTile - 1) / kTile;
  const int rows = (height + kTile - 1) / kTile;
  std::vector<unsigned char> marked(static_cast<std::size_t>(columns) * rows, 0);
  for (const PixelBox& box : boxes) {
    if (box.Empty()) continue;
    for (int row = box.y1 / kTile; row <= (box.y2 - 1) / kTile; ++row)
      for (int column = box.x1 / kTile; column <= (box.x2 - 1) / kTile; ++column)
        marked[static_cast<std::size_t>(row * columns + column)] = 1;
  }
  std::vector<PixelBox> areas = TileRuns(marked, columns, rows, kJoinGap, width, height);
  // Scattered changes: one run a row at most.
  if (areas.size() > kMostRuns) areas = TileRuns(marked, columns, rows, columns, width, height);
  while (areas.size() > kMostAreas) {
    std::size_t bestI = 0;
    std::size_t bestJ = 1;
    long long leastGrowth = -1;
    for (std::size_t i = 0; i < areas.size(); ++i)
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        const long long growth = Union(areas[i], areas[j]).Area() - areas[i].Area() - areas[j].Area();
        if (leastGrowth < 0 || growth < leastGrowth) {
          leastGrowth = growth;
          bestI = i;
          bestJ = j;
        }
      }
    areas[bestI] = Union(areas[bestI], areas[bestJ]);
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestJ));
  }
  long long area = 0;
  PixelBox all;
  for (const PixelBox& box : areas) {
    area += box.Area();
    all = Union(all, box);
  }
  if (areas.size() > 1 && area > kOnePassShare * width * height) return {all};
  return areas;
}

}  // namespace

// Quads only moved by whole pixels land on exactly the pixels they name.
bool PlacedOnWholePixels(const DrawCommand& command) {
  const DrawView& view = command.view;
  return !command.turned && view.Flat() && Whole(view.dx) && Whole(view.dy) &&
         std::all_of(std::begin(command.corners), std::end(command.corners), Whole);
}

PixelBox Union(const PixelBox& a, const PixelBox& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

Affine Placement(const DrawCommand& command, int width, int height) {
  const DrawView& view = command.view;
  const double centreX = width / 2.0;
  const double centreY = height / 2.0;
  Affine map = Moved(view.dx, -view.dy)
                   .Then(Moved(centreX, centreY))
                   .Then(Turned(view.angle))
                   .Then(Scaled(view.zoom))
                   .Then(Moved(-centreX, -centreY));
  if (command.turned)
    map = map.Then(Moved(command.turn.x, command.turn.y)).Then(Turned(command.turn.angle)).Then(Scaled(command.turn.zoom));
  return map;
}

PixelBox CommandBounds(const DrawCommand& command, int width, int height) {
  if (command.kind == DrawCommand::Kind::Clear) return {0, 0, width, height};
  const float* corners = command.corners;
  if (PlacedOnWholePixels(command)) {
    const float left = std::min(corners[0], corners[2]) + command.view.dx;
    const float right = std::max(corners[0], corners[2]) + command.view.dx;
    const float low = std::min(corners[1], corners[3]) - command.view.dy;
    const float high = std::max(corners[1], corners[3]) - command.view.dy;
    return ClippedToScreen({ClampedToInt(left), ClampedToInt(height - high), ClampedToInt(right),
                            ClampedToInt(height - low)},
                           width, height);
  }
  const Affine map = Placement(command, width, height);
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int corner = 0; corner < 4; ++corner) {
    double x = 0, y = 0;
    map.Apply(corners[corner == 0 || corner == 3 ? 0 : 2], corners[corner < 2 ? 1 : 3], x, y);
    minX = corner == 0 ? x : std::min(minX, x);
    maxX = corner == 0 ? x : std::max(maxX, x);
    minY = corner == 0 ? y : std::min(minY, y);
    maxY = corner == 0 ? y : std::max(maxY, y);
  }
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY))
    return {0, 0, width, height};
  return ClippedToScreen({ClampedToInt(std::floor(minX)) - 1, ClampedToInt(std::floor(height - maxY)) - 1,
                          ClampedToInt(std::ceil(maxX)) + 1, ClampedToInt(std::ceil(height - minY)) + 1},
                         width, height);
}

bool CoversScreen(const DrawCommand& command, int width, int height) {
  if (command.kind == DrawCommand::Kind::Clear) return true;
  return !command.blended && PlacedOnWholePixels(command) &&
         CommandBounds(command, width, height) == PixelBox{0, 0, width, height};
}

std::vector<PixelBox> ChangedAreas(const DrawList& before, const DrawList& after, int width, int height) {
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t same = 0;
  while (same < shorter && before[same] == after[same]) ++same;
  if (same == before.size() && same == after.size()) return {};
  std::size_t sameAtEnd = 0;
  while (sameAtEnd < shorter - same &&
         before[before.size() - 1 - sameAtEnd] == after[after.size() - 1 - sameAtEnd])
    ++sameAtEnd;

  // A pixel outside every changed draw meets the same draws in the same
  // order in both lists, so it keeps its colour.
  std::vector<PixelBox> boxes;
  const std::size_t beforeEnd = before.size() - sameAtEnd;
  const std::size_t afterEnd = after.size() - sameAtEnd;
  if (beforeEnd == afterEnd) {
    for (std::size_t i = same; i < beforeEnd; ++i)
      if (!(before[i] == after[i])) {
        boxes.push_back(CommandBounds(before[i], width, height));
        boxes.push_back(CommandBounds(after[i], width, height));
      }
  } else {
    for (std::size_t i = same; i < beforeEnd; ++i) boxes.push_back(CommandBounds(before[i], width, height));
    for (std::size_t i = same; i < afterEnd; ++i) boxes.push_back(CommandBounds(after[i], width, height));
  }
  return Simplified(boxes, width, height);
}

DrawList DrawnOver(const DrawList& base, const DrawList& over, int width, int height) {
  std::vector<PixelBox> hiding;
  for (const DrawCommand& command : over)
    if (command.kind == DrawCommand::Kind::Quad && !command.blended && PlacedOnWholePixels(command))
      hiding.push_back(CommandBounds(command, width, height));
  DrawList drawn;
  drawn.reserve(base.size() + over.size());
  for (const DrawCommand& command : base) {
    const PixelBox bounds = CommandBounds(command, width, height);
    const bool hidden = std::any_of(hiding.begin(), hiding.end(),
                                    [&](const PixelBox& cover) { return cover.Contains(bounds); });
    if (!hidden) drawn.push_back(command);
  }
  drawn.insert(drawn.end(), over.begin(), over.end());
  return drawn;
}

}  // namespace kit
