#include "server/store/sqlite_score_store.h"

#include <sqlite3.h>

namespace {

constexpr const char* SchemaSql =
    "CREATE TABLE IF NOT EXISTS results ("
    " id INTEGER PRIMARY KEY,"
    " game TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " result INTEGER NOT NULL,"
    " submitted_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS results_by_rank ON results (game, result DESC, id);";

// The table's order: best first, equal results by arrival.
constexpr const char* LastEntrySql =
    "SELECT result FROM results WHERE game = ?1 ORDER BY result DESC, id LIMIT 1 OFFSET ?2";
constexpr const char* InsertSql =
    "INSERT INTO results (game, name, result, submitted_at) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* TrimSql =
    "DELETE FROM results WHERE game = ?1 AND id NOT IN"
    " (SELECT id FROM results WHERE game = ?1 ORDER BY result DESC, id LIMIT ?2)";
constexpr const char* TableSql =
    "SELECT name, result, submitted_at FROM results WHERE game = ?1"
    " ORDER BY result DESC, id LIMIT ?2";
constexpr const char* CountSql = "SELECT count(*) FROM results";

// How long a statement waits for another process holding the file's lock.
constexpr int BusyTimeoutMs = 5000;

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Leaves a prepared statement ready for its next use whatever happened.
struct StatementUse {
  explicit StatementUse(sqlite3_stmt* s) : statement(s) {}
  ~StatementUse() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  sqlite3_stmt* statement;
};

}  // namespace

SqliteScoreStore::SqliteScoreStore(sqlite3* db) : db_(db) {}

SqliteScoreStore::~SqliteScoreStore() {
  for (sqlite3_stmt* statement : {lastEntry_, insert_, trim_, table_, count_}) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

std::unique_ptr<SqliteScoreStore> SqliteScoreStore::Open(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore(db));
  sqlite3_busy_timeout(db, BusyTimeoutMs);
  if (!store->Prepare(error)) {
    error = path + ": " + error;
    return nullptr;
  }
  return store;
}

bool SqliteScoreStore::Prepare(std::string& error) {
  // WAL lets the page be read while a submission is written; FULL makes
  // every commit reach the disk before the submission is answered.
  char* message = nullptr;
  const char* setup = "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;";
  if (sqlite3_exec(db_, setup, nullptr, nullptr, &message) != SQLITE_OK ||
      sqlite3_exec(db_, SchemaSql, nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
  }
  // journal_mode answers with the mode it got; a file system without shared
  // memory keeps the old one, which is still safe, so that is not an error.
  for (auto [sql, statement] : {std::pair{LastEntrySql, &lastEntry_}, std::pair{InsertSql, &insert_},
                                std::pair{TrimSql, &trim_}, std::pair{TableSql, &table_},
                                std::pair{CountSql, &count_}}) {
    if (sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

bool SqliteScoreStore::Execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  NoteError();
  return false;
}

void SqliteScoreStore::NoteError() { lastError_ = sqlite3_errmsg(db_); }

std::string SqliteScoreStore::LastError() {
  std::lock_guard lock(mutex_);
  return lastError_;
}

std::optional<bool> SqliteScoreStore::QualifiesLocked(std::string_view gameName, std::int64_t result) {
  StatementUse use(lastEntry_);
  BindText(lastEntry_, 1, gameName);
  sqlite3_bind_int(lastEntry_, 2, ScoreTableSize - 1);
  switch (sqlite3_step(lastEntry_)) {
    case SQLITE_DONE:
      return true;  // room left in the table
    case SQLITE_ROW:
      return result > sqlite3_column_int64(lastEntry_, 0);
    default:
      NoteError();
      return std::nullopt;
  }
}

std::optional<bool> SqliteScoreStore::Qualifies(std::string_view gameName, std::int64_t result) {
  std::lock_guard lock(mutex_);
  return QualifiesLocked(gameName, result);
}

bool SqliteScoreStore::InsertLocked(std::string_view gameName, const ScoreEntry& entry) {
  StatementUse use(insert_);
  BindText(insert_, 1, gameName);
  BindText(insert_, 2, entry.name);
  sqlite3_bind_int64(insert_, 3, entry.result);
  sqlite3_bind_int64(insert_, 4, entry.submittedAt);
  if (sqlite3_step(insert_) == SQLITE_DONE) return true;
  NoteError();
  return false;
}

SubmitOutcome SqliteScoreStore::Submit(std::string_view gameName, std::string_view name, std::int64_t result,
                                       std::int64_t submittedAt) {
  std::lock_guard lock(mutex_);
  // IMMEDIATE takes the write lock at once, so the test and the insert see
  // the same table even with a second process on the file.
  if (!Execute("BEGIN IMMEDIATE")) return SubmitOutcome::Failed;
  const std::optional<bool> qualifies = QualifiesLocked(gameName, result);
  if (!qualifies || !*qualifies) {
    Execute("ROLLBACK");
    return qualifies ? SubmitOutcome::NotQualified : SubmitOutcome::Failed;
  }
  bool written = InsertLocked(gameName, {std::string(name), result, submittedAt});
  if (written) {
    StatementUse use(trim_);
    BindText(trim_, 1, gameName);
    sqlite3_bind_int(trim_, 2, ScoreTableSize);
    written = sqlite3_step(trim_) == SQLITE_DONE;
    if (!written) NoteError();
  }
  if (!written || !Execute("COMMIT")) {
    Execute("ROLLBACK");
    return SubmitOutcome::Failed;
  }
  return SubmitOutcome::Stored;
}

std::optional<std::vector<ScoreEntry>> SqliteScoreStore::Table(std::string_view gameName) {
  std::lock_guard lock(mutex_);
  StatementUse use(table_);
  BindText(table_, 1, gameName);
  sqlite3_bind_int(table_, 2, ScoreTableSize);
  std::vector<ScoreEntry> entries;
  int step;
  while ((step = sqlite3_step(table_)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(table_, 0));
    entries.push_back({text ? text : "", sqlite3_column_int64(table_, 1), sqlite3_column_int64(table_, 2)});
  }
  if (step != SQLITE_DONE) {
    NoteError();
    return std::nullopt;
  }
  return entries;
}

bool SqliteScoreStore::Import(const AllTables& tables, std::string& error) {
  std::lock_guard lock(mutex_);
  if (!Execute("BEGIN IMMEDIATE")) {
    error = lastError_;
    return false;
  }
  bool empty = false;
  {
    StatementUse use(count_);
    empty = sqlite3_step(count_) == SQLITE_ROW && sqlite3_column_int64(count_, 0) == 0;
  }
  if (!empty) {
    Execute("ROLLBACK");
    error = "the tables are not empty";
    return false;
  }
  // Rows are numbered in the order they are inserted, which keeps equal
  // results in their order.
  for (std::size_t table = 0; table < ScoreTables.size(); ++table) {
    for (const ScoreEntry& entry : tables[table]) {
      if (!InsertLocked(ScoreTables[table].gameName, entry)) {
        error = lastError_;
        Execute("ROLLBACK");
        return false;
      }
    }
  }
  if (!Execute("COMMIT")) {
    error = lastError_;
    Execute("ROLLBACK");
    return false;
  }
  return true;
}
