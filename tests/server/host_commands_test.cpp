// The host's commands on a store (list, remove, block, unblock, blocked,
// backup) as the command line gives them, on SQLite and PostgreSQL (see
// store_test_support.h): what they print, what they change, and how they
// refuse what they cannot do.
#include "server/host_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "server/server_options.h"
#include "store_test_support.h"
#include "temp_database.h"

namespace {

// Every command run here is handed this as the current time, which is why each entry of the block
// list reads "since 2025-12-07 09:33:20 UTC".
constexpr std::int64_t Now = 1765100000;

// What one command left behind: its return code and all it wrote to its two streams.
struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

// Reads the stream from its start to its end, then closes it, so each temporary file from Run is
// closed once, here, and must not be used again.
std::string Contents(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
  std::fclose(file);
  return text;
}

class HostCommandsTest : public StoreTest {
 protected:
  // The command line after the program's name, with --db of the test's
  // store.
  Outcome Run(std::vector<std::string> arguments) {
    // Inserting at begin() + 1 needs at least the command's name in arguments. Every call here
    // passes one.
    arguments.insert(arguments.begin() + 1, {"--db", location});
    ServerOptions options;
    std::string error;
    // A refusal by the option parser comes back as CommandMisused, with its message as err and
    // nothing on out. The tests below therefore cannot tell it apart from a refusal by
    // RunHostCommand.
    if (!ParseServerOptions(arguments, options, error)) return {CommandMisused, "", error};
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // RunHostCommand writes into the two temporary files, which Contents then reads back.
    const int code = RunHostCommand(options, *store, Now, out, err);
    return {code, Contents(out), Contents(err)};
  }

  // Stores three results in taeasy and one in tshard. CY has no client address, which the listing
  // shows as "-". An ASSERT_EQ failing here leaves only this helper, so the caller's own checks
  // still run.
  void SubmitThree() {
    ASSERT_EQ(store->Submit("taeasy", "ANN LEE", 415, 1765000000, "192.0.2.7"), SubmitOutcome::Stored);
    ASSERT_EQ(store->Submit("taeasy", "BO", 600, 1765003600, "192.0.2.8"), SubmitOutcome::Stored);
    ASSERT_EQ(store->Submit("taeasy", "CY", 30, 1765090000, ""), SubmitOutcome::Stored);
    ASSERT_EQ(store->Submit("tshard", "DI", 5000, 1765090000, "2001:db8::5"), SubmitOutcome::Stored);
  }

