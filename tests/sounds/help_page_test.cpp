// The detailed help page delivered in the installation folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads the file as raw bytes. A missing file yields an empty string, and the first test's
// ASSERT_FALSE stops on that.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HelpPage, IsTitledAndSelfContained) {
  const std::string page = ReadWhole(std::filesystem::path(ROTARIX_SOURCE_DIR) / "data" / "help.html");
  ASSERT_FALSE(page.empty());
  EXPECT_NE(page.find("<title>Rotarix \xE2\x80\x94 Help</title>"), std::string::npos);
  EXPECT_NE(page.find("charset=\"utf-8\""), std::string::npos);
  // Opened from the installation folder, possibly offline: nothing may be
  // fetched from elsewhere.
  for (const char* external : {"http:", "https:", "src=", "<link", "@import", "url(", "<script"}) {
    EXPECT_EQ(page.find(external), std::string::npos) << external;
  }
}

TEST(HelpPage, TheBuildCopiesItIntoTheInstallationFolder) {
  const std::string source = ReadWhole(std::filesystem::path(ROTARIX_SOURCE_DIR) / "data" / "help.html");
  const std::string installed = ReadWhole(std::filesystem::path(ROTARIX_INSTALL_TREE) / "help.html");
  // Compares the two files byte for byte, so a stale installed copy fails.
  EXPECT_EQ(installed, source) << "build the installation_data target";
}

}  // namespace
