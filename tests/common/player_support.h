// Running a piece of a test as an ordinary player. Folder permissions only
// mean something to a user who is not root, and the tests often run as root
// (CI does): then the piece runs as "nobody" in a child process. As anyone
// else it runs as that user, also in a child, so a piece that blocks is
// ended instead of hanging the test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace PlayerSupport {

// The user the pieces run as: this process's own, or nobody when root.
uid_t PlayerUid();
gid_t PlayerGid();

// Makes the path (not what a link points to) the player's, when it is not.
void GiveToPlayer(const std::filesystem::path& path);

// Runs body as the player in a child process and returns what it returned;
// nothing when the child failed or did not end within the timeout (it is
// then killed).
std::optional<std::string> RunAsPlayer(const std::function<std::string()>& body,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace PlayerSupport
