// The score server's query values: the text after the '?' of a request.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/server_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string answers = AnswerQueryForFuzzing(std::string_view(reinterpret_cast<const char*>(data), size));
  Require(!answers.empty(), "every request is answered");
  return 0;
}
