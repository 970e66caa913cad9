#include "game/board/board_frame.h"

#include "game/app/game_state.h"
#include "game/app/screen_flow.h"
#include "game/board/board_transform.h"
#include "game/board/game_start.h"
#include "game/board/match_resolution.h"
#include "game/board/moves.h"
#include "game/ui/side_panel.h"
#include "platform/kit.h"

namespace {

// Board coordinates of cell (x, y)'s ball; the transform places them.
constexpr int CellLeft(int x) { return 164 + 34 * x; }
constexpr int CellTop(int y) { return 86 + 34 * y; }

constexpr int SlideLength = 34;        // slide ticks of one pixel each
constexpr int FallEnd = 34;            // a fall ends once its offset passes this
constexpr int BurstFrames = 3;         // the clearing shows frames 0, 1 and 2
constexpr int BoardEdgeLeft = 166;     // where the wrapped ball is cut
constexpr int BoardEdgeRight = 470;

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

// The source x of a ball's column in the sheet and the top of its region.
int BallSourceX(int colour) { return colour < 6 ? 385 : 425; }
int BallSourceTop(int colour) { return colour < 6 ? 40 * colour - 40 : 40 * (colour - 5) - 40; }

void DrawBurst(int frame, float px, float py) {
  KGraphic* sheet = BallSheet();
  if (!sheet) return;
  const float top = 40 * (frame + 6) - 40;
  sheet->DrawRegionBlended(385, top, 425, top + 40, px, py);
}

// --- The frame's steps ---------------------------------------------------

void StartGameWhenRequested() {
  GameSession& session = Game().session;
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
  if (KGraphic* picture = MenuFontPicture()) picture->DrawRegion(1, 198, 151, 404, 0, 105);
  if (KGraphic* sheet = BallSheet()) {
    sheet->DrawRegion(2, 324, 152, 495, 0, 310);
    for (int i = 0; i < 16; ++i) sheet->DrawRegion(479, 1, 511, 481, 151 + 32 * i, 0);
  }
  const HotSpot* spots = Game().HotSpotTable;
  for (int row = 0; row < BoardSize; ++row) {
    DrawButtonFaded(spots[8 + row]);
    DrawButtonFaded(spots[17 + row]);
  }
  DrawButtonFaded(spots[6]);
  DrawButtonFaded(spots[7]);
  DrawHoverHighlight();
  if (KGraphic* picture = MenuFontPicture()) picture->DrawRegion(191, 192, 511, 512, 235, 80);
}

void FallTick() {
  BoardAnimation& anim = Game().anim;
  const int speed = Game().session.speed;
  if (anim.dropOffset <= 0 || anim.spin != SpinKind::None) return;
  if (!Elapsed(Game().ScreenTimer, (5 - speed) * 5)) return;
  anim.dropOffset += 2;
  Game().ScreenTimer = KClock::Milliseconds();
  if (anim.dropOffset > FallEnd) {
    anim.dropOffset = 0;
    GravityStep();
  }
}

void ClearingTick() {
  BoardAnimation& anim = Game().anim;
  if (!anim.clearing) return;
  if (Elapsed(anim.animTimer, (6 - Game().session.speed) * 20)) {
    anim.animStep += 1;
    anim.animTimer = KClock::Milliseconds();
  }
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
      if (y != anim.slideLeftRow && y != anim.slideRightRow && cell >= 0) {
        if (y < BoardSize - 1 && board.at(x, y + 1) == CellCode::Empty) {
          if (anim.dropOffset == 0 && !SlideRunning(anim)) anim.dropOffset = 1;
          DrawBall(cell, CellLeft(x), CellTop(y) + anim.dropOffset);
        } else {
          DrawBall(cell, CellLeft(x), CellTop(y));
        }
      }
      if (anim.clearing && cell == CellCode::Clearing) DrawBurst(anim.animStep, CellLeft(x), CellTop(y));
    }
  }
}

// Advances the slide's counter by its own period and reports the offset o.
int SlideTick() {
  BoardAnimation& anim = Game().anim;
  if (Elapsed(anim.animTimer, (5 - Game().session.speed) * 6)) {
    anim.animStep += 1;
    anim.animTimer = KClock::Milliseconds();
  }
  return anim.animStep;
}

// A slice [sx1, sx2) of a ball's picture, drawn in a row of the board.
void DrawBallPiece(int colour, float sx1, float sx2, float px, int row) {
  KGraphic* sheet = BallSheet();
  if (!sheet) return;
  const float top = BallSourceTop(colour);
  sheet->DrawRegionBlended(sx1, top, sx2, top + 40, px, CellTop(row));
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
    if (c > 0) DrawWholeBall(c, CellLeft(x + 1) - o, row);
  }
  const Cell wrapped = board.at(BoardSize - 1, row);
  if (wrapped > 0) {
    const int sx = BallSourceX(wrapped);
    DrawBallPiece(wrapped, sx + 2 + o, sx + 35, BoardEdgeLeft, row);
    DrawBallPiece(wrapped, sx, sx + o, BoardEdgeRight - o, row);
  }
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
    const int sx = BallSourceX(wrapped);
    DrawBallPiece(wrapped, sx + 36 - o, sx + 40, BoardEdgeLeft, row);
    DrawBallPiece(wrapped, sx, sx + 34 - o, 436 + o, row);
  }
  if (o >= SlideLength) anim.slideRightRow = -1;
}

void EvaluateWhenIdle() {
  if (BoardIdle(Game().anim)) EvaluateBoard();
}

void DrawBoardFrame() {
  if (KGraphic* sheet = BallSheet()) sheet->DrawRegionBlended(7, 7, 315, 315, 166, 87);
}

// The second burst layer drifts up and to the left over the three frames.
void DrawSecondBurstLayer() {
  const BoardAnimation& anim = Game().anim;
  if (!anim.clearing) return;
  const int step = anim.animStep;
  for (int x = 0; x < BoardSize; ++x) {
    for (int y = 0; y < BoardSize; ++y) {
      if (Game().board.at(x, y) != CellCode::Clearing) continue;
      const int px = CellLeft(x) - step / 2;
      const int py = static_cast<int>(static_cast<float>(CellTop(y)) - static_cast<float>(step) / 1.75f);
      DrawBurst(step, px, py);
    }
  }
}

void DrawBottomStrip() {
  KGraphic* sheet = BallSheet();
  if (!sheet) return;
  sheet->DrawRegionBlended(154, 410, 220, 476, 170, 410);
  for (int i = 0; i < 6; ++i) sheet->DrawRegionBlended(220, 410, 286, 476, 214 + 66 * i, 410);
  sheet->DrawRegionBlended(285, 410, 351, 476, 556, 410);
}

}  // namespace

void DrawBall(int colour, int px, int py) {
  KGraphic* sheet = BallSheet();
  if (!sheet) return;
  const float sx = BallSourceX(colour);
  const float top = BallSourceTop(colour);
  sheet->DrawRegionBlended(sx, top, sx + 40, top + 40, px, py);
}

// The playing screen's frame. The board's logic runs inside its drawing, and
// this order decides what a frame shows and when a rule fires.
void PlayFrameBoard() {
  ResetView();
  StartGameWhenRequested();
  DrawLayoutBehindBoard();
  FallTick();
  ClearingTick();
  SpinTick();
  SetTransformForBoard();
  DrawBalls();
  SlideLeft();
  SlideRight();
  EvaluateWhenIdle();
  DrawBoardFrame();
  DrawSecondBurstLayer();
  ResetView();
  DrawBottomStrip();
  SidePanel::Draw();
}
