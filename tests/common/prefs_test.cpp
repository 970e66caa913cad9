// "prefs": the reading rules for every file length, the exact bytes written
// and a write that is all or nothing.
#include "common/prefs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fake_kit/fake_kit.h"

namespace {

namespace fs = std::filesystem;

// Fixture that gives each test its own empty install directory, registered with the fake kit, and
// the path of the "prefs" file inside it; the tests expect ReadPrefs and WritePrefs to use that
// file.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset comes first, so that install directory and logs from an earlier test are cleared
    // before the new directory is set.
    FakeKit::Reset();
    // Unique per process (several builds may run their tests at once) and
    // per test; parameterised test names hold a '/'.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised name such as "TakesOnlyWholeFields/3" becomes "TakesOnlyWholeFields_3", a
    // single path component.
    std::replace(test.begin(), test.end(), '/', '_');
    dir_ = fs::temp_directory_path() / ("prefs_test_" + std::to_string(getpid()) + "_" + test);
    // Clears anything an earlier crashed run with the same pid and test name left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    FakeKit::SetInstallDir(dir_.string());
    path_ = (dir_ / "prefs").string();
  }
  void TearDown() override {
    fs::remove_all(dir_);
    FakeKit::Reset();
  }

  // Truncates the file and writes the raw bytes; the temporary stream is closed at the end of the
  // statement, before the code under test reads the file.
  void WriteBytes(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }

  std::string ReadBytes() {
    std::ifstream file(path_, std::ios::binary);
    // A missing file reads as an empty string.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // Everything in the directory apart from "prefs" (a temporary file left behind).
  std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      // Any other entry, such as a temporary file that was neither renamed nor removed, makes the
      // list non-empty.
      if (entry.path().filename() != "prefs") names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path dir_;
  std::string path_;
};

// Values above 127, such as 0xFE, become negative chars but keep their bit pattern in the string.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

// One file content and the two fields ReadPrefs is expected to return for it; what labels any
// failure.
struct ReadCase {
  const char* what;
  std::string bytes;
  int32_t windowed;
  int32_t online;
};

class PrefsReadTest : public PrefsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PrefsReadTest, TakesOnlyWholeFields) {
  WriteBytes(GetParam().bytes);
  const Prefs prefs = ReadPrefs();
  EXPECT_EQ(prefs.windowed, GetParam().windowed) << GetParam().what;
  EXPECT_EQ(prefs.online, GetParam().online) << GetParam().what;
}

// The 7-byte case gives windowed 1 from bytes 0-3, but online stays 0 because only three of its
// four bytes exist. The last case reads 78 56 34 12 as 0x12345678 and FE FF FF FF as -2, so values
// are neither clamped to 0 or 1 nor treated as unsigned.
INSTANTIATE_TEST_SUITE_P(
    Lengths, PrefsReadTest,
    ::testing::Values(
        ReadCase{"empty", "", 0, 0},
        ReadCase{"3 bytes", Bytes({1, 0, 0}), 0, 0},
        ReadCase{"4 bytes: windowed only", Bytes({1, 0, 0, 0}), 1, 0},
        ReadCase{"7 bytes: online cut short", Bytes({1, 0, 0, 0, 1, 0, 0}), 1, 0},
        ReadCase{"8 bytes", Bytes({0, 0, 0, 0, 1, 0, 0, 0}), 0, 1},
        ReadCase{"12 bytes: the rest ignored", Bytes({1, 0, 0, 0, 1, 0, 0, 0, 9, 9, 9, 9}), 1, 1},
        ReadCase{"2 in windowed", Bytes({2, 0, 0, 0, 0, 0, 0, 0}), 2, 0},
        ReadCase{"2 in online", Bytes({0, 0, 0, 0, 2, 0, 0, 0}), 0, 2},
        ReadCase{"little-endian, signed", Bytes({0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF}),
                 0x12345678, -2}));

TEST_F(PrefsTest, MissingOrUnreadableFileGivesDefaults) {
  const Prefs missing = ReadPrefs();
  EXPECT_EQ(missing.windowed, 0);
  EXPECT_EQ(missing.online, 0);
  // A directory named "prefs" exists but cannot be read as a file, and must still give zeros.
  fs::create_directory(path_);  // "prefs" that cannot be read as a file
  const Prefs directory = ReadPrefs();
  EXPECT_EQ(directory.windowed, 0);
  EXPECT_EQ(directory.online, 0);
}

// Twelve old bytes of 0x55 must give way to exactly eight, so a write that kept the old length
// would leave four stray bytes.
TEST_F(PrefsTest, WritesExactlyEightLittleEndianBytesOverAnyOldFile) {
  WriteBytes(std::string(12, '\x55'));
  ASSERT_TRUE(WritePrefs({1, -2}));
  EXPECT_EQ(ReadBytes(), Bytes({1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_TRUE(Leftovers().empty());

  ASSERT_TRUE(WritePrefs({0x12345678, 0}));
  const Prefs back = ReadPrefs();
  EXPECT_EQ(back.windowed, 0x12345678);
  EXPECT_EQ(back.online, 0);
}

// With the limit at 4 bytes, only half of the 8 bytes fit; the old file must survive, which holds
// when the new bytes go to a separate file that replaces "prefs" only after a full write.
TEST_F(PrefsTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
  const std::string good = Bytes({1, 0, 0, 0, 1, 0, 0, 0});
  WriteBytes(good);

  // The file size limit cuts the write off half way, as a full disk would.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; ignoring it
  // makes the write fail with an error instead.
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit limit{}, saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  limit = saved;
  // Only the soft limit is lowered, so it can be raised back to saved without privileges.
  limit.rlim_cur = 4;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const bool written = WritePrefs({0, 0});
  // The limit covers the whole process, so it is restored before anything else writes a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(), good);
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(PrefsTest, WriteThatCannotReplacePrefsFailsCleanly) {
  fs::create_directory(path_);  // rename cannot put a file over a directory
  EXPECT_FALSE(WritePrefs({1, 1}));
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_TRUE(Leftovers().empty());

  // A missing parent folder must also make the write fail.
  EXPECT_FALSE(WritePrefsFile((dir_ / "no-such-dir" / "prefs").string(), {1, 1}));
}

}  // namespace
