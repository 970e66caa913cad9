/*
 * Checks that FormatUtcTime writes "YYYY-MM-DD HH:MM:SS" and that ParseUtcTime accepts a date with
 * optional minutes or seconds, "T" or a space, and an optional "Z", while refusing impossible or
 * malformed text.
 */
#include "server/utc_time.h"

#include <gtest/gtest.h>

namespace {

TEST(UtcTime, FormatsAndReadsTimesAsHostsTypeThem) {
  EXPECT_EQ(FormatUtcTime(0), "1970-01-01 00:00:00");
  EXPECT_EQ(FormatUtcTime(951825599), "2000-02-29 11:59:59");
  EXPECT_EQ(FormatUtcTime(1797379199), "2026-12-15 23:59:59");
  struct Case {
    const char* text;
    std::optional<std::int64_t> seconds;
  };
  // Worked: 951825599 is that day's midnight, 951782400, plus 43199 seconds (11:59:59); "11:59"
  // alone adds 43140.
  const Case cases[] = {
      {"1970-01-01", 0},
      {"2000-02-29", 951782400},
      {"2000-02-29T11:59:59", 951825599},
      {"2000-02-29 11:59:59Z", 951825599},
      {"2000-02-29T11:59", 951825540},
      {"2026-12-15T23:59:59Z", 1797379199},
      {"2001-02-29", std::nullopt},  // no such day
      {"2000-13-01", std::nullopt},
      {"2000-02-29T24:00", std::nullopt},
      {"2000-02-29T11:60", std::nullopt},
      {"2000-02-29T11", std::nullopt},
      {"2000-2-29", std::nullopt},
      {"2000-02-29 ", std::nullopt},
      {"2000-02-29T11:59:59.5", std::nullopt},
      {"yesterday", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseUtcTime(c.text), c.seconds) << c.text;
  EXPECT_EQ(ParseUtcTime(FormatUtcTime(1765090000)), 1765090000)
      << "what the listing shows can be typed back";
}

}  // namespace
