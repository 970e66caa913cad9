// The listening socket: bound to an address and port, it hands every
// connection that comes, with its peer's address, to whoever admits them.
#pragma once

#include <functional>
#include <string>

#include "server/net/event_loop.h"

class Listener final : public IoWatcher {
 public:
  // Called with the accepted (non-blocking) descriptor and the peer's
  // address as text; the callee owns the descriptor.
  using AcceptFunction = std::function<void(int fd, std::string peer)>;

  Listener(EventLoop& loop, AcceptFunction accepted) : loop_(loop), accepted_(std::move(accepted)) {}
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // Binds and listens, and watches for connections in the loop; port 0
  // picks a free port. False with the reason.
  bool Listen(const std::string& address, int port, std::string& error);
  int Port() const { return port_; }

  // Accepts nothing more: the socket is closed.
  void Close();
  // Having run out of descriptors, the listener stops watching for
  // connections (rather than being woken for the same waiting connection
  // again and again); this starts it again.
  void ResumeIfPaused();

  void OnReady(int fd, std::uint32_t events) override;

 private:
  EventLoop& loop_;
  AcceptFunction accepted_;
  int fd_ = -1;
  int port_ = 0;
  bool paused_ = false;
};
