// The rules every store keeps, on SQLite and PostgreSQL (see
// store_test_support.h).
#include "server/store/score_store.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "server/score_rules.h"
#include "store_test_support.h"
#include "temp_database.h"

namespace {

class ScoreStoreTest : public StoreTest {};

INSTANTIATE_TEST_SUITE_P(Stores, ScoreStoreTest, ::testing::ValuesIn(StoreKinds()), StoreKindName);

TEST_P(ScoreStoreTest, EveryResultQualifiesWhileTheTableHasRoom) {
  EXPECT_EQ(store->Qualifies("taeasy", 0), true);
  for (int i = 0; i < ScoreTableSize - 1; ++i)
    ASSERT_EQ(store->Submit("taeasy", "HIGH", 1000, 0, "192.0.2.1"), SubmitOutcome::Stored);
  EXPECT_EQ(store->Qualifies("taeasy", 0), true) << "49 entries still leave room";
  EXPECT_EQ(store->Submit("taeasy", "LOW", 0, 0, "192.0.2.1"), SubmitOutcome::Stored);
  EXPECT_EQ(store->Qualifies("taeasy", 0), false) << "the table is full now";
}

TEST_P(ScoreStoreTest, AFullTableTakesOnlyResultsAboveItsLast) {
  FillTable("tsaverage", 100);  // 100 ... 590; the last is 100
  struct Case {
    std::int64_t result;
    bool qualifies;
  };
  for (const Case& c : {Case{99, false}, Case{0, false}, Case{100, false}, Case{101, true}, Case{9999, true}})
    EXPECT_EQ(store->Qualifies("tsaverage", c.result), c.qualifies) << c.result;

  EXPECT_EQ(store->Submit("tsaverage", "EQUAL", 100, 0, "192.0.2.1"), SubmitOutcome::NotQualified);
  EXPECT_EQ(store->Submit("tsaverage", "BELOW", 50, 0, "192.0.2.1"), SubmitOutcome::NotQualified);
  EXPECT_EQ(store->Table("tsaverage")->size(), static_cast<std::size_t>(ScoreTableSize));
  EXPECT_EQ(Results("tsaverage").back(), 100) << "a refused result changed the table";

  EXPECT_EQ(store->Submit("tsaverage", "ABOVE", 105, 0, "192.0.2.1"), SubmitOutcome::Stored);
  const std::vector<std::int64_t> results = Results("tsaverage");
  ASSERT_EQ(results.size(), static_cast<std::size_t>(ScoreTableSize));
  EXPECT_EQ(results.back(), 105) << "the entry pushed out should be the old last";
  EXPECT_EQ(store->Qualifies("tsaverage", 105), false);
  EXPECT_EQ(store->Qualifies("tsaverage", 106), true);
}

TEST_P(ScoreStoreTest, TablesListBestFirstWithEqualResultsInArrivalOrder) {
  ASSERT_EQ(store->Submit("tahard", "FIRST", 300, 11, "192.0.2.1"), SubmitOutcome::Stored);
  ASSERT_EQ(store->Submit("tahard", "BEST", 900, 12, "192.0.2.1"), SubmitOutcome::Stored);
  ASSERT_EQ(store->Submit("tahard", "SECOND", 300, 13, "192.0.2.1"), SubmitOutcome::Stored);
  ASSERT_EQ(store->Submit("tahard", "WORST", 5, 14, "192.0.2.1"), SubmitOutcome::Stored);
  const std::vector<ScoreEntry> table = store->Table("tahard").value();
  ASSERT_EQ(table.size(), 4u);
  const char* names[] = {"BEST", "FIRST", "SECOND", "WORST"};
  const std::int64_t stamps[] = {12, 11, 13, 14};
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].name, names[i]);
    EXPECT_EQ(table[i].submittedAt, stamps[i]);
  }
}

TEST_P(ScoreStoreTest, TablesAreKeptApart) {
  FillTable("taeasy", 1000);
  EXPECT_EQ(store->Qualifies("taeasy", 5), false);
  for (const ScoreTableInfo& other : ScoreTables) {
    if (other.gameName == "taeasy") continue;
    EXPECT_EQ(store->Qualifies(other.gameName, 5), true) << other.gameName;
    EXPECT_TRUE(store->Table(other.gameName)->empty()) << other.gameName;
  }
}

TEST_P(ScoreStoreTest, AReopenedStoreHoldsTheSameTables) {
  FillTable("tshard", 10);
  ASSERT_EQ(store->Submit("taaverage", "ANN LEE", 415, 1765000000, "192.0.2.1"), SubmitOutcome::Stored);
  const auto before = Results("tshard");
  store.reset();
  store = OpenStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(Results("tshard"), before);
  const std::vector<ScoreEntry> table = store->Table("taaverage").value();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].name, "ANN LEE");
  EXPECT_EQ(table[0].result, 415);
  EXPECT_EQ(table[0].submittedAt, 1765000000);
}

