#include "game/board/puzzle_levels.h"

#include <fstream>
#include <sstream>
#include <string>

#include "game/app/game_state.h"
#include "game/layout/screen_layout.h"
#include "game/board/rules/level_file.h"
#include "platform/kit.h"

namespace {

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  if (file.bad()) return false;
  text = contents.str();
  return true;
}

void FailLevel(const std::string& path, const std::string& why) {
  GameState& game = Game();
  const std::string text = "could not read this puzzle level: " + why;
  KFiles::MessageBox(path.c_str(), text.c_str());
  // No move is possible, and the empty board left behind must not count as a
  // cleared level: the game is over on this level until a restart.
  game.session.gameOver = true;
  game.session.movesLeft = 0;
  game.session.levelUnreadable = true;
}

void DrawBlended(KGraphic& sheet, const Layout::Piece& piece, int x, int y) {
  sheet.DrawRegionBlended(piece.source.x1, piece.source.y1, piece.source.x2, piece.source.y2, x, y);
}

void DrawMessageBox(KGraphic& sheet) {
  using namespace Layout::MessageBox;
  for (int i = 0; i < MiddleCount; ++i) DrawBlended(sheet, Middle, Middle.x + MiddleStep * i, Middle.y);
  DrawBlended(sheet, LeftEnd, LeftEnd.x, LeftEnd.y);
  DrawBlended(sheet, RightEnd, RightEnd.x, RightEnd.y);
}

void DrawClosingLines(const BitmapFont& font) {
  font.DrawTextCentred("WELL DONE", 275, 510, 198, 0);
  font.DrawTextCentred("You've finished all the 10 puzzle levels!", 275, 510, 230, 0);
  font.DrawTextCentred("You're truly a master of Rotarix.", 275, 510, 250, 0);
}

bool ClosingScreenDismissed(const KDisplay* display) {
  return KControls::KeyDown(KeyId::Space) || KControls::MouseDown() || display == nullptr ||
         display->IsClosed();
}

}  // namespace

bool PuzzleLevelUnreadable() {
  const GameSession& session = Game().session;
  return session.mode == GameMode::Puzzle && session.levelUnreadable;
}

void LoadPuzzleLevel() {
  GameState& game = Game();
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) game.board.at(x, y) = CellCode::Empty;

  const std::string path = KFiles::ExePath(LevelFileName(game.session.level).c_str());
  std::string text;
  if (!ReadWholeFile(path, text)) return FailLevel(path, "the file is missing or cannot be opened");
  const LevelText level = ParseLevelText(text);
  if (!level.ok) return FailLevel(path, level.error);

  game.board = level.board;
  game.session.movesLeft = game.session.level;
}

void ShowPuzzleComplete() {
  GameState& game = Game();
  game.session.gameOver = true;
  KDisplay* display = game.display.get();
  KGraphic screen;
  screen.GrabScreen();

  // Also ends when the window is closed, so the main loop can then finish.
  while (!ClosingScreenDismissed(display)) {
    display->ResetView();
    screen.DrawRegion(0, 0, 639, 479, 0, 0);
    if (KGraphic* sheet = game.ImageSlots[Slot::BallSheet].image) DrawMessageBox(*sheet);
    DrawClosingLines(game.PanelFont);
    display->Flip(true);
  }
}