  // The names come in the order Table gives them, best result first: BO's 600 comes before ANN
  // LEE's 415.
  std::vector<std::string> Names(const char* game) {
    std::vector<std::string> names;
    const std::vector<ScoreEntry> table = store->Table(game).value();
    for (const ScoreEntry& entry : table) names.push_back(entry.name);
    return names;
  }
};

// Each test below runs once for every store kind StoreKinds returns.
INSTANTIATE_TEST_SUITE_P(Stores, HostCommandsTest, ::testing::ValuesIn(StoreKinds()), StoreKindName);

TEST_P(HostCommandsTest, ListsATableWithIdsTimesAndClients) {
  SubmitThree();
  // rows come in the order of the listing: rows[0] is BO and rows[2] is CY.
  const std::vector<StoredRow> rows = store->Rows("taeasy").value();
  const Outcome listed = Run({"list", "taeasy"});
  EXPECT_EQ(listed.code, CommandDone) << listed.err;
  // The ids of fresh tables are 1 to 4, under a column as wide as "id".
  const auto id = [](const StoredRow& row) { return " " + std::to_string(row.id); };
  // id() pads with one space to fill the two-wide column. An id of 10 or more would widen the
  // column and break the expected text.
  ASSERT_LT(rows[2].id, 10);
  EXPECT_EQ(listed.out,
            "taeasy: Time attack, Easy (3 of 50)\n"
            "  # id result name    submitted (UTC)     client\n"
            "  1 " +
                id(rows[0]) +
                "  10:00 BO      2025-12-06 06:46:40 192.0.2.8\n"
                "  2 " +
                id(rows[1]) +
                "   6:55 ANN LEE 2025-12-06 05:46:40 192.0.2.7\n"
                "  3 " +
                id(rows[2]) + "   0:30 CY      2025-12-07 06:46:40 -\n");
  const Outcome all = Run({"list"});
  EXPECT_EQ(all.code, CommandDone);
  for (const char* header : {"taeasy: Time attack, Easy (3 of 50)", "tahard: Time attack, Hard (0 of 50)",
                             "tshard: Top score, Hard (1 of 50)"})
    EXPECT_NE(all.out.find(header), std::string::npos) << header;
  EXPECT_NE(all.out.find(" 5,000 DI   2025-12-07 06:46:40 2001:db8::5\n"), std::string::npos) << all.out;
  // Naming the game with --game or as a plain argument must print the same.
  EXPECT_EQ(Run({"list", "--game", "tshard"}).out, Run({"list", "tshard"}).out);
  const Outcome unknown = Run({"list", "puzzle"});
  EXPECT_EQ(unknown.code, CommandMisused);
  EXPECT_NE(unknown.err.find("no table puzzle"), std::string::npos);
}

TEST_P(HostCommandsTest, RemovesByIdByClientOrSinceATime) {
  SubmitThree();
  const std::vector<StoredRow> rows = store->Rows("taeasy").value();
  // rows[2] is CY, the lowest result. For a count of 1 the word "result" stays singular.
  Outcome removed = Run({"remove", std::to_string(rows[2].id)});
  EXPECT_EQ(removed.code, CommandDone) << removed.err;
  EXPECT_EQ(removed.out, "removed 1 result\n");
  EXPECT_EQ(Names("taeasy"), (std::vector<std::string>{"BO", "ANN LEE"}));
  // A network takes in every address in it, in every table.
  removed = Run({"remove", "--client", "192.0.2.0/30"});
  EXPECT_EQ(removed.out, "removed 0 results\n") << "192.0.2.0 to .3";
  // This network is written with host bits set, yet it takes in .0 to .15. ANN LEE at .7 and BO at
  // .8 go; CY is gone already.
  removed = Run({"remove", "--client", "192.0.2.4/28"});
  EXPECT_EQ(removed.out, "removed 2 results\n") << "192.0.2.0 to .15";
  EXPECT_TRUE(Names("taeasy").empty());
  EXPECT_EQ(Names("tshard"), (std::vector<std::string>{"DI"})) << "another client";
  // After this, taeasy holds ANN LEE, BO and CY again, and tshard holds DI twice.
  SubmitThree();
  // Since a time, in one table only.
  removed = Run({"remove", "--since", "2025-12-06T06:00", "--game", "taeasy"});
  // BO at 06:46:40 and CY on the next day are at or after 06:00 on the 6th. ANN LEE at 05:46:40 is
  // before it and stays.
  EXPECT_EQ(removed.out, "removed 2 results\n") << removed.err;
  EXPECT_EQ(Names("taeasy"), (std::vector<std::string>{"ANN LEE"}));
  EXPECT_EQ(Names("tshard"), (std::vector<std::string>{"DI", "DI"})) << "another table";
  // A date alone counts from midnight, so ANN LEE and both DI rows go.
  EXPECT_EQ(Run({"remove", "--since", "2025-12-06"}).out, "removed 3 results\n")
      << "from midnight, in all tables";
  EXPECT_TRUE(Names("taeasy").empty());
}

TEST_P(HostCommandsTest, RefusesRemovalsItCannotMakeSenseOf) {
  SubmitThree();
  struct Case {
    std::vector<std::string> arguments;
    const char* said;
  };
  // Each case must give CommandMisused and an err containing said. A date that does not exist,
  // such as 30 February, is refused like any other bad time.
  const Case cases[] = {
      {{"remove"}, "one of them"},
      {{"remove", "5", "--client", "192.0.2.7"}, "one of them"},
      {{"remove", "--client", "192.0.2.7", "--since", "2025-12-06"}, "one of them"},
      {{"remove", "five"}, "not a result's id: five"},
      {{"remove", "0"}, "not a result's id: 0"},
      {{"remove", "5", "--game", "taeasy"}, "--game is for --client and --since"},
      {{"remove", "--client", "somewhere"}, "not an IP address or network: somewhere"},
      {{"remove", "--since", "yesterday"}, "not a time: yesterday"},
      {{"remove", "--since", "2025-02-30"}, "not a time"},
      {{"remove", "--client", "192.0.2.7", "--game", "tsmedium"}, "no table tsmedium"},
      {{"remove", "--port", "80"}, "--port is not for this command"},
  };
  for (const Case& c : cases) {
    const Outcome refused = Run(c.arguments);
    EXPECT_EQ(refused.code, CommandMisused) << c.said;
    EXPECT_NE(refused.err.find(c.said), std::string::npos) << refused.err;
  }
  // After every refusal, all three taeasy rows are still there.
  EXPECT_EQ(store->Rows("taeasy")->size(), 3u) << "nothing was removed";
}

TEST_P(HostCommandsTest, KeepsTheBlockList) {
  SubmitThree();
  Outcome done = Run({"block", "192.0.2.8", "2001:DB8::0/32"});
  EXPECT_EQ(done.code, CommandDone) << done.err;
  EXPECT_EQ(
      done.out,
      "blocked 192.0.2.8; 1 result in the tables came from it (remove --client 192.0.2.8 removes them)\n"
      "blocked 2001:db8::/32; 1 result in the tables came from it (remove --client 2001:db8::/32 removes "
      "them)\n");
  EXPECT_EQ(Run({"blocked"}).out,
            "192.0.2.8  since 2025-12-07 09:33:20 UTC\n2001:db8::/32  since 2025-12-07 09:33:20 UTC\n");
  // One unknown address does not stop the others from being unblocked. The unknown one is reported
  // on err and makes the whole command CommandFailed.
  done = Run({"unblock", "192.0.2.8", "203.0.113.1"});
  EXPECT_EQ(done.code, CommandFailed);
  EXPECT_EQ(done.out, "unblocked 192.0.2.8\n");
  EXPECT_EQ(done.err, "203.0.113.1 is not on the block list\n");
  // A differently written form of the same network still unblocks it. The reply prints the network
  // in the form the block list shows.
  EXPECT_EQ(Run({"unblock", "2001:db8:0::/32"}).out, "unblocked 2001:db8::/32\n");
  EXPECT_EQ(Run({"blocked"}).out, "the block list is empty\n");
  EXPECT_EQ(Run({"block"}).code, CommandMisused);
  // An IPv4 prefix above 32 is misuse, just like block with no address.
  EXPECT_EQ(Run({"block", "10.0.0.0/33"}).code, CommandMisused);
  EXPECT_EQ(store->Rows("taeasy")->size(), 3u) << "blocking removes nothing";
}

TEST_P(HostCommandsTest, BacksUpAnSqliteDatabaseAndPointsToPgDumpOtherwise) {
  SubmitThree();
  // Gives the backup a path of its own that does not exist yet.
  TempDatabase folder;
  const std::string target = (folder.Folder() / "backup.db").string();
  const Outcome backup = Run({"backup", target});
  // A PostgreSQL store is not copied by this command. It fails and names pg_dump, and the rest of
  // the test is for SQLite only.
  if (IsPostgresLocation(location)) {
    EXPECT_EQ(backup.code, CommandFailed);
    EXPECT_NE(backup.err.find("pg_dump"), std::string::npos) << backup.err;
    return;
  }
  EXPECT_EQ(backup.code, CommandDone) << backup.err;
  EXPECT_EQ(backup.out, "copied " + location + " into " + target + "\n");
  std::string error;
  // The copy, opened as a store of its own, must hold the same taeasy rows as the original.
  EXPECT_EQ(OpenScoreStore(target, error)->Rows("taeasy"), store->Rows("taeasy"));
  // A second backup to the same path finds the file already there and fails.
  EXPECT_EQ(Run({"backup", target}).code, CommandFailed) << "not over an existing file";
  EXPECT_EQ(Run({"backup"}).code, CommandMisused);
}

}  // namespace
