// The application's icon: a board of balls with three of one colour lined
// up across its middle, the game's whole idea in one picture. It is painted
// as vectors at each size, so the small sizes stay sharp; below 32 pixels the
// balls are plain shaded discs, since their marks would only blur there.
#pragma once

#include <string>

#include "tools/art/canvas.h"

// The sizes of the hicolor icon theme that desktops look for.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The window icon the kit loads from "gfx/icon.tga".
inline constexpr int kWindowIconSize = 64;

// The icon at size x size pixels, with transparent corners.
Picture PaintIconPicture(const std::string& file, int size);
Picture PaintWindowIconPicture();  // "gfx/icon.tga"

// Writes dir/<n>x<n>/apps/<name>.png for every size of kIconSizes. False on
// any failure.
bool WriteThemeIcons(const std::string& dir, const std::string& name);
