/*
 * Turns an http or https address into the path and query it names, rooted at "/", for a request to
 * the page's own origin.
 */
#include "platform/browser/page_address.h"

#include <string_view>

namespace kit {

std::string PathOnPageOrigin(const std::string& address) {
  std::string_view rest = address;
  bool known = false;
  for (std::string_view scheme : {"http://", "https://"}) {
    if (rest.substr(0, scheme.size()) == scheme) {
      rest.remove_prefix(scheme.size());
      known = true;
      break;
    }
  }
  if (!known) return "";
  const std::size_t pathStart = rest.find_first_of("/?#");
  if (pathStart == 0) return "";  // no host
  std::string_view path = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
  path = path.substr(0, path.find('#'));
  std::string rooted = path.empty() || path.front() != '/' ? "/" : "";
  rooted += path;
  return rooted;
}

}  // namespace kit
