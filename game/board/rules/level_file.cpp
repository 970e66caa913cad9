#include "game/board/rules/level_file.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <sstream>

namespace {

constexpr int CellTotal = BoardSize * BoardSize;

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string LevelFileName(int level) { return "gfx\\level0" + std::to_string(level) + ".dat"; }

Cell LevelNumberToCell(int number) {
  if (number == 1) return CellCode::Empty;
  if (number >= 0 && number <= 14 && number % 2 == 0) return static_cast<Cell>(number / 2 + 1);
  return static_cast<Cell>(number);
}

LevelText ParseLevelText(std::string_view text) {
  LevelText result;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) result.board.at(x, y) = CellCode::Empty;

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
      error << "word " << result.numbersRead + 1 << ", \"" << word << "\", is not a cell number";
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
