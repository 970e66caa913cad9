#include "server/store/sqlite_score_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// The layout's versions, each the step from the one before; PRAGMA
// user_version holds how many have been taken. The first is the layout of
// the programs that had no version yet, so their files take only what came
// after it.
constexpr const char* Migrations[] = {
    // 1: the results.
    "CREATE TABLE IF NOT EXISTS results ("
    " id INTEGER PRIMARY KEY,"
    " game TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " result INTEGER NOT NULL,"
    " submitted_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS results_by_rank ON results (game, result DESC, id);",
    // 2: the client each result came from, and the block list.
    "ALTER TABLE results ADD COLUMN client TEXT NOT NULL DEFAULT '';"
    "CREATE TABLE blocked_clients (network TEXT PRIMARY KEY, blocked_at INTEGER NOT NULL);",
};
static_assert(std::size(Migrations) == CurrentSchemaVersion);

// The table's order: best first, equal results by arrival.
constexpr const char* LastEntrySql =
    "SELECT result FROM results WHERE game = ?1 ORDER BY result DESC, id LIMIT 1 OFFSET ?2";
constexpr const char* InsertSql =
    "INSERT INTO results (game, name, result, submitted_at, client) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* TrimSql =
    "DELETE FROM results WHERE game = ?1 AND id NOT IN"
    " (SELECT id FROM results WHERE game = ?1 ORDER BY result DESC, id LIMIT ?2)";
constexpr const char* RowsSql =
    "SELECT id, name, result, submitted_at, client FROM results WHERE game = ?1"
    " ORDER BY result DESC, id LIMIT ?2";
constexpr const char* CountSql = "SELECT count(*) FROM results";
constexpr const char* RemoveSql = "DELETE FROM results WHERE id = ?1";
constexpr const char* BlockListSql =
    "SELECT network, blocked_at FROM blocked_clients ORDER BY blocked_at, network";
constexpr const char* BlockSql =
    "INSERT INTO blocked_clients (network, blocked_at) VALUES (?1, ?2) ON CONFLICT DO NOTHING";
constexpr const char* UnblockSql = "DELETE FROM blocked_clients WHERE network = ?1";

// How long a statement waits for another process holding the file's lock
// (a moderation command, or a backup, while the server runs).
constexpr int BusyTimeoutMs = 5000;

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? text : "";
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

// What went wrong, in words a host acts on: a full disk says so.
std::string Describe(sqlite3* db) {
  const int code = sqlite3_extended_errcode(db) & 0xff;
  const std::string message = sqlite3_errmsg(db);
  if (code == SQLITE_FULL) return "the disk is full (" + message + ")";
  return message;
}

}  // namespace

SqliteScoreStore::SqliteScoreStore(sqlite3* db) : db_(db) {}