TEST_P(ScoreStoreTest, SimultaneousSubmissionsKeepTheTableRight) {
  // Eight writers, each with a connection of its own as separate servers
  // would have, submit to one table at the same moment, round after round.
  // After every round the table must be what some order of that round
  // makes of it: never more than 50 entries, one for each stored result
  // until it is full, every refused result no better than its last.
  constexpr int Writers = 8;
  constexpr int Rounds = 25;
  std::vector<std::unique_ptr<ScoreStore>> stores;
  for (int writer = 0; writer < Writers; ++writer) stores.push_back(OpenStore());
  std::vector<std::int64_t> stored;
  for (int round = 0; round < Rounds; ++round) {
    SubmitOutcome outcomes[Writers];
    std::int64_t results[Writers];
    std::barrier start(Writers);
    std::vector<std::thread> writers;
    for (int writer = 0; writer < Writers; ++writer) {
      results[writer] = (round * Writers + writer) * 37 % 113;
      writers.emplace_back([&, writer] {
        start.arrive_and_wait();
        outcomes[writer] = stores[writer]->Submit("tseasy", "RACE", results[writer], round, "192.0.2.1");
      });
    }
    for (std::thread& writer : writers) writer.join();
    std::vector<std::int64_t> refused;
    for (int writer = 0; writer < Writers; ++writer) {
      ASSERT_NE(outcomes[writer], SubmitOutcome::Failed) << "round " << round;
      (outcomes[writer] == SubmitOutcome::Stored ? stored : refused).push_back(results[writer]);
    }
    const std::vector<std::int64_t> table = Results("tseasy");
    ASSERT_EQ(table.size(), std::min<std::size_t>(stored.size(), ScoreTableSize)) << "round " << round;
    ASSERT_EQ(StoredRows(location, "tseasy"), static_cast<std::int64_t>(table.size()))
        << "round " << round << ": rows beyond the table's 50";
    ASSERT_TRUE(std::is_sorted(table.rbegin(), table.rend())) << "round " << round;
    for (std::int64_t result : refused) {
      ASSERT_EQ(table.size(), static_cast<std::size_t>(ScoreTableSize)) << "refused " << result << " with room left";
      ASSERT_LE(result, table.back()) << "round " << round;
    }
  }
  // The table holds the 50 best of everything stored.
  std::sort(stored.rbegin(), stored.rend());
  stored.resize(ScoreTableSize);
  EXPECT_EQ(Results("tseasy"), stored);
}

TEST_P(ScoreStoreTest, CopiesWholeTablesInOrderOnlyIntoEmptyTables) {
  TempDatabase sourceFolder;
  std::string error;
  std::unique_ptr<ScoreStore> source = OpenScoreStore(sourceFolder.Path(), error);
  ASSERT_NE(source, nullptr) << error;
  for (const char* name : {"FIRST", "SECOND", "THIRD"})
    ASSERT_EQ(source->Submit("tahard", name, 300, 77, "192.0.2.1"), SubmitOutcome::Stored);
  ASSERT_EQ(source->Submit("tahard", "BEST", 900, 78, "192.0.2.1"), SubmitOutcome::Stored);
  ASSERT_EQ(source->Submit("tsaverage", "chicken", 570, 1765000000, "192.0.2.1"), SubmitOutcome::Stored);

  const std::optional<ImportReport> report = CopyScores(*source, *store, error);
  ASSERT_TRUE(report.has_value()) << error;
  EXPECT_EQ(report->copied, 5u);
  EXPECT_TRUE(report->skipped.empty());
  for (const ScoreTableInfo& table : ScoreTables)
    EXPECT_EQ(store->Table(table.gameName), source->Table(table.gameName)) << table.gameName;
  const std::vector<ScoreEntry> copied = store->Table("tahard").value();
  ASSERT_EQ(copied.size(), 4u);
  EXPECT_EQ(copied[1], (ScoreEntry{"FIRST", 300, 77}));
  EXPECT_EQ(copied[3], (ScoreEntry{"THIRD", 300, 77}));
  // New results keep queuing behind the copied equal ones.
  ASSERT_EQ(store->Submit("tahard", "FOURTH", 300, 79, "192.0.2.1"), SubmitOutcome::Stored);
  EXPECT_EQ(store->Table("tahard")->back().name, "FOURTH");

  error.clear();
  EXPECT_EQ(CopyScores(*source, *store, error), std::nullopt) << "the tables are not empty any more";
  EXPECT_NE(error.find("not empty"), std::string::npos) << error;
  EXPECT_EQ(store->Table("tahard")->size(), 5u) << "nothing was added";
}

TEST(ScoreStoreOpen, AnUnusableFileIsReportedNotCrashed) {
  TempDatabase database;
  std::string error;
  EXPECT_EQ(OpenScoreStore((database.Folder() / "missing" / "scores.db").string(), error), nullptr);
  EXPECT_NE(error.find("missing"), std::string::npos) << error;

  // A file that is not a database.
  const std::string notADatabase = database.Path();
  {
    std::FILE* file = std::fopen(notADatabase.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("this is a text file, long enough to have something like a header in it.....", file);
    std::fclose(file);
  }
  error.clear();
  EXPECT_EQ(OpenScoreStore(notADatabase, error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(ScoreStoreOpen, AnUnreachableDatabaseIsReportedWithoutItsPassword) {
  std::string error;
  EXPECT_EQ(OpenScoreStore("postgresql://rotarix:s3cret@127.0.0.1:1/scores?connect_timeout=2", error), nullptr);
  EXPECT_NE(error.find("postgresql://rotarix@127.0.0.1:1/scores"), std::string::npos) << error;
  EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
}

TEST(ScoreStoreOpen, ShowsLocationsWithoutPasswords) {
  struct Case {
    const char* location;
    const char* shown;
  };
  const Case cases[] = {
      {"/var/lib/rotarix/scores.db", "/var/lib/rotarix/scores.db"},
      {"postgresql://db.example.org/scores", "postgresql://db.example.org/scores"},
      {"postgresql://rotarix:pw@db.example.org:5433/scores", "postgresql://rotarix@db.example.org:5433/scores"},
      {"postgres://rotarix:p@ss@db/scores", "postgres://rotarix@db/scores"},
      {"postgresql:///scores?host=/run/pg&password=pw&user=x", "postgresql:///scores?host=/run/pg&password=***&user=x"},
      {"postgresql://u:pw@db", "postgresql://u@db"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownLocation(c.location), c.shown) << c.location;
}

}  // namespace
