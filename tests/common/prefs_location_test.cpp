// Where "prefs" is read and written: beside the programs when the player may
// write there, otherwise in the player's own configuration folder, with the
// file beside the programs as a default. Special files count as missing and
// never block; links are written through. Every case runs as an ordinary
// player, since root may write anywhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/prefs.h"
#include "tests/common/player_support.h"
#include "tests/fake_kit/fake_kit.h"

namespace {

namespace fs = std::filesystem;
using PlayerSupport::GiveToPlayer;
using PlayerSupport::RunAsPlayer;

// What stands at a "prefs" path before the case runs. Files hold
// (windowed, 1); a link's target file holds (3, 1).
enum class Entry { None, File7, File9, Fifo, Folder, LinkToFile, DanglingLink, LinkToDevice };

// The value the link's target file holds before a case runs; Describe reports it as "3".
constexpr int32_t LinkTargetValue = 3;
// The windowed value WritePrefs is given, so "5" in an after column shows where the write landed.
constexpr int32_t WrittenValue = 5;

// One row of the location table; 0, 0 as the read result means no file was readable.
struct LocationCase {
  const char* what;
  bool programsWritable;
  Entry beside;
  Entry user;
  int32_t readWindowed, readOnline;  // what ReadPrefs gives
  bool written;                      // what WritePrefs({5, 1}) says
  const char* besideAfter;           // "-" absent, "7"/"5"... a file holding (n, 1),
  const char* userAfter;             // "fifo", "folder", "link" (still a link)
  const char* targetAfter;           // the link target's value, "-" without one
};

// Lets gtest print a case by its description instead of its raw bytes.
void PrintTo(const LocationCase& c, std::ostream* out) { *out << c.what; }

// Each field is written as 4 bytes, least significant byte first, so Bytes(7, 1) is 07 00 00 00 01
// 00 00 00.
std::string Bytes(int32_t windowed, int32_t online) {
  std::string bytes;
  for (int32_t field : {windowed, online}) {
    for (int shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<char>((static_cast<uint32_t>(field) >> shift) & 0xFF));
    }
  }
  return bytes;
}

class PrefsLocationTest : public ::testing::TestWithParam<LocationCase> {
 protected:
  // Each case gets its own folder, named with the process id and the test name (with '/'
  // replaced), and the root is opened to group and others so the player can pass through it.
  void SetUp() override {
    FakeKit::Reset();
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    root_ = fs::temp_directory_path() / ("prefs_location_" + std::to_string(getpid()) + "_" + test);
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    programs_ = root_ / "programs";
    config_ = root_ / "config";
    elsewhere_ = root_ / "elsewhere";
    for (const fs::path& folder : {programs_, config_, elsewhere_}) fs::create_directories(folder);
    // The programs folder acts as the install folder, the place where the file "beside the
    // programs" is looked for.
    FakeKit::SetInstallDir(programs_.string());
  }

  void TearDown() override {
    // Write permission is restored first, because a read-only case removed it and remove_all could
    // not delete the folder's entries otherwise.
    fs::permissions(programs_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
    FakeKit::Reset();
  }

  void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  void Place(const fs::path& path, Entry entry) {
    fs::create_directories(path.parent_path());
    switch (entry) {
      case Entry::None: return;
      case Entry::File7: WriteFile(path, Bytes(7, 1)); break;
      case Entry::File9: WriteFile(path, Bytes(9, 1)); break;
      // A failed ASSERT here only returns from Place, not from the test.
      case Entry::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); break;
      case Entry::Folder: fs::create_directory(path); break;
      case Entry::LinkToFile:
        // A link's target is created and handed to the player before the link itself is made.
        WriteFile(Target(), Bytes(LinkTargetValue, 1));
        GiveToPlayer(Target());
        fs::create_symlink(Target(), path);
        break;
      case Entry::DanglingLink: fs::create_symlink(elsewhere_ / "nothing", path); break;
      case Entry::LinkToDevice: fs::create_symlink("/dev/urandom", path); break;
    }
    // GiveToPlayer uses lchown, so for a link it is the link that changes owner, not its target;
    // Entry::None returned earlier, so nothing is handed over then.
    GiveToPlayer(path);
  }

  fs::path Target() const { return elsewhere_ / "prefs-target"; }

  // "-", "fifo", "folder", "link", or the first field of a file holding (n, 1).
  static std::string Describe(const fs::path& path) {
    // symlink_status does not follow links, so any link, dangling or not, reports "link" rather
    // than its target's kind.
    const fs::file_status status = fs::symlink_status(path);
    if (!fs::exists(status)) return "-";
    if (fs::is_symlink(status)) return "link";
    if (fs::is_fifo(status)) return "fifo";
    if (fs::is_directory(status)) return "folder";
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Only the contents (3, 1), (5, 1), (7, 1) and (9, 1) are recognised; anything else, including
    // a truncated file, reads as "other bytes".
    for (int32_t value : {3, 5, 7, 9}) {
      if (bytes == Bytes(value, 1)) return std::to_string(value);
    }
    return "other bytes";
  }

  fs::path root_, programs_, config_, elsewhere_;
};

