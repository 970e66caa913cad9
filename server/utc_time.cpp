/*
 * Converts between seconds since 1970 and UTC text. FormatUtcTime splits the seconds into a civil
 * date and a time of day. ParseUtcTime reads fixed-width digit fields with two helpers, each of
 * which consumes only what it matches from the front of the view. It then checks that the date
 * exists and adds the fields back up into seconds.
 */
#include "server/utc_time.h"

#include <chrono>
#include <cstdio>

namespace {

// Reads exactly `digits` decimal digits at the front of text.
std::optional<int> TakeNumber(std::string_view& text, std::size_t digits) {
  // Too few characters, or any non-digit among them, fails and leaves text as it was.
  if (text.size() < digits) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(digits);
  return value;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::string FormatUtcTime(std::int64_t secondsSince1970) {
  const std::chrono::sys_seconds time{std::chrono::seconds{secondsSince1970}};
  // Flooring rather than truncating keeps times before 1970 on the right day: -1 falls on the day
  // before, at 23:59:59.
  const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss clock{time - day};
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::optional<std::int64_t> ParseUtcTime(std::string_view text) {
  if (text.ends_with('Z')) text.remove_suffix(1);
  const std::optional<int> year = TakeNumber(text, 4);
  if (!year || !TakeChar(text, '-')) return std::nullopt;
  const std::optional<int> month = TakeNumber(text, 2);
  if (!month || !TakeChar(text, '-')) return std::nullopt;
  const std::optional<int> day = TakeNumber(text, 2);
  if (!day) return std::nullopt;
  int hours = 0, minutes = 0, seconds = 0;
  if (!text.empty()) {
    if (!TakeChar(text, 'T') && !TakeChar(text, ' ')) return std::nullopt;
    const std::optional<int> h = TakeNumber(text, 2);
    if (!h || !TakeChar(text, ':')) return std::nullopt;
    const std::optional<int> m = TakeNumber(text, 2);
    if (!m) return std::nullopt;
    std::optional<int> s = 0;
    if (TakeChar(text, ':')) s = TakeNumber(text, 2);
    // Seconds are optional, but anything left over after them, or a field out of range, fails;
    // 24:00 and a 60th second are refused.
    if (!s || !text.empty() || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
    hours = *h;
    minutes = *m;
    seconds = *s;
  }
  const std::chrono::year_month_day date{std::chrono::year{*year},
                                         std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  // Catches days the month lacks, such as a 31st in a 30-day month, or a 29th of February outside
  // leap years.
  if (!date.ok()) return std::nullopt;
  const std::chrono::sys_days days{date};
  // 18:30:05 adds 18*3600 + 30*60 + 5 = 66605 to the day's start.
  return days.time_since_epoch().count() * 86400 + hours * 3600 + minutes * 60 + seconds;
}
