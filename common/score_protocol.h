// The score service's protocol, as the game asks and the score server
// answers: where the service lives, the names of its six tables, what a
// player's name may be, and the two requests with their query forms. Both
// sides include this one module, so they cannot drift apart. Plain C++: no
// kit, no SDL, no server.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The service's folder on its host; the scores page is this folder itself.
inline constexpr std::string_view ScoreServicePath = "/highscores/rotarix/";

// The two requests, in the service's folder.
inline constexpr std::string_view HighScoreQueryScript = "ishighscore.php";
inline constexpr std::string_view SubmissionScript = "scoresubmitter.php";

// Their query parameters.
inline constexpr std::string_view GameNameParam = "gamename";
inline constexpr std::string_view QueriedResultParam = "submtdscore";
inline constexpr std::string_view PlayerNameParam = "name";
inline constexpr std::string_view SubmittedResultParam = "score";
// Sent with every submission and never used by the service.
inline constexpr std::string_view ComputerParam = "computer";
inline constexpr std::string_view ComputerSent = "M";

// The answer to the question when the result would enter the table, and
// when it would not.
inline constexpr std::string_view QualifiesAnswer = "yes";
inline constexpr std::string_view DoesNotQualifyAnswer = "no";

// The tables' game names by difficulty: easy, average, hard. Each is a
// whole string literal, so data() ends in a NUL.
inline constexpr std::array<std::string_view, 3> TimeAttackGameNames = {"taeasy", "taaverage", "tahard"};
inline constexpr std::array<std::string_view, 3> TopScoreGameNames = {"tseasy", "tsaverage", "tshard"};

// The longest name a player may type.
inline constexpr std::size_t LongestPlayerName = 31;
// What is sent, and stored, in place of an empty name.
inline constexpr std::string_view SubstituteName = "chicken";

// True for a name the game can send: one to LongestPlayerName of the
// capital letters A to Z and the space, or the substitute name.
bool IsValidPlayerName(std::string_view name);

// The name a typed name is sent as: without leading and trailing spaces,
// and the substitute name when nothing else is left (a name of spaces only
// would show as a blank row on the scores page).
std::string PlayerNameToSend(std::string_view typed);

// Percent-encodes a query value: the unreserved characters of RFC 3986
// (letters, digits, '-', '.', '_', '~') stay, every other byte becomes %XX,
// a space %20. No typed text can then change what a request asks.
std::string EncodeQueryValue(std::string_view value);

// http://HOST/highscores/rotarix/ followed by the target: the scores page
// for an empty target, else one of the two requests below.
std::string ScoreServiceUrl(std::string_view host, std::string_view target = {});

// ishighscore.php?gamename=G&submtdscore=R, to follow ScoreServicePath.
std::string HighScoreQueryTarget(std::string_view gameName, std::int64_t result);

// scoresubmitter.php?name=N&score=R&computer=M&gamename=G, to follow
// ScoreServicePath. The name is sent as given; callers pass it through
// PlayerNameToSend first.
std::string SubmissionTarget(std::string_view name, std::int64_t result, std::string_view gameName);