TEST_P(PrefsLocationTest, ReadsAndWritesWhereThePlayerMay) {
  const LocationCase& c = GetParam();
  Place(programs_ / "prefs", c.beside);
  Place(config_ / "rotarix" / "prefs", c.user);
  for (const fs::path& folder :
       {root_, programs_, config_, config_ / "rotarix", elsewhere_}) {
    if (fs::exists(folder)) GiveToPlayer(folder);
  }
  // Write bits are removed for everyone; this only binds the player, which is why the body runs
  // through RunAsPlayer.
  if (!c.programsWritable) {
    fs::permissions(programs_, fs::perms::owner_write | fs::perms::group_write |
                                   fs::perms::others_write, fs::perm_options::remove);
  }

  const std::string configHome = config_.string();
  // The body runs in the child, so setting XDG_CONFIG_HOME there leaves the test process's own
  // environment unchanged; the answer is "windowed online written", with written printed as 1 or
  // 0.
  const std::optional<std::string> answer = RunAsPlayer([&configHome] {
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    const Prefs read = ReadPrefs();
    const bool written = WritePrefs({WrittenValue, 1});
    std::ostringstream out;
    out << read.windowed << ' ' << read.online << ' ' << written;
    return out.str();
  });
  // There is no answer when the child failed to become the player, exited with a nonzero status,
  // or blocked past the timeout, for example on opening a FIFO.
  ASSERT_TRUE(answer.has_value()) << c.what << ": the player's run failed or blocked";

  std::istringstream in(*answer);
  int32_t windowed = -1, online = -1;
  bool written = false;
  in >> windowed >> online >> written;
  EXPECT_EQ(windowed, c.readWindowed) << c.what;
  EXPECT_EQ(online, c.readOnline) << c.what;
  EXPECT_EQ(written, c.written) << c.what;
  EXPECT_EQ(Describe(programs_ / "prefs"), c.besideAfter) << c.what;
  EXPECT_EQ(Describe(config_ / "rotarix" / "prefs"), c.userAfter) << c.what;
  EXPECT_EQ(Describe(Target()), c.targetAfter) << c.what;
  // Nothing else is left in the folders: no temporary file of a failed write.
  for (const fs::path& folder : {programs_, config_ / "rotarix", elsewhere_}) {
    if (!fs::is_directory(folder)) continue;
    for (const auto& item : fs::directory_iterator(folder)) {
      const std::string name = item.path().filename().string();
      EXPECT_TRUE(name == "prefs" || name == "prefs-target") << c.what << ": left " << item.path();
    }
  }
}

// Names for the programsWritable column of the table below.
constexpr bool Writable = true, ReadOnly = false;

// For example, in "installed, the player's file" the programs folder is read-only with 7 beside it
// and 9 in the user folder, so the read gives 9, 1, the write turns the user file into 5, and the
// file beside stays 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsLocationTest,
    ::testing::Values(
        // A folder the player may write to: exactly the file beside the programs.
        LocationCase{"build tree", Writable, Entry::File7, Entry::None, 7, 1, true, "5", "-", "-"},
        LocationCase{"build tree, a player's file is not looked at", Writable, Entry::File7,
                     Entry::File9, 7, 1, true, "5", "9", "-"},
        LocationCase{"build tree, first run", Writable, Entry::None, Entry::None, 0, 0, true, "5",
                     "-", "-"},
        // A system-wide install: the player's own file, the one beside as a default.
        LocationCase{"installed, the player's file", ReadOnly, Entry::File7, Entry::File9, 9, 1,
                     true, "7", "5", "-"},
        LocationCase{"installed, the packager's default", ReadOnly, Entry::File7, Entry::None, 7,
                     1, true, "7", "5", "-"},
        LocationCase{"installed, first run makes the player's folder", ReadOnly, Entry::None,
                     Entry::None, 0, 0, true, "-", "5", "-"},
        // Special files count as missing, are never opened and never replaced.
        LocationCase{"installed, the player's prefs a FIFO", ReadOnly, Entry::File7, Entry::Fifo,
                     7, 1, false, "7", "fifo", "-"},
        LocationCase{"installed, a FIFO beside", ReadOnly, Entry::Fifo, Entry::None, 0, 0, true,
                     "fifo", "5", "-"},
        LocationCase{"build tree, a FIFO beside", Writable, Entry::Fifo, Entry::None, 0, 0, false,
                     "fifo", "-", "-"},
        LocationCase{"build tree, a folder beside", Writable, Entry::Folder, Entry::None, 0, 0,
                     false, "folder", "-", "-"},
        LocationCase{"build tree, a link to a device", Writable, Entry::LinkToDevice, Entry::None,
                     0, 0, false, "link", "-", "-"},
        // Links keep pointing where they point: read and written through.
        LocationCase{"build tree, a link beside", Writable, Entry::LinkToFile, Entry::None, 3, 1,
                     true, "link", "-", "5"},
        LocationCase{"installed, the player's prefs a link", ReadOnly, Entry::File7,
                     Entry::LinkToFile, 3, 1, true, "7", "link", "5"},
        LocationCase{"build tree, a link to nothing", Writable, Entry::DanglingLink, Entry::None,
                     0, 0, false, "link", "-", "-"}),
    [](const ::testing::TestParamInfo<LocationCase>& info) {
      // Every character that is not a letter or digit becomes '_', since parameter names may hold
      // only those; "build tree, first run" becomes "build_tree__first_run".
      std::string name = info.param.what;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(PrefsLocation, WithoutAPlayerFolderOnlyTheFileBesideIsUsed) {
  // LocatePrefs only builds paths: the file beside is the given folder plus "/prefs", and an empty
  // player folder gives an empty userFile.
  const PrefsLocation location = LocatePrefs("/no/such/folder", "");
  EXPECT_EQ(location.besideFile, "/no/such/folder/prefs");
  EXPECT_EQ(location.userFile, "");
  const PrefsLocation installed = LocatePrefs("/no/such/folder", "/home/ann/.config/rotarix");
  EXPECT_EQ(installed.userFile, "/home/ann/.config/rotarix/prefs");
}

}  // namespace
