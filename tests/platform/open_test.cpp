// Starting programs and web addresses: by full path or through the desktop's
// opener, never through a shell, so nothing in the text can run a command.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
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

// The fields of /proc/<pid>/stat after the command name: state, ppid, pgrp,
// session, tty_nr, ...
std::vector<std::string> StatFields(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream after(text.substr(text.rfind(')') + 2));
  std::vector<std::string> fields;
  for (std::string field; after >> field;) fields.push_back(field);
  return fields;
}

// A process's open descriptors as "number target". An entry closed while the
// folder is read is left out.
std::set<std::string> OpenDescriptors(pid_t pid) {
  std::set<std::string> descriptors;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
    if (!error) descriptors.insert(entry.path().filename().string() + " " + target.string());
  }
  return descriptors;
}

std::string Comm(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

TEST(StartDetached, RunsTheProgramAloneInASessionOfItsOwnWithItsArgumentsAsGiven) {
  TempDirectory directory;
  const std::string record = (directory.Path() / "started.record").string();
  const std::string marker = (directory.Path() / "shell-ran").string();
  // A descriptor of ours that a careless start would hand on.
  const int ours = open("/dev/zero", O_RDONLY);
  ASSERT_GE(ours, 0);
  // The started shell records its pid and arguments, then becomes a sleep
  // that holds exactly the descriptors it was given.
  const std::string script = "printf '%s\\n' \"$$\" \"$@\" > '" + record + ".part'; mv '" + record +
                             ".part' '" + record + "'; exec sleep 60";
  const bool started = KFiles::StartDetached(
      "/bin/sh", {"-c", script, "sh", "two words", "; touch " + marker, "$(id)"});
  close(ours);
  ASSERT_TRUE(started);

  std::istringstream lines(WaitForRecord(record));
  std::string pidText;
  std::getline(lines, pidText);
  const pid_t pid = static_cast<pid_t>(std::atoi(pidText.c_str()));
  ASSERT_GT(pid, 0) << pidText;
  std::vector<std::string> arguments;
  for (std::string line; std::getline(lines, line);) arguments.push_back(line);
  EXPECT_EQ(arguments, (std::vector<std::string>{"two words", "; touch " + marker, "$(id)"}));
  EXPECT_FALSE(std::filesystem::exists(marker));

  for (int i = 0; i < 500 && Comm(pid) != "sleep"; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(Comm(pid), "sleep");
  const std::vector<std::string> stat = StatFields(pid);
  ASSERT_GE(stat.size(), 5u);
  EXPECT_NE(std::atoi(stat[1].c_str()), getpid()) << "still our child";
  EXPECT_NE(std::atoi(stat[3].c_str()), getsid(0)) << "still in our session";
  EXPECT_EQ(stat[4], "0") << "it has a terminal";
  const std::string proc = "/proc/" + std::to_string(pid);
  EXPECT_EQ(std::filesystem::read_symlink(proc + "/cwd"), "/");
  // Just after the exec the dynamic loader still holds the program's
  // libraries open for a moment: look again until only the given ones stay.
  const std::set<std::string> onlyTheGivenOnes{"0 /dev/null", "1 /dev/null", "2 /dev/null"};
  std::set<std::string> descriptors = OpenDescriptors(pid);
  for (int i = 0; i < 500 && descriptors != onlyTheGivenOnes; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    descriptors = OpenDescriptors(pid);
  }
  EXPECT_EQ(descriptors, onlyTheGivenOnes);
  kill(pid, SIGTERM);
}

TEST(StartDetached, FailsForAProgramThatCannotRun) {
  TempDirectory directory;
  const std::string notExecutable = directory.Write("server", {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'});
  chmod(notExecutable.c_str(), 0644);
  EXPECT_FALSE(KFiles::StartDetached((directory.Path() / "absent").string(), {}));
  EXPECT_FALSE(KFiles::StartDetached("sh", {"-c", "true"}));
  EXPECT_FALSE(KFiles::StartDetached("", {}));
  // Not even root may run a file without an execute bit.
  EXPECT_FALSE(KFiles::StartDetached(notExecutable, {}));
}

TEST(NetAnswers, TellsAListeningPortFromAClosedOne) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t size = sizeof address;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const int port = ntohs(address.sin_port);

  EXPECT_TRUE(KNet::Answers("127.0.0.1", port, 1000));
  EXPECT_TRUE(KNet::Answers("localhost", port, 1000));
  close(listener);
  EXPECT_FALSE(KNet::Answers("127.0.0.1", port, 1000));
  EXPECT_FALSE(KNet::Answers("127.0.0.1", 0, 1000));
}

}  // namespace
