#include "game/screens/puzzle_level_file.h"

#include <string>

#include "game/board/game_start.h"
#include "game/board/rules/level_file.h"
#include "platform/kit.h"

namespace {

void FailLevel(Board& board, GameSession& session, const std::string& path, const std::string& why) {
  // Two lines: the box is as wide as its longest line.
  const std::string text = "could not read this puzzle level:\n" + why;
  KFiles::MessageBox(path.c_str(), text.c_str());
  FailPuzzleLevel(board, session);
}

}  // namespace

void LoadPuzzleLevel(Board& board, GameSession& session) {
  const std::string path = KFiles::ExePath(LevelFileName(session.level).c_str());
  const LevelText level = ReadLevelFile(path);
  if (!level.ok) return FailLevel(board, session, path, level.error);
  PutPuzzleLevel(board, session, level.board);
}
