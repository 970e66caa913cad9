// How long the level solver takes to prove the ten shipped levels: each one
// cleared within its number of moves, with the exhaustive part of the search
// showing that no shorter solution exists within its depth.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/board/rules/level_file.h"
#include "tools/solver/puzzle_solver.h"

namespace {

constexpr int LevelCount = 10;
constexpr int64_t PositionLimit = 150000;

std::vector<Board> ShippedLevels() {
  std::vector<Board> boards;
  for (int level = 1; level <= LevelCount; ++level) {
    std::ifstream file(std::string(ROTARIX_LEVELS_DIR) + "/level0" + std::to_string(level) + ".dat");
    std::ostringstream text;
    text << file.rdbuf();
    boards.push_back(ParseLevelText(text.str()).board);
  }
  return boards;
}

void ProveAllLevels(benchmark::State& state) {
  const std::vector<Board> levels = ShippedLevels();
  int64_t positions = 0;
  for (auto _ : state) {
    positions = 0;
    for (int level = 1; level <= LevelCount; ++level) {
      const SolveResult result = SolvePuzzle(levels[level - 1], level, PositionLimit);
      if (result.outcome != SolveOutcome::Solved) state.SkipWithError("a level was not solved");
      positions += result.positions;
      benchmark::DoNotOptimize(result.moves.data());
    }
  }
  state.counters["positions"] = static_cast<double>(positions);
}
BENCHMARK(ProveAllLevels)->Unit(benchmark::kMillisecond);

void ProveOneLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const Board board = ShippedLevels()[level - 1];
  for (auto _ : state) {
    const SolveResult result = SolvePuzzle(board, level, PositionLimit);
    benchmark::DoNotOptimize(result.moves.data());
    state.counters["positions"] = static_cast<double>(result.positions);
    state.counters["exhaustive_depth"] = result.depthSearched;
  }
}
BENCHMARK(ProveOneLevel)->DenseRange(1, LevelCount)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
