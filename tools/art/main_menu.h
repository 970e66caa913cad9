// The main menu's look, shared by back.jpg, menu.jpg, PTK.tga and the
// difficulty labels of the menu font picture, which all meet on screen and
// must join without seams.
#pragma once

#include <string>

#include <cairo.h>

constexpr int kMenuButtonWidth = 256;
constexpr int kMenuButtonHeight = 32;  // four buttons, one above the other

// The main-menu background in back.jpg's own coordinates (it is drawn at
// screen (30, -10)).
void PaintMenuBackground(cairo_t* cr);

// Main-menu button `index` (0 = new game, 1 = difficulty, 2 = high scores,
// 3 = quit) as a 256x32 band at the current origin, including the background
// it covers, normal or highlighted. The label of every button lies within the
// band's rows 12..27, so a strip of rows 11..29 (or 12..28) carries the whole
// label.
void PaintMenuButton(cairo_t* cr, int index, const std::string& label, bool highlighted);

// The face texts: the difficulty button names difficulty 1..3
// (Easy, Average, Hard).
std::string MenuButtonLabel(int index);  // index 1 gives the Easy wording
std::string DifficultyButtonLabel(int difficulty);
