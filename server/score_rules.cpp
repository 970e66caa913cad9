#include "server/score_rules.h"

#include <algorithm>

const ScoreTableInfo* FindScoreTable(std::string_view gameName) {
  for (const ScoreTableInfo& table : ScoreTables)
    if (table.gameName == gameName) return &table;
  return nullptr;
}

std::optional<std::int64_t> ParseResult(const ScoreTableInfo& table, std::string_view text) {
  // Enough digits for any allowed result with leading zeros, few enough that
  // the running value cannot overflow.
  constexpr std::size_t MostDigits = 12;
  if (text.empty() || text.size() > MostDigits) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > table.largestResult) return std::nullopt;
  return value;
}

bool IsValidPlayerName(std::string_view name) {
  if (name == SubstituteName) return true;
  if (name.empty() || name.size() > LongestPlayerName) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || (c >= 'A' && c <= 'Z'); });
}

std::string StoredPlayerName(std::string_view name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return name.empty() ? std::string() : std::string(SubstituteName);
  const std::size_t last = name.find_last_not_of(' ');
  return std::string(name.substr(first, last - first + 1));
}

bool EntersTable(const std::vector<ScoreEntry>& table, std::int64_t result) {
  if (table.size() < static_cast<std::size_t>(ScoreTableSize)) return true;
  return result > table[ScoreTableSize - 1].result;
}
