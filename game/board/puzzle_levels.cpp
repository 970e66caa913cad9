#include "game/board/puzzle_levels.h"

#include <string>

#include "game/app/game_state.h"
#include "game/board/rules/level_file.h"
#include "platform/kit.h"

namespace {

void FailLevel(const std::string& path, const std::string& why) {
  GameState& game = Game();
  // Two lines: the box is as wide as its longest line.
  const std::string text = "could not read this puzzle level:\n" + why;
  KFiles::MessageBox(path.c_str(), text.c_str());
  // No move is possible, and the empty board left behind must not count as a
  // cleared level: the game is over on this level until a restart.
  game.session.gameOver = true;
  game.session.movesLeft = 0;
  game.session.levelUnreadable = true;
}

void DrawMessageBox(KGraphic& sheet) {
  constexpr int Top = 192;
  for (int x = 240; x <= 480; x += 60) sheet.DrawRegionBlended(386, 395, 446, 495, x, Top);
  sheet.DrawRegionBlended(358, 395, 386, 495, 212, Top);
  sheet.DrawRegionBlended(446, 395, 473, 495, 540, Top);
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
  const LevelText level = ReadLevelFile(path);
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
