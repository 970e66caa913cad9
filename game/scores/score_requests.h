// What the score client adds to the service's protocol (common/score_protocol.h):
// the number a session sends, and how a reply is read. Kept apart from the
// sending so both can be checked without a network.
#pragma once

#include "game/board/board_model.h"

namespace ScoreClient {

// The number both requests send: the seconds left in time attack, the score
// as shown (counter x 10) in top score.
int ResultOf(const GameSession& session);

// Whether a reply says the result qualifies: "yes" anywhere, case-sensitive.
bool ReplySaysYes(const char* reply);

}  // namespace ScoreClient
