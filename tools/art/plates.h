// Button plates: the rounded, gold-rimmed face every button of the game
// shares, in its normal and its highlighted look. The highlight keeps the
// shape and label and only brightens and glows, so it reads as the same
// button lit up.
#pragma once

#include <string>

#include "tools/art/canvas.h"

struct PlateStyle {
  double radius = 6;
  double textSize = 13;
  Face face = Face::SansBold;
};

// A plate filling the box (x, y, w, h), with its label centred (empty: none).
void PaintPlate(cairo_t* cr, double x, double y, double w, double h, const std::string& label,
                bool highlighted, const PlateStyle& style = {});
// Just the label of a plate, as PaintPlate draws it.
void PaintPlateLabel(cairo_t* cr, double x, double y, double w, double h, const std::string& label,
                     bool highlighted, const PlateStyle& style = {});
