#include <memory>

#include "platform/curl_library.h"
#include "platform/kit.h"

namespace {

// No answer of the score service comes near this; anything longer is cut.
constexpr std::size_t kLargestReply = 64 * 1024;
constexpr long kConnectTimeoutSeconds = 5;
constexpr long kWholeRequestTimeoutSeconds = 10;

struct ReplyBuffer {
  std::string* body;
  bool cutOff = false;
};

size_t KeepReply(char* data, size_t size, size_t count, void* user) {
  ReplyBuffer& reply = *static_cast<ReplyBuffer*>(user);
  const size_t bytes = size * count;
  const size_t room = kLargestReply - reply.body->size();
  if (bytes > room) {
    // Keep what fits and stop the transfer; the caller knows it was cut.
    reply.body->append(data, room);
    reply.cutOff = true;
    return 0;
  }
  reply.body->append(data, bytes);
  return bytes;
}

// Called by curl while a request runs (at least about once a second): a
// program asked to end stops waiting for its answer.
int StopWhenAskedToEnd(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return KitStopRequested() ? 1 : 0;
}

}  // namespace

KWeb::KWeb() = default;
KWeb::~KWeb() = default;

const char* KWeb::Fetch(const char* url, bool direct) {
  body_.clear();
  hasBody_ = false;
  if (!url || KitStopRequested()) return nullptr;
  // Without libcurl no request can be made, as on a computer that is offline.
  const kit::CurlCalls* calls = kit::Curl();
  if (!calls) return nullptr;
  std::unique_ptr<CURL, void (*)(CURL*)> curl(calls->easyInit(), calls->easyCleanup);
  if (!curl) return nullptr;

  ReplyBuffer reply{&body_};
  CURL* handle = curl.get();
  calls->easySetopt(handle, CURLOPT_URL, url);
  calls->easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is never followed: the request carries the player's name and
  // result, which go to the address asked for and nowhere else. Its reply is
  // the answer, like any other.
  calls->easySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  calls->easySetopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  calls->easySetopt(handle, CURLOPT_TIMEOUT, kWholeRequestTimeoutSeconds);
  calls->easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
  calls->easySetopt(handle, CURLOPT_USERAGENT, "Rotarix/1.0");
  calls->easySetopt(handle, CURLOPT_WRITEFUNCTION, KeepReply);
  calls->easySetopt(handle, CURLOPT_WRITEDATA, &reply);
  calls->easySetopt(handle, CURLOPT_XFERINFOFUNCTION, StopWhenAskedToEnd);
  calls->easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
  // Without direct the system's proxy settings (curl's defaults) apply.
  if (direct) calls->easySetopt(handle, CURLOPT_NOPROXY, "*");

  const CURLcode result = calls->easyPerform(handle);
  const bool cutOffOnPurpose = result == CURLE_WRITE_ERROR && reply.cutOff;
  if (result != CURLE_OK && !cutOffOnPurpose) {
    body_.clear();
    return nullptr;
  }
  hasBody_ = true;
  return body_.c_str();
}
