// The score service's rules: its six tables, and which values a request may
// carry. Plain functions over plain values; no storage and no HTTP here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a table's result reads: seconds still on the clock, or points.
enum class ResultKind { SecondsLeft, Points };

// One table of the service, named as the game names it in its requests.
struct ScoreTableInfo {
  std::string_view gameName;
  std::string_view modeTitle;
  std::string_view difficultyTitle;
  ResultKind kind;
  std::int64_t largestResult;
};

// A table keeps the best results only; a result must be strictly higher than
// the last of a full table to enter it.
inline constexpr int ScoreTableSize = 50;

// The longest player name the game lets a player type.
inline constexpr std::size_t LongestPlayerName = 31;
// What the game sends in place of an empty name.
inline constexpr std::string_view SubstituteName = "chicken";

// The six tables, in the order the scores page shows them. The largest
// results follow the game's 16-bit counters: the clock in seconds, and the
// score counter shown (and sent) times ten.
inline constexpr std::array<ScoreTableInfo, 6> ScoreTables = {{
    {"taeasy", "Time attack", "Easy", ResultKind::SecondsLeft, 32767},
    {"taaverage", "Time attack", "Average", ResultKind::SecondsLeft, 32767},
    {"tahard", "Time attack", "Hard", ResultKind::SecondsLeft, 32767},
    {"tseasy", "Top score", "Easy", ResultKind::Points, 327670},
    {"tsaverage", "Top score", "Average", ResultKind::Points, 327670},
    {"tshard", "Top score", "Hard", ResultKind::Points, 327670},
}};

// One line of a table.
struct ScoreEntry {
  std::string name;
  std::int64_t result = 0;
  std::int64_t submittedAt = 0;  // seconds since 1970, UTC

  bool operator==(const ScoreEntry&) const = default;
};

// The table a game name names, or nothing for any other text (the match is
// exact: case and surrounding spaces count).
const ScoreTableInfo* FindScoreTable(std::string_view gameName);

// The result a text names for that table: decimal digits only (no sign, no
// spaces), from 0 to the table's largest result.
std::optional<std::int64_t> ParseResult(const ScoreTableInfo& table, std::string_view text);

// True for a name the game can send: one to 31 of the capital letters A to Z
// and the space, or the substitute name.
bool IsValidPlayerName(std::string_view name);

// The name as it is stored: without leading and trailing spaces, and the
// substitute name for a name of spaces only (which would show as a blank
// row). An empty name stays empty, and so stays invalid.
std::string StoredPlayerName(std::string_view name);

// Whether a result enters a table (best first): always while it holds fewer
// than ScoreTableSize entries, otherwise only above its last entry.
bool EntersTable(const std::vector<ScoreEntry>& table, std::int64_t result);
