/*
 * Renders the scores page as one HTML string: a fixed head with its style, one section per table
 * in the order given, and a fixed foot. Every name and title goes through HtmlEscape, results go
 * through FormatResult and dates through FormatDate, so the same formatting holds on every table.
 */
#include "server/scores_page.h"

#include <cstdio>

#include "server/utc_time.h"

namespace {

constexpr std::string_view PageHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Rotarix online high scores</title>
<style>
  body { margin: 0; font-family: "DejaVu Sans", Verdana, sans-serif; color: #1d2433;
         background: linear-gradient(160deg, #1b2a4a 0%, #2d4f7c 55%, #3f7cac 100%) fixed; }
  header { text-align: center; color: #fff; padding: 28px 16px 8px; }
  header h1 { margin: 0; font-size: 34px; letter-spacing: 3px; }
  header p { margin: 8px auto 0; max-width: 720px; color: #d6e4f5; font-size: 14px; }
  main { display: grid; grid-template-columns: repeat(auto-fit, minmax(300px, 1fr)); gap: 18px;
         max-width: 1200px; margin: 0 auto; padding: 18px; }
  section { background: #fdfdfb; border-radius: 10px; box-shadow: 0 4px 14px rgba(0,0,0,.25);
            overflow: hidden; }
  section h2 { margin: 0; padding: 10px 14px; font-size: 17px; color: #fff; }
  section.time h2 { background: #c0532f; }
  section.points h2 { background: #2f7d5b; }
  section h2 span { font-weight: normal; opacity: .85; }
  table { width: 100%; border-collapse: collapse; font-size: 13px; }
  th { text-align: left; white-space: nowrap; padding: 6px 10px; background: #eef1f5; color: #4a5568; font-weight: 600; }
  td { padding: 5px 10px; border-top: 1px solid #edf0f3; }
  tr:nth-child(even) td { background: #f7f9fb; }
  td.rank, th.rank { width: 2.5em; text-align: right; color: #6b7280; }
  td.result, th.result { text-align: right; font-variant-numeric: tabular-nums; font-weight: 600; }
  td.date, th.date { color: #6b7280; white-space: nowrap; }
  td.name { white-space: pre; }
  td.empty { text-align: center; color: #8a94a6; padding: 18px; font-style: italic; }
  footer { text-align: center; color: #d6e4f5; font-size: 12px; padding: 6px 16px 24px; }
</style>
</head>
<body>
<header>
<h1>ROTARIX HIGH SCORES</h1>
<p>The best fifty results of every mode and difficulty. A result enters a full table only when it
is strictly higher than the fiftieth entry; an equal result does not.</p>
</header>
<main>
)";

constexpr std::string_view PageFoot = R"(</main>
<footer>Time attack counts the time left on the clock when the board ran out of lines; top score counts points.</footer>
</body>
</html>
)";

void AppendTable(std::string& page, const ScoreTableView& table) {
  const ScoreTableInfo& info = *table.info;
  const bool seconds = info.kind == ResultKind::SecondsLeft;
  // The section's class picks the header colour from the style: one colour for time tables,
  // another for points.
  page += seconds ? "<section class=\"time\">\n" : "<section class=\"points\">\n";
  page += "<h2>" + HtmlEscape(info.modeTitle) + " <span>&middot; " + HtmlEscape(info.difficultyTitle) +
          "</span></h2>\n<table>\n";
  page += "<tr><th class=\"rank\">#</th><th>Name</th><th class=\"result\">";
  page += seconds ? "Time left" : "Points";
  page += "</th><th class=\"date\">Date</th></tr>\n";
  // An unreadable table and an empty one get different notices, each a single row spanning all
  // four columns.
  if (!table.entries) {
    page += "<tr><td class=\"empty\" colspan=\"4\">This table cannot be read just now.</td></tr>\n";
  } else if (table.entries->empty()) {
    page += "<tr><td class=\"empty\" colspan=\"4\">No results yet: be the first!</td></tr>\n";
  }
  int rank = 0;
  // For an unreadable table the loop runs over an empty vector and adds nothing after the notice;
  // ranks count from 1 in the order given, which the store returns best first.
  for (const ScoreEntry& entry : table.entries.value_or(std::vector<ScoreEntry>{})) {
    // Names are escaped, and the name cell's white-space rule keeps their spaces as sent.
    page += "<tr><td class=\"rank\">" + std::to_string(++rank) + "</td><td class=\"name\">" +
            HtmlEscape(entry.name) + "</td><td class=\"result\">" + FormatResult(info.kind, entry.result) +
            "</td><td class=\"date\">" + FormatDate(entry.submittedAt) + "</td></tr>\n";
  }
  page += "</table>\n</section>\n";
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string escaped;
  // The escaped text is at least as long as the input, so the input's size is a lower bound for
  // the reservation.
  escaped.reserve(text.size());
  for (char c : text) {
    // Covers the five characters that matter in text and in quoted attribute values; for example,
    // A<B becomes A&lt;B.
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string FormatResult(ResultKind kind, std::int64_t result) {
  if (kind == ResultKind::SecondsLeft) {
    char text[32];
    // Minutes are neither padded nor split into hours: 754 becomes 12:34 and 3725 becomes 62:05.
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(result / 60),
                  static_cast<long long>(result % 60));
    return text;
  }
  // Built forwards: inserting into the string trips a false -Wrestrict of
  // GCC 12 in optimised builds.
  const std::string digits = std::to_string(result);
  // A leading minus is copied first so that it is never counted as a digit for grouping.
  const std::size_t first = digits[0] == '-' ? 1 : 0;
  std::string grouped = digits.substr(0, first);
  for (std::size_t i = first; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits after it: in 327670,
    // index 3 has three digits left, giving 327,670.
    if (i > first && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string FormatDate(std::int64_t secondsSince1970) {
  // "2026-12-15 18:30:05" without its time of day.
  return FormatUtcTime(secondsSince1970).substr(0, 10);
}

std::string RenderScoresPage(const std::vector<ScoreTableView>& tables) {
  std::string page(PageHead);
  // Sections follow the vector's order; ReadSnapshot builds that vector in the order of
  // ScoreTables.
  for (const ScoreTableView& table : tables) AppendTable(page, table);
  page += PageFoot;
  return page;
}
