#include "tools/solver/minimality_proof.h"

#include <ctime>

namespace {

// Far beyond the layers of any shipped level: the complete search is never cut.
constexpr int64_t CompleteSearchLimit = 4'000'000'000;
// Enough for the depth-first part to find an n-move solution of each level.
constexpr int64_t SolutionSearchLimit = 4'000'000;

double CpuSecondsSince(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

}  // namespace

MinimalityProof ProveMinimal(const Board& level, int moves) {
  MinimalityProof proof;
  const std::clock_t start = std::clock();
  proof.shorter = SolvePuzzle(level, moves - 1, CompleteSearchLimit);
  proof.completeSeconds = CpuSecondsSince(start);
  if (proof.shorter.outcome == SolveOutcome::Solved) {
    // Found breadth first: the shortest there is.
    proof.solution = proof.shorter;
    proof.shortest = static_cast<int>(proof.shorter.moves.size());
    proof.positions = proof.shorter.positions;
    return proof;
  }
  proof.noShorter =
      proof.shorter.outcome == SolveOutcome::NoneWithinBudget && proof.shorter.depthSearched == moves - 1;
  const std::clock_t solutionStart = std::clock();
  proof.solution = SolvePuzzle(level, moves, SolutionSearchLimit);
  proof.solutionSeconds = CpuSecondsSince(solutionStart);
  proof.positions = proof.shorter.positions + proof.solution.positions;
  if (proof.noShorter && proof.solution.outcome == SolveOutcome::Solved)
    proof.shortest = static_cast<int>(proof.solution.moves.size());
  return proof;
}
