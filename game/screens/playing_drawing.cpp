/*
 * Draws the playing screen's layers from the board, its animation state and the buttons, changing
 * none of them. The pieces come from the ball sheet and the menu font's picture, at places given
 * by Layout::Playing. A sliding row is drawn apart from the still balls, and its wrapped ball is
 * cut into two slices at the board's edges. Clearing cells get burst frames chosen by the
 * animation step. The caller decides the order of the layers and which of them run under the board
 * transform.
 */
#include "game/screens/playing_drawing.h"

#include "game/layout/screen_layout.h"
#include "game/ui/pieces.h"

namespace {

using namespace Layout::Playing;

void DrawBurst(KGraphic* sheet, int frame, int px, int py) { DrawRegionBlendedAt(sheet, Burst(frame), px, py); }

void DrawButtonFaded(const HotSpot& spot, const ImageSlots& images) {
  KGraphic* image = SlotImage(images, spot.slot);
  if (!image) return;
  image->DrawRegionFx(spot.srcX, spot.srcY, spot.srcX + spot.width, spot.srcY + spot.height, spot.x, spot.y, 0,
                      1.0f, 0.7f);
}

// A slice [sx1, sx2) of a ball's picture, drawn in a row of the board.
void DrawBallSlice(KGraphic* sheet, int colour, float sx1, float sx2, float px, int row) {
  // Without a sheet nothing is drawn.
  if (!sheet) return;
  const Layout::Rect ball = Ball(colour);
  sheet->DrawRegionBlended(sx1, ball.y1, sx2, ball.y2, px, CellTop(row));
}

// o is how far the slide has come, in pixels; the caller passes the animation step.
void DrawSlideLeft(KGraphic* sheet, const Board& board, int row, int o) {
  for (int x = 0; x < BoardSize - 1; ++x) {
    const Cell c = board.at(x, row);
    // With o = 10, the ball now in column 2 is drawn 10 pixels left of column 3's cell.
    if (c > 0) DrawBall(sheet, c, CellLeft(x + 1) - o, CellTop(row));  // it came from column x + 1
  }
  const Cell wrapped = board.at(BoardSize - 1, row);  // it came from column 0
  if (wrapped > 0) {
    // sx is the left edge of that colour's ball on the sheet.
    const int sx = Ball(wrapped).x1;
    // As o grows, less of the ball remains at the left edge and more of it shows at the right.
    DrawBallSlice(sheet, wrapped, sx + 2 + o, sx + 35, BoardEdgeLeft, row);  // leaving at the left edge
    DrawBallSlice(sheet, wrapped, sx, sx + o, BoardEdgeRight - o, row);      // entering at the right edge
  }
}

void DrawSlideRight(KGraphic* sheet, const Board& board, int row, int o) {
  // The loop starts at 1 because column 0 holds the wrapped ball, which is drawn below.
  for (int x = 1; x < BoardSize; ++x) {
    const Cell c = board.at(x, row);
    if (c > 0) DrawBall(sheet, c, CellLeft(x - 1) + o, CellTop(row));  // it came from column x - 1
  }
  const Cell wrapped = board.at(0, row);  // it came from column 8
  if (wrapped > 0) {
    const int sx = Ball(wrapped).x1;
    DrawBallSlice(sheet, wrapped, sx + 36 - o, sx + 40, BoardEdgeLeft, row);                // entering at the left edge
    // Mirrors the left slide: as o grows, more of the ball enters at the left and less remains at
    // the right.
    DrawBallSlice(sheet, wrapped, sx, sx + 34 - o, BoardEdgeRight - CellPitch + o, row);  // leaving at the right edge
  }
}

}  // namespace

void DrawBall(KGraphic* sheet, int colour, int px, int py) { DrawRegionBlendedAt(sheet, Ball(colour), px, py); }

