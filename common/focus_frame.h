// The keyboard focus on something that has no hover picture of its own.
#pragma once

// Four thin white edges, a little see-through, just inside the rectangle
// from (left, top) to (right, bottom), right and bottom exclusive.
void DrawFocusFrame(float left, float top, float right, float bottom);
