/*
 * Checks that kit::PathOnPageOrigin keeps only the path and query of http and https addresses,
 * gives "/" for a bare host, drops any fragment, and returns an empty string for another scheme, a
 * missing host or no scheme at all.
 */
#include "platform/browser/page_address.h"

#include <gtest/gtest.h>

namespace {

// The browser kit sends every address the game names to the page's own origin.
TEST(PathOnPageOrigin, KeepsPathAndQueryOfWebAddressesOnly) {
  // An empty expected path means the address is refused.
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:8480/highscores/rotarix/ishighscore.php?gamename=taeasy&submtdscore=415",
       "/highscores/rotarix/ishighscore.php?gamename=taeasy&submtdscore=415"},
      {"http://scores.example.org/highscores/rotarix/", "/highscores/rotarix/"},
      {"https://[::1]:8480/a/b", "/a/b"},
      {"http://host", "/"},
      {"http://host?x=1", "/?x=1"},
      {"http://host/page#part", "/page"},
      {"http://host#part", "/"},
      {"ftp://host/file", ""},
      {"/highscores/rotarix/", ""},
      {"http:///no-host", ""},
      {"", ""},
      {"javascript:alert(1)", ""},
  };
  for (const auto& [address, path] : cases) EXPECT_EQ(kit::PathOnPageOrigin(address), path) << address;
}

}  // namespace
