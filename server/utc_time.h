// Times as hosts read and type them: UTC, seconds since 1970 inside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "2026-12-15 18:30:05".
std::string FormatUtcTime(std::int64_t secondsSince1970);

// "2026-12-15" (midnight), "2026-12-15T18:30", "2026-12-15 18:30:05", with
// an optional "Z" at the end; nothing for any other text or a date that
// does not exist.
std::optional<std::int64_t> ParseUtcTime(std::string_view text);
