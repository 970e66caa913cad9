#include "server/store/score_store.h"

#include <algorithm>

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

std::optional<std::size_t> CopyScores(ScoreStore& from, ScoreStore& to, std::string& error) {
  AllTables tables;
  std::size_t entries = 0;
  for (std::size_t table = 0; table < ScoreTables.size(); ++table) {
    std::optional<std::vector<ScoreEntry>> read = from.Table(ScoreTables[table].gameName);
    if (!read) {
      error = "cannot read " + std::string(ScoreTables[table].gameName) + ": " + from.LastError();
      return std::nullopt;
    }
    entries += read->size();
    tables[table] = std::move(*read);
  }
  if (!to.Import(tables, error)) return std::nullopt;
  return entries;
}
