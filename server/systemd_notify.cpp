/*
 * Sends a state message to the service manager as one datagram on a new Unix datagram socket,
 * which is closed again right after the send. NotifySystemd takes the socket address from the
 * environment and passes it to NotifyServiceManager.
 */
#include "server/systemd_notify.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

bool NotifyServiceManager(std::string_view socketAddress, std::string_view state, std::string& error) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Needs at least one character after the leading '/' or '@', and leaves sun_path room for the
  // name; the zeroed address then keeps a NUL byte right after a path.
  if (socketAddress.size() < 2 || socketAddress.size() >= sizeof address.sun_path ||
      (socketAddress.front() != '/' && socketAddress.front() != '@')) {
    error = "NOTIFY_SOCKET is not a socket address: " + std::string(socketAddress);
    return false;
  }
  std::memcpy(address.sun_path, socketAddress.data(), socketAddress.size());
  // An abstract address starts with a NUL byte instead of the '@', and its
  // length is exactly that of the name.
  if (address.sun_path[0] == '@') address.sun_path[0] = '\0';
  // A path's length also counts the NUL after it: "@ab" gives the offset plus 3, "/ab" the offset
  // plus 4.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socketAddress.size() +
                                             (socketAddress.front() == '/' ? 1 : 0));
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("cannot make a socket: ") + std::strerror(errno);
    return false;
  }
  const ssize_t sent = sendto(fd, state.data(), state.size(), MSG_NOSIGNAL,
                              reinterpret_cast<const sockaddr*>(&address), length);
  // Kept before close, which may overwrite errno.
  const int problem = errno;
  close(fd);
  if (sent != static_cast<ssize_t>(state.size())) {
    // Only the state's first line goes into the message, e.g. READY=1 out of "READY=1\nSTATUS=…".
    error = "cannot tell systemd " + std::string(state.substr(0, state.find('\n'))) + ": " +
            std::strerror(problem);
    return false;
  }
  return true;
}

bool NotifySystemd(std::string_view state, std::string& error) {
  const char* socketAddress = std::getenv("NOTIFY_SOCKET");
  if (!socketAddress || !*socketAddress) return true;
  return NotifyServiceManager(socketAddress, state, error);
}
