// The client of the online score service.
#pragma once

#include <string>

#include "game/board/board_model.h"

namespace ScoreClient {
// "taeasy" ... "tshard"; empty in the puzzle mode.
const char* GameName(GameMode mode, Difficulty difficulty);
bool IsHighScore(const char* gameName);
void SubmitScore(const char* name, const char* gameName);
}  // namespace ScoreClient
