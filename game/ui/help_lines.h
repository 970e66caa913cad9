// The help lines under the board: what the hovered button, the pointed-at
// area of the panel or the board, and the current mode say. Drawn at three
// points of the playing frame, in this order.
#pragma once

#include "common/bitmap_font.h"
#include "game/board/board_model.h"

// The pointer position the area lines follow: taken in every frame in which
// the tutorial is not running.
struct HelpPointer {
  int16_t x = 0, y = 0;
};

// One line on row 1 to 4 of the strip under the board.
void DrawHelpText(const BitmapFont& panelFont, const char* text, int row);

// The general lines of the hovered button (0 while the tutorial runs).
void DrawButtonHelp(const BitmapFont& panelFont, int hoverIndex, GameMode mode);
// The lines of the options area and of the counter area.
void DrawAreaHelp(const BitmapFont& panelFont, HelpPointer pointer, GameMode mode);
// The mode's own lines of the hovered button, and of the board when no button is hovered.
void DrawModeHelp(const BitmapFont& panelFont, int hoverIndex, HelpPointer pointer, GameMode mode);
