// Readiness to systemd: the state reaches a datagram socket named as
// NOTIFY_SOCKET names it, a path or an abstract name, and an address that
// is none is refused rather than sent anywhere.
#include "server/systemd_notify.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "temp_database.h"

namespace {

// A datagram socket like systemd's, bound to a path or (starting with '@')
// an abstract name.
class NotifySocket {
 public:
  // Binds at construction and records whether binding worked, so a test can check Bound before
  // sending; the socket is closed with the object.
  explicit NotifySocket(const std::string& name) {
    fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.data(), name.size());
    // For an abstract name, the '@' becomes the leading NUL byte the kernel expects.
    if (name[0] == '@') address.sun_path[0] = '\0';
    // An abstract name's length counts exactly its bytes. A path adds one for the terminating NUL,
    // which address{} already zeroed.
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + (name[0] == '@' ? 0 : 1));
    bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0;
    // A five-second receive timeout makes a missing datagram fail the test instead of hanging it.
    const timeval wait{5, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~NotifySocket() { close(fd_); }
  bool Bound() const { return bound_; }
  std::string Receive() {
    char buffer[512];
    const ssize_t count = recv(fd_, buffer, sizeof buffer, 0);
    // A timeout or error yields an empty string, which no expected state equals.
    return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : "";
  }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

TEST(SystemdNotify, SendsTheStateToAPathOrAnAbstractSocket) {
  TempDatabase folder;
  const std::string path = (folder.Folder() / "notify").string();
  // The process id keeps this abstract name apart from those of other test processes running at
  // the same time.
  const std::string abstract = "@rotarix-notify-test-" + std::to_string(getpid());
  for (const std::string& name : {path, abstract}) {
    NotifySocket listening(name);
    ASSERT_TRUE(listening.Bound()) << name;
    std::string error;
    ASSERT_TRUE(NotifyServiceManager(name, "READY=1\nSTATUS=listening on 127.0.0.1:8480", error)) << error;
    EXPECT_EQ(listening.Receive(), "READY=1\nSTATUS=listening on 127.0.0.1:8480") << name;
    ASSERT_TRUE(NotifyServiceManager(name, "STOPPING=1", error)) << error;
    EXPECT_EQ(listening.Receive(), "STOPPING=1") << name;
  }
}

TEST(SystemdNotify, ReadsTheSocketFromTheEnvironmentAndSaysWhenItFails) {
  TempDatabase folder;
  const std::string path = (folder.Folder() / "notify").string();
  NotifySocket listening(path);
  ASSERT_TRUE(listening.Bound());
  std::string error;
  ::unsetenv("NOTIFY_SOCKET");
  // Without NOTIFY_SOCKET there is no one to tell, so NotifySystemd succeeds without sending.
  EXPECT_TRUE(NotifySystemd("READY=1", error)) << "outside systemd nothing is sent, and that is no failure";
  ::setenv("NOTIFY_SOCKET", path.c_str(), 1);
  EXPECT_TRUE(NotifySystemd("READY=1", error)) << error;
  EXPECT_EQ(listening.Receive(), "READY=1");
  ::setenv("NOTIFY_SOCKET", (folder.Folder() / "gone").c_str(), 1);
  // A path with no socket bound fails, and the error names the state that could not be sent.
  EXPECT_FALSE(NotifySystemd("READY=1", error));
  EXPECT_NE(error.find("cannot tell systemd READY=1"), std::string::npos) << error;
  ::unsetenv("NOTIFY_SOCKET");
  // A relative path, a lone '@', a single character and an empty name are each refused without
  // sending.
  for (const char* bad : {"relative/path", "@", "x", ""}) {
    error.clear();
    EXPECT_FALSE(NotifyServiceManager(bad, "READY=1", error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  // sun_path is 108 bytes on Linux, so a 201-byte path cannot fit.
  EXPECT_FALSE(NotifyServiceManager("/" + std::string(200, 'a'), "READY=1", error))
      << "longer than a socket address";
}

}  // namespace
