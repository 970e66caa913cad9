// The launcher's clickable rectangles: filling the table and finding the
// entry under the pointer.
#pragma once

#include "launcher/launcher_state.h"

// Every entry empty (enabled -1, no picture) and the count 0.
void ClearLauncherHotSpots(LauncherState& state);
void SetLauncherHotSpot(LauncherState& state, int index, int x, int y, int width, int height,
                        int enabled, int highlight);
// The first enabled entry among 1 .. count - 1 whose rectangle holds (x, y),
// both edges included (so x + width and y + height still hit); 0 for none.
int LauncherHotSpotAt(const LauncherState& state, int x, int y);
