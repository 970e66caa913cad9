#include "game/scores/score_client.h"

const char* ScoreClient::GameName(GameMode, Difficulty) { return ""; }
bool ScoreClient::IsHighScore(const char*) { return false; }
void ScoreClient::SubmitScore(const char*, const char*) {}
