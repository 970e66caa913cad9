// The board's own OpenGL transform: shifted 76 pixels right, turned by
// angle degrees and scaled by zoom about the screen point (396, 240).
// The real build sets it with OpenGL; the test build records it in the fake kit.
#pragma once

void SetBoardTransform(float angle, float zoom);
