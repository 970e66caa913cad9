// What the HTTP server counts for the service's /metrics: its requests by
// route and status with their latency, and its connections, open and
// refused or closed by reason. Kept and read on the event loop's thread
// only (the /metrics request is answered there), so plain numbers do.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

// Why a connection was turned away or closed before its time.
enum class ConnectionRefusal {
  AddressLimit,    // over the limit of connections from one address: 503 at once
  TotalLimit,      // over the total limit, with nothing to make room: 503 at once
  MadeRoomIdle,    // an idle connection closed to make room for a new one
  MadeRoomHead,    // an unfinished request head closed to make room (503)
  RequestTimeout,  // a request head that did not arrive in time (408)
};
inline constexpr std::size_t ConnectionRefusalKinds = 5;

// The label of each refusal in the metrics, in the order above.
std::string_view RefusalLabel(ConnectionRefusal refusal);

// Upper bounds of the latency histogram's buckets, in seconds (the last,
// +Inf, is implied).
inline constexpr std::array<double, 12> LatencyBuckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                          0.1,   0.25,   0.5,   1,    2.5,   10};

struct LatencyHistogram {
  std::array<std::uint64_t, LatencyBuckets.size()> counts{};  // per bucket, not cumulative
  std::uint64_t total = 0;
  double sumSeconds = 0;

  void Add(std::chrono::microseconds latency);
};

struct HttpMetrics {
  // Requests answered, by route (a label given by the service, or
  // "bad_head" for a head refused by the HTTP layer) and status.
  std::map<std::pair<std::string_view, int>, std::uint64_t> requests;
  // The time from a whole head to the last byte of its reply handed to the
  // socket, by route.
  std::map<std::string_view, LatencyHistogram> latency;
  std::array<std::uint64_t, ConnectionRefusalKinds> refused{};
  std::uint64_t accepted = 0;
  // Now: the connections admitted, those of them waiting for a request
  // (idle), and those in the middle of receiving a head.
  std::size_t open = 0;
  std::size_t idle = 0;
  std::size_t unfinishedHeads = 0;

  void CountRequest(std::string_view route, int status, std::chrono::microseconds took);
  void CountRefusal(ConnectionRefusal refusal) { ++refused[static_cast<std::size_t>(refusal)]; }
};
