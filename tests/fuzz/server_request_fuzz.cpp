// The score server's handling of one whole HTTP request as it arrives.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/server_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string answer = AnswerRawRequestForFuzzing(std::string_view(reinterpret_cast<const char*>(data), size));
  // Whatever came in, what goes out is nothing (the connection just closes)
  // or an HTTP answer.
  Require(answer.empty() || answer.rfind("HTTP/1.1 ", 0) == 0, "an answer is HTTP");
  return 0;
}
