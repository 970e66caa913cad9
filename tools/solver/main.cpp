// solver <level-file> [max-moves] [position-limit]
//
// Searches a puzzle level with the game's own rules and prints the shortest
// solution it finds, one move a line ("L3" slides row 3 left, "R0" row 0
// right, "CW" and "CCW" spin the board; a quick move, made before the board
// comes to rest, is followed by the board it is made on), with how many moves were searched
// exhaustively; or says that none exists within max-moves (default 10), or
// that the search was cut short after position-limit positions.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "game/board/rules/board_text.h"
#include "game/board/rules/level_file.h"
#include "tools/solver/puzzle_solver.h"

namespace {

constexpr int DefaultMaxMoves = 10;
constexpr int64_t DefaultPositionLimit = 4'000'000;

bool ParseCount(const char* text, int64_t& value) {
  char* end = nullptr;
  const long long parsed = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || parsed < 0) return false;
  value = parsed;
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: solver <level-file> [max-moves] [position-limit]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) return Usage();
  int64_t maxMoves = DefaultMaxMoves;
  int64_t positionLimit = DefaultPositionLimit;
  if (argc >= 3 && (!ParseCount(argv[2], maxMoves) || maxMoves > 100)) return Usage();
  if (argc >= 4 && (!ParseCount(argv[3], positionLimit) || positionLimit < 1)) return Usage();

  std::ifstream file(argv[1]);
  if (!file) {
    std::fprintf(stderr, "%s: cannot open the file\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << file.rdbuf();
  const LevelText level = ParseLevelText(text.str());
  if (!level.ok) {
    std::fprintf(stderr, "%s: %s\n", argv[1], level.error.c_str());
    return 1;
  }

  const SolveResult result = SolvePuzzle(level.board, static_cast<int>(maxMoves), positionLimit);
  switch (result.outcome) {
    case SolveOutcome::Solved:
      if (static_cast<int>(result.moves.size()) == result.depthSearched + 1) {
        std::printf("shortest solution, %zu moves (%lld positions):\n", result.moves.size(),
                    static_cast<long long>(result.positions));
      } else {
        std::printf("solution in %zu moves; none within %d moves (%lld positions):\n",
                    result.moves.size(), result.depthSearched,
                    static_cast<long long>(result.positions));
      }
      for (size_t i = 0; i < result.moves.size(); ++i) {
        if (IsAtRest(result.movedOn[i])) {
          std::printf("%s\n", MoveName(result.moves[i]).c_str());
        } else {
          std::printf("%s quick, on:\n%s", MoveName(result.moves[i]).c_str(), BoardToText(result.movedOn[i]).c_str());
        }
      }
      return 0;
    case SolveOutcome::NoneWithinBudget:
      std::printf("no solution within %lld moves (%lld positions)\n", static_cast<long long>(maxMoves),
                  static_cast<long long>(result.positions));
      return 3;
    case SolveOutcome::CutShort:
      std::printf("search cut short after %lld positions (no solution within %d moves)\n",
                  static_cast<long long>(result.positions), result.depthSearched);
      return 4;
    case SolveOutcome::Unsupported:
      std::printf("the board holds cell values the solver cannot search:\n%s",
                  BoardToText(level.board).c_str());
      return 1;
  }
  return 1;
}
