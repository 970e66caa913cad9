// The tables in one SQLite file (WAL journal, full sync: a submission that
// was answered as stored survives the process being killed). One
// connection, used by one caller at a time.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/score_store.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteScoreStore final : public ScoreStore {
 public:
  // Opens (creating when missing) the database file and brings its layout
  // up to date; null on failure, with the reason in error.
  static std::unique_ptr<SqliteScoreStore> Open(const std::string& path, std::string& error);
  ~SqliteScoreStore() override;
  SqliteScoreStore(const SqliteScoreStore&) = delete;
  SqliteScoreStore& operator=(const SqliteScoreStore&) = delete;

  std::optional<bool> Qualifies(std::string_view gameName, std::int64_t result) override;
  SubmitOutcome Submit(std::string_view gameName, std::string_view name, std::int64_t result,
                       std::int64_t submittedAt, std::string_view client) override;
  std::optional<std::vector<StoredRow>> Rows(std::string_view gameName) override;
  bool Import(const AllTables& tables, std::string& error) override;
  std::optional<std::size_t> Remove(const std::vector<std::int64_t>& ids) override;
  std::optional<std::vector<BlockedNetwork>> BlockList() override;
  bool Block(const BlockedNetwork& network) override;
  std::optional<bool> Unblock(std::string_view network) override;
  bool Ping() override;
  // SQLite's online backup into a new file (never over an existing one).
  bool Backup(const std::string& targetPath, std::string& error) override;
  std::string LastError() override;

 private:
  explicit SqliteScoreStore(sqlite3* db);
  bool Prepare(std::string& error);
  bool Migrate();
  std::vector<sqlite3_stmt*> Statements() const;
  std::optional<bool> QualifiesLocked(std::string_view gameName, std::int64_t result);
  bool InsertLocked(std::string_view gameName, const ScoreEntry& entry, std::string_view client);
  bool Execute(const char* sql);
  bool Rollback();
  void NoteError();

  sqlite3* db_;
  sqlite3_stmt* lastEntry_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* trim_ = nullptr;
  sqlite3_stmt* rows_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* blockList_ = nullptr;
  sqlite3_stmt* block_ = nullptr;
  sqlite3_stmt* unblock_ = nullptr;
  std::string lastError_;
  std::mutex mutex_;
};
