/*
 * Tests the HTML score page. HtmlEscape turns markup characters into entities, and FormatResult
 * shows a result as minutes and seconds or as grouped points depending on the table's ResultKind.
 * FormatDate gives a UTC day. RenderScoresPage combines these into one page for a list of tables,
 * each passed with its entries or with no value when it could not be read.
 */
#include "server/scores_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScoresPage, EscapesEveryCharacterThatMeansSomethingInHtml) {
  // All five characters <, >, &, double quote and single quote must become entities, and no entity
  // may be escaped twice: &amp; appears only for the input's own ampersand.
  EXPECT_EQ(HtmlEscape(R"(<script>alert("x&y's")</script>)"),
            "&lt;script&gt;alert(&quot;x&amp;y&#39;s&quot;)&lt;/script&gt;");
  EXPECT_EQ(HtmlEscape("ANN LEE"), "ANN LEE");
}

TEST(ScoresPage, ShowsNamesEscapedWithRankResultAndDate) {
  const ScoreTableInfo& timeAttack = *FindScoreTable("taaverage");
  const ScoreTableInfo& topScore = *FindScoreTable("tshard");
  // 2026-12-15 12:00 UTC
  const std::vector<ScoreEntry> entries = {{"<img src=x onerror=alert(1)>", 415, 1797336000},
                                           {"BOB & \"AL\"", 59, 1797336000}};
  const std::string page =
      RenderScoresPage({{&timeAttack, entries}, {&topScore, std::vector<ScoreEntry>{{"ANN", 327670, 0}}}});
  // Finding no "<img" anywhere shows the name went through HtmlEscape; the escaped form is then
  // looked for to show the name was not dropped.
  EXPECT_EQ(page.find("<img"), std::string::npos) << "a name reached the page as markup";
  EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  EXPECT_NE(page.find("BOB &amp; &quot;AL&quot;"), std::string::npos);
  // The average time-attack table shows seconds left, so 415 becomes 6 minutes 55. The hard
  // top-score table shows points, so 327670 gets a comma every three digits.
  EXPECT_NE(page.find("6:55"), std::string::npos);
  EXPECT_NE(page.find("0:59"), std::string::npos);
  EXPECT_NE(page.find("327,670"), std::string::npos);
  EXPECT_NE(page.find("2026-12-15"), std::string::npos);
  EXPECT_NE(page.find("1970-01-01"), std::string::npos);
  // Ranks follow the order of the entries, in each table afresh.
  EXPECT_LT(page.find(">1<"), page.find(">2<"));
  // Tables appear in the order they are passed, not sorted by name.
  EXPECT_LT(page.find("Average"), page.find("Hard"));
}

TEST(ScoresPage, SaysWhenATableIsEmptyOrUnreadable) {
  const ScoreTableInfo& table = *FindScoreTable("tseasy");
  EXPECT_NE(RenderScoresPage({{&table, std::vector<ScoreEntry>{}}}).find("No results yet"), std::string::npos);
  // An empty vector and an absent value are different cases with different messages.
  EXPECT_NE(RenderScoresPage({{&table, std::nullopt}}).find("cannot be read"), std::string::npos);
}

TEST(ScoresPage, FormatsResultsAsPlayersReadThem) {
  struct Case {
    ResultKind kind;
    std::int64_t result;
    const char* shown;
  };
  // Minutes are not carried into hours: 32767 is 546 × 60 + 7, so it shows as 546:07. Negative
  // points keep their sign ahead of the grouping, as -1,234 shows.
  const Case cases[] = {{ResultKind::SecondsLeft, 0, "0:00"},     {ResultKind::SecondsLeft, 415, "6:55"},
                        {ResultKind::SecondsLeft, 600, "10:00"},  {ResultKind::SecondsLeft, 32767, "546:07"},
                        {ResultKind::Points, 0, "0"},             {ResultKind::Points, 570, "570"},
                        {ResultKind::Points, 1000, "1,000"},      {ResultKind::Points, 327670, "327,670"},
                        {ResultKind::Points, 999, "999"},         {ResultKind::Points, 1234567, "1,234,567"},
                        {ResultKind::Points, -100, "-100"},       {ResultKind::Points, -1234, "-1,234"}};
  for (const Case& c : cases) EXPECT_EQ(FormatResult(c.kind, c.result), c.shown) << c.result;
}

TEST(ScoresPage, FormatsDatesAsUtcDays) {
  EXPECT_EQ(FormatDate(0), "1970-01-01");
  EXPECT_EQ(FormatDate(951782400), "2000-02-29");
  // These two stamps are one second apart and fall on either side of midnight UTC, so the day must
  // come from whole days since the epoch with no local time zone applied.
  EXPECT_EQ(FormatDate(1797379199), "2026-12-15");  // the day's last second
  EXPECT_EQ(FormatDate(1797379200), "2026-12-16");
}

}  // namespace
