// Bringing up the bundled score server: only for a loopback host where
// nothing answers, by its path beside the programs with the player's
// database, waiting at most about two seconds for it to answer.
#include "common/local_score_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/common/scoped_variable.h"
#include "tests/fake_kit/fake_kit.h"

namespace {

namespace fs = std::filesystem;

// One parse expectation; host and port are only checked when valid is true.
struct AddressCase {
  const char* text;
  bool valid;
  const char* host;
  int port;
};

TEST(ServiceAddress, HostAndOptionalPort) {
  // As the cases show: the port defaults to 80 when omitted, brackets around an IPv6 host are
  // removed, the port must be all digits from 1 to 65535, the host must not be empty, and a
  // bracketed host must close and then end or be followed by ':'.
  const AddressCase cases[] = {
      {"127.0.0.1:8480", true, "127.0.0.1", 8480},
      {"localhost", true, "localhost", 80},
      {"scores.example.org:9000", true, "scores.example.org", 9000},
      {"[::1]:8480", true, "::1", 8480},
      {"[::1]", true, "::1", 80},
      {"", false, "", 0},
      {":8480", false, "", 0},
      {"host:", false, "", 0},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:80x", false, "", 0},
      {"[::1", false, "", 0},
      {"[::1]8480", false, "", 0},
  };
  for (const AddressCase& c : cases) {
    const std::optional<ServiceAddress> address = ParseServiceAddress(c.text);
    ASSERT_EQ(address.has_value(), c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(address->host, c.host) << c.text;
    EXPECT_EQ(address->port, c.port) << c.text;
  }
}

TEST(ServiceAddress, LoopbackHosts) {
  // "localhost" matches case-insensitively and any 127.x.y.z address counts as loopback; names
  // that merely begin with a loopback host do not.
  for (const char* host : {"localhost", "LocalHost", "127.0.0.1", "127.1.2.3", "::1"}) {
    EXPECT_TRUE(IsLoopbackHost(host)) << host;
  }
  for (const char* host : {"128.0.0.1", "10.0.0.1", "0.0.0.0", "::", "scores.example.org",
                           "127.0.0.1.example.org", "localhost.example.org", ""}) {
    EXPECT_FALSE(IsLoopbackHost(host)) << host;
  }
}

class LocalScoreServerTest : public ::testing::Test {
 protected:
  // The fake kit records every probe and start, and XDG_DATA_HOME points at a fresh folder named
  // with this process's id; remove_all clears anything an earlier run left behind.
  void SetUp() override {
    FakeKit::Reset();
    FakeKit::SetInstallDir("/opt/rotarix-test");
    data_ = fs::temp_directory_path() / ("local_score_server_" + std::to_string(getpid()));
    fs::remove_all(data_);
    dataHome_.emplace("XDG_DATA_HOME", data_.string());
  }
  void TearDown() override {
    // The variable override is released before its folder is deleted.
    dataHome_.reset();
    fs::remove_all(data_);
    FakeKit::Reset();
  }

  const FakeKit::Log& Log() { return FakeKit::GetLog(); }

  fs::path data_;
  std::optional<ScopedVariable> dataHome_;
};

TEST_F(LocalScoreServerTest, StartsTheServerBesideTheProgramsWhenNothingAnswers) {
  // Probes of this address fail until the server has been started, then succeed.
  FakeKit::AnswerOnceStarted("127.0.0.1:8480");
  EnsureLocalScoreServer("127.0.0.1:8480");

  ASSERT_EQ(Log().detachedStarts.size(), 1u);
  EXPECT_EQ(Log().detachedStarts[0].program, "/opt/rotarix-test/rotarix-score-server");
  // Host and port are split out of the address, the database goes under the data folder's
  // "rotarix" subfolder, and the server is told to exit after 600 idle seconds.
  const std::vector<std::string> expected = {
      "--listen", "127.0.0.1", "--port", "8480",
      "--db", (data_ / "rotarix" / "scores.db").string(), "--idle-exit", "600"};
  EXPECT_EQ(Log().detachedStarts[0].arguments, expected);
  // The database folder must exist before the server is started.
  EXPECT_TRUE(fs::is_directory(data_ / "rotarix"));
  // Asked, started, and asked again until it answered.
  EXPECT_EQ(Log().outsideCalls,
            (std::vector<std::string>{"probe 127.0.0.1:8480",
                                      "start /opt/rotarix-test/rotarix-score-server",
                                      "probe 127.0.0.1:8480"}));
}

TEST_F(LocalScoreServerTest, ARunningServerIsLeftAlone) {
  // The first probe answers, so there is exactly one probe and no start.
  FakeKit::SetAnswering("127.0.0.1:8480", true);
  EnsureLocalScoreServer("127.0.0.1:8480");
  EXPECT_EQ(Log().outsideCalls, std::vector<std::string>{"probe 127.0.0.1:8480"});
}

TEST_F(LocalScoreServerTest, NothingIsStartedOrAskedForAnotherHost) {
  // A remote name, a private address, an empty text, a bad port and a null pointer each lead to no
  // probe, and the data folder is not even created.
  for (const char* host : {"scores.example.org:8480", "10.0.0.5:8480", "", "127.0.0.1:x"}) {
    EnsureLocalScoreServer(host);
  }
  EnsureLocalScoreServer(nullptr);
  EXPECT_TRUE(Log().outsideCalls.empty());
  EXPECT_FALSE(fs::exists(data_));
}

TEST_F(LocalScoreServerTest, AServerThatCannotBeStartedIsNotWaitedFor) {
  FakeKit::FailStartDetached(true);
  // The fake clock must not move: when the start fails, the code does not wait for an answer.
  const uint32_t before = FakeKit::Now();
  EnsureLocalScoreServer("localhost:8480");
  EXPECT_EQ(Log().probes, std::vector<std::string>{"localhost:8480"});
  EXPECT_EQ(FakeKit::Now(), before);
}

TEST_F(LocalScoreServerTest, AStartedServerThatNeverAnswersIsWaitedForAboutTwoSeconds) {
  const uint32_t before = FakeKit::Now();
  // A bracketed IPv6 host reaches the server as the bare "::1", and the fake clock must advance by
  // between 2000 and 2100 ms.
  EnsureLocalScoreServer("[::1]:8480");
  ASSERT_EQ(Log().detachedStarts.size(), 1u);
  EXPECT_EQ(Log().detachedStarts[0].arguments[1], "::1");
  const uint32_t waited = FakeKit::Now() - before;
  EXPECT_GE(waited, 2000u);
  EXPECT_LE(waited, 2100u);
}

// A program asked to end (SIGTERM, SIGINT) starts no server.
TEST_F(LocalScoreServerTest, AProgramAskedToEndStartsNothing) {
  // The stop signal is raised before the call, and no probe is made at all.
  FakeKit::RaiseStopSignal();
  EnsureLocalScoreServer("127.0.0.1:8480");
  EXPECT_TRUE(Log().outsideCalls.empty());
}

TEST_F(LocalScoreServerTest, NoStartWithoutAFolderForTheDatabase) {
  fs::create_directories(data_);
  // A plain file where the "rotarix" folder should be makes creating the database folder fail.
  std::ofstream(data_ / "rotarix") << "a file where the folder should be";
  EnsureLocalScoreServer("127.0.0.1:8480");
  EXPECT_TRUE(Log().detachedStarts.empty());
}

}  // namespace
