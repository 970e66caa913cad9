// The stores under test: every store test runs on SQLite, and on
// PostgreSQL too when ROTARIX_TEST_POSTGRES names a database that may be
// emptied (the end-to-end script server_postgres_e2e.sh runs them so, on a
// throwaway cluster of its own). Instantiate a suite of StoreTest as
// "Stores" so that script finds it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/store/score_store.h"
#include "temp_database.h"

std::vector<std::string> StoreKinds();

// Runs SQL (several statements) on the database behind the location, as
// another program would; false with the database's message in error.
bool ExecuteSql(const std::string& location, const std::string& sql, std::string& error);

// How many rows the database holds for a table, whatever the store shows.
std::int64_t StoredRows(const std::string& location, const std::string& game);

class StoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  // An empty store of the kind; the location stays the same for the test.
  void SetUp() override;

  std::unique_ptr<ScoreStore> OpenStore();
  // Fills a table with results first, first + 10, ... for a full table.
  void FillTable(const char* game, std::int64_t first);
  std::vector<std::int64_t> Results(const char* game);
  // Drops every table of the location's database.
  void Empty();

  TempDatabase database;
  std::string location;
  std::unique_ptr<ScoreStore> store;
};

// The name of each instance: Sqlite, Postgres.
std::string StoreKindName(const ::testing::TestParamInfo<std::string>& info);
