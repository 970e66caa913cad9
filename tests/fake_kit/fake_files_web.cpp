// KFiles and KWeb of the fake kit: paths resolve against the test's install
// directory; programs, message boxes and HTTP are recorded or answered from
// the test's table, never really opened.
#include <algorithm>

#include "platform/kit.h"
#include "tests/fake_kit/fake_kit_state.h"

using FakeKit::detail::Get;

std::string KFiles::ExePath(const char* name) {
  std::string relative = name ? name : "";
  if (!relative.empty() && (relative[0] == '/' || relative[0] == ':' || relative[0] == '\\')) {
    relative.erase(0, 1);
  }
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return Get().installDir + "/" + relative;
}

bool KFiles::Open(const char* target, bool) {
  Get().log.opened.push_back(target ? target : "");
  return !Get().openFails;
}

void KFiles::MessageBox(const char* caption, const char* text) {
  Get().log.messageBoxes.emplace_back(caption ? caption : "", text ? text : "");
}

KWeb::KWeb() = default;
KWeb::~KWeb() = default;

const char* KWeb::Fetch(const char* url, bool) {
  hasBody_ = false;
  if (!url) return nullptr;
  const std::string address = url;
  FakeKit::detail::State& s = Get();
  s.log.fetchedUrls.push_back(address);
  std::optional<std::string> reply;
  if (auto entry = s.fetchReplies.find(address); entry != s.fetchReplies.end()) {
    reply = entry->second;
  } else if (s.defaultFetchReply) {
    reply = *s.defaultFetchReply;
  }
  hasBody_ = reply.has_value();
  body_ = reply.value_or("");
  return hasBody_ ? body_.c_str() : nullptr;
}
