// Where the six tables are kept: one interface, with an SQLite file (the
// embedded default, for one server) and a PostgreSQL database (for several
// servers sharing the tables) behind it. Both keep the same rules: at most
// ScoreTableSize entries a table, best first, equal results in the order
// they came in; a submission is tested and written in one transaction, and
// once Submit has answered Stored the result survives a crash.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/score_rules.h"

enum class SubmitOutcome { Stored, NotQualified, Failed };

// Every table's entries, in the order of ScoreTables.
using AllTables = std::array<std::vector<ScoreEntry>, ScoreTables.size()>;

class ScoreStore {
 public:
  virtual ~ScoreStore() = default;

  // Whether the result would enter the table now; nothing when the
  // database cannot be read.
  virtual std::optional<bool> Qualifies(std::string_view gameName, std::int64_t result) = 0;

  // Stores the result when it qualifies at the moment of writing, and drops
  // the entry it pushes out of the table; all in one transaction.
  virtual SubmitOutcome Submit(std::string_view gameName, std::string_view name, std::int64_t result,
                               std::int64_t submittedAt) = 0;

  // The table best first; nothing when the database cannot be read.
  virtual std::optional<std::vector<ScoreEntry>> Table(std::string_view gameName) = 0;

  // Writes whole tables, in their order, into a store whose tables are all
  // empty; all or nothing. False with the reason otherwise.
  virtual bool Import(const AllTables& tables, std::string& error) = 0;

  // Why the last operation failed, for the log. Never holds player data.
  virtual std::string LastError() = 0;
};

// True for a PostgreSQL connection URL (postgresql://… or postgres://…);
// anything else names an SQLite file.
bool IsPostgresLocation(std::string_view location);

// The location as it may be shown: a URL without its password.
std::string ShownLocation(std::string_view location);

// Opens (creating the tables when missing) the store at the location; null
// with the reason in error on failure.
std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& location, std::string& error);

// Copies every table of one store into another whose tables are empty;
// the number of entries copied, or nothing with the reason in error.
std::optional<std::size_t> CopyScores(ScoreStore& from, ScoreStore& to, std::string& error);
