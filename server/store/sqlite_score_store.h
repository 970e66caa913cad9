// The tables in one SQLite file (WAL journal, full sync: a submission that
// was answered as stored survives the process being killed). One
// connection, used by one caller at a time.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "server/store/score_store.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteScoreStore final : public ScoreStore {
 public:
  // Opens (creating when missing) the database file; null on failure, with
  // the reason in error.
  static std::unique_ptr<SqliteScoreStore> Open(const std::string& path, std::string& error);
  ~SqliteScoreStore() override;
  SqliteScoreStore(const SqliteScoreStore&) = delete;
  SqliteScoreStore& operator=(const SqliteScoreStore&) = delete;

  std::optional<bool> Qualifies(std::string_view gameName, std::int64_t result) override;
  SubmitOutcome Submit(std::string_view gameName, std::string_view name, std::int64_t result,
                       std::int64_t submittedAt) override;
  std::optional<std::vector<ScoreEntry>> Table(std::string_view gameName) override;
  bool Import(const AllTables& tables, std::string& error) override;
  std::string LastError() override;

 private:
  explicit SqliteScoreStore(sqlite3* db);
  bool Prepare(std::string& error);
  std::optional<bool> QualifiesLocked(std::string_view gameName, std::int64_t result);
  bool InsertLocked(std::string_view gameName, const ScoreEntry& entry);
  bool Execute(const char* sql);
  void NoteError();

  sqlite3* db_;
  sqlite3_stmt* lastEntry_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* trim_ = nullptr;
  sqlite3_stmt* table_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
  std::string lastError_;
  std::mutex mutex_;
};
