/*
 * Builds snapshots of all six tables with their rendered page, and keeps the latest one with its
 * read time behind a mutex, so request threads can take it while another thread publishes a newer
 * one.
 */
#include "server/scores_cache.h"

#include "server/scores_page.h"

std::shared_ptr<const ScoresSnapshot> ReadSnapshot(ScoreStore& store, const ScoresSnapshot* previous) {
  auto snapshot = std::make_shared<ScoresSnapshot>();
  for (std::size_t table = 0; table < ScoreTables.size(); ++table)
    snapshot->tables[table] = store.Table(ScoreTables[table].gameName);
  // Tables that are equal entry by entry reuse the previous page and skip rendering.
  if (previous && previous->tables == snapshot->tables) {
    snapshot->page = previous->page;
    return snapshot;
  }
  std::vector<ScoreTableView> views;
  for (std::size_t table = 0; table < ScoreTables.size(); ++table)
    views.push_back({&ScoreTables[table], snapshot->tables[table]});
  snapshot->page = std::make_shared<const std::string>(RenderScoresPage(views));
  return snapshot;
}

std::shared_ptr<const ScoresSnapshot> ScoresCache::Current() const {
  std::lock_guard lock(mutex_);
  return snapshot_;
}

bool ScoresCache::IsStale(Clock::time_point now) const {
  std::lock_guard lock(mutex_);
  // With a one-second age, a snapshot read at t is stale from exactly t plus one second.
  return now - readAt_ >= maxAge_;
}

void ScoresCache::Publish(std::shared_ptr<const ScoresSnapshot> snapshot, Clock::time_point readAt) {
  std::lock_guard lock(mutex_);
  snapshot_ = std::move(snapshot);
  readAt_ = readAt;
}
