// The six tables and the scores page as last read from the store, shared
// by every request. Pages and questions are answered from here, without a
// database read. The snapshot is replaced after every submission that
// changes a table (before that submission is answered, so its sender sees
// it), and read again at most once a second while requests come, which
// brings in what other servers on the same database have changed.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/score_rules.h"
#include "server/store/score_store.h"

struct ScoresSnapshot {
  // In the order of ScoreTables; nothing for a table that could not be read.
  std::array<std::optional<std::vector<ScoreEntry>>, ScoreTables.size()> tables;
  std::shared_ptr<const std::string> page;
};

// Reads every table; the page is rendered again only when the tables differ
// from the previous snapshot's.
std::shared_ptr<const ScoresSnapshot> ReadSnapshot(ScoreStore& store, const ScoresSnapshot* previous);

class ScoresCache {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ScoresCache(Clock::duration maxAge) : maxAge_(maxAge) {}

  std::shared_ptr<const ScoresSnapshot> Current() const;
  // True when the snapshot is older than the age it may reach.
  bool IsStale(Clock::time_point now) const;
  void Publish(std::shared_ptr<const ScoresSnapshot> snapshot, Clock::time_point readAt);

 private:
  const Clock::duration maxAge_;
  mutable std::mutex mutex_;
  std::shared_ptr<const ScoresSnapshot> snapshot_;
  Clock::time_point readAt_;
};
