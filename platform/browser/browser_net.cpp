// KNet and KWeb in a page: every request goes to the page's own origin,
// which served the page and so answers.
#include <cstdlib>
#include <memory>

#include "platform/browser/browser_page.h"
#include "platform/browser/page_address.h"
#include "platform/kit.h"

namespace {

// As on the desktop: no answer of the score service comes near this, and
// anything longer is cut; a request gets ten seconds in all.
constexpr std::size_t kLargestReply = 64 * 1024;
constexpr unsigned kWholeRequestTimeoutMs = 10000;

}  // namespace

// The service a page talks to is the origin it came from: there is nothing
// to probe and nothing to start.
bool KNet::Answers(const std::string& /*host*/, int /*port*/, uint32_t /*timeoutMs*/) { return true; }

KWeb::KWeb() = default;
KWeb::~KWeb() = default;

const char* KWeb::Fetch(const char* url, bool /*direct*/) {
  body_.clear();
  hasBody_ = false;
  const std::string path = kit::PathOnPageOrigin(url ? url : "");
  if (path.empty()) return nullptr;
  std::size_t length = 0;
  const std::unique_ptr<char, decltype(&std::free)> reply(
      rotarix_fetch(path.c_str(), kLargestReply, kWholeRequestTimeoutMs, &length), &std::free);
  if (!reply) return nullptr;
  body_.assign(reply.get(), length);
  hasBody_ = true;
  return body_.c_str();
}
