// The player's configuration and data folders after the XDG rules, and the
// folders made for them.
#include "common/user_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/common/scoped_variable.h"

namespace {

namespace fs = std::filesystem;

// One environment setting, where nullopt leaves the variable unset, and the two folders expected
// from it.
struct FolderCase {
  std::optional<std::string> configHome, dataHome, home;
  std::string config, data;
};

// The last case shows the two variables are judged apart: an absolute XDG_CONFIG_HOME is used
// while the unset XDG_DATA_HOME falls back to HOME.
TEST(UserFolders, FollowTheXdgVariablesOrTheHomeFolder) {
  const FolderCase cases[] = {
      {"/cfg", "/dat", "/home/ann", "/cfg/rotarix", "/dat/rotarix"},
      {std::nullopt, std::nullopt, "/home/ann", "/home/ann/.config/rotarix",
       "/home/ann/.local/share/rotarix"},
      // Empty or relative values are ignored, as the XDG rules ask.
      {"", "", "/home/ann", "/home/ann/.config/rotarix", "/home/ann/.local/share/rotarix"},
      {"cfg", "dat", "/home/ann", "/home/ann/.config/rotarix", "/home/ann/.local/share/rotarix"},
      {"/cfg", std::nullopt, "/home/ann", "/cfg/rotarix", "/home/ann/.local/share/rotarix"},
  };
  // Each iteration's ScopedVariables restore the environment when the iteration ends, so no case
  // sees another's settings.
  for (const FolderCase& c : cases) {
    ScopedVariable config("XDG_CONFIG_HOME", c.configHome);
    ScopedVariable data("XDG_DATA_HOME", c.dataHome);
    ScopedVariable home("HOME", c.home);
    SCOPED_TRACE(c.configHome.value_or("(unset)") + " " + c.dataHome.value_or("(unset)"));
    EXPECT_EQ(UserConfigFolder(), c.config);
    EXPECT_EQ(UserDataFolder(), c.data);
  }
}

// A relative HOME is rejected like a relative XDG value; the result must then be absolute, and the
// test also accepts an empty result.
TEST(UserFolders, WithoutAUsableHomeTheAccountsHomeIsUsed) {
  ScopedVariable config("XDG_CONFIG_HOME", std::nullopt);
  ScopedVariable home("HOME", "relative/home");
  const std::string folder = UserConfigFolder();
  // The account's home from the user database, never the relative $HOME.
  EXPECT_EQ(folder.find("relative"), std::string::npos) << folder;
  if (!folder.empty()) {
    EXPECT_EQ(folder.front(), '/');
  }
}

TEST(UserFolders, MakeFoldersMakesPrivateParentsAndAcceptsAnExistingFolder) {
  // The pid in the name keeps test processes that run at the same time apart.
  const fs::path root = fs::temp_directory_path() / ("user_folders_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path deep = root / "a" / "b" / "rotarix";
  ASSERT_TRUE(MakeFolders(deep.string()));
  for (const fs::path& made : {root / "a", root / "a" / "b", deep}) {
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0);
    // Masking with 07777 keeps the setuid, setgid and sticky bits as well, so 0700 means
    // owner-only with none of them; the parents a and b are checked as well as the leaf.
    EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
  }
  // A second call on a folder that already exists must succeed.
  EXPECT_TRUE(MakeFolders(deep.string()));
  // A file in the way is not a folder.
  std::ofstream(root / "file") << "x";
  EXPECT_FALSE(MakeFolders((root / "file" / "rotarix").string()));
  // An empty path fails.
  EXPECT_FALSE(MakeFolders(""));
  fs::remove_all(root);
}

TEST(UserFolders, FolderOfAPath) {
  // The last component is dropped; a root-level path gives "/" and a bare name gives ".".
  EXPECT_EQ(FolderOf("/a/b/c"), "/a/b");
  EXPECT_EQ(FolderOf("/c"), "/");
  EXPECT_EQ(FolderOf("c"), ".");
}

}  // namespace
