// What the current kit window shows in a rectangle of window pixels, the
// top row first (alpha 255), read from the X server.
#pragma once

#include <vector>

#include "picture_files_support.h"

std::vector<Rgba> WindowPixels(int x, int y, int width, int height);
// Paints the whole window in one colour on the X server, behind the kit's
// back, to see whether the kit sends it anything.
void PaintWindowOnServer(const Rgba& colour);
