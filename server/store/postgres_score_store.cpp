#include "server/store/postgres_score_store.h"

#include <libpq-fe.h>

#include <charconv>
#include <initializer_list>

namespace {

// Taken while the tables are created, so two servers starting at once on an
// empty database do not both create them.
constexpr const char* SchemaSql =
    "SELECT pg_advisory_xact_lock(7465720114);"
    "CREATE TABLE IF NOT EXISTS score_tables (game text PRIMARY KEY);"
    "CREATE TABLE IF NOT EXISTS results ("
    " id bigserial PRIMARY KEY,"
    " game text NOT NULL REFERENCES score_tables (game),"
    " name text NOT NULL,"
    " result bigint NOT NULL,"
    " submitted_at bigint NOT NULL);"
    "CREATE INDEX IF NOT EXISTS results_by_rank ON results (game, result DESC, id);";

struct Statement {
  const char* name;
  const char* sql;
};

// The table's order: best first, equal results by arrival.
constexpr const char* AddTableSql = "INSERT INTO score_tables (game) VALUES ($1) ON CONFLICT DO NOTHING";

constexpr Statement LockTable{"lock_table", "SELECT game FROM score_tables WHERE game = $1 FOR UPDATE"};
constexpr Statement LastEntry{
    "last_entry", "SELECT result FROM results WHERE game = $1 ORDER BY result DESC, id LIMIT 1 OFFSET $2"};
constexpr Statement Insert{"insert",
                           "INSERT INTO results (game, name, result, submitted_at) VALUES ($1, $2, $3, $4)"};
constexpr Statement Trim{"trim",
                         "DELETE FROM results WHERE game = $1 AND id NOT IN"
                         " (SELECT id FROM results WHERE game = $1 ORDER BY result DESC, id LIMIT $2)"};
constexpr Statement ReadTable{"table",
                              "SELECT name, result, submitted_at FROM results WHERE game = $1"
                              " ORDER BY result DESC, id LIMIT $2"};
constexpr Statement CountAll{"count_all", "SELECT count(*) FROM results"};

constexpr std::initializer_list<Statement> Statements = {LockTable, LastEntry, Insert, Trim, ReadTable, CountAll};

// A result that frees itself.
class Result {
 public:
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
  std::int64_t Number(int row, int column) const {
    const std::string_view text = Text(row, column);
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }
  // The server's own message only: its detail lines can quote values.
  std::string Error() const {
    const char* primary = PQresultErrorField(result_, PG_DIAG_MESSAGE_PRIMARY);
    return primary ? primary : PQresStatus(PQresultStatus(result_));
  }
  const char* CommandTag() const { return PQcmdStatus(result_); }

