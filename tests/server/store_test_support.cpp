/*
 * Helpers behind the parameterized store tests. They choose the store kinds from the environment
 * and reach the database directly through SQLite or libpq, to run SQL or count rows as an outside
 * program would. They also give StoreTest its setup: SetUp picks the location, empties it, then
 * opens a store, and tests may call Empty and OpenStore again to rebuild or reopen the same
 * location.
 */
#include "store_test_support.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

std::vector<std::string> StoreKinds() {
  std::vector<std::string> kinds = {"Sqlite"};
  // PostgreSQL is tested only when the variable is set, because its value is the connection string
  // and the database behind it gets emptied.
  if (std::getenv("ROTARIX_TEST_POSTGRES")) kinds.push_back("Postgres");
  return kinds;
}

std::string StoreKindName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

bool ExecuteSql(const std::string& location, const std::string& sql, std::string& error) {
  if (IsPostgresLocation(location)) {
    PGconn* connection = PQconnectdb(location.c_str());
    PGresult* result = PQexec(connection, sql.c_str());
    // Several statements in one PQexec give the last one's status: a SELECT ends in TUPLES_OK,
    // other statements in COMMAND_OK.
    const bool done = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    if (!done) error = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    return done;
  }
  sqlite3* db = nullptr;
  char* message = nullptr;
  // Opening with CREATE makes a missing SQLite file, so SQL can build a database before any store
  // exists.
  const bool done = sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                    nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
  // The exec message is set only when a statement failed; otherwise the open itself failed, and
  // the handle's message explains it.
  if (!done) error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  sqlite3_close(db);
  return done;
}

std::int64_t StoredRows(const std::string& location, const std::string& game) {
  // The count stays -1 when it could not be taken.
  std::int64_t rows = -1;
  if (IsPostgresLocation(location)) {
    PGconn* connection = PQconnectdb(location.c_str());
    const char* values[] = {game.c_str()};
    PGresult* result = PQexecParams(connection, "SELECT count(*) FROM results WHERE game = $1", 1, nullptr,
                                    values, nullptr, nullptr, 0);
    if (PQresultStatus(result) == PGRES_TUPLES_OK) rows = std::stoll(PQgetvalue(result, 0, 0));
    PQclear(result);
    PQfinish(connection);
    return rows;
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  // The file is opened read-only without CREATE, so a missing file gives -1 instead of a new empty
  // database.
  if (sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT count(*) FROM results WHERE game = ?1", -1, &statement, nullptr) ==
          SQLITE_OK) {
    // SQLITE_TRANSIENT makes SQLite copy the game name.
    sqlite3_bind_text(statement, 1, game.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW) rows = sqlite3_column_int64(statement, 0);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

void StoreTest::SetUp() {
  location = GetParam() == "Postgres" ? std::getenv("ROTARIX_TEST_POSTGRES") : database.Path();
  Empty();
  store = OpenStore();
  ASSERT_NE(store, nullptr);
}

void StoreTest::Empty() {
  // The store is closed first, so no connection holds the file or the tables while they are
  // removed.
  store.reset();
  if (!IsPostgresLocation(location)) {
    // The WAL and shared-memory files are removed too; otherwise a stale journal could be read
    // into the new database.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(location + suffix);
    return;
  }
  std::string error;
  ASSERT_TRUE(ExecuteSql(
      location, "DROP TABLE IF EXISTS results, score_tables, schema_version, blocked_clients", error))
      << error;
}

std::unique_ptr<ScoreStore> StoreTest::OpenStore() {
  std::string error;
  auto opened = OpenScoreStore(location, error);
  // EXPECT is used rather than ASSERT because ASSERT can only return from a void function, so
  // callers check for nullptr themselves.
  EXPECT_NE(opened, nullptr) << error;
  return opened;
}

void StoreTest::FillTable(const char* game, std::int64_t first) {
  // Results rise by 10 from first, and each row gets its own date, 1000 plus its index.
  for (int i = 0; i < ScoreTableSize; ++i)
    ASSERT_EQ(store->Submit(game, "FILLER", first + 10 * i, 1000 + i, "192.0.2.1"), SubmitOutcome::Stored);
}

std::vector<std::int64_t> StoreTest::Results(const char* game) {
  std::vector<std::int64_t> results;
  const std::vector<ScoreEntry> table = store->Table(game).value();
  for (const ScoreEntry& entry : table) results.push_back(entry.result);
  return results;
}
