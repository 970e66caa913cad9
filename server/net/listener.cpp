/*
 * Opens a non-blocking listening socket on the first resolved address that binds and listens,
 * records the port actually bound, and registers itself with the event loop. On each readiness
 * report it accepts up to 128 connections, handing each descriptor and its peer's address to the
 * accept function. When the process runs out of descriptors or memory, it stops watching the
 * socket until ResumeIfPaused watches it for readable again.
 */
#include "server/net/listener.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "server/net/client_address.h"

namespace {

// Connections accepted on one wake-up; the rest wait for the next.
constexpr int MostAcceptsPerWake = 128;

std::string PeerAddress(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  }
  // When CanonicalAddress gives nothing, inet_ntop's text is used; a family other than IPv4 or
  // IPv6 leaves it empty.
  return CanonicalAddress(text).value_or(text);
}

}  // namespace

Listener::~Listener() {
  if (fd_ >= 0) close(fd_);
}

bool Listener::Listen(const std::string& address, int requestedPort, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(requestedPort);
  if (const int problem = getaddrinfo(address.c_str(), service.c_str(), &hints, &found); problem != 0) {
    error = "cannot listen on " + address + ": " + gai_strerror(problem);
    return false;
  }
  // Stops at the first address that works; when none does, error holds the last failure.
  for (addrinfo* candidate = found; candidate && fd_ < 0; candidate = candidate->ai_next) {
    const int fd = socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, candidate->ai_addr, candidate->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0) {
      fd_ = fd;
    } else {
      error = "cannot listen on " + address + ":" + service + ": " + std::strerror(errno);
      close(fd);
    }
  }
  freeaddrinfo(found);
  if (fd_ < 0) return false;
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &length);
  // With port 0 requested, this reads back the port the kernel chose.
  port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                            : reinterpret_cast<sockaddr_in&>(bound).sin_port);
  loop_.Watch(fd_, IoEvent::Readable, *this);
  return true;
}

void Listener::Close() {
  if (fd_ < 0) return;
  // Forget comes before close so that no event still pending for the old descriptor reaches this
  // listener.
  loop_.Forget(fd_);
  close(fd_);
  fd_ = -1;
  paused_ = false;
}

void Listener::ResumeIfPaused() {
  if (!paused_) return;
  paused_ = false;
  loop_.Change(fd_, IoEvent::Readable);
}

void Listener::OnReady(int, std::uint32_t) {
  // The cap lets other descriptors be served; connections left waiting keep the socket readable,
  // so the next wait reports it again.
  for (int accepted = 0; accepted < MostAcceptsPerWake; ++accepted) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int fd = accept4(fd_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // These count against the cap but do not end the round.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        paused_ = true;
        // Any other error, such as no connection left to take, just ends the round.
        loop_.Change(fd_, IoEvent::None);
      }
      return;
    }
    accepted_(fd, PeerAddress(address));
  }
}
