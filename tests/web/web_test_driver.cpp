// The browser tests' own program: the game as players get it, except that
// the board it plays on is prepared, so a test can tell what a move must
// do, and a won game can be reached without playing one. The page passes
// the scenario as the program's argument (tests/web/ pages' ?scenario=):
//   board  the game as usual; when a time-attack game starts (through the
//          menus), its board is replaced by a full one in which no line can
//          form, by slides or spins: colour (column + 3 x row) mod 8 + 1;
//   won    the game starts straight in a time-attack game at average
//          difficulty with two balls of each colour left and 6:55 on the
//          clock: its first evaluation ends it as won, and the end-of-game
//          box asks the page's score server about the result.
#include <string>

#include "game/app/game.h"
#include "game/app/main_loop.h"
#include "game/app/screen_flow.h"

namespace {

Board FullBoardWithoutLines() {
  Board board;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) board.at(x, y) = static_cast<Cell>((x + 3 * y) % 8 + 1);
  return board;
}

Board WonBoard() {
  Board won;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) won.at(x, y) = CellCode::Empty;
  for (int x = 0; x < BoardSize; ++x) won.at(x, 8) = static_cast<Cell>(x % 8 + 1);
  for (int x = 0; x < 7; ++x) won.at(x, 7) = static_cast<Cell>(x + 2);
  return won;
}

void PutBoard(GameState& game, const Board& board) {
  game.board = board;
  game.anim = BoardAnimation{};
}

void PlayWithPreparedBoard() {
  GameState& game = Game();
  bool prepared = false;
  while (RunOneFrame()) {
    // Once the playing frame has filled the board for the new game.
    const bool playing = game.screen == ScreenState::Playing && game.session.mode == GameMode::TimeAttack &&
                         game.session.boardReady;
    if (playing && !prepared) PutBoard(game, FullBoardWithoutLines());
    prepared = playing;
  }
}

void PlayWonGame() {
  GameState& game = Game();
  game.session.mode = GameMode::TimeAttack;
  game.session.difficulty = Difficulty::Average;
  game.screen = ScreenState::Playing;
  EnterScreen(game, KClock::Milliseconds());
  // The first playing frame fills the board for the new game; then it is replaced.
  bool running = RunOneFrame();
  PutBoard(game, WonBoard());
  game.session.timeLeft = 415;  // 6:55 left
  while (running) running = RunOneFrame();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string scenario = argc > 1 ? argv[1] : "";
  if (StartUpGame()) {
    if (scenario == "won") {
      PlayWonGame();
    } else {
      PlayWithPreparedBoard();
    }
  }
  ShutDownGame();
  return 0;
}
