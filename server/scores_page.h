// The public scores page: the six tables as one HTML page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/score_rules.h"


// One table as the page shows it; no entries when it could not be read.
struct ScoreTableView {
  const ScoreTableInfo* info = nullptr;
  std::optional<std::vector<ScoreEntry>> entries;
};

// Text made safe to place in HTML content and quoted attribute values.
std::string HtmlEscape(std::string_view text);

// A result as players read it: "6:55" for seconds left, "12,340" for points.
std::string FormatResult(ResultKind kind, std::int64_t result);

// A UTC day as "2026-12-15".
std::string FormatDate(std::int64_t secondsSince1970);

std::string RenderScoresPage(const std::vector<ScoreTableView>& tables);
