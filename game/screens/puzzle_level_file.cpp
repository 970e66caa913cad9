/*
 * Loads the puzzle level for session.level from the executable's folder. It reads the whole file
 * as bytes, parses it with ParseLevelText, and puts the parsed board in place with its moves. A
 * failed open or a failed parse shows a message box titled with the path and calls FailPuzzleLevel
 * instead.
 */
#include "game/screens/puzzle_level_file.h"

#include <fstream>
#include <sstream>
#include <string>

#include "game/board/game_start.h"
#include "game/board/rules/level_file.h"
#include "platform/kit.h"

namespace {

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  // bad() flags only a read error, so an empty file still counts as read and is passed on to the
  // parser.
  if (file.bad()) return false;
  text = contents.str();
  return true;
}

void FailLevel(Board& board, GameSession& session, const std::string& path, const std::string& why) {
  const std::string text = "could not read this puzzle level: " + why;
  KFiles::MessageBox(path.c_str(), text.c_str());
  FailPuzzleLevel(board, session);
}

}  // namespace

void LoadPuzzleLevel(Board& board, GameSession& session) {
  const std::string path = KFiles::ExePath(LevelFileName(session.level).c_str());
  std::string text;
  if (!ReadWholeFile(path, text)) return FailLevel(board, session, path, "the file is missing or cannot be opened");
  const LevelText level = ParseLevelText(text);
  if (!level.ok) return FailLevel(board, session, path, level.error);
  PutPuzzleLevel(board, session, level.board);
}