 private:
  PGresult* result_;
};

// Runs a prepared statement with text parameters.
PGresult* Run(pg_conn* connection, const Statement& statement, std::initializer_list<std::string_view> values) {
  std::string texts[4];
  const char* pointers[4] = {};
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

std::unique_ptr<PostgresScoreStore> PostgresScoreStore::Open(const std::string& url, std::string& error) {
  // The URL's own settings win over these defaults: a bounded wait for the
  // database, and a name that shows in its list of sessions.
  const char* keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
  const char* values[] = {"10", "rotarix-score-server", url.c_str(), nullptr};
  pg_conn* connection = PQconnectdbParams(keywords, values, 1);
  if (!connection) {
    error = "out of memory";
    return nullptr;
  }
  std::unique_ptr<PostgresScoreStore> store(new PostgresScoreStore(connection));
  if (PQstatus(connection) != CONNECTION_OK) {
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

bool PostgresScoreStore::Setup() {
  // "stored" must mean on disk, whatever the database's own default is.
  if (!Command("SET synchronous_commit = on") || !Command("BEGIN")) return false;
  if (!Command(SchemaSql)) return Rollback();
  for (const ScoreTableInfo& table : ScoreTables) {
    const std::string name(table.gameName);
    const char* values[] = {name.c_str()};
    const Result added(PQexecParams(connection_, AddTableSql, 1, nullptr, values, nullptr, nullptr, 0));
    if (!added.Ok()) {
      lastError_ = added.Error();
      return Rollback();
    }
  }
  if (!Command("COMMIT")) return false;
  for (const Statement& statement : Statements) {
    const Result prepared(PQprepare(connection_, statement.name, statement.sql, 0, nullptr));
    if (!prepared.Ok()) {
      lastError_ = prepared.Error();
      return false;
    }
  }
  return true;
}

bool PostgresScoreStore::Rollback() {
  const std::string reason = lastError_;
  Command("ROLLBACK");
  lastError_ = reason;
  return false;
}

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

std::string PostgresScoreStore::LastError() {
  std::lock_guard lock(mutex_);
  return lastError_;
}

std::optional<bool> PostgresScoreStore::QualifiesLocked(std::string_view gameName, std::int64_t result) {
  const Result last(Run(connection_, LastEntry, {gameName, Decimal(ScoreTableSize - 1)}));
  if (!last.Ok()) {
    lastError_ = last.Error();
    return std::nullopt;
  }
  if (last.Rows() == 0) return true;  // room left in the table
  return result > last.Number(0, 0);
}

std::optional<bool> PostgresScoreStore::Qualifies(std::string_view gameName, std::int64_t result) {
  std::lock_guard lock(mutex_);
  if (!EnsureConnected()) return std::nullopt;
  return QualifiesLocked(gameName, result);
}

bool PostgresScoreStore::InsertLocked(std::string_view gameName, const ScoreEntry& entry) {
  const Result inserted(
      Run(connection_, Insert, {gameName, entry.name, Decimal(entry.result), Decimal(entry.submittedAt)}));
  if (inserted.Ok()) return true;
  lastError_ = inserted.Error();
  return false;
}

SubmitOutcome PostgresScoreStore::Submit(std::string_view gameName, std::string_view name, std::int64_t result,
                                         std::int64_t submittedAt) {
  std::lock_guard lock(mutex_);
  if (!EnsureConnected() || !Command("BEGIN")) return SubmitOutcome::Failed;
  {
    const Result locked(Run(connection_, LockTable, {gameName}));
    if (!locked.Ok() || locked.Rows() != 1) {
      lastError_ = locked.Ok() ? "no such table" : locked.Error();
      Rollback();
      return SubmitOutcome::Failed;
    }
  }
  const std::optional<bool> qualifies = QualifiesLocked(gameName, result);
  if (!qualifies || !*qualifies) {
    Rollback();
    return qualifies ? SubmitOutcome::NotQualified : SubmitOutcome::Failed;
  }
  if (!InsertLocked(gameName, {std::string(name), result, submittedAt})) {
    Rollback();
    return SubmitOutcome::Failed;
  }
  {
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

std::optional<std::vector<ScoreEntry>> PostgresScoreStore::Table(std::string_view gameName) {
  std::lock_guard lock(mutex_);
  if (!EnsureConnected()) return std::nullopt;
  const Result rows(Run(connection_, ReadTable, {gameName, Decimal(ScoreTableSize)}));
  if (!rows.Ok()) {
    lastError_ = rows.Error();
    return std::nullopt;
  }
  std::vector<ScoreEntry> entries;
  for (int row = 0; row < rows.Rows(); ++row)
    entries.push_back({std::string(rows.Text(row, 0)), rows.Number(row, 1), rows.Number(row, 2)});
  return entries;
}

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
    if (count.Number(0, 0) != 0) {
      lastError_ = "the tables are not empty";
      return fail();
    }
  }
  for (std::size_t table = 0; table < ScoreTables.size(); ++table)
    for (const ScoreEntry& entry : tables[table])
      if (!InsertLocked(ScoreTables[table].gameName, entry)) return fail();
  if (!Command("COMMIT")) {
    error = lastError_;
    return false;
  }
  return true;
}
