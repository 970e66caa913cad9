// What hosts do with a store besides serving it, on SQLite and PostgreSQL
// (see store_test_support.h): the client each row came from, removing
// rows, the block list, the layout's versions, backups and imports that
// keep the tables' rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "server/score_rules.h"
#include "server/store/score_store.h"
#include "store_test_support.h"
#include "temp_database.h"

namespace {

// Adds to the shared fixture a helper that reads a table's row ids in rank order, and two helpers
// that rewrite the database behind the store's back, as an older or a newer program would have
// left it.
class StoreOperationsTest : public StoreTest {
 protected:
  // Rows gives rows highest result first, so the ids come in that order. value() throws if the
  // store returns nothing, which fails the test.
  std::vector<std::int64_t> Ids(const char* game) {
    std::vector<std::int64_t> ids;
    const std::vector<StoredRow> rows = store->Rows(game).value();
    for (const StoredRow& row : rows) ids.push_back(row.id);
    return ids;
  }

  // The layout of the programs before the layout had a version, with two
  // rows in it.
  void MakeUnversionedLayout() {
    // Empty closes the fixture's store and removes the layout it created, so only the old layout
    // below exists.
    Empty();
    // The PostgreSQL form keeps a score_tables table that results refer to, while the SQLite form
    // has none. Neither has a client column or a version; the store must add both when it opens
    // them.
    const std::string sql =
        IsPostgresLocation(location)
            ? "CREATE TABLE score_tables (game text PRIMARY KEY);"
              "INSERT INTO score_tables VALUES ('taeasy'), ('taaverage'), ('tahard'), ('tseasy'), "
              "('tsaverage'), "
              "('tshard');"
              "CREATE TABLE results (id bigserial PRIMARY KEY, game text NOT NULL REFERENCES score_tables "
              "(game),"
              " name text NOT NULL, result bigint NOT NULL, submitted_at bigint NOT NULL);"
              "CREATE INDEX results_by_rank ON results (game, result DESC, id);"
              "INSERT INTO results (game, name, result, submitted_at) VALUES ('tahard', 'OLD', 415, 77),"
              " ('tahard', 'OLDER', 300, 66);"
            : "CREATE TABLE results (id INTEGER PRIMARY KEY, game TEXT NOT NULL, name TEXT NOT NULL,"
              " result INTEGER NOT NULL, submitted_at INTEGER NOT NULL);"
              "CREATE INDEX results_by_rank ON results (game, result DESC, id);"
              "INSERT INTO results (game, name, result, submitted_at) VALUES ('tahard', 'OLD', 415, 77),"
              " ('tahard', 'OLDER', 300, 66);";
    std::string error;
    ASSERT_TRUE(ExecuteSql(location, sql, error)) << error;
  }

  // PostgreSQL keeps the version in a schema_version row, which must already exist because UPDATE
  // adds none. SQLite keeps it as the file's user_version.
  void SetLayoutVersion(int version) {
    const std::string sql = IsPostgresLocation(location)
                                ? "UPDATE schema_version SET version = " + std::to_string(version)
                                : "PRAGMA user_version = " + std::to_string(version);
    std::string error;
    ASSERT_TRUE(ExecuteSql(location, sql, error)) << error;
  }
};

INSTANTIATE_TEST_SUITE_P(Stores, StoreOperationsTest, ::testing::ValuesIn(StoreKinds()), StoreKindName);

TEST_P(StoreOperationsTest, EachRowKeepsItsClientAndIsRemovedByItsId) {
  ASSERT_EQ(store->Submit("tshard", "ANN", 500, 1765000000, "192.0.2.7"), SubmitOutcome::Stored);
  ASSERT_EQ(store->Submit("tshard", "BO", 900, 1765000001, "2001:db8::1"), SubmitOutcome::Stored);
  ASSERT_EQ(store->Submit("tshard", "CY", 100, 1765000002, "192.0.2.8"), SubmitOutcome::Stored);
  // Rows come highest result first whatever the order of submission, so BO with 900 is first, and
  // each row carries the client it was submitted from.
  const std::vector<StoredRow> rows = store->Rows("tshard").value();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].entry, (ScoreEntry{"BO", 900, 1765000001}));
  EXPECT_EQ(rows[0].client, "2001:db8::1");
  EXPECT_EQ(rows[1].client, "192.0.2.7");
  EXPECT_EQ(rows[2].client, "192.0.2.8");
  EXPECT_NE(rows[0].id, rows[1].id);
  EXPECT_EQ(store->Table("tshard").value()[1], (ScoreEntry{"ANN", 500, 1765000000})) << "the page's table";
  // Ids name rows in any table; an id that names none removes nothing.
  EXPECT_EQ(store->Remove({rows[1].id, 999999}), std::optional<std::size_t>(1));
  EXPECT_EQ(Ids("tshard"), (std::vector<std::int64_t>{rows[0].id, rows[2].id}));
  // Remove returns how many rows went (1 of the 2 ids above) or no value on failure. An empty id
  // list is no error and removes nothing.
  EXPECT_EQ(store->Remove({}), std::optional<std::size_t>(0));
}

