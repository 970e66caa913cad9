#include "server/http/query_string.h"

#include <gtest/gtest.h>

namespace {

TEST(QueryString, KeepsEveryPairInOrderDecodedAndUnmerged) {
  const QueryParams query = ParseQuery("name=ANN%20LEE&score=5&&computer&gamename=ts+easy&score=5&%73core=6&x=a=b");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"name", "ANN LEE"}, {"score", "5"}, {"computer", ""}, {"gamename", "ts easy"},
      {"score", "5"},      {"score", "6"}, {"x", "a=b"}};
  ASSERT_EQ(query.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(query[i].name, expected[i].first) << i;
    EXPECT_EQ(query[i].value, expected[i].second) << i;
  }
  EXPECT_EQ(CountOf(query, "score"), 3u) << "equal repeats are not merged";
  EXPECT_EQ(CountOf(query, "name"), 1u);
  EXPECT_EQ(CountOf(query, "missing"), 0u);
  EXPECT_TRUE(ParseQuery("").empty());
}

TEST(QueryString, DecodesPercentEscapes) {
  struct Case {
    const char* text;
    bool plusIsSpace;
    std::string decoded;
  };
  const Case cases[] = {
      {"%41%62%2b", true, "Ab+"},   {"a+b", true, "a b"},     {"a+b", false, "a+b"},  {"%zz%4", true, "%zz%4"},
      {"%", true, "%"},             {"%00x", true, std::string("\0x", 2)},              {"%C3%84", true, "\xC3\x84"},
      {"100%25", true, "100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentDecode(c.text, c.plusIsSpace), c.decoded) << c.text;
}

}  // namespace
