// The eight ball colours and the glossy ball painter, shared by the playing
// sheet and the logos.
#pragma once

#include <cairo.h>

#include "tools/art/canvas.h"

constexpr int kBallColours = 8;  // colour 8 is the black ball

// The body colour of ball colour 1..8. Chosen so the eight stay apart in hue
// and brightness for players with red-green or blue-yellow colour blindness;
// each also carries its own mark.
Colour BallColour(int colour);

// A glossy sphere of colour 1..8 centred on (cx, cy), with its mark.
void PaintBall(cairo_t* cr, double cx, double cy, double radius, int colour);
