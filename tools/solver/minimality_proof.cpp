#include "tools/solver/minimality_proof.h"

namespace {

// Far beyond the layers of any shipped level: the complete search is never cut.
constexpr int64_t CompleteSearchLimit = 4'000'000'000;
// Enough for the depth-first part to find an n-move solution of each level.
constexpr int64_t SolutionSearchLimit = 4'000'000;

}  // namespace

MinimalityProof ProveMinimal(const Board& level, int moves) {
  MinimalityProof proof;
  proof.shorter = SolvePuzzle(level, moves - 1, CompleteSearchLimit);
  if (proof.shorter.outcome == SolveOutcome::Solved) {
    // Found breadth first: the shortest there is.
    proof.solution = proof.shorter;
    proof.shortest = static_cast<int>(proof.shorter.moves.size());
    proof.positions = proof.shorter.positions;
    return proof;
  }
  proof.noShorter =
      proof.shorter.outcome == SolveOutcome::NoneWithinBudget && proof.shorter.depthSearched == moves - 1;
  proof.solution = SolvePuzzle(level, moves, SolutionSearchLimit);
  proof.positions = proof.shorter.positions + proof.solution.positions;
  if (proof.noShorter && proof.solution.outcome == SolveOutcome::Solved)
    proof.shortest = static_cast<int>(proof.solution.moves.size());
  return proof;
}
