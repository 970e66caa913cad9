// Prints the game's screen layout as shell arrays, for the end-to-end
// scripts to click buttons and read pictures where the game puts them:
//   PIECE_<NAME>=(<picture> <source x> <source y> <screen x> <screen y>)
//   BUTTON_<NAME>=(<x> <y> <width> <height>)
//   AREA_<NAME>=(<x> <y> <width> <height>)
#include <cstdio>

#include "game/layout/screen_layout.h"

namespace {

// Prints the picture file, the top-left corner of the source rectangle and the screen position; x2
// and y2 of the source are not printed.
void PrintPiece(const char* name, const char* picture, const Layout::Rect& source, int x, int y) {
  std::printf("PIECE_%s=(%s %d %d %d %d)\n", name, picture, source.x1, source.y1, x, y);
}
// Overload for a piece that carries its own source rectangle and screen position.
void PrintPiece(const char* name, const char* picture, const Layout::Piece& piece) {
  PrintPiece(name, picture, piece.source, piece.x, piece.y);
}
// kind is the prefix, so with kind "AREA" and name "BOARD" the line reads "AREA_BOARD=(x y w h)".
void PrintArea(const char* kind, const char* name, int x, int y, int width, int height) {
  std::printf("%s_%s=(%d %d %d %d)\n", kind, name, x, y, width, height);
}
// A button is printed as its hit area: position and size.
void PrintButton(const char* name, const Layout::ButtonPlace& button) {
  PrintArea("BUTTON", name, button.x, button.y, button.width, button.height);
}

}  // namespace

// Every printf writes exactly one line, one shell assignment each, in the format listed above.
int main() {
  using namespace Layout;
  PrintPiece("LOGO", "logo.jpg", Splash::Logo);
  // The menu background is drawn from its picture's origin, so its source corner is printed as 0
  // 0.
  PrintPiece("MENU_BACKGROUND", "back.jpg", {0, 0, 0, 0}, MainMenu::BackgroundX, MainMenu::BackgroundY);
  PrintPiece("MENU_BUTTONS", "menu.jpg", MainMenu::Buttons);
  PrintPiece("START_GAME_HIGHLIGHT", "menu.jpg", MainMenu::StartGameButton.HighlightPiece());
  PrintPiece("TIME_ATTACK_PICTURE", "select.jpg", ModeSelect::ModePictures[0]);
  PrintPiece("MODE_BACK_STRIP", "select.jpg", ModeSelect::BackStrip);
  PrintPiece("BOARD_BACKDROP", "font2.jpg", Playing::BoardBackdrop);
  PrintPiece("LOWER_LEFT_PANEL", "play2.tga", Playing::LowerLeftPanel);
  PrintPiece("STRIP_MIDDLE", "play2.tga", Playing::StripMiddle);
  PrintPiece("MESSAGE_BOX_MIDDLE", "play2.tga", MessageBox::Middle);
  std::printf("STRIP_MIDDLE_STEP=%d\n", Playing::StripMiddleStep);

  PrintButton("START_GAME", MainMenu::StartGameButton);
  PrintButton("QUIT_AND_VIEW_SCORES", MainMenu::QuitAndViewScoresButton);
  PrintButton("QUIT", MainMenu::QuitButton);
  PrintButton("TIME_ATTACK", ModeSelect::ModeButtons[0]);
  PrintButton("TOP_SCORE", ModeSelect::ModeButtons[1]);
  PrintButton("PUZZLE", ModeSelect::ModeButtons[2]);
  PrintButton("MODE_BACK", ModeSelect::BackButton);
  PrintButton("TUTORIAL", Playing::TutorialButton);
  PrintButton("QUIT_TO_MENU", Playing::QuitToMenuButton);
  PrintButton("SPIN_CLOCKWISE", Playing::SpinClockwiseButton);
  // Row 4's right arrow, matching the ROW_4 band printed below.
  PrintButton("ROW_4_RIGHT", Playing::RightArrowButton(4));

  // The balls on the screen with no spin, and the band of row 4.
  const int boardLeft = Playing::CellLeft(0) + Playing::BoardShiftX, boardTop = Playing::CellTop(0);
  // RowCount-1 pitches plus one ball span from the first ball's edge to the far edge of the last;
  // with 9 rows, a pitch of 40 and a ball of 36 that would be 8*40+36 = 356.
  const int boardSize = Playing::CellPitch * (Playing::RowCount - 1) + Playing::BallSize;
  PrintArea("AREA", "BOARD", boardLeft, boardTop, boardSize, boardSize);
  // The row band is as wide as the board and one pitch high, starting at the top of row 4.
  PrintArea("AREA", "ROW_4", boardLeft, Playing::CellTop(4), boardSize, Playing::CellPitch);
  // The width is BarRight minus BarLeft; the height is BarHeight.
  PrintArea("AREA", "SPEED_BAR", Playing::BarLeft, Playing::SpeedBarY, Playing::BarRight - Playing::BarLeft,
       Playing::BarHeight);
  return 0;
}
