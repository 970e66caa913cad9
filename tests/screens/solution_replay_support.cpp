#include "tests/screens/solution_replay_support.h"

#include <sstream>
#include <vector>

#include "game/app/game.h"
#include "game/app/screen_flow.h"
#include "game/board/board_timing.h"
#include "game/board/rules/board_text.h"
#include "game/layout/screen_layout.h"
#include "tests/fake_kit/fake_kit.h"

namespace {

namespace Button = Layout::Playing;

Layout::ButtonPlace PlaceOf(int hotSpot) {
  if (hotSpot == Button::SpinClockwise) return Button::SpinClockwiseButton;
  if (hotSpot == Button::SpinCounterClockwise) return Button::SpinCounterClockwiseButton;
  if (hotSpot >= Button::FirstRightArrow) return Button::RightArrowButton(hotSpot - Button::FirstRightArrow);
  return Button::LeftArrowButton(hotSpot - Button::FirstLeftArrow);
}

// Whether the game, at this frame's input, takes the move: no slide runs for
// a slide, no spin for either, nothing falls, moves are left.
bool MoveTaken(const GameState& game, PuzzleMove move) {
  const bool slide = move.kind == MoveKind::SlideLeft || move.kind == MoveKind::SlideRight;
  return game.anim.spin == SpinKind::None && game.anim.dropOffset == 0 && !(slide && SlideRunning(game.anim)) &&
         !game.session.gameOver && game.session.movesLeft > 0;
}

// The main loop's frame in its two phases, the button held for the input
// phase only when `press` says so, given the board the draw phase left.
template <typename Press>
void RunFrame(GameState& game, int x, int y, Press press) {
  FakeKit::SetMouse(x, y, false);
  game.display->SetView(0, 0, 0, 1.0f, true);
  DrawScreen(game, ReadFrameInput());
  if (press(game)) {
    FakeKit::SetMouse(x, y, true);
    // Released at the handler's first pump; Space is for the closing screen
    // after the tenth level.
    FakeKit::QueueInputs({{x, y, false}, {x, y, false, {KeyId::Space}}});
  }
  HandleInput(game);
  game.display->Flip(true);
  FakeKit::GetLog().draws.clear();  // keep the log small
}

struct WrittenMove {
  PuzzleMove move;
  bool quick = false;
};

// The moves from `next` on, each made at a moment the board reaches from
// `board` (itself a moment); true when the last leaves a cleared board.
bool PlaceMoves(const std::vector<WrittenMove>& moves, size_t next, Board board, SolveResult& solution) {
  MarkGrid marks;
  if (next == moves.size()) {
    for (;;) {
      if (IsCleared(board)) return true;
      if (!WaitForNextMoment(board, marks)) return false;
    }
  }
  for (;;) {
    if (IsCleared(board)) return false;  // the level would end before this move
    const bool atRest = IsAtRest(board);
    if (atRest != moves[next].quick) {
      Board after = board;
      MakeMoveAt(after, marks, moves[next].move);
      solution.moves.push_back(moves[next].move);
      solution.movedOn.push_back(board);
      if (PlaceMoves(moves, next + 1, after, solution)) return true;
      solution.moves.pop_back();
      solution.movedOn.pop_back();
    }
    if (atRest || !WaitForNextMoment(board, marks)) return false;
  }
}

}  // namespace

SolveResult SolutionOfMoves(const Board& start, std::string_view text) {
  SolveResult solution;
  std::vector<WrittenMove> moves;
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) {
    const bool quick = word.back() == '!';
    if (quick) word.pop_back();
    const std::optional<PuzzleMove> move = ParseMoveName(word);
    if (!move) {
      solution.outcome = SolveOutcome::Unsupported;
      return solution;
    }
    moves.push_back({*move, quick});
  }
  MarkGrid marks;
  Board board = start;
  ReachFirstMoment(board, marks);
  solution.outcome = PlaceMoves(moves, 0, board, solution) ? SolveOutcome::Solved : SolveOutcome::NoneWithinBudget;
  return solution;
}

int ButtonOfMove(PuzzleMove move) {
  switch (move.kind) {
    case MoveKind::SlideLeft: return Button::FirstLeftArrow + move.row;
    case MoveKind::SlideRight: return Button::FirstRightArrow + move.row;
    case MoveKind::SpinClockwise: return Button::SpinClockwise;
    case MoveKind::SpinCounterClockwise: return Button::SpinCounterClockwise;
  }
  return 0;
}

std::string ReplaySolution(const SolveResult& solution, ReplayPace pace, int frameLimitPerMove) {
  GameState& game = Game();
  game.session.speed = static_cast<int16_t>(pace.speed);
  const int level = game.session.level;
  for (size_t i = 0; i < solution.moves.size(); ++i) {
    const PuzzleMove move = solution.moves[i];
    const Layout::ButtonPlace place = PlaceOf(ButtonOfMove(move));
    const int x = place.x + 4, y = place.y + 4;
    const int movesBefore = game.session.movesLeft;
    bool pressed = false;
    for (int frame = 0; frame < frameLimitPerMove && !pressed; ++frame) {
      if (game.session.level != level) return "the level ended before move " + std::to_string(i + 1);
      FakeKit::AdvanceClock(static_cast<uint32_t>(pace.frameMs));
      RunFrame(game, x, y, [&](const GameState& now) {
        pressed = now.board == solution.movedOn[i] && MoveTaken(now, move);
        return pressed;
      });
    }
    if (!pressed)
      return "move " + std::to_string(i + 1) + " (" + MoveName(move) + ") never found its board:\n" +
             BoardToText(solution.movedOn[i]) + "the game's:\n" + BoardToText(game.board);
    if (game.session.movesLeft != movesBefore - 1) return "move " + std::to_string(i + 1) + " was not taken";
  }
  // The last move's effects: until the level changes or everything rests.
  for (int frame = 0; frame < frameLimitPerMove && game.session.level == level; ++frame) {
    FakeKit::AdvanceClock(static_cast<uint32_t>(pace.frameMs));
    RunFrame(game, 5, 470, [](const GameState&) { return false; });
  }
  return "";
}
