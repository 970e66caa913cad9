// Starting programs and web addresses: by full path or through the desktop's
// opener, never through a shell, so nothing in the text can run a command.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "picture_files_support.h"
#include "platform/kit.h"

namespace {

// A script that writes its working directory and each argument, one a line,
// to a file beside it.
std::string WriteRecordingScript(const TempDirectory& directory, const std::string& name) {
  const std::string record = (directory.Path() / (name + ".record")).string();
  const std::string script = "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                             record + ".part'\nmv '" + record + ".part' '" + record + "'\n";
  const std::string path = directory.Write(name, std::vector<std::uint8_t>(script.begin(), script.end()));
  chmod(path.c_str(), 0755);
  return record;
}

// What the started program recorded, once it has (up to a few seconds).
std::string WaitForRecord(const std::string& record) {
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(record);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "(never started)";
}

TEST(OpenTarget, StartsAProgramByItsFullPathInItsOwnDirectory) {
  TempDirectory directory;
  const std::string record = WriteRecordingScript(directory, "game");
  ASSERT_TRUE(KFiles::Open((directory.Path() / "game").string().c_str(), true));
  const std::string canonical = std::filesystem::canonical(directory.Path()).string();
  EXPECT_EQ(WaitForRecord(record), canonical + "\n");
}

TEST(OpenTarget, RefusesWhatIsNotAFullProgramPath) {
  TempDirectory directory;
  EXPECT_FALSE(KFiles::Open("game", false));
  EXPECT_FALSE(KFiles::Open("", false));
  EXPECT_FALSE(KFiles::Open((directory.Path() / "absent").string().c_str(), false));
}

TEST(OpenTarget, HandsAWebAddressToTheOpenerAsOneArgument) {
  TempDirectory directory;
  const std::string record = WriteRecordingScript(directory, "xdg-open");
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (directory.Path().string() + ":" + oldPath).c_str(), 1);
  const std::string marker = (directory.Path() / "shell-ran").string();
  const std::string address = "http://127.0.0.1:8480/highscores/rotarix/?a=1&b=2; touch " + marker + " $(id)";

  const bool started = KFiles::Open(address.c_str(), true);
  setenv("PATH", oldPath.c_str(), 1);

  ASSERT_TRUE(started);
  const std::string recorded = WaitForRecord(record);
  EXPECT_NE(recorded.find("\n" + address + "\n"), std::string::npos) << recorded;
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
