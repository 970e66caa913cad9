/*
 * Names each refusal kind for the metrics and accumulates request counts and latency histograms by
 * route.
 */
#include "server/net/http_metrics.h"

std::string_view RefusalLabel(ConnectionRefusal refusal) {
  switch (refusal) {
    case ConnectionRefusal::AddressLimit: return "address_limit";
    case ConnectionRefusal::TotalLimit: return "total_limit";
    case ConnectionRefusal::MadeRoomIdle: return "made_room_idle";
    case ConnectionRefusal::MadeRoomHead: return "made_room_unfinished_head";
    case ConnectionRefusal::RequestTimeout: return "request_timeout";
  }
  return "unknown";
}

void LatencyHistogram::Add(std::chrono::microseconds latency) {
  const double seconds = static_cast<double>(latency.count()) / 1e6;
  for (std::size_t bucket = 0; bucket < LatencyBuckets.size(); ++bucket) {
    // The bounds rise, so the first bound at or above the latency is its bucket: 3 ms goes to
    // 0.005. Above 10 s nothing is counted here, only in total, which stands for +Inf.
    if (seconds <= LatencyBuckets[bucket]) {
      ++counts[bucket];
      break;
    }
  }
  ++total;
  sumSeconds += seconds;
}

void HttpMetrics::CountRequest(std::string_view route, int status, std::chrono::microseconds took) {
  ++requests[{route, status}];
  latency[route].Add(took);
}
