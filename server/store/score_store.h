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

// One row of a table as a host sees it: its entry, and the client address
// it came from (the one the limits counted; empty for rows stored before
// clients were recorded). The client is kept for moderation only: never on
// the page, never in the log.
struct StoredRow {
  std::int64_t id = 0;
  ScoreEntry entry;
  std::string client;

  bool operator==(const StoredRow&) const = default;
};

// An address or network ("192.0.2.7", "2001:db8::/32") whose submissions
// are refused, and when it was put on the block list (seconds since 1970).
struct BlockedNetwork {
  std::string network;
  std::int64_t blockedAt = 0;

  bool operator==(const BlockedNetwork&) const = default;
};

// Every table's rows, in the order of ScoreTables.
using AllTables = std::array<std::vector<StoredRow>, ScoreTables.size()>;

// The version of the tables' layout this program writes. A database is
// brought up to it when it is opened; one of a newer version is refused.
inline constexpr int CurrentSchemaVersion = 2;

class ScoreStore {
 public:
  virtual ~ScoreStore() = default;

  // Whether the result would enter the table now; nothing when the
  // database cannot be read.
  virtual std::optional<bool> Qualifies(std::string_view gameName, std::int64_t result) = 0;

  // Stores the result, with the client it came from, when it qualifies at
  // the moment of writing, and drops the entry it pushes out of the table;
  // all in one transaction. (The block list is the caller's to apply: the
  // server refuses blocked clients before their submissions come here.)
  virtual SubmitOutcome Submit(std::string_view gameName, std::string_view name, std::int64_t result,
                               std::int64_t submittedAt, std::string_view client) = 0;

  // The table's rows best first; nothing when the database cannot be read.
  virtual std::optional<std::vector<StoredRow>> Rows(std::string_view gameName) = 0;
  // The table as the page shows it.
  std::optional<std::vector<ScoreEntry>> Table(std::string_view gameName);

  // Writes whole tables, in their order, into a store whose tables are all
  // empty; all or nothing. False with the reason otherwise.
  virtual bool Import(const AllTables& tables, std::string& error) = 0;

  // Moderation. Removes the rows with these ids (from any table): how many
  // there were, or nothing on failure.
  virtual std::optional<std::size_t> Remove(const std::vector<std::int64_t>& ids) = 0;
  virtual std::optional<std::vector<BlockedNetwork>> BlockList() = 0;
  // Adds a network to the block list (one already on it stays as it was).
  virtual bool Block(const BlockedNetwork& network) = 0;
  // Takes a network off the block list: whether it was on it, or nothing on
  // failure.
  virtual std::optional<bool> Unblock(std::string_view network) = 0;

  // Whether the database answers a question now.
  virtual bool Ping() = 0;
  // A consistent copy of the database in a new file while it is in use;
  // false with the reason (a store that cannot do it says what to use).
  virtual bool Backup(const std::string& targetPath, std::string& error) = 0;

  // Why the last operation failed, for the log. Never holds player data.
  virtual std::string LastError() = 0;
};

// True for a PostgreSQL connection URL (postgresql://… or postgres://…);
// anything else names an SQLite file.
bool IsPostgresLocation(std::string_view location);

// The location as it may be shown: a URL without its password.
std::string ShownLocation(std::string_view location);

// Opens the store at the location, creating its tables when missing and
// bringing an older layout up to CurrentSchemaVersion; null with the reason
// in error on failure, a newer layout than this program knows included.
std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& location, std::string& error);

// What an import copied, and what it left out because no game could have
// sent it (one line each, without the player's name).
struct ImportReport {
  std::size_t copied = 0;
  std::vector<std::string> skipped;
};

// Copies every table of one store into another whose tables are empty,
// keeping the tables' rules: a result out of its table's range, or a name
// the game cannot send, is left out and reported. Nothing with the reason
// in error when the copy could not be made.
std::optional<ImportReport> CopyScores(ScoreStore& from, ScoreStore& to, std::string& error);

// The message for a schema newer than this program knows.
std::string NewerSchemaMessage(int found);
