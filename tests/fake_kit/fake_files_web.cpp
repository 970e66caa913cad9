// KFiles and KWeb of the fake kit: paths resolve against the test's install
// directory; programs, message boxes and HTTP are recorded or answered from
// the test's table, never really opened.
#include <algorithm>

#include "platform/kit.h"
#include "tests/fake_kit/fake_kit_state.h"

using FakeKit::detail::Get;

// Strips one leading '/', ':' or '\', turns backslashes into slashes and appends the result to the
// install dir; "\data\a.jpg" gives installDir + "/data/a.jpg".
std::string KFiles::ExePath(const char* name) {
  std::string relative = name ? name : "";
  if (!relative.empty() && (relative[0] == '/' || relative[0] == ':' || relative[0] == '\\')) {
    relative.erase(0, 1);
  }
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return Get().installDir + "/" + relative;
}

// The target is only recorded; the result is false only when openFails is set.
bool KFiles::Open(const char* target, bool) {
  Get().log.opened.push_back(target ? target : "");
  Get().log.outsideCalls.push_back("open " + Get().log.opened.back());
  return !Get().openFails;
}

// When answerOnceStarted is set, starting any program makes that address answer later probes.
bool KFiles::StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  FakeKit::detail::State& s = Get();
  if (s.startDetachedFails) return false;
  s.log.detachedStarts.push_back({program, arguments});
  s.log.outsideCalls.push_back("start " + program);
  if (!s.answerOnceStarted.empty()) s.answering.insert(s.answerOnceStarted);
  return true;
}

// The timeout is ignored; only addresses in the answering set answer.
bool KNet::Answers(const std::string& host, int port, uint32_t) {
  const std::string address = host + ":" + std::to_string(port);
  Get().log.probes.push_back(address);
  Get().log.outsideCalls.push_back("probe " + address);
  return Get().answering.count(address) > 0;
}

void KFiles::MessageBox(const char* caption, const char* text) {
  Get().log.messageBoxes.emplace_back(caption ? caption : "", text ? text : "");
}

KWeb::KWeb() = default;
KWeb::~KWeb() = default;

const char* KWeb::Fetch(const char* url, bool direct) {
  // Cleared first, so an early return leaves no flag from an earlier fetch.
  hasBody_ = false;
  FakeKit::detail::State& s = Get();
  // A null URL or a pending stop records nothing.
  if (!url || s.stopRequested) return nullptr;
  const std::string address = url;
  s.log.fetchedUrls.push_back(address);
  s.log.fetchedDirect.push_back(direct);
  s.log.outsideCalls.push_back("fetch " + address);
  // A stop arriving during this fetch: the URL is logged, then the stop is set and no body is
  // returned.
  if (!s.stopDuringFetch.empty() && address == s.stopDuringFetch) {
    s.stopRequested = true;
    return nullptr;
  }
  std::optional<std::string> reply;
  // A reply for the exact URL wins over the default reply; with neither one, the result is null.
  if (auto entry = s.fetchReplies.find(address); entry != s.fetchReplies.end()) {
    reply = entry->second;
  } else if (s.defaultFetchReply) {
    reply = *s.defaultFetchReply;
  }
  hasBody_ = reply.has_value();
  body_ = reply.value_or("");
  // The pointer points into body_, so it changes with the next Fetch.
  return hasBody_ ? body_.c_str() : nullptr;
}
