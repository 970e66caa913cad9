// The client of the online score service.
#pragma once

#include <string>

#include "game/board/board_model.h"

namespace ScoreClient {
// "taeasy" ... "tshard"; empty in the puzzle mode.
const char* GameName(GameMode mode, Difficulty difficulty);
// Asks the service whether the session's result earns a place in the table.
bool IsHighScore(const char* gameName, const GameSession& session);
// Sends the name (an empty one as the substitute name) with the session's result.
void SubmitScore(const char* name, const char* gameName, const GameSession& session);
}  // namespace ScoreClient
