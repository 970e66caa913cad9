#include "server/score_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScoreRules, KnowsExactlyTheSixGameNames) {
  struct Case {
    const char* gameName;
    std::int64_t largest;
  };
  for (const Case& known : {Case{"taeasy", 32767}, Case{"taaverage", 32767}, Case{"tahard", 32767},
                            Case{"tseasy", 327670}, Case{"tsaverage", 327670}, Case{"tshard", 327670}}) {
    const ScoreTableInfo* table = FindScoreTable(known.gameName);
    ASSERT_NE(table, nullptr) << known.gameName;
    EXPECT_EQ(table->gameName, known.gameName);
    EXPECT_EQ(table->largestResult, known.largest) << known.gameName;
  }
  for (const char* unknown : {"", "TAEASY", "taeasy ", " taeasy", "ta", "puzzle", "tseasy\n", "tsmedium"})
    EXPECT_EQ(FindScoreTable(unknown), nullptr) << '"' << unknown << '"';
}

TEST(ScoreRules, ResultsAreWholeNumbersUpToTheLargestTheGameReaches) {
  const ScoreTableInfo& timeAttack = *FindScoreTable("tahard");
  const ScoreTableInfo& topScore = *FindScoreTable("tshard");
  struct Case {
    const ScoreTableInfo& table;
    std::string text;
    std::optional<std::int64_t> expected;
  };
  const Case cases[] = {
      {timeAttack, "0", 0},          {timeAttack, "415", 415},        {timeAttack, "00415", 415},
      {timeAttack, "32767", 32767},  {timeAttack, "32768", {}},       {timeAttack, "327670", {}},
      {topScore, "327670", 327670},  {topScore, "327671", {}},        {topScore, "570", 570},
      {timeAttack, "-1", {}},        {timeAttack, "+5", {}},          {timeAttack, " 5", {}},
      {timeAttack, "5 ", {}},        {timeAttack, "", {}},            {timeAttack, "1e3", {}},
      {timeAttack, "0x10", {}},      {timeAttack, "4.5", {}},         {timeAttack, "12a", {}},
      {topScore, "99999999999999999999999", {}},                      {topScore, "18446744073709551616", {}},
      {topScore, std::string("5\0", 2), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseResult(c.table, c.text), c.expected) << '"' << c.text << '"';
}

TEST(ScoreRules, NamesAreCapitalLettersAndSpacesOrTheSubstitute) {
  const std::string longest(31, 'Z');
  for (const std::string& good : {std::string("ANN LEE"), std::string("A"), std::string("chicken"),
                                   std::string(" "), longest, std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ")})
    EXPECT_TRUE(IsValidPlayerName(good)) << '"' << good << '"';
  const std::string bad[] = {"",        longest + "Z", "ann",        "Chicken",  "CHICKEN2", "R2D2",
                             "A\tB",    "A\nB",        "A+B",        "<SCRIPT>", "A&B",      "O'NEIL",
                             "\"ANN\"", "ÄRGER",       "chicken ",   "A_B",      "A%20B",    std::string("AB\0C", 4)};
  for (const std::string& name : bad) EXPECT_FALSE(IsValidPlayerName(name)) << '"' << name << '"';
}

}  // namespace