SqliteScoreStore::~SqliteScoreStore() {
  for (sqlite3_stmt* statement : Statements()) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

std::vector<sqlite3_stmt*> SqliteScoreStore::Statements() const {
  return {lastEntry_, insert_, trim_, rows_, count_, remove_, blockList_, block_, unblock_};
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
  // journal_mode answers with the mode it got; a file system without shared
  // memory keeps the old one, which is still safe, so that is not an error.
  if (!Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;") || !Migrate()) {
    error = lastError_;
    return false;
  }
  for (auto [sql, statement] :
       {std::pair{LastEntrySql, &lastEntry_}, std::pair{InsertSql, &insert_}, std::pair{TrimSql, &trim_},
        std::pair{RowsSql, &rows_}, std::pair{CountSql, &count_}, std::pair{RemoveSql, &remove_},
        std::pair{BlockListSql, &blockList_}, std::pair{BlockSql, &block_},
        std::pair{UnblockSql, &unblock_}}) {
    if (sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

// Takes the steps from the file's layout to the current one, each with its
// new version in one transaction, so a file is never left half changed.
bool SqliteScoreStore::Migrate() {
  if (!Execute("BEGIN IMMEDIATE")) return false;
  int version = -1;
  {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      version = sqlite3_column_int(statement, 0);
    if (version < 0) NoteError();
    sqlite3_finalize(statement);
  }
  if (version < 0) return Rollback();
  if (version > CurrentSchemaVersion) {
    lastError_ = NewerSchemaMessage(version);
    return Rollback();
  }
  for (int step = version; step < CurrentSchemaVersion; ++step) {
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(step + 1);
    if (!Execute(Migrations[step]) || !Execute(setVersion.c_str())) return Rollback();
  }
  if (!Execute("COMMIT")) return Rollback();
  return true;
}

bool SqliteScoreStore::Execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  NoteError();
  return false;
}

// Ends a failed transaction; the reason it failed stays the error (a
// transaction SQLite has already ended on its own would otherwise be
// reported as "cannot rollback").
bool SqliteScoreStore::Rollback() {
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

void SqliteScoreStore::NoteError() { lastError_ = Describe(db_); }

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

bool SqliteScoreStore::InsertLocked(std::string_view gameName, const ScoreEntry& entry,
                                    std::string_view client) {
  StatementUse use(insert_);
  BindText(insert_, 1, gameName);
  BindText(insert_, 2, entry.name);
  sqlite3_bind_int64(insert_, 3, entry.result);
  sqlite3_bind_int64(insert_, 4, entry.submittedAt);
  BindText(insert_, 5, client);
  if (sqlite3_step(insert_) == SQLITE_DONE) return true;
  NoteError();
  return false;
}

SubmitOutcome SqliteScoreStore::Submit(std::string_view gameName, std::string_view name, std::int64_t result,
                                       std::int64_t submittedAt, std::string_view client) {
  std::lock_guard lock(mutex_);
  // IMMEDIATE takes the write lock at once, so the test and the insert see
  // the same table even with a second process on the file.
  if (!Execute("BEGIN IMMEDIATE")) return SubmitOutcome::Failed;
  const std::optional<bool> qualifies = QualifiesLocked(gameName, result);
  if (!qualifies || !*qualifies) {
    Rollback();
    return qualifies ? SubmitOutcome::NotQualified : SubmitOutcome::Failed;
  }
  bool written = InsertLocked(gameName, {std::string(name), result, submittedAt}, client);
  if (written) {
    StatementUse use(trim_);
    BindText(trim_, 1, gameName);
    sqlite3_bind_int(trim_, 2, ScoreTableSize);
    written = sqlite3_step(trim_) == SQLITE_DONE;
    if (!written) NoteError();
  }
  if (!written || !Execute("COMMIT")) {
    Rollback();
    return SubmitOutcome::Failed;
  }
  return SubmitOutcome::Stored;
}

std::optional<std::vector<StoredRow>> SqliteScoreStore::Rows(std::string_view gameName) {
  std::lock_guard lock(mutex_);
  StatementUse use(rows_);
  BindText(rows_, 1, gameName);
  sqlite3_bind_int(rows_, 2, ScoreTableSize);
  std::vector<StoredRow> rows;
  int step;
  while ((step = sqlite3_step(rows_)) == SQLITE_ROW) {
    rows.push_back({sqlite3_column_int64(rows_, 0),
                    {ColumnText(rows_, 1), sqlite3_column_int64(rows_, 2), sqlite3_column_int64(rows_, 3)},
                    ColumnText(rows_, 4)});
  }
  if (step != SQLITE_DONE) {
    NoteError();
    return std::nullopt;
  }
  return rows;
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
    Rollback();
    error = "the tables are not empty";
    return false;
  }
  // Rows are numbered in the order they are inserted, which keeps equal
  // results in their order.
  for (std::size_t table = 0; table < ScoreTables.size(); ++table) {
    for (const StoredRow& row : tables[table]) {
      if (!InsertLocked(ScoreTables[table].gameName, row.entry, row.client)) {
        error = lastError_;
        Rollback();
        return false;
      }
    }
  }
  if (!Execute("COMMIT")) {
    error = lastError_;
    Rollback();
    return false;
  }
  return true;
}

std::optional<std::size_t> SqliteScoreStore::Remove(const std::vector<std::int64_t>& ids) {
  std::lock_guard lock(mutex_);
  if (!Execute("BEGIN IMMEDIATE")) return std::nullopt;
  std::size_t removed = 0;
  for (std::int64_t id : ids) {
    StatementUse use(remove_);
    sqlite3_bind_int64(remove_, 1, id);
    if (sqlite3_step(remove_) != SQLITE_DONE) {
      NoteError();
      Rollback();
      return std::nullopt;
    }
    removed += static_cast<std::size_t>(sqlite3_changes(db_));
  }
  if (!Execute("COMMIT")) {
    Rollback();
    return std::nullopt;
  }
  return removed;
}

std::optional<std::vector<BlockedNetwork>> SqliteScoreStore::BlockList() {
  std::lock_guard lock(mutex_);
  StatementUse use(blockList_);
  std::vector<BlockedNetwork> networks;
  int step;
  while ((step = sqlite3_step(blockList_)) == SQLITE_ROW)
    networks.push_back({ColumnText(blockList_, 0), sqlite3_column_int64(blockList_, 1)});
  if (step != SQLITE_DONE) {
    NoteError();
    return std::nullopt;
  }
  return networks;
}

bool SqliteScoreStore::Block(const BlockedNetwork& network) {
  std::lock_guard lock(mutex_);
  StatementUse use(block_);
  BindText(block_, 1, network.network);
  sqlite3_bind_int64(block_, 2, network.blockedAt);
  if (sqlite3_step(block_) == SQLITE_DONE) return true;
  NoteError();
  return false;
}

std::optional<bool> SqliteScoreStore::Unblock(std::string_view network) {
  std::lock_guard lock(mutex_);
  StatementUse use(unblock_);
  BindText(unblock_, 1, network);
  if (sqlite3_step(unblock_) != SQLITE_DONE) {
    NoteError();
    return std::nullopt;
  }
  return sqlite3_changes(db_) > 0;
}

bool SqliteScoreStore::Ping() {
  std::lock_guard lock(mutex_);
  StatementUse use(count_);
  if (sqlite3_step(count_) == SQLITE_ROW) return true;
  NoteError();
  return false;
}

bool SqliteScoreStore::Backup(const std::string& targetPath, std::string& error) {
  std::lock_guard lock(mutex_);
  // Written beside the target and renamed into place once complete: the
  // target is never a half-written copy, and an existing file is never
  // overwritten. Only its owner may read it, as the database itself.
  if (std::filesystem::exists(targetPath)) {
    error = targetPath + " exists already";
    return false;
  }
  const std::string partial = targetPath + ".partial";
  const int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot make " + partial + ": " + std::strerror(errno);
    return false;
  }
  close(fd);
  sqlite3* copy = nullptr;
  bool done = sqlite3_open_v2(partial.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (done) {
    // The online backup: one step copies every page from one read
    // transaction, so the copy is consistent while the server writes.
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
    done = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    sqlite3_backup_finish(backup);
    done = done && sqlite3_exec(copy, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  if (!done) error = copy ? Describe(copy) : "out of memory";
  sqlite3_close(copy);
  // A link, unlike a rename, never replaces a file that came meanwhile.
  if (done && link(partial.c_str(), targetPath.c_str()) != 0) {
    error = "cannot make " + targetPath + ": " + std::strerror(errno);
    done = false;
  }
  std::remove(partial.c_str());
  return done;
}
