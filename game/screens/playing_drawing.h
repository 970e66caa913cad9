// What the playing screen draws of the board and around it, from the records
// as they are: nothing here changes a record. The board's pieces come from
// the ball sheet and the menu font's picture (see game/layout).
#pragma once

#include "game/assets/image_slots.h"
#include "game/board/board_model.h"
#include "game/ui/screen_buttons.h"
#include "platform/kit.h"

// The ball of colour c (a cell value of 0 or more) with its top-left at (px, py).
void DrawBall(KGraphic* sheet, int colour, int px, int py);

// Behind the board, unturned: the options column, the lower left panel, the
// background column across the screen, the row arrows and spin buttons faded,
// the hovered one opaque over its faded copy, then the board's backdrop.
void DrawLayoutBehindBoard(const ScreenButtons& buttons, const ImageSlots& images);
// The ball pass, under the board transform: every ball outside a sliding row
// at its cell, those over an empty cell as low as the fall has come, and the
// burst frame over every clearing cell.
void DrawBalls(KGraphic* sheet, const Board& board, const BoardAnimation& anim);
// The sliding row: its balls glide in from their old cells (they already hold
// their new ones), the wrapped ball as two pieces cut at the board's edges.
void DrawSlidingRow(KGraphic* sheet, const Board& board, const BoardAnimation& anim);
void DrawBoardFrame(KGraphic* sheet);
// The second burst layer drifts up and to the left over the three frames.
void DrawSecondBurstLayer(KGraphic* sheet, const Board& board, const BoardAnimation& anim);
// The strip under the board the help lines are written on, unturned.
void DrawBottomStrip(KGraphic* sheet);
