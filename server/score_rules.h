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

// The largest result a game can reach by its rules, for each table. The
// figures are the game's own (game/board; tests/server/score_bounds_test
// holds them against the game's code):
//   - a game starts with a full board of 9 x 9 balls, and 50 balls per step
//     of difficulty (50, 100, 150) drop in while it lasts; none come from
//     anywhere else, and a ball leaves the board only when it is cleared;
//   - a line of n balls of one colour (n is at most 9, the board's width)
//     is scored once from each of its n - 2 inner cells, each time with
//     n(n - 1) points and n(n - 1)/2 seconds; a line of black balls earns 4
//     times the points and 3 times the seconds. So a line of n earns at
//     most 4(n - 1)(n - 2) points and 3(n - 1)(n - 2)/2 seconds per ball,
//     at most 224 points and 84 seconds with n = 9;
//   - a ball is cleared once, and at that moment it belongs to at most one
//     line across and one line down: at most 448 points and 168 seconds
//     per ball of the game;
//   - the clock starts at 600 seconds and only runs down besides; the
//     points start at 0; both are 16-bit counters (32767 at most), and the
//     points are shown and sent times 10.
// So time attack reaches at most 600 + 168 x balls seconds (22,608 at
// easy, 31,008 at average, the counter's 32,767 at hard), and top score at
// most 448 x balls points, which is past the counter at every difficulty:
// 327,670 shown.
namespace GameRules {
inline constexpr std::int64_t BallsAtTheStart = 9 * 9;
inline constexpr std::int64_t BallsPerDifficulty = 50;
inline constexpr std::int64_t LongestLine = 9;
inline constexpr std::int64_t BlackPointsFactor = 4;
inline constexpr std::int64_t BlackSecondsFactor = 3;
inline constexpr std::int64_t LinesPerBall = 2;
inline constexpr std::int64_t StartingSeconds = 600;
inline constexpr std::int64_t CounterLimit = 32767;
inline constexpr std::int64_t ShownPointsPerPoint = 10;
}  // namespace GameRules

// Balls a game of that difficulty (1 easy, 2 average, 3 hard) has in all.
constexpr std::int64_t BallsInAGame(int difficulty) {
  return GameRules::BallsAtTheStart + GameRules::BallsPerDifficulty * difficulty;
}

constexpr std::int64_t LargestTimeLeft(int difficulty) {
  constexpr std::int64_t n = GameRules::LongestLine;
  constexpr std::int64_t perBall =
      GameRules::LinesPerBall * GameRules::BlackSecondsFactor * (n - 1) * (n - 2) / 2;
  const std::int64_t reached = GameRules::StartingSeconds + perBall * BallsInAGame(difficulty);
  return reached < GameRules::CounterLimit ? reached : GameRules::CounterLimit;
}

constexpr std::int64_t LargestShownScore(int difficulty) {
  constexpr std::int64_t n = GameRules::LongestLine;
  constexpr std::int64_t perBall = GameRules::LinesPerBall * GameRules::BlackPointsFactor * (n - 1) * (n - 2);
  const std::int64_t reached = perBall * BallsInAGame(difficulty);
  return GameRules::ShownPointsPerPoint *
         (reached < GameRules::CounterLimit ? reached : GameRules::CounterLimit);
}

// The six tables, in the order the scores page shows them.
inline constexpr std::array<ScoreTableInfo, 6> ScoreTables = {{
    {TimeAttackGameNames[0], "Time attack", "Easy", ResultKind::SecondsLeft, LargestTimeLeft(1)},
    {TimeAttackGameNames[1], "Time attack", "Average", ResultKind::SecondsLeft, LargestTimeLeft(2)},
    {TimeAttackGameNames[2], "Time attack", "Hard", ResultKind::SecondsLeft, LargestTimeLeft(3)},
    {TopScoreGameNames[0], "Top score", "Easy", ResultKind::Points, LargestShownScore(1)},
    {TopScoreGameNames[1], "Top score", "Average", ResultKind::Points, LargestShownScore(2)},
    {TopScoreGameNames[2], "Top score", "Hard", ResultKind::Points, LargestShownScore(3)},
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

// Why an entry cannot be in the table, or nothing when it can: its result
// out of the table's range, a name the game cannot send, or a date before
// 1970 or more than a day after now (seconds since 1970).
std::optional<std::string> WhyNotAcceptable(const ScoreTableInfo& table, const ScoreEntry& entry,
                                            std::int64_t now);

// Whether a result enters a table (best first): always while it holds fewer
// than ScoreTableSize entries, otherwise only above its last entry.
bool EntersTable(const std::vector<ScoreEntry>& table, std::int64_t result);
