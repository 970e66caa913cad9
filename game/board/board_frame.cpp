/*
 * Runs the playing screen's frame, with the board's rules woven into its drawing. Timed ticks
 * advance the fall, the clearing bursts, the spin and the row slides. The drawing reads the board
 * while these update it, and the board is evaluated only once no animation runs. All state lives
 * in the shared Game() record, and each animation times itself from a millisecond stamp scaled by
 * the session speed. The board and its overlays are drawn under the spin transform, with the view
 * reset before and after so the panels stay unrotated.
 */
#include "game/board/board_frame.h"

#include "game/app/game_state.h"
#include "game/app/screen_flow.h"
#include "game/board/board_transform.h"
#include "game/layout/screen_layout.h"
#include "game/board/game_start.h"
#include "game/board/match_resolution.h"
#include "game/board/moves.h"
#include "game/ui/side_panel.h"
#include "platform/kit.h"

namespace {

using namespace Layout::Playing;
using Layout::Piece;

// Both slides end once the step counter reaches this value, so a row moves 34 pixels over 34
// steps.
constexpr int SlideLength = 34;        // slide ticks of one pixel each
constexpr int FallEnd = 34;            // a fall ends once its offset passes this

KGraphic* BallSheet() { return Game().ImageSlots[Slot::BallSheet].image; }
KGraphic* MenuFontPicture() { return Game().MenuFont.Image(); }

void ResetView() {
  if (KDisplay* display = KDisplay::Current()) display->ResetView();
}

// More than period ms since the stamp (unsigned 32-bit difference)?
bool Elapsed(uint32_t stamp, uint32_t period) { return KClock::Milliseconds() - stamp > period; }

bool SlideRunning(const BoardAnimation& anim) {
  return anim.slideLeftRow >= 0 || anim.slideRightRow >= 0;
}

bool BoardIdle(const BoardAnimation& anim) {
  return !SlideRunning(anim) && !anim.clearing && anim.dropOffset == 0;
}

void DrawPieceOpaque(KGraphic* image, const Piece& piece, int x, int y) {
  if (image)
    image->DrawRegion(piece.source.x1, piece.source.y1, piece.source.x2, piece.source.y2, x, y);
}
void DrawPieceOpaque(KGraphic* image, const Piece& piece) { DrawPieceOpaque(image, piece, piece.x, piece.y); }

void DrawPieceBlended(KGraphic* image, const Piece& piece, int x, int y) {
  if (image)
    image->DrawRegionBlended(piece.source.x1, piece.source.y1, piece.source.x2, piece.source.y2, x, y);
}
void DrawPieceBlended(KGraphic* image, const Piece& piece) { DrawPieceBlended(image, piece, piece.x, piece.y); }

void DrawBurst(int frame, float px, float py) {
  KGraphic* sheet = BallSheet();
  if (!sheet) return;
  const Layout::Rect burst = Burst(frame);
  sheet->DrawRegionBlended(burst.x1, burst.y1, burst.x2, burst.y2, px, py);
}

// --- The frame's steps ---------------------------------------------------

void StartGameWhenRequested() {
  GameSession& session = Game().session;
  // boardReady makes StartGame run once per game: the first frame after the flag is cleared builds
  // a new board.
  if (session.boardReady) return;
  StartGame();
  session.boardReady = true;
}

void DrawButtonFaded(const HotSpot& spot) {
  KGraphic* image = Game().ImageSlots[spot.slot].image;
  if (!image) return;
  image->DrawRegionFx(spot.srcX, spot.srcY, spot.srcX + spot.width, spot.srcY + spot.height,
                      spot.x, spot.y, 0, 1.0f, 0.7f);
}

void DrawLayoutBehindBoard() {
  DrawPieceOpaque(MenuFontPicture(), OptionsColumn);
  DrawPieceOpaque(BallSheet(), LowerLeftPanel);
  for (int i = 0; i < BackgroundColumnCount; ++i) {
    DrawPieceOpaque(BallSheet(), BackgroundColumn,
                    BackgroundColumn.x + BackgroundColumn.source.Width() * i, BackgroundColumn.y);
  }
  const HotSpot* spots = Game().HotSpotTable;
  for (int row = 0; row < RowCount; ++row) {
    DrawButtonFaded(spots[FirstLeftArrow + row]);
    DrawButtonFaded(spots[FirstRightArrow + row]);
  }
  DrawButtonFaded(spots[SpinCounterClockwise]);
  DrawButtonFaded(spots[SpinClockwise]);
  // The highlight is drawn after the faded buttons, so it lies on top of them, and before the
  // board backdrop.
  DrawHoverHighlight();
  DrawPieceOpaque(MenuFontPicture(), BoardBackdrop);
}

void FallTick() {
  BoardAnimation& anim = Game().anim;
  const int speed = Game().session.speed;
  // A fall runs only after DrawBalls has started it (offset 1), and it pauses while a spin runs.
  if (anim.dropOffset <= 0 || anim.spin != SpinKind::None) return;
  // At speed 3 each 2-pixel step waits more than 10 ms. Starting from 1, the offset passes 34
  // after 17 steps (1 + 2 x 17 = 35).
  if (!Elapsed(Game().ScreenTimer, (5 - speed) * 5)) return;
  anim.dropOffset += 2;
  Game().ScreenTimer = KClock::Milliseconds();
  if (anim.dropOffset > FallEnd) {
    // The offset goes back to 0 before GravityStep moves the balls down a cell, so they are then
    // drawn in their new cells with no offset.
    anim.dropOffset = 0;
    GravityStep();
  }
}

void ClearingTick() {
  BoardAnimation& anim = Game().anim;
  if (!anim.clearing) return;
  // At speed 3 each burst frame lasts more than (6 - 3) x 20 = 60 ms.
  if (Elapsed(anim.animTimer, (6 - Game().session.speed) * 20)) {
    anim.animStep += 1;
    anim.animTimer = KClock::Milliseconds();
  }
  // The test runs on every frame, outside the timer test, so FinishClearing runs on the first
  // frame in which animStep reaches BurstFrames.
  if (anim.animStep >= BurstFrames) FinishClearing();
}

void SpinTick() {
  if (Game().anim.spin != SpinKind::None) SpinStep();
}

void SetTransformForBoard() { SetBoardTransform(Game().anim.spinAngle, Game().anim.boardZoom); }

void DrawBalls() {
  Board& board = Game().board;
  BoardAnimation& anim = Game().anim;
  for (int x = 0; x < BoardSize; ++x) {
    for (int y = 0; y < BoardSize; ++y) {
      const Cell cell = board.at(x, y);
      // Sliding rows are left to SlideLeft and SlideRight. Negative codes (empty, clearing) draw
      // no ball here.
      if (y != anim.slideLeftRow && y != anim.slideRightRow && cell >= 0) {
        if (y < BoardSize - 1 && board.at(x, y + 1) == CellCode::Empty) {
          // A ball over an empty cell starts the fall by setting the offset to 1, unless a fall or
          // a slide is already running. Every ball over a gap is then drawn lowered by the one
          // shared offset.
          if (anim.dropOffset == 0 && !SlideRunning(anim)) anim.dropOffset = 1;
          DrawBall(cell, CellLeft(x), CellTop(y) + anim.dropOffset);
        } else {
          DrawBall(cell, CellLeft(x), CellTop(y));
        }
      }
      // Bursts are drawn for clearing cells even in a sliding row, because this test stands apart
      // from the one above.
      if (anim.clearing && cell == CellCode::Clearing) DrawBurst(anim.animStep, CellLeft(x), CellTop(y));
    }
  }
}

// Advances the slide's counter by its own period and reports the offset o.
int SlideTick() {
  BoardAnimation& anim = Game().anim;
  // At speed 3 the step advances once more than 12 ms have passed.
  if (Elapsed(anim.animTimer, (5 - Game().session.speed) * 6)) {
    anim.animStep += 1;
    anim.animTimer = KClock::Milliseconds();
  }
  // The slide reads the step counter shared with the clearing bursts as its offset in pixels.
  return anim.animStep;
}

// A slice [sx1, sx2) of a ball's picture, drawn in a row of the board.
void DrawBallPiece(int colour, float sx1, float sx2, float px, int row) {
  KGraphic* sheet = BallSheet();
  if (!sheet) return;
  const Layout::Rect ball = Ball(colour);
  sheet->DrawRegionBlended(sx1, ball.y1, sx2, ball.y2, px, CellTop(row));
}

void DrawWholeBall(int colour, int px, int row) { DrawBall(colour, px, CellTop(row)); }

// The row's cells already hold their new places; each ball glides in from
// its old cell, and the wrapped ball shows as two pieces cut at the edges.
void SlideLeft() {
  BoardAnimation& anim = Game().anim;
  const int row = anim.slideLeftRow;
  if (row < 0) return;
  const int o = SlideTick();
  const Board& board = Game().board;
  for (int x = 0; x < BoardSize - 1; ++x) {
    const Cell c = board.at(x, row);
    // The ball now in column x is drawn from one cell to its right and moved left by o pixels. The
    // last column holds the wrapped ball, which is drawn apart.
    if (c > 0) DrawWholeBall(c, CellLeft(x + 1) - o, row);
  }
  const Cell wrapped = board.at(BoardSize - 1, row);
  if (wrapped > 0) {
    const int sx = Ball(wrapped).x1;
    // At o = 10, the picture from sx+12 to sx+35 is drawn at the left edge, and its first 10
    // pixels are drawn at BoardEdgeRight - 10. The right-hand piece widens as o grows.
    DrawBallPiece(wrapped, sx + 2 + o, sx + 35, BoardEdgeLeft, row);
    DrawBallPiece(wrapped, sx, sx + o, BoardEdgeRight - o, row);
  }
  // Releasing the row lets the board become idle once nothing else is running.
  if (o >= SlideLength) anim.slideLeftRow = -1;
}

void SlideRight() {
  BoardAnimation& anim = Game().anim;
  const int row = anim.slideRightRow;
  if (row < 0) return;
  const int o = SlideTick();
  const Board& board = Game().board;
  for (int x = 1; x < BoardSize; ++x) {
    const Cell c = board.at(x, row);
    if (c > 0) DrawWholeBall(c, CellLeft(x - 1) + o, row);
  }
  const Cell wrapped = board.at(0, row);
  if (wrapped > 0) {
    const int sx = Ball(wrapped).x1;
    // This mirrors the left slide. The piece at the left edge widens from 4 pixels as o grows,
    // while the piece near the right edge shrinks from 34 pixels and moves right.
    DrawBallPiece(wrapped, sx + 36 - o, sx + 40, BoardEdgeLeft, row);
    DrawBallPiece(wrapped, sx, sx + 34 - o, BoardEdgeRight - CellPitch + o, row);
  }
  if (o >= SlideLength) anim.slideRightRow = -1;
}

void EvaluateWhenIdle() {
  // Evaluated after this frame's ticks and slides, so a rule fires only on a frame in which
  // nothing is moving.
  if (BoardIdle(Game().anim)) EvaluateBoard();
}

void DrawBoardFrame() { DrawPieceBlended(BallSheet(), BoardFrame); }

// The second burst layer drifts up and to the left over the three frames.
void DrawSecondBurstLayer() {
  const BoardAnimation& anim = Game().anim;
  if (!anim.clearing) return;
  const int step = anim.animStep;
  for (int x = 0; x < BoardSize; ++x) {
    for (int y = 0; y < BoardSize; ++y) {
      if (Game().board.at(x, y) != CellCode::Clearing) continue;
      const int px = CellLeft(x) - step / 2;
      // For a cell whose top is 100, step 1 gives 99.43, truncated to 99, and step 2 gives 98.86,
      // truncated to 98. px moves left only at step 2 (2 / 2 = 1).
      const int py = static_cast<int>(static_cast<float>(CellTop(y)) - static_cast<float>(step) / 1.75f);
      DrawBurst(step, px, py);
    }
  }
}

void DrawBottomStrip() {
  DrawPieceBlended(BallSheet(), StripLeftEnd);
  for (int i = 0; i < StripMiddleCount; ++i)
    DrawPieceBlended(BallSheet(), StripMiddle, StripMiddle.x + StripMiddleStep * i, StripMiddle.y);
  DrawPieceBlended(BallSheet(), StripRightEnd);
}

}  // namespace

void DrawBall(int colour, int px, int py) {
  KGraphic* sheet = BallSheet();
  if (!sheet) return;
  const Layout::Rect ball = Ball(colour);
  // Ball() picks the colour's region of the ball sheet; with no sheet loaded, nothing is drawn.
  sheet->DrawRegionBlended(ball.x1, ball.y1, ball.x2, ball.y2, px, py);
}

// The playing screen's frame. The board's logic runs inside its drawing, and
// this order decides what a frame shows and when a rule fires.
void PlayFrameBoard() {
  // The view is reset first, so the layout behind the board is drawn without any transform left
  // from the last frame.
  ResetView();
  StartGameWhenRequested();
  DrawLayoutBehindBoard();
  FallTick();
  ClearingTick();
  SpinTick();
  // From here until the next reset, drawing uses the current spin angle and zoom.
  SetTransformForBoard();
  DrawBalls();
  SlideLeft();
  SlideRight();
  EvaluateWhenIdle();
  DrawBoardFrame();
  DrawSecondBurstLayer();
  // Reset again after the board's overlays, so the bottom strip and the side panel are drawn
  // without the spin transform.
  ResetView();
  DrawBottomStrip();
  SidePanel::Draw();
}
