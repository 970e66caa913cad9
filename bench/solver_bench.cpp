// The proofs of the ten shipped levels, one benchmark a level: the search
// complete to n - 1 moves that finds no solution, and the search that finds
// one of n moves (see tools/solver/README.md). Counters: whether the level
// needs exactly n moves, the shortest solution's length under the game's
// rules (-1 when not known), the positions both searches stored or visited,
// those of the complete search alone, and the proof's peak memory. Levels 1
// to 8 take seconds, level 9 about a minute, level 10 some 25 minutes and
// 8 GB: pick levels with --benchmark_filter (ProveLevel/7/,
// ProveLevel/[1-8]/).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/board/rules/level_file.h"
#include "tools/solver/minimality_proof.h"
#include "tools/solver/peak_memory.h"

namespace {

constexpr int LevelCount = 10;

Board ShippedLevel(int level) {
  std::ifstream file(std::string(ROTARIX_LEVELS_DIR) + "/level0" + std::to_string(level) + ".dat");
  std::ostringstream text;
  text << file.rdbuf();
  return ParseLevelText(text.str()).board;
}

void ProveLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const Board board = ShippedLevel(level);
  for (auto _ : state) {
    ResetPeakMemory();
    const MinimalityProof proof = ProveMinimal(board, level);
    // 1 when the level needs exactly its number of moves.
    state.counters["proved"] = proof.Holds(level) ? 1 : 0;
    state.counters["shortest"] = proof.shortest;
    state.counters["positions"] = static_cast<double>(proof.positions);
    state.counters["positions_to_n-1"] = static_cast<double>(proof.shorter.positions);
    state.counters["peak_MB"] = static_cast<double>(PeakMemoryMegabytes());
  }
}
BENCHMARK(ProveLevel)->DenseRange(1, LevelCount)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