TEST_P(StoreOperationsTest, ARemovedRowFreesItsPlaceInAFullTable) {
  // With the table full, the lowest stored result is 100, so 50 cannot get in.
  FillTable("tsaverage", 100);  // 100 ... 590
  EXPECT_EQ(store->Submit("tsaverage", "LOW", 50, 0, "192.0.2.1"), SubmitOutcome::NotQualified);
  // Ids come in rank order, so the front is the highest result.
  const std::int64_t forged = Ids("tsaverage").front();  // the 590
  EXPECT_EQ(store->Remove({forged}), std::optional<std::size_t>(1));
  EXPECT_EQ(store->Qualifies("tsaverage", 50), true);
  EXPECT_EQ(store->Submit("tsaverage", "LOW", 50, 0, "192.0.2.1"), SubmitOutcome::Stored);
  // With 590 gone, the top is 580, and 50 took the freed place at the bottom.
  EXPECT_EQ(Results("tsaverage").front(), 580);
  EXPECT_EQ(Results("tsaverage").back(), 50);
}

TEST_P(StoreOperationsTest, KeepsABlockList) {
  EXPECT_EQ(store->BlockList(), std::optional<std::vector<BlockedNetwork>>(std::vector<BlockedNetwork>{}));
  // A block entry is a network or a single address, together with the time it was blocked.
  ASSERT_TRUE(store->Block({"192.0.2.0/24", 1765000000}));
  ASSERT_TRUE(store->Block({"2001:db8::1", 1765000100}));
  ASSERT_TRUE(store->Block({"192.0.2.0/24", 1765000200})) << "one already on the list stays as it was";
  // The repeated block left the first entry's time in place and added no second entry.
  EXPECT_EQ(store->BlockList().value(),
            (std::vector<BlockedNetwork>{{"192.0.2.0/24", 1765000000}, {"2001:db8::1", 1765000100}}));
  // Unblock tells whether the entry was there: true the first time, and false once it is gone.
  EXPECT_EQ(store->Unblock("192.0.2.0/24"), std::optional<bool>(true));
  EXPECT_EQ(store->Unblock("192.0.2.0/24"), std::optional<bool>(false));
  // Reopening shows the list lives in the database, not in the store object.
  store = OpenStore();
  EXPECT_EQ(store->BlockList().value(), (std::vector<BlockedNetwork>{{"2001:db8::1", 1765000100}})) << "kept";
}

TEST_P(StoreOperationsTest, BringsAnUnversionedLayoutUpToDateAndRefusesANewerOne) {
  MakeUnversionedLayout();
  store = OpenStore();
  ASSERT_NE(store, nullptr);
  const std::vector<StoredRow> rows = store->Rows("tahard").value();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].entry, (ScoreEntry{"OLD", 415, 77}));
  // Rows from the old layout get an empty client when the store adds the column.
  EXPECT_EQ(rows[0].client, "") << "rows from before clients were recorded";
  ASSERT_EQ(store->Submit("tahard", "NEW", 500, 88, "192.0.2.1"), SubmitOutcome::Stored);
  ASSERT_TRUE(store->Block({"192.0.2.9", 0}));
  // Opening it again changes nothing more.
  store = OpenStore();
  ASSERT_NE(store, nullptr);
  // Opening the upgraded layout a second time must neither fail nor duplicate or lose rows, so the
  // two old results and the new one each appear once.
  EXPECT_EQ(Results("tahard"), (std::vector<std::int64_t>{500, 415, 300}));

  store.reset();
  // A layout newer than the program knows must be refused rather than opened.
  SetLayoutVersion(CurrentSchemaVersion + 1);
  std::string error;
  EXPECT_EQ(OpenScoreStore(location, error), nullptr);
  // The expected text fixes CurrentSchemaVersion at 2, so changing the version means changing this
  // message.
  EXPECT_NE(error.find("the tables are of layout version 3, newer than this program knows (2)"),
            std::string::npos)
      << error;
}

