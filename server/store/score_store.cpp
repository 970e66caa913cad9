#include "server/store/score_store.h"

#include <algorithm>
#include <chrono>

#include "server/store/postgres_score_store.h"
#include "server/store/sqlite_score_store.h"

bool IsPostgresLocation(std::string_view location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::string ShownLocation(std::string_view location) {
  if (!IsPostgresLocation(location)) return std::string(location);
  // postgresql://user:password@host/db?password=…: drop the password of the
  // user part and blank any password parameter.
  const std::size_t authority = location.find("://") + 3;
  const std::size_t authorityEnd = std::min(location.find_first_of("/?", authority), location.size());
  std::string shown(location.substr(0, authority));
  const std::string_view hostPart = location.substr(authority, authorityEnd - authority);
  const std::size_t at = hostPart.rfind('@');
  if (at != std::string_view::npos) {
    const std::string_view user = hostPart.substr(0, at);
    shown += user.substr(0, user.find(':'));
    shown += hostPart.substr(at);
  } else {
    shown += hostPart;
  }
  std::string_view rest = location.substr(authorityEnd);
  const std::size_t query = rest.find('?');
  shown += rest.substr(0, query);
  if (query == std::string_view::npos) return shown;
  rest.remove_prefix(query + 1);
  char separator = '?';
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('&'), rest.size());
    const std::string_view parameter = rest.substr(0, end);
    shown += separator;
    shown += parameter.starts_with("password=") ? std::string_view("password=***") : parameter;
    separator = '&';
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return shown;
}

std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& location, std::string& error) {
  if (IsPostgresLocation(location)) {
    std::unique_ptr<ScoreStore> store = PostgresScoreStore::Open(location, error);
    if (!store) error = ShownLocation(location) + ": " + error;
    return store;
  }
  return SqliteScoreStore::Open(location, error);
}

std::optional<std::vector<ScoreEntry>> ScoreStore::Table(std::string_view gameName) {
  std::optional<std::vector<StoredRow>> rows = Rows(gameName);
  if (!rows) return std::nullopt;
  std::vector<ScoreEntry> entries;
  entries.reserve(rows->size());
  for (StoredRow& row : *rows) entries.push_back(std::move(row.entry));
  return entries;
}

std::optional<ImportReport> CopyScores(ScoreStore& from, ScoreStore& to, std::string& error) {
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  AllTables tables;
  ImportReport report;
  for (std::size_t table = 0; table < ScoreTables.size(); ++table) {
    const ScoreTableInfo& info = ScoreTables[table];
    std::optional<std::vector<StoredRow>> read = from.Rows(info.gameName);
    if (!read) {
      error = "cannot read " + std::string(info.gameName) + ": " + from.LastError();
      return std::nullopt;
    }
    int rank = 0;
    for (StoredRow& row : *read) {
      ++rank;
      if (const std::optional<std::string> why = WhyNotAcceptable(info, row.entry, now)) {
        report.skipped.push_back(std::string(info.gameName) + " #" + std::to_string(rank) + ": " + *why);
        continue;
      }
      tables[table].push_back(std::move(row));
    }
    report.copied += tables[table].size();
  }
  if (!to.Import(tables, error)) return std::nullopt;
  return report;
}

std::string NewerSchemaMessage(int found) {
  return "the tables are of layout version " + std::to_string(found) + ", newer than this program knows (" +
         std::to_string(CurrentSchemaVersion) +
         "): it was written by a newer rotarix-score-server; use that one";
}
