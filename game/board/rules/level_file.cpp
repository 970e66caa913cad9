#include "game/board/rules/level_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <limits>
#include <sstream>

namespace {

constexpr int CellTotal = BoardSize * BoardSize;
// A message box is one line wide: a word longer than this is cut when
// quoted (a whole file of one word would ask for a window wider than any
// screen).
constexpr std::size_t QuotedWordLength = 40;

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

LevelText EmptyLevel() {
  LevelText level;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) level.board.at(x, y) = CellCode::Empty;
  return level;
}

LevelText UnreadableLevel(const std::string& why) {
  LevelText level = EmptyLevel();
  level.error = why;
  return level;
}

// A word of the file as a message shows it: printable ASCII only (other
// bytes become '?'), at most QuotedWordLength characters, "..." after a cut.
std::string QuotedWord(std::string_view word) {
  std::string shown;
  for (char c : word.substr(0, QuotedWordLength)) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte >= 0x20 && byte < 0x7f ? c : '?';
  }
  if (word.size() > QuotedWordLength) shown += "...";
  return shown;
}

// The first `most` bytes of a regular file. False for anything else (no
// file, a directory, a device, a pipe) and on a read error.
bool ReadFileStart(const std::string& path, std::size_t most, std::string& text) {
  // Without O_NONBLOCK, opening a pipe would wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  text.clear();
  while (ok && text.size() < most) {
    char chunk[1024];
    const ssize_t got = read(fd, chunk, std::min(sizeof chunk, most - text.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  return ok;
}

}  // namespace

std::string LevelFileName(int level) { return "gfx\\level0" + std::to_string(level) + ".dat"; }

Cell LevelNumberToCell(int number) {
  if (number == 1) return CellCode::Empty;
  if (number >= 0 && number <= 14 && number % 2 == 0) return static_cast<Cell>(number / 2 + 1);
  return static_cast<Cell>(number);
}

LevelText ParseLevelText(std::string_view text) {
  LevelText result = EmptyLevel();
  size_t pos = 0;
  while (result.numbersRead < CellTotal) {
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    if (pos == text.size()) break;
    size_t end = pos;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    const std::string_view word = text.substr(pos, end - pos);

    std::string_view digits = word;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int number = 0;
    const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || last != digits.data() + digits.size() ||
        number < std::numeric_limits<int16_t>::min() || number > std::numeric_limits<int16_t>::max()) {
      std::ostringstream error;
      error << "word " << result.numbersRead + 1 << ", \"" << QuotedWord(word) << "\", is not a cell number";
      result.error = error.str();
      return result;
    }
    const int index = result.numbersRead++;
    result.board.at(index % BoardSize, index / BoardSize) = LevelNumberToCell(number);
    pos = end;
  }
  result.ok = true;
  return result;
}

LevelText ReadLevelFile(const std::string& path) {
  std::string text;
  // One byte more than is parsed tells whether the file goes on.
  if (!ReadFileStart(path, LargestLevelText + 1, text))
    return UnreadableLevel("the file is missing or cannot be read");
  if (text.size() <= LargestLevelText) return ParseLevelText(text);

  // The file goes on: its first bytes may end inside a word, and only whole
  // words count.
  std::size_t end = LargestLevelText;
  if (!IsSpace(text[end]))
    while (end > 0 && !IsSpace(text[end - 1])) --end;
  LevelText level = ParseLevelText(std::string_view(text).substr(0, end));
  if (level.ok && level.numbersRead < CellTotal)
    return UnreadableLevel("its 81 numbers are not within its first " + std::to_string(LargestLevelText) +
                           " bytes");
  return level;
}