TEST_P(StoreOperationsTest, AnImportLeavesOutWhatNoGameCouldSendAndSaysSo) {
  // A database written by another program: results out of range, a name
  // with markup, a date far in the future.
  TempDatabase other;
  std::string error;
  // Opening a store on the empty file creates the current layout, and the foreign rows are then
  // written into it by plain SQL.
  ASSERT_NE(OpenScoreStore(other.Path(), error), nullptr) << error;
  ASSERT_TRUE(ExecuteSql(other.Path(),
                         "INSERT INTO results (game, name, result, submitted_at, client) VALUES"
                         " ('taeasy', 'ANN', 415, 1765000000, '192.0.2.7'),"
                         " ('taeasy', 'NEGATIVE', -5, 1765000000, ''),"
                         " ('taeasy', 'HUGE', 9223372036854775807, 1765000000, ''),"
                         " ('taeasy', 'BEYOND', 22609, 1765000000, ''),"
                         " ('tseasy', '<b>X</b>', 100, 1765000000, ''),"
                         " ('tseasy', 'FUTURE', 100, 670000000000, ''),"
                         " ('tseasy', 'BO', 327670, 1765000001, '')",
                         error))
      << error;
  std::unique_ptr<ScoreStore> source = OpenScoreStore(other.Path(), error);
  // CopyScores writes each source row that passes the game's rules into the target and reports the
  // rest with a reason.
  const std::optional<ImportReport> report = CopyScores(*source, *store, error);
  ASSERT_TRUE(report.has_value()) << error;
  EXPECT_EQ(report->copied, 2u);
  // A skipped row is named by its table and its place in the source, highest result first, with
  // ties in insertion order. In taeasy HUGE is #1, BEYOND #2, ANN #3 and NEGATIVE #4; in tseasy BO
  // is #1, and the two results of 100 follow as #2 and #3. Only ANN and BO pass, so 2 are copied.
  // The allowed range differs per table: taeasy stops at 22608, while tseasy takes 327670.
  EXPECT_EQ(report->skipped, (std::vector<std::string>{
                                 "taeasy #1: result 9223372036854775807 is not from 0 to 22608",
                                 "taeasy #2: result 22609 is not from 0 to 22608",
                                 "taeasy #4: result -5 is not from 0 to 22608",
                                 "tseasy #2: the name is not one the game sends",
                                 "tseasy #3: the date 670000000000 is not from 1970 to now",
                             }));
  // Report lines carry no names, so text from another program is never echoed into the report.
  for (const std::string& line : report->skipped)
    EXPECT_EQ(line.find("BEYOND"), std::string::npos) << "no names";
  const std::vector<StoredRow> copied = store->Rows("taeasy").value();
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0].entry, (ScoreEntry{"ANN", 415, 1765000000}));
  EXPECT_EQ(copied[0].client, "192.0.2.7") << "the client comes along";
  EXPECT_EQ(store->Table("tseasy").value(), (std::vector<ScoreEntry>{{"BO", 327670, 1765000001}}));
}

TEST_P(StoreOperationsTest, BacksUpAnSqliteDatabaseIntoANewFileOnly) {
  FillTable("taaverage", 100);
  ASSERT_TRUE(store->Block({"192.0.2.9", 5}));
  TempDatabase backups;
  const std::string target = (backups.Folder() / "copy.db").string();
  std::string error;
  // A PostgreSQL store cannot back itself up to a file, and its message names pg_dump.
  if (IsPostgresLocation(location)) {
    EXPECT_FALSE(store->Backup(target, error));
    EXPECT_NE(error.find("pg_dump"), std::string::npos) << error;
    return;
  }
  ASSERT_TRUE(store->Backup(target, error)) << error;
  std::unique_ptr<ScoreStore> copy = OpenScoreStore(target, error);
  ASSERT_NE(copy, nullptr) << error;
  // The copy holds equal rows, ids and clients included, and the same block list.
  EXPECT_EQ(copy->Rows("taaverage"), store->Rows("taaverage"));
  EXPECT_EQ(copy->BlockList(), store->BlockList());
  // The copy is closed before the same target is tried again.
  copy.reset();
  EXPECT_FALSE(store->Backup(target, error)) << "an existing file is not overwritten";
  EXPECT_NE(error.find("exists already"), std::string::npos) << error;
  // A refused backup leaves no partial file beside the target.
  EXPECT_FALSE(std::filesystem::exists(target + ".partial"));
  // A target inside a folder that does not exist fails too.
  EXPECT_FALSE(store->Backup((backups.Folder() / "no" / "copy.db").string(), error));
}

}  // namespace
