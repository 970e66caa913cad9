// /metrics: the server's counts in Prometheus' text format (version
// 0.0.4), for a monitoring system to scrape.
#pragma once

#include <string>
#include <string_view>

#include "server/net/http_metrics.h"
#include "server/store_worker.h"

inline constexpr std::string_view PrometheusText = "text/plain; version=0.0.4; charset=utf-8";

std::string RenderMetrics(const HttpMetrics& http, const StoreMetrics& store, std::string_view version);
