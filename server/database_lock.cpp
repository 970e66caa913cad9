/*
 * Takes an exclusive flock on the file beside the database without waiting, and returns an object
 * whose lifetime is the lock's. Take reports Locked, HeldByAnother or Failed through outcome, with
 * a message in error, and the destructor's close releases the lock.
 */
#include "server/database_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string LockFileFor(const std::string& databasePath) { return databasePath + ".lock"; }

std::unique_ptr<DatabaseLock> DatabaseLock::Take(const std::string& databasePath, Outcome& outcome,
                                                 std::string& error) {
  const std::string path = LockFileFor(databasePath);
  // Never through a link: the lock file must be the one beside the database.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    outcome = Outcome::Failed;
    error = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  int result = 0;
  // A signal that interrupts the call is not an answer, so the lock is tried again. Any other
  // failure ends the loop with errno intact.
  while ((result = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result != 0) {
    // errno is kept before close, which may overwrite it.
    const int problem = errno;
    close(fd);
    if (problem == EWOULDBLOCK) {
      outcome = Outcome::HeldByAnother;
      error = "another rotarix-score-server already serves " + databasePath;
    } else {
      outcome = Outcome::Failed;
      error = "cannot lock " + path + ": " + std::strerror(problem);
    }
    return nullptr;
  }
  outcome = Outcome::Locked;
  return std::unique_ptr<DatabaseLock>(new DatabaseLock(fd));
}

DatabaseLock::~DatabaseLock() { close(fd_); }
