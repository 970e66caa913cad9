// level_proof [first-level [last-level]]
//
// Proves the shipped puzzle levels: for each level n, the solver's search,
// complete to n - 1 moves, finds no solution, and the solution of n moves it
// then finds clears the level when played through the game's whole playing
// frame (on the fake kit) at every game speed, quick moves pressed in the
// frame they need. Prints, per level, the shortest length, the positions
// searched, the searches' CPU time and their peak memory. Exits 1 when a
// level fails its proof. The search of level 10 takes minutes and gigabytes:
// run it niced, outside the test command.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/app/game.h"
#include "game/app/main_loop.h"
#include "game/app/screen_flow.h"
#include "game/board/board_timing.h"
#include "game/board/game_start.h"
#include "game/board/rules/gravity.h"
#include "game/board/rules/level_file.h"
#include "tests/board/board_test_support.h"
#include "tests/fake_kit/fake_kit.h"
#include "tests/fake_kit/game_stub_install.h"
#include "tests/screens/solution_replay_support.h"
#include "tools/solver/minimality_proof.h"
#include "tools/solver/peak_memory.h"

namespace {

constexpr int LevelCount = 10;
constexpr int FrameMs = 16;

// The level started in the game as a restart starts it, its first frames run.
bool StartLevelInGame(int level) {
  FakeKit::Reset();
  FakeKit::SetInstallDir(GameStubInstallDir());
  ResetGameState();
  if (!StartUpGame()) return false;
  const std::filesystem::path installed =
      std::filesystem::path(GameStubInstallDir()) / "gfx" / LevelFileName(level).substr(4);
  std::filesystem::copy_file(ShippedLevelPath(level), installed, std::filesystem::copy_options::overwrite_existing);
  GameState& game = Game();
  game.screen = ScreenState::Playing;
  EnterScreen(game, FakeKit::Now());
  game.session.mode = GameMode::Puzzle;
  game.session.level = static_cast<int16_t>(level);
  RequestRestart(game.session);
  for (int frame = 0; frame < 200; ++frame) {
    FakeKit::AdvanceClock(FrameMs);
    FakeKit::SetMouse(5, 470, false);
    RunOneFrame();
    if (game.session.boardReady && BoardIdle(game.anim) && !HasBallOverGap(game.board)) break;
  }
  return true;
}

// The solution played at every game speed; "" when each clears the level.
std::string ReplayAtEverySpeed(int level, const SolveResult& result) {
  for (int speed = 1; speed <= 5; ++speed) {
    if (!StartLevelInGame(level)) return "the game did not start";
    std::string trouble = ReplaySolution(result, {speed, FrameMs});
    if (trouble.empty() && Game().session.level != level + 1) trouble = "the level was not cleared";
    ShutDownGame();
    if (!trouble.empty()) {
      std::string where = "speed ";
      where.append(std::to_string(speed)).append(": ").append(trouble);
      return where;
    }
  }
  return "";
}

std::string MovesText(const SolveResult& result) {
  std::string moves;
  for (size_t i = 0; i < result.moves.size(); ++i)
    moves.append(" ").append(MoveName(result.moves[i])).append(IsAtRest(result.movedOn[i]) ? "" : "!");
  return moves;
}

bool ProveLevel(int level) {
  const LevelText text = ParseLevelText(ShippedLevelText(level));
  if (!text.ok) {
    std::printf("level %2d: %s\n", level, text.error.c_str());
    return false;
  }
  ResetPeakMemory();
  const MinimalityProof proof = ProveMinimal(text.board, level);
  std::printf("level %2d: no solution within %d moves: %s, %lld positions, %.1f s CPU; with the n-move search "
              "%.1f s CPU, peak %ld MB\n",
              level, level - 1, proof.noShorter ? "proved" : "NOT proved",
              static_cast<long long>(proof.shorter.positions), proof.completeSeconds,
              proof.completeSeconds + proof.solutionSeconds, PeakMemoryMegabytes());
  // A shorter solution is played too: the game itself shows the level is
  // too easy.
  const SolveResult& result = proof.solution;
  const bool solved = result.outcome == SolveOutcome::Solved;
  const int length = solved ? static_cast<int>(result.moves.size()) : -1;
  std::printf("level %2d: solution of %d moves:%s\n", level, length, MovesText(result).c_str());
  const std::string trouble = solved ? ReplayAtEverySpeed(level, result) : "no solution";
  std::printf("level %2d: replayed through the playing frame at speeds 1-5: %s\n", level,
              trouble.empty() ? "cleared" : trouble.c_str());
  const bool proved = proof.Holds(level) && trouble.empty();
  if (!proved) std::printf("level %2d: FAILS its proof: it needs %d moves, not %d\n", level, length, level);
  std::fflush(stdout);
  return proved;
}

}  // namespace

int main(int argc, char** argv) {
  const int first = argc > 1 ? std::atoi(argv[1]) : 1;
  const int last = argc > 2 ? std::atoi(argv[2]) : (argc > 1 ? first : LevelCount);
  if (first < 1 || last > LevelCount || first > last) {
    std::fprintf(stderr, "usage: level_proof [first-level [last-level]] (1..%d)\n", LevelCount);
    return 2;
  }
  std::printf("a move marked ! is quick: made before the board comes to rest\n");
  bool proved = true;
  for (int level = first; level <= last; ++level) proved = ProveLevel(level) && proved;
  return proved ? 0 : 1;
}
