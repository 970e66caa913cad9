// KNet::Answers: a plain non-blocking TCP connect with a time limit.
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/kit.h"

namespace {

using Clock = std::chrono::steady_clock;

// Whether one address accepts a connection before the deadline.
bool Connects(const addrinfo& address, Clock::time_point deadline) {
  // The socket is non-blocking, so connect returns at once with EINPROGRESS, and the wait that
  // follows can be bounded by the deadline.
  const int fd = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                        address.ai_protocol);
  if (fd < 0) return false;
  bool connected = connect(fd, address.ai_addr, address.ai_addrlen) == 0;
  if (!connected && errno == EINPROGRESS) {
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd wait{fd, POLLOUT, 0};
      // A deadline already past still polls once with a zero timeout, so a connection that has
      // already completed is still seen.
      const int ready = poll(&wait, 1, left > 0 ? static_cast<int>(left) : 0);
      // When a signal interrupts poll, the loop recomputes the time left and waits again.
      if (ready < 0 && errno == EINTR) continue;
      if (ready > 0) {
        int problem = 0;
        socklen_t size = sizeof problem;
        // Writability only means the attempt has finished; SO_ERROR tells a success from a
        // refusal.
        connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &problem, &size) == 0 && problem == 0;
      }
      break;
    }
  }
  close(fd);
  return connected;
}

}  // namespace

bool KNet::Answers(const std::string& host, int port, uint32_t timeoutMs) {
  if (port <= 0 || port > 65535) return false;
  // One deadline is shared by every resolved address, so timeoutMs bounds all the connection
  // attempts together, not each one.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* addresses = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) != 0) return false;
  bool answers = false;
  // Addresses are tried in the resolver's order and stop at the first that connects.
  for (const addrinfo* address = addresses; address && !answers; address = address->ai_next) {
    answers = Connects(*address, deadline);
  }
  freeaddrinfo(addresses);
  return answers;
}