void DrawLayoutBehindBoard(const ScreenButtons& buttons, const ImageSlots& images) {
  KGraphic* menuFontPicture = SlotImage(images, Layout::Slot::MenuFontPicture);
  KGraphic* sheet = SlotImage(images, Layout::Slot::BallSheet);
  DrawPiece(menuFontPicture, OptionsColumn);
  DrawPiece(sheet, LowerLeftPanel);
  for (int i = 0; i < BackgroundColumnCount; ++i) {
    // Each copy sits one source width further right, so the copies join edge to edge.
    DrawRegionAt(sheet, BackgroundColumn.source, BackgroundColumn.x + BackgroundColumn.source.Width() * i,
                 BackgroundColumn.y);
  }
  for (int row = 0; row < RowCount; ++row) {
    // The arrows are read at FirstLeftArrow + row and FirstRightArrow + row, so each set must hold
    // one hot spot per row, in row order.
    DrawButtonFaded(buttons.HotSpotTable[FirstLeftArrow + row], images);
    DrawButtonFaded(buttons.HotSpotTable[FirstRightArrow + row], images);
  }
  DrawButtonFaded(buttons.HotSpotTable[SpinCounterClockwise], images);
  DrawButtonFaded(buttons.HotSpotTable[SpinClockwise], images);
  // Drawn after the faded buttons so the hovered one shows opaque over its faded copy.
  DrawHoverHighlight(buttons, images);
  DrawPiece(menuFontPicture, BoardBackdrop);
}

void DrawBalls(KGraphic* sheet, const Board& board, const BoardAnimation& anim) {
  for (int x = 0; x < BoardSize; ++x) {
    for (int y = 0; y < BoardSize; ++y) {
      const Cell cell = board.at(x, y);
      // Sliding rows are left to DrawSlidingRow, and only cell values of 0 or more are drawn as
      // balls.
      if (y != anim.slideLeftRow && y != anim.slideRightRow && cell >= 0) {
        // A ball with an empty cell below it is drawn dropOffset lower; the bottom row has nothing
        // below it and never drops.
        const bool overGap = y < BoardSize - 1 && board.at(x, y + 1) == CellCode::Empty;
        DrawBall(sheet, cell, CellLeft(x), CellTop(y) + (overGap ? anim.dropOffset : 0));
      }
      // The burst is drawn in the same pass, so a later ball in the loop can cover it.
      if (anim.clearing && cell == CellCode::Clearing) DrawBurst(sheet, anim.animStep, CellLeft(x), CellTop(y));
    }
  }
}

void DrawSlidingRow(KGraphic* sheet, const Board& board, const BoardAnimation& anim) {
  // A left slide and a right slide are each drawn if set, and both can be drawn in the same frame.
  if (anim.slideLeftRow >= 0) DrawSlideLeft(sheet, board, anim.slideLeftRow, anim.animStep);
  if (anim.slideRightRow >= 0) DrawSlideRight(sheet, board, anim.slideRightRow, anim.animStep);
}

void DrawBoardFrame(KGraphic* sheet) { DrawPieceBlended(sheet, BoardFrame); }

void DrawSecondBurstLayer(KGraphic* sheet, const Board& board, const BoardAnimation& anim) {
  if (!anim.clearing) return;
  const int step = anim.animStep;
  for (int x = 0; x < BoardSize; ++x) {
    for (int y = 0; y < BoardSize; ++y) {
      if (board.at(x, y) != CellCode::Clearing) continue;
      // With step 6 and a cell top of 100, the burst sits 3 pixels left, and 100 − 3.43 truncates
      // to 96, which puts it 4 pixels higher.
      const int px = CellLeft(x) - step / 2;
      const int py = static_cast<int>(static_cast<float>(CellTop(y)) - static_cast<float>(step) / 1.75f);
      DrawBurst(sheet, step, px, py);
    }
  }
}

void DrawBottomStrip(KGraphic* sheet) {
  DrawPieceBlended(sheet, StripLeftEnd);
  // The middle piece repeats StripMiddleStep apart, between the two end pieces.
  for (int i = 0; i < StripMiddleCount; ++i)
    DrawRegionBlendedAt(sheet, StripMiddle.source, StripMiddle.x + StripMiddleStep * i, StripMiddle.y);
  DrawPieceBlended(sheet, StripRightEnd);
}
