/*
 * Looks up the six tables by game name and checks request values and stored entries against their
 * bounds, with no storage involved; FindScoreTable gives the table that ParseResult,
 * WhyNotAcceptable and EntersTable then work on.
 */
#include "server/score_rules.h"

// The pointer is into the static ScoreTables array, so it stays valid for the whole program and
// can be turned back into a position in that array.
const ScoreTableInfo* FindScoreTable(std::string_view gameName) {
  for (const ScoreTableInfo& table : ScoreTables)
    if (table.gameName == gameName) return &table;
  return nullptr;
}

std::optional<std::int64_t> ParseResult(const ScoreTableInfo& table, std::string_view text) {
  // Enough digits for any allowed result with leading zeros, few enough that
  // the running value cannot overflow.
  constexpr std::size_t MostDigits = 12;
  // Twelve digits keep the value below 10^12, far inside int64; "007" parses to 7.
  if (text.empty() || text.size() > MostDigits) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > table.largestResult) return std::nullopt;
  return value;
}

std::string StoredPlayerName(std::string_view name) {
  if (name.empty()) return std::string();
  return PlayerNameToSend(name);
}

std::optional<std::string> WhyNotAcceptable(const ScoreTableInfo& table, const ScoreEntry& entry,
                                            std::int64_t now) {
  constexpr std::int64_t Day = 24 * 3600;
  if (entry.result < 0 || entry.result > table.largestResult)
    return "result " + std::to_string(entry.result) + " is not from 0 to " +
           std::to_string(table.largestResult);
  // The name must already be in its stored form: one that StoredPlayerName would change is
  // refused.
  if (!IsValidPlayerName(entry.name) || StoredPlayerName(entry.name) != entry.name)
    return "the name is not one the game sends";
  if (entry.submittedAt < 0 || entry.submittedAt > now + Day)
    return "the date " + std::to_string(entry.submittedAt) + " is not from 1970 to now";
  return std::nullopt;
}

// The table must be best first; with 50 entries whose last is 1000, a result of 1000 is refused
// and 1001 enters.
bool EntersTable(const std::vector<ScoreEntry>& table, std::int64_t result) {
  if (table.size() < static_cast<std::size_t>(ScoreTableSize)) return true;
  return result > table[ScoreTableSize - 1].result;
}
