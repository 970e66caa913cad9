// The page talks only to the origin it came from: an address the game names
// ("http://HOST/highscores/rotarix/…", HOST being the build's
// ScoreServiceHost) goes to the same path on the page's own origin.
#pragma once

#include <string>

namespace kit {

// The path and query of an http or https address ("/a/b?c" for
// "http://host:1/a/b?c", "/" for "http://host"); the fragment is dropped.
// Empty for anything else (another scheme, no host, text that is no address).
std::string PathOnPageOrigin(const std::string& address);

}  // namespace kit
