#include "server/score_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScoreRules, KnowsExactlyTheSixGameNames) {
  struct Case {
    const char* gameName;
    std::int64_t largest;
  };
  // The largest results the rules allow (see score_rules.h, and
  // score_bounds_test for the rules themselves).
  for (const Case& known : {Case{"taeasy", 22608}, Case{"taaverage", 31008}, Case{"tahard", 32767},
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
  const ScoreTableInfo& easyTime = *FindScoreTable("taeasy");
  const ScoreTableInfo& averageTime = *FindScoreTable("taaverage");
  const ScoreTableInfo& topScore = *FindScoreTable("tshard");
  struct Case {
    const ScoreTableInfo& table;
    std::string text;
    std::optional<std::int64_t> expected;
  };
  const Case cases[] = {
      {timeAttack, "0", 0},
      {timeAttack, "415", 415},
      {timeAttack, "00415", 415},
      {timeAttack, "32767", 32767},
      {timeAttack, "32768", {}},
      {timeAttack, "327670", {}},
      {topScore, "327670", 327670},
      {topScore, "327671", {}},
      {topScore, "570", 570},
      {timeAttack, "-1", {}},
      {timeAttack, "+5", {}},
      {timeAttack, " 5", {}},
      {timeAttack, "5 ", {}},
      {timeAttack, "", {}},
      {timeAttack, "1e3", {}},
      {timeAttack, "0x10", {}},
      {timeAttack, "4.5", {}},
      {timeAttack, "12a", {}},
      {topScore, "99999999999999999999999", {}},
      {topScore, "18446744073709551616", {}},
      {topScore, std::string("5\0", 2), {}},
      {easyTime, "22608", 22608},
      {easyTime, "22609", {}},
      {easyTime, "32767", {}},
      {averageTime, "31008", 31008},
      {averageTime, "31009", {}},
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

TEST(ScoreRules, StoredNamesLoseOuterSpacesAndBlankNamesBecomeTheSubstitute) {
  struct Case {
    std::string sent;
    std::string stored;
  };
  const Case cases[] = {
      {"ANN LEE", "ANN LEE"}, {"  ANN LEE ", "ANN LEE"}, {"ANN  LEE", "ANN  LEE"}, {" ", "chicken"},
      {std::string(31, ' '), "chicken"}, {"chicken", "chicken"}, {"", ""}, {"\tA", "\tA"},
  };
  for (const Case& c : cases) EXPECT_EQ(StoredPlayerName(c.sent), c.stored) << '"' << c.sent << '"';
}

TEST(ScoreRules, AResultEntersAFullTableOnlyAboveItsLast) {
  std::vector<ScoreEntry> table;
  for (int i = 0; i < ScoreTableSize - 1; ++i) table.push_back({"A", 900 - i, 0});
  EXPECT_TRUE(EntersTable(table, 0)) << "room for one more";
  table.push_back({"B", 300, 0});
  struct Case {
    std::int64_t result;
    bool enters;
  };
  for (const Case& c : {Case{0, false}, Case{299, false}, Case{300, false}, Case{301, true}, Case{5000, true}})
    EXPECT_EQ(EntersTable(table, c.result), c.enters) << c.result;
  EXPECT_TRUE(EntersTable({}, 0));
}

}  // namespace
