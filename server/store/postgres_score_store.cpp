/*
 * Keeps the score tables in PostgreSQL through libpq over one connection guarded by mutex_. Open
 * connects, then Setup sets session settings, runs Migrate to bring the layout up to
 * CurrentSchemaVersion under an advisory lock, and prepares every statement in Statements by name.
 * EnsureConnected repeats Setup after a reset, because session settings and prepared statements
 * belong to the session. Each public method takes mutex_, reconnects when needed and runs
 * statements through Run, with Result freeing every PGresult. Failures leave their text in
 * lastError_, and Rollback ends a transaction without losing that text.
 */
#include "server/store/postgres_score_store.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

// The layout's versions, each the step from the one before; schema_version
// holds how many have been taken. The first is the layout of the programs
// that had no version yet, so their databases take only what came after it.
constexpr const char* Migrations[] = {
    // 1: the tables and their results.
    "CREATE TABLE IF NOT EXISTS score_tables (game text PRIMARY KEY);"
    "CREATE TABLE IF NOT EXISTS results ("
    " id bigserial PRIMARY KEY,"
    " game text NOT NULL REFERENCES score_tables (game),"
    " name text NOT NULL,"
    " result bigint NOT NULL,"
    " submitted_at bigint NOT NULL);"
    "CREATE INDEX IF NOT EXISTS results_by_rank ON results (game, result DESC, id);",
    // 2: the client each result came from, and the block list.
    "ALTER TABLE results ADD COLUMN client text NOT NULL DEFAULT '';"
    "CREATE TABLE blocked_clients (network text PRIMARY KEY, blocked_at bigint NOT NULL);",
};
// Adding a migration also means raising CurrentSchemaVersion, or this stops the build.
static_assert(std::size(Migrations) == CurrentSchemaVersion);

// Taken while the layout is looked at and changed, so two servers starting
// at once on one database do not both change it.
constexpr const char* LockLayoutSql =
    "SELECT pg_advisory_xact_lock(7465720114);"
    "CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL);";
// An empty schema_version reads as 0, so a new database takes every step.
constexpr const char* ReadVersionSql = "SELECT coalesce(max(version), 0) FROM schema_version";

// name is what Setup prepares the SQL under and what Run executes it by.
struct Statement {
  const char* name;
  const char* sql;
};

// The table's order: best first, equal results by arrival.
constexpr const char* AddTableSql = "INSERT INTO score_tables (game) VALUES ($1) ON CONFLICT DO NOTHING";

// FOR UPDATE holds this row until COMMIT or ROLLBACK, which makes submissions to one game wait for
// each other across all connections.
constexpr Statement LockTable{"lock_table", "SELECT game FROM score_tables WHERE game = $1 FOR UPDATE"};
// Run with OFFSET ScoreTableSize - 1, this reads the entry in last place; no row means the table
// still has room.
constexpr Statement LastEntry{
    "last_entry", "SELECT result FROM results WHERE game = $1 ORDER BY result DESC, id LIMIT 1 OFFSET $2"};
constexpr Statement Insert{
    "insert", "INSERT INTO results (game, name, result, submitted_at, client) VALUES ($1, $2, $3, $4, $5)"};
// Uses the same order as LastEntry and ReadRows, so after a qualifying insert the row that fell
// past the last place is the one deleted.
constexpr Statement Trim{"trim",
                         "DELETE FROM results WHERE game = $1 AND id NOT IN"
                         " (SELECT id FROM results WHERE game = $1 ORDER BY result DESC, id LIMIT $2)"};
constexpr Statement ReadRows{"rows",
                             "SELECT id, name, result, submitted_at, client FROM results WHERE game = $1"
                             " ORDER BY result DESC, id LIMIT $2"};
constexpr Statement CountAll{"count_all", "SELECT count(*) FROM results"};
constexpr Statement RemoveRow{"remove", "DELETE FROM results WHERE id = $1"};
constexpr Statement ReadBlockList{
    "block_list", "SELECT network, blocked_at FROM blocked_clients ORDER BY blocked_at, network"};
constexpr Statement BlockNetwork{
    "block", "INSERT INTO blocked_clients (network, blocked_at) VALUES ($1, $2) ON CONFLICT DO NOTHING"};
constexpr Statement UnblockNetwork{"unblock", "DELETE FROM blocked_clients WHERE network = $1"};

