// The hit test of both programs' hot-spot tables: which clickable rectangle
// lies under the pointer.
#pragma once

#include <span>

// Whether (px, py) lies in the width x height rectangle at (x, y): both the
// right and the bottom edge belong to it, so x + width still hits.
constexpr bool InHotRectangle(int x, int y, int width, int height, int px, int py) {
  return x <= px && px <= x + width && y <= py && py <= y + height;
}

// The first enabled entry (enabled > 0) among 1 .. count - 1 whose rectangle
// holds (px, py), so the lower index wins where entries overlap; 0, which
// stands for no entry, when none does. Spot has x, y, width, height, enabled.
template <typename Spot>
int HotSpotAt(std::span<const Spot> table, int count, int px, int py) {
  for (int index = 1; index < count && index < static_cast<int>(table.size()); ++index) {
    const Spot& spot = table[index];
    if (spot.enabled > 0 && InHotRectangle(spot.x, spot.y, spot.width, spot.height, px, py)) return index;
  }
  return 0;
}
