// Renders a frame's list with pixman: the clear and the fills as box fills,
// draws on whole pixels as plain composites (with a solid mask for an alpha
// below 1), turned and scaled draws through the inverse of their placement
// as the source's transform, clipped to the area being drawn. Gives the
// pixels of the OpenGL renderer to within 2/255, apart from the odd edge
// pixel of a turned or scaled draw (see PlacedOnWholePixels).
#pragma once

#include <pixman.h>

#include <span>

#include "platform/draw_list.h"

namespace kit {

// Renders draws into `target`, a logical screen of width x height pixels,
// only inside `area`, and only the draws that can reach it. Draws of OpenGL
// textures are left out.
void RenderWithPixman(std::span<const DrawCommand> draws, pixman_image_t* target, int width, int height,
                      const PixelBox& area);

// The map from a point of the logical screen (pixels, y downwards) to the
// point of a draw's source it shows (a pixman picture's pixels, or the unit
// square of a fill); false for a draw that shows nothing.
bool SourceMap(const DrawCommand& command, int width, int height, Affine& screenToSource);

}  // namespace kit
