// The tables in a PostgreSQL database, shared by any number of servers.
// A submission locks its table's row in score_tables for the length of its
// transaction, so submissions to one table from every server take turns:
// the test, the insert and the trim see the same table, and rows are
// numbered (the order of equal results) in the order the turns came.
// Submissions to different tables do not wait for each other.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "server/store/score_store.h"

struct pg_conn;

class PostgresScoreStore final : public ScoreStore {
 public:
  // Connects with a libpq URL (postgresql://…), creates the tables when
  // missing and brings their layout up to date; null on failure, with the
  // reason in error. A password file systemd hands the service as the
  // credential "pgpass" is used when the URL names none.
  static std::unique_ptr<PostgresScoreStore> Open(const std::string& url, std::string& error);
  ~PostgresScoreStore() override;
  PostgresScoreStore(const PostgresScoreStore&) = delete;
  PostgresScoreStore& operator=(const PostgresScoreStore&) = delete;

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
  // Refused: pg_dump backs up a PostgreSQL database.
  bool Backup(const std::string& targetPath, std::string& error) override;
  std::string LastError() override;

 private:
  explicit PostgresScoreStore(pg_conn* connection);
  bool Setup();
  bool Migrate();
  bool EnsureConnected();
  bool Command(const char* sql);
  std::optional<bool> QualifiesLocked(std::string_view gameName, std::int64_t result);
  bool InsertLocked(std::string_view gameName, const ScoreEntry& entry, std::string_view client);
  bool Rollback();

  pg_conn* connection_;
  std::string lastError_;
  std::mutex mutex_;
};
