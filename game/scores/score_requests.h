// The two requests of the score service, built as URLs. Kept apart from the
// sending so the exact addresses can be checked without a network.
#pragma once

#include <string>
#include <string_view>

#include "game/board/board_model.h"

namespace ScoreClient {

// The substitute sent in place of an empty player name.
inline constexpr const char* AnonymousName = "chicken";

// Percent-encodes a query value: the unreserved characters of RFC 3986
// (letters, digits, '-', '.', '_', '~') stay, every other byte becomes %XX,
// a space %20. No typed text can then change what a request asks.
std::string EncodeQueryValue(std::string_view value);

// The number both requests send: the seconds left in time attack, the score
// as shown (counter x 10) in top score.
int ResultOf(const GameSession& session);

// http://<host>/highscores/rotarix/ishighscore.php?gamename=..&submtdscore=..
std::string HighScoreQueryUrl(const char* gameName, int result);
// The name a typed name is sent as: without leading and trailing spaces,
// and AnonymousName when nothing else is left (a name of spaces only would
// show as a blank row on the scores page). The server stores names by the
// same rule.
std::string NameToSend(std::string_view typed);

// http://<host>/highscores/rotarix/scoresubmitter.php?name=..&score=..&computer=M&gamename=..
// The name is sent as given; callers pass it through NameToSend first.
std::string SubmissionUrl(const char* name, int result, const char* gameName);

// Whether a reply says the result qualifies: "yes" anywhere, case-sensitive.
bool ReplySaysYes(const char* reply);

}  // namespace ScoreClient
