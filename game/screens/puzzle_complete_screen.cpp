/*
 * Shows the closing screen after the last puzzle level. It marks the game over, then on each pass
 * draws a box over the frozen last frame, writes three centred lines, and flips the display. It
 * stops when ClosingScreenDismissed sees Space, the mouse button, or a window that is closed or
 * missing.
 */
#include "game/screens/puzzle_complete_screen.h"

#include "game/layout/screen_layout.h"
#include "game/ui/message_box.h"

namespace {

constexpr int TextLeft = 275, TextRight = 510;

void DrawClosingLines(const BitmapFont& font) {
  font.DrawTextCentred("WELL DONE", TextLeft, TextRight, 198, 0);
  font.DrawTextCentred("You've finished all the 10 puzzle levels!", TextLeft, TextRight, 230, 0);
  font.DrawTextCentred("You're truly a master of Rotarix.", TextLeft, TextRight, 250, 0);
}

bool ClosingScreenDismissed(const KDisplay* display) {
  // Also ends when the window is closed, so the main loop can then finish.
  return KControls::KeyDown(KeyId::Space) || KControls::MouseDown() || display == nullptr || display->IsClosed();
}

}  // namespace

void ShowPuzzleComplete(GameState& game) {
  game.session.gameOver = true;
  KDisplay* display = game.display.get();
  BoxOverLastFrame box;
  // A null display ends the loop before any Flip is called.
  while (!ClosingScreenDismissed(display)) {
    box.Draw(display, SlotImage(game.images, Layout::Slot::BallSheet), false);
    DrawClosingLines(game.PanelFont);
    display->Flip(true);
  }
}
