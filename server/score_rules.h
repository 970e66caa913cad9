// The score service's rules: its six tables, and which values a request may
// carry. Plain functions over plain values; no storage and no HTTP here.
// The names and the name rule it shares with the game are in the protocol.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/score_protocol.h"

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

// The six tables, in the order the scores page shows them. The largest
// results follow the game's 16-bit counters: the clock in seconds, and the
// score counter shown (and sent) times ten.
inline constexpr std::array<ScoreTableInfo, 6> ScoreTables = {{
    {TimeAttackGameNames[0], "Time attack", "Easy", ResultKind::SecondsLeft, 32767},
    {TimeAttackGameNames[1], "Time attack", "Average", ResultKind::SecondsLeft, 32767},
    {TimeAttackGameNames[2], "Time attack", "Hard", ResultKind::SecondsLeft, 32767},
    {TopScoreGameNames[0], "Top score", "Easy", ResultKind::Points, 327670},
    {TopScoreGameNames[1], "Top score", "Average", ResultKind::Points, 327670},
    {TopScoreGameNames[2], "Top score", "Hard", ResultKind::Points, 327670},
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

// The name as it is stored: as the game sends it (PlayerNameToSend), but an
// empty name stays empty, and so stays invalid.
std::string StoredPlayerName(std::string_view name);

// Whether a result enters a table (best first): always while it holds fewer
// than ScoreTableSize entries, otherwise only above its last entry.
bool EntersTable(const std::vector<ScoreEntry>& table, std::int64_t result);
