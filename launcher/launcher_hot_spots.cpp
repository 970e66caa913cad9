/*
 * Keeps the launcher's hot-spot table inside LauncherState. Clearing resets every entry and the
 * count, setting fills one entry by index, and the hit test hands the table and count to the
 * common HotSpotAt.
 */
#include "launcher/launcher_hot_spots.h"

#include "common/hot_spot_hit.h"

void ClearLauncherHotSpots(LauncherState& state) {
  for (LauncherHotSpot& spot : state.hotSpots) spot = LauncherHotSpot{};
  // SetLauncherHotSpot leaves the count alone, so it stays 0 until it is set elsewhere.
  state.hotSpotCount = 0;
}

void SetLauncherHotSpot(LauncherState& state, int index, int x, int y, int width, int height,
                        int enabled, int highlight) {
  // An index outside the table is ignored without any error.
  if (index < 0 || index >= LauncherHotSpotTableSize) return;
  LauncherHotSpot& spot = state.hotSpots[index];
  // Every field is narrowed to int16_t.
  spot.x = static_cast<int16_t>(x);
  spot.y = static_cast<int16_t>(y);
  spot.width = static_cast<int16_t>(width);
  spot.height = static_cast<int16_t>(height);
  spot.enabled = static_cast<int16_t>(enabled);
  spot.highlight = static_cast<int16_t>(highlight);
}

int LauncherHotSpotAt(const LauncherState& state, int x, int y) {
  // The whole table is passed with hotSpotCount, which bounds the search.
  return HotSpotAt(std::span<const LauncherHotSpot>(state.hotSpots), state.hotSpotCount, x, y);
}
