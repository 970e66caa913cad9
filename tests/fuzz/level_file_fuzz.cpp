// A puzzle level file: the text parser on the input as it is, and the
// reader (which reads at most the first few kilobytes) on it as a file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/board/rules/level_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// What a message box may be asked to show: one short line of printable text.
bool FitsAMessageBox(const std::string& text) {
  if (text.size() > 120) return false;
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
  return true;
}

void Check(const LevelText& level) {
  Require(level.numbersRead >= 0 && level.numbersRead <= 81, "at most 81 numbers are read");
  Require(level.ok == level.error.empty(), "an unreadable level says why, a readable one does not");
  Require(FitsAMessageBox(level.error), "the reason fits a message box");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Check(ParseLevelText(std::string_view(reinterpret_cast<const char*>(data), size)));
  Check(ReadLevelFile(WriteScratchFile(data, size)));
  return 0;
}
