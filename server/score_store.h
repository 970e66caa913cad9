// The service's six tables in one SQLite file (WAL journal, full sync: a
// submission that was answered as stored survives the process being killed).
// One connection, used by one request at a time; a submission runs in one
// transaction, so no reader ever sees a table half written.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One line of a table.
struct ScoreEntry {
  std::string name;
  std::int64_t result = 0;
  std::int64_t submittedAt = 0;  // seconds since 1970, UTC
};

enum class SubmitOutcome { Stored, NotQualified, Failed };

class ScoreStore {
 public:
  // Opens (creating when missing) the database file; null on failure, with
  // the reason in error.
  static std::unique_ptr<ScoreStore> Open(const std::string& path, std::string& error);
  ~ScoreStore();
  ScoreStore(const ScoreStore&) = delete;
  ScoreStore& operator=(const ScoreStore&) = delete;

  // Whether the result would enter the table: always while it holds fewer
  // than ScoreTableSize entries, otherwise only above its last entry.
  // Nothing when the database cannot be read.
  std::optional<bool> Qualifies(std::string_view gameName, std::int64_t result);

  // Stores the result when it qualifies at the moment of writing, and drops
  // the entry it pushes out of the table; all in one transaction.
  SubmitOutcome Submit(std::string_view gameName, std::string_view name, std::int64_t result,
                       std::int64_t submittedAt);

  // The table best first (equal results in the order they came in); nothing
  // when the database cannot be read.
  std::optional<std::vector<ScoreEntry>> Table(std::string_view gameName);

 private:
  explicit ScoreStore(sqlite3* db);
  bool Prepare(std::string& error);
  std::optional<bool> QualifiesLocked(std::string_view gameName, std::int64_t result);
  bool Execute(const char* sql);

  sqlite3* db_;
  sqlite3_stmt* lastEntry_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* trim_ = nullptr;
  sqlite3_stmt* table_ = nullptr;
  std::mutex mutex_;
};