// Setup prepares every one of these; Run can only execute names that were prepared in the current
// session.
constexpr std::initializer_list<Statement> Statements = {
    LockTable, LastEntry, Insert,        Trim,         ReadRows,
    CountAll,  RemoveRow, ReadBlockList, BlockNetwork, UnblockNetwork};

// PostgreSQL's code for a full disk.
constexpr std::string_view DiskFullState = "53100";

// A result that frees itself.
class Result {
 public:
  // Owns the PGresult. A null result from libpq is cleared as a no-op, and its status reads as
  // fatal, so Ok is false.
  explicit Result(PGresult* result) : result_(result) {}
  ~Result() { PQclear(result_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  bool Ok() const {
    const ExecStatusType status = PQresultStatus(result_);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  }
  int Rows() const { return PQntuples(result_); }
  std::string_view Text(int row, int column) const {
    return {PQgetvalue(result_, row, column), static_cast<std::size_t>(PQgetlength(result_, row, column))};
  }
  // A field that does not parse gives 0, since from_chars then leaves value at 0; a SQL NULL reads
  // as empty text.
  std::int64_t Number(int row, int column) const {
    const std::string_view text = Text(row, column);
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }
  // The server's own message only: its detail lines can quote values. A
  // full disk says so.
  std::string Error() const {
    const char* primary = PQresultErrorField(result_, PG_DIAG_MESSAGE_PRIMARY);
    const char* state = PQresultErrorField(result_, PG_DIAG_SQLSTATE);
    // Without a primary message, such as for a null result, the status name is used instead.
    const std::string message = primary ? primary : PQresStatus(PQresultStatus(result_));
    if (state && state == DiskFullState) return "the disk is full (" + message + ")";
    return message;
  }
  const char* CommandTag() const { return PQcmdStatus(result_); }
  PGresult* Get() const { return result_; }

 private:
  PGresult* result_;
};

// Runs a prepared statement with text parameters.
PGresult* Run(pg_conn* connection, const Statement& statement, std::initializer_list<std::string_view> values) {
  std::string texts[5];
  const char* pointers[5] = {};
  int count = 0;
  for (std::string_view value : values) {
    texts[count] = std::string(value);
    pointers[count] = texts[count].c_str();
    ++count;
  }
  return PQexecPrepared(connection, statement.name, count, pointers, nullptr, nullptr, 0);
}

std::string Decimal(std::int64_t value) { return std::to_string(value); }

}  // namespace

PostgresScoreStore::PostgresScoreStore(pg_conn* connection) : connection_(connection) {}

PostgresScoreStore::~PostgresScoreStore() { PQfinish(connection_); }

namespace {

// The password file systemd hands the service (LoadCredential=pgpass:…),
// or nothing when there is none or it holds no entry (the unit's default,
// when the host has not made one, is a comment alone).
std::string CredentialPassFile() {
  const char* folder = std::getenv("CREDENTIALS_DIRECTORY");
  if (!folder || !*folder) return "";
  const std::string path = std::string(folder) + "/pgpass";
  std::ifstream file(path);
  // A file holding only blank lines and '#' lines counts as none, so libpq falls back to its usual
  // password lookup.
  for (std::string line; std::getline(file, line);)
    if (!line.empty() && line.front() != '#') return path;
  return "";
}

}  // namespace

std::unique_ptr<PostgresScoreStore> PostgresScoreStore::Open(const std::string& url, std::string& error) {
  // The URL's own settings win over these defaults: a bounded wait for the
  // database, a name that shows in its list of sessions, and the password
  // file of the service's credentials.
  const std::string passFile = CredentialPassFile();
  // connect_timeout is in seconds.
  std::vector<const char*> keywords = {"connect_timeout", "application_name"};
  std::vector<const char*> values = {"10", "rotarix-score-server"};
  if (!passFile.empty()) {
    keywords.push_back("passfile");
    // passFile lives until Open returns, so this pointer stays valid through PQconnectdbParams.
    values.push_back(passFile.c_str());
  }
  // dbname goes last and expand_dbname is 1, so the URL expands into settings that override the
  // defaults before it. The null entries end both arrays.
  keywords.insert(keywords.end(), {"dbname", nullptr});
  values.insert(values.end(), {url.c_str(), nullptr});
  pg_conn* connection = PQconnectdbParams(keywords.data(), values.data(), 1);
  if (!connection) {
    error = "out of memory";
    return nullptr;
  }
  // The store is made before the status check so that its destructor runs PQfinish on every
  // failing return below.
  std::unique_ptr<PostgresScoreStore> store(new PostgresScoreStore(connection));
  if (PQstatus(connection) != CONNECTION_OK) {
    // libpq's message ends in newlines, which are trimmed for one-line logs.
    error = PQerrorMessage(connection);
    while (!error.empty() && error.back() == '\n') error.pop_back();
    return nullptr;
  }
  if (!store->Setup()) {
    error = store->lastError_;
    return nullptr;
  }
  return store;
}

bool PostgresScoreStore::Command(const char* sql) {
  const Result result(PQexec(connection_, sql));
  if (result.Ok()) return true;
  lastError_ = result.Error();
  return false;
}

// Runs on the first connect and again after every reset. Preparing a name twice in one session
// fails, so this must only meet a fresh session.
bool PostgresScoreStore::Setup() {
  // "stored" must mean on disk, whatever the database's own default is;
  // and the layout's "already exists" notices are nobody's business.
  if (!Command("SET synchronous_commit = on") || !Command("SET client_min_messages = warning") || !Migrate())
    return false;
  for (const Statement& statement : Statements) {
    const Result prepared(PQprepare(connection_, statement.name, statement.sql, 0, nullptr));
    if (!prepared.Ok()) {
      lastError_ = prepared.Error();
      return false;
    }
  }
  return true;
}

// Takes the steps from the database's layout to the current one in one
// transaction, with the six tables' rows.
bool PostgresScoreStore::Migrate() {
  // The advisory lock is scoped to this transaction and ends at COMMIT or ROLLBACK, so a second
  // server starting at the same time waits here until the layout is done.
  if (!Command("BEGIN") || !Command(LockLayoutSql)) return Rollback();
  int version = 0;
  {
    const Result read(PQexec(connection_, ReadVersionSql));
    if (!read.Ok() || read.Rows() != 1) {
      lastError_ = read.Ok() ? "no layout version" : read.Error();
      return Rollback();
    }
    version = static_cast<int>(read.Number(0, 0));
  }
  // A database written by a newer layout is left untouched and refused.
  if (version > CurrentSchemaVersion) {
    lastError_ = NewerSchemaMessage(version);
    return Rollback();
  }
  // Example: version 0 runs Migrations[0] and [1], version 1 runs only [1], and version 2 runs
  // none.
  for (int step = version; step < CurrentSchemaVersion; ++step)
    if (!Command(Migrations[step])) return Rollback();
  // Runs on every start so each game has its row in score_tables for Submit to lock; ON CONFLICT
  // makes existing rows a no-op.
  for (const ScoreTableInfo& table : ScoreTables) {
    const std::string name(table.gameName);
    const char* values[] = {name.c_str()};
    const Result added(PQexecParams(connection_, AddTableSql, 1, nullptr, values, nullptr, nullptr, 0));
    if (!added.Ok()) {
      lastError_ = added.Error();
      return Rollback();
    }
  }
  // The table is rewritten to hold a single row with the current version.
  if (version != CurrentSchemaVersion) {
    const std::string setVersion = "DELETE FROM schema_version; INSERT INTO schema_version VALUES (" +
                                   std::to_string(CurrentSchemaVersion) + ")";
    if (!Command(setVersion.c_str())) return Rollback();
  }
  // A failed COMMIT still goes through Rollback, which keeps the error and yields false.
  return Command("COMMIT") || Rollback();
}

// A failing ROLLBACK would overwrite lastError_, so the first reason is saved and put back. It
// always returns false so callers can return it directly.
bool PostgresScoreStore::Rollback() {
  const std::string reason = lastError_;
  Command("ROLLBACK");
  lastError_ = reason;
  return false;
}

// PQstatus turns bad only once libpq has noticed a dropped connection, typically in a failed call,
// so that call fails and the reset happens on the next one.
bool PostgresScoreStore::EnsureConnected() {
  if (PQstatus(connection_) == CONNECTION_OK) return true;
  // The database restarted or the network dropped: try once to come back,
  // with the session's statements prepared again.
  PQreset(connection_);
  if (PQstatus(connection_) != CONNECTION_OK) {
    lastError_ = PQerrorMessage(connection_);
    while (!lastError_.empty() && lastError_.back() == '\n') lastError_.pop_back();
    return false;
  }
  return Setup();
}

// Locks because lastError_ is written by other methods under mutex_.
std::string PostgresScoreStore::LastError() {
  std::lock_guard lock(mutex_);
  return lastError_;
}

// The caller holds mutex_. Only a result strictly above the last place qualifies: with 500 in last
// place, 501 qualifies and 500 does not.
std::optional<bool> PostgresScoreStore::QualifiesLocked(std::string_view gameName, std::int64_t result) {
  const Result last(Run(connection_, LastEntry, {gameName, Decimal(ScoreTableSize - 1)}));
  if (!last.Ok()) {
    lastError_ = last.Error();
    return std::nullopt;
  }
  if (last.Rows() == 0) return true;  // room left in the table
  return result > last.Number(0, 0);
}

// Runs outside any transaction, so the answer can change before a submission; Submit checks again
// under the table's lock.
std::optional<bool> PostgresScoreStore::Qualifies(std::string_view gameName, std::int64_t result) {
  std::lock_guard lock(mutex_);
  if (!EnsureConnected()) return std::nullopt;
  return QualifiesLocked(gameName, result);
}

bool PostgresScoreStore::InsertLocked(std::string_view gameName, const ScoreEntry& entry,
                                      std::string_view client) {
  const Result inserted(
      Run(connection_, Insert,
          {gameName, entry.name, Decimal(entry.result), Decimal(entry.submittedAt), client}));
  if (inserted.Ok()) return true;
  lastError_ = inserted.Error();
  return false;
}

SubmitOutcome PostgresScoreStore::Submit(std::string_view gameName, std::string_view name,
                                         std::int64_t result, std::int64_t submittedAt,
                                         std::string_view client) {
  std::lock_guard lock(mutex_);
  // When BEGIN fails, no transaction is open, so there is nothing to roll back.
  if (!EnsureConnected() || !Command("BEGIN")) return SubmitOutcome::Failed;
  {
    // Zero rows means the game has no row in score_tables. Otherwise its lock is held until this
    // transaction ends.
    const Result locked(Run(connection_, LockTable, {gameName}));
    if (!locked.Ok() || locked.Rows() != 1) {
      lastError_ = locked.Ok() ? "no such table" : locked.Error();
      Rollback();
      return SubmitOutcome::Failed;
    }
  }
  const std::optional<bool> qualifies = QualifiesLocked(gameName, result);
  // Not qualifying is not an error: the transaction is rolled back and lastError_ keeps its
  // earlier text.
  if (!qualifies || !*qualifies) {
    Rollback();
    return qualifies ? SubmitOutcome::NotQualified : SubmitOutcome::Failed;
  }
  if (!InsertLocked(gameName, {std::string(name), result, submittedAt}, client)) {
    Rollback();
    return SubmitOutcome::Failed;
  }
  {
    // Trimming after the insert brings the table back to ScoreTableSize rows within the same
    // locked transaction.
    const Result trimmed(Run(connection_, Trim, {gameName, Decimal(ScoreTableSize)}));
    if (!trimmed.Ok()) {
      lastError_ = trimmed.Error();
      Rollback();
      return SubmitOutcome::Failed;
    }
  }
  // A transaction that failed on the way answers COMMIT with ROLLBACK; and
  // when the answer does not come at all, the outcome is unknown: either
  // way it is not reported as stored.
  const Result committed(PQexec(connection_, "COMMIT"));
  if (!committed.Ok() || std::string_view(committed.CommandTag()) != "COMMIT") {
    lastError_ = committed.Ok() ? "the transaction was rolled back" : committed.Error();
    return SubmitOutcome::Failed;
  }
  return SubmitOutcome::Stored;
}

// Best first, at most ScoreTableSize rows. Columns are read by position in ReadRows' select order.
std::optional<std::vector<StoredRow>> PostgresScoreStore::Rows(std::string_view gameName) {
  std::lock_guard lock(mutex_);
  if (!EnsureConnected()) return std::nullopt;
  const Result rows(Run(connection_, ReadRows, {gameName, Decimal(ScoreTableSize)}));
  if (!rows.Ok()) {
    lastError_ = rows.Error();
    return std::nullopt;
  }
  std::vector<StoredRow> read;
  for (int row = 0; row < rows.Rows(); ++row)
    read.push_back({rows.Number(row, 0),
                    {std::string(rows.Text(row, 1)), rows.Number(row, 2), rows.Number(row, 3)},
                    std::string(rows.Text(row, 4))});
  return read;
}

// tables is indexed like ScoreTables. Every row goes in one transaction, so any failure leaves the
// database as empty as before. Rows are inserted without the qualify test or Trim.
bool PostgresScoreStore::Import(const AllTables& tables, std::string& error) {
  std::lock_guard lock(mutex_);
  const auto fail = [&] {
    error = lastError_;
    Rollback();
    return false;
  };
  if (!EnsureConnected() || !Command("BEGIN")) {
    error = lastError_;
    return false;
  }
  // No server may submit between the test for empty tables and the copy.
  if (!Command("LOCK TABLE results IN SHARE ROW EXCLUSIVE MODE")) return fail();
  {
    const Result count(Run(connection_, CountAll, {}));
    if (!count.Ok()) {
      lastError_ = count.Error();
      return fail();
    }
    // A single row in any game counts as not empty.
    if (count.Number(0, 0) != 0) {
      lastError_ = "the tables are not empty";
      return fail();
    }
  }
  // Rows get new ids in the order given, which keeps their order among equal results.
  for (std::size_t table = 0; table < ScoreTables.size(); ++table)
    for (const StoredRow& row : tables[table])
      if (!InsertLocked(ScoreTables[table].gameName, row.entry, row.client)) return fail();
  if (!Command("COMMIT")) {
    error = lastError_;
    return false;
  }
  return true;
}

// Everything happens in one transaction, so either all of the deletes take effect or none do. Ids
// that match nothing add 0, and a repeated id is deleted once.
std::optional<std::size_t> PostgresScoreStore::Remove(const std::vector<std::int64_t>& ids) {
  std::lock_guard lock(mutex_);
  if (!EnsureConnected() || !Command("BEGIN")) return std::nullopt;
  std::size_t removed = 0;
  for (std::int64_t id : ids) {
    const Result deleted(Run(connection_, RemoveRow, {Decimal(id)}));
    if (!deleted.Ok()) {
      lastError_ = deleted.Error();
      Rollback();
      return std::nullopt;
    }
    // PQcmdTuples gives the number of deleted rows as text: "1" or "0" here.
    removed += static_cast<std::size_t>(std::atoll(PQcmdTuples(deleted.Get())));
  }
  if (!Command("COMMIT")) return std::nullopt;
  return removed;
}

// Oldest block first; networks blocked in the same second are ordered by name.
std::optional<std::vector<BlockedNetwork>> PostgresScoreStore::BlockList() {
  std::lock_guard lock(mutex_);
  if (!EnsureConnected()) return std::nullopt;
  const Result rows(Run(connection_, ReadBlockList, {}));
  if (!rows.Ok()) {
    lastError_ = rows.Error();
    return std::nullopt;
  }
  std::vector<BlockedNetwork> networks;
  for (int row = 0; row < rows.Rows(); ++row)
    networks.push_back({std::string(rows.Text(row, 0)), rows.Number(row, 1)});
  return networks;
}

// Blocking a network already on the list succeeds and keeps its original blocked_at.
bool PostgresScoreStore::Block(const BlockedNetwork& network) {
  std::lock_guard lock(mutex_);
  if (!EnsureConnected()) return false;
  const Result added(Run(connection_, BlockNetwork, {network.network, Decimal(network.blockedAt)}));
  if (added.Ok()) return true;
  lastError_ = added.Error();
  return false;
}

// Gives true when a row was deleted, false when the network was not on the list, and nullopt on
// failure.
std::optional<bool> PostgresScoreStore::Unblock(std::string_view network) {
  std::lock_guard lock(mutex_);
  if (!EnsureConnected()) return std::nullopt;
  const Result deleted(Run(connection_, UnblockNetwork, {network}));
  if (!deleted.Ok()) {
    lastError_ = deleted.Error();
    return std::nullopt;
  }
  return std::string_view(PQcmdTuples(deleted.Get())) != "0";
}

// A real read through a prepared statement, so it also shows whether Setup succeeded after a
// reconnect.
bool PostgresScoreStore::Ping() {
  std::lock_guard lock(mutex_);
  if (!EnsureConnected()) return false;
  const Result counted(Run(connection_, CountAll, {}));
  if (counted.Ok()) return true;
  lastError_ = counted.Error();
  return false;
}

// Never touches the database; both parameters go unused.
bool PostgresScoreStore::Backup(const std::string&, std::string& error) {
  error = "a PostgreSQL database is backed up with pg_dump (see Backups in the server's README)";
  return false;
}
