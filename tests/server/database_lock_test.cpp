// One server per database: the lock is taken once, refused to a second
// taker while held, free again once released, and never taken through a
// link planted in place of the lock file.
#include "server/database_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/server/temp_database.h"

namespace {

TEST(DatabaseLock, OneHolderAtATime) {
  TempDatabase database;
  DatabaseLock::Outcome outcome = DatabaseLock::Outcome::Failed;
  std::string error;
  auto first = DatabaseLock::Take(database.Path(), outcome, error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(outcome, DatabaseLock::Outcome::Locked);
  EXPECT_TRUE(std::filesystem::exists(database.Path() + ".lock"));

  auto second = DatabaseLock::Take(database.Path(), outcome, error);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(outcome, DatabaseLock::Outcome::HeldByAnother);
  EXPECT_EQ(error, "another rotarix-score-server already serves " + database.Path());

  first.reset();
  auto third = DatabaseLock::Take(database.Path(), outcome, error);
  EXPECT_NE(third, nullptr) << error;
  EXPECT_EQ(outcome, DatabaseLock::Outcome::Locked);
}

TEST(DatabaseLock, FailsOnALinkOrAMissingFolder) {
  TempDatabase database;
  std::filesystem::create_symlink(database.Folder() / "elsewhere", database.Path() + ".lock");
  DatabaseLock::Outcome outcome = DatabaseLock::Outcome::Locked;
  std::string error;
  EXPECT_EQ(DatabaseLock::Take(database.Path(), outcome, error), nullptr);
  EXPECT_EQ(outcome, DatabaseLock::Outcome::Failed);
  EXPECT_FALSE(std::filesystem::exists(database.Folder() / "elsewhere"));

  EXPECT_EQ(DatabaseLock::Take((database.Folder() / "no" / "scores.db").string(), outcome, error), nullptr);
  EXPECT_EQ(outcome, DatabaseLock::Outcome::Failed);
  EXPECT_NE(error.find("cannot open the lock file"), std::string::npos) << error;
}

}  // namespace
