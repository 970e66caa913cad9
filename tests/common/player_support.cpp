/*
 * Runs a test body as an ordinary player in a forked child: when the process is root, the child
 * drops to uid and gid 65534 first. The child writes the body's string into a pipe, and the parent
 * reads it until the pipe closes or the timeout passes, killing the child on timeout. The parent
 * then reaps the child and returns the text only if it exited with status 0. GiveToPlayer hands
 * prepared files to the same user, so the child can use them.
 */
#include "tests/common/player_support.h"

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace PlayerSupport {
namespace {

// The usual id of "nobody" and "nogroup" on Debian.
constexpr uid_t NobodyUid = 65534;
constexpr gid_t NobodyGid = 65534;

bool IsRoot() { return geteuid() == 0; }

bool BecomePlayer() {
  if (!IsRoot()) return true;
  // Supplementary groups and the gid are dropped while the process is still root, because after
  // setuid it could no longer change them.
  return setgroups(0, nullptr) == 0 && setgid(NobodyGid) == 0 && setuid(NobodyUid) == 0;
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    // A zero write or an error other than EINTR gives up silently, which leaves the parent with a
    // truncated answer.
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

// The child's answer, read until it closes its end or the time is up.
std::optional<std::string> ReadAnswer(int fd, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string answer;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The remaining time is recomputed on every pass, so retrying after EINTR never stretches the
    // deadline.
    if (left.count() <= 0) return std::nullopt;
    pollfd wait{fd, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // End of file means the child closed its end, so what was gathered so far is the answer; a
    // read error also returns it.
    if (got <= 0) return answer;
    answer.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace

uid_t PlayerUid() { return IsRoot() ? NobodyUid : getuid(); }
gid_t PlayerGid() { return IsRoot() ? NobodyGid : getgid(); }

void GiveToPlayer(const std::filesystem::path& path) {
  if (IsRoot()) lchown(path.c_str(), PlayerUid(), PlayerGid());
}

std::optional<std::string> RunAsPlayer(const std::function<std::string()>& body,
                                       std::chrono::milliseconds timeout) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  // Flushing before fork keeps buffered stdio output from being written a second time by the
  // child.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(pipeEnds[0]);
    if (!BecomePlayer()) _exit(3);
    WriteAll(pipeEnds[1], body());
    _exit(0);
  }
  close(pipeEnds[1]);
  std::optional<std::string> answer = ReadAnswer(pipeEnds[0], timeout);
  close(pipeEnds[0]);
  // The child is killed on timeout so that the waitpid below cannot block forever.
  if (!answer) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A killed child, or one that exited with code 3 after failing to become the player, gives
  // nothing.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return answer;
}

}  // namespace PlayerSupport
