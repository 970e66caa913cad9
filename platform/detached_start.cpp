// KFiles::StartDetached: a double fork, so the started program is no child
// of ours (nothing to reap, and it is not ended with us), in a session of its
// own so no terminal can reach it.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/kit.h"

namespace {

// The descriptor on which the grandchild reports a failed exec; it closes
// by itself when the exec succeeds.
constexpr int ReportFd = 3;

// Only async-signal-safe calls from here on: the parent may have threads.
[[noreturn]] void RunGrandchild(const char* program, char* const* argv, int reportFd,
                                int highestFd) {
  const int null = open("/dev/null", O_RDWR);
  if (null < 0) _exit(127);
  for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
  if (reportFd != ReportFd) {
    dup3(reportFd, ReportFd, O_CLOEXEC);
  }
  if (close_range(ReportFd + 1, ~0U, 0) != 0) {
    for (int fd = ReportFd + 1; fd <= highestFd; ++fd) close(fd);
  }
  if (chdir("/") != 0) _exit(127);
  // Start with the signals as a fresh program has them.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaction(signal, &standard, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(program, argv);
  const int problem = errno;
  ssize_t ignored = write(ReportFd, &problem, sizeof problem);
  (void)ignored;
  _exit(127);
}

int HighestDescriptor() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 4095;
  return static_cast<int>(limit.rlim_cur > 65535 ? 65535 : limit.rlim_cur) - 1;
}

}  // namespace

bool KFiles::StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  if (program.empty() || program[0] != '/') {
    std::fprintf(stderr, "Not a program path: %s\n", program.c_str());
    return false;
  }
  // Everything the children need is made before the fork.
  std::vector<std::string> strings{program};
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : strings) argv.push_back(text.data());
  argv.push_back(nullptr);
  const int highestFd = HighestDescriptor();

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    if (setsid() < 0) _exit(127);
    // The grandchild is no session leader, so it can never take a terminal.
    const pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 127 : 0);
    RunGrandchild(argv[0], argv.data(), report[1], highestFd);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int problem = 0;
  ssize_t got = 0;
  while ((got = read(report[0], &problem, sizeof problem)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  if (got == static_cast<ssize_t>(sizeof problem)) {
    errno = problem;
    std::perror(("Could not start " + program).c_str());
    return false;
  }
  return true;
}
