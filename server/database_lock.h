// One server per database: two servers on one SQLite file would each judge
// results against their own view of a table. The lock is an flock on
// "<database>.lock", so it goes with the process, however it ends.
#pragma once

#include <memory>
#include <string>

class DatabaseLock {
 public:
  enum class Outcome { Locked, HeldByAnother, Failed };

  // Takes the lock for the database at databasePath without waiting.
  static std::unique_ptr<DatabaseLock> Take(const std::string& databasePath, Outcome& outcome,
                                            std::string& error);
  ~DatabaseLock();
  DatabaseLock(const DatabaseLock&) = delete;
  DatabaseLock& operator=(const DatabaseLock&) = delete;

 private:
  explicit DatabaseLock(int fd) : fd_(fd) {}
  int fd_;
};

// The lock file beside a database.
std::string LockFileFor(const std::string& databasePath);
