/*
 * Builds the text of the metrics page. RenderMetrics writes build info, request counts and latency
 * histograms, connection gauges and refusal counts, then the database queue figures into one Page,
 * and takes the text once at the end. Page only appends, so each family's HELP and TYPE lines must
 * come before its samples, and the order of calls is the order of the page.
 */
#include "server/metrics_page.h"

#include <cstdint>
#include <cstdio>

namespace {

// A label value with the escapes the format asks for.
std::string Quoted(std::string_view value) {
  std::string quoted = "\"";
  for (char c : value) {
    // A backslash or double quote gets a backslash before it, so a"b becomes "a\"b". A newline
    // becomes the two characters \n, since a raw one would end the sample line.
    if (c == '\\' || c == '"') quoted += '\\';
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    quoted += c;
  }
  return quoted + "\"";
}

std::string Number(double value) {
  char text[32];
  // %.9g drops trailing zeros, so the bound 0.25 prints as 0.25, not 0.250000000. The same bound
  // always gives the same le label.
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

class Page {
 public:
  void Family(std::string_view name, std::string_view type, std::string_view help) {
    text_ += "# HELP ";
    text_ += name;
    text_ += ' ';
    text_ += help;
    text_ += "\n# TYPE ";
    text_ += name;
    text_ += ' ';
    text_ += type;
    text_ += '\n';
  }
  // Labels arrive already formatted as name="value" pairs joined by commas. With none, the braces
  // are left out.
  void Sample(std::string_view name, std::string_view labels, const std::string& value) {
    text_ += name;
    if (!labels.empty()) {
      text_ += '{';
      text_ += labels;
      text_ += '}';
    }
    text_ += ' ';
    text_ += value;
    text_ += '\n';
  }
  // A family of one sample without labels.
  void Single(std::string_view name, std::string_view type, std::string_view help, std::uint64_t value) {
    Family(name, type, help);
    Sample(name, "", std::to_string(value));
  }
  // Moves the text out instead of copying it, so it is called once, after the last sample.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

void AddRequests(Page& page, const HttpMetrics& http) {
  page.Family("rotarix_http_requests_total", "counter", "Requests answered, by route and status.");
  for (const auto& [key, count] : http.requests)
    page.Sample("rotarix_http_requests_total",
                "route=" + Quoted(key.first) + ",status=" + Quoted(std::to_string(key.second)),
                std::to_string(count));
  page.Family("rotarix_http_request_duration_seconds", "histogram",
              "Time from a whole request head to its reply handed to the network, by route.");
  for (const auto& [route, histogram] : http.latency) {
    const std::string routeLabel = "route=" + Quoted(route);
    // Bucket lines are cumulative. Per-bucket counts 3, 2 and 0 print as 3, 5 and 5.
    std::uint64_t cumulative = 0;
    for (std::size_t bucket = 0; bucket < LatencyBuckets.size(); ++bucket) {
      cumulative += histogram.counts[bucket];
      page.Sample("rotarix_http_request_duration_seconds_bucket",
                  routeLabel + ",le=" + Quoted(Number(LatencyBuckets[bucket])), std::to_string(cumulative));
    }
    // The +Inf bucket and the count both take total, not the running sum, so anything total holds
    // beyond the bucket counts appears only in these lines.
    page.Sample("rotarix_http_request_duration_seconds_bucket", routeLabel + ",le=\"+Inf\"",
                std::to_string(histogram.total));
    page.Sample("rotarix_http_request_duration_seconds_sum", routeLabel, Number(histogram.sumSeconds));
    page.Sample("rotarix_http_request_duration_seconds_count", routeLabel, std::to_string(histogram.total));
  }
}

void AddConnections(Page& page, const HttpMetrics& http) {
  page.Single("rotarix_connections_open", "gauge", "Connections admitted and open now.", http.open);
  page.Single("rotarix_connections_idle", "gauge", "Open connections with no request under way.", http.idle);
  page.Single("rotarix_connections_unfinished_heads", "gauge",
              "Open connections in the middle of a request head.", http.unfinishedHeads);
  page.Single("rotarix_connections_accepted_total", "counter", "Connections accepted, admitted or not.",
              http.accepted);
  page.Family("rotarix_connections_refused_total", "counter",
              "Connections refused (503) or closed before their time, by reason.");
  // Walks every refusal kind by index, so each reason appears, at zero too. This relies on the
  // kinds being numbered from zero to ConnectionRefusalKinds minus one.
  for (std::size_t kind = 0; kind < ConnectionRefusalKinds; ++kind)
    page.Sample("rotarix_connections_refused_total",
                "reason=" + Quoted(RefusalLabel(static_cast<ConnectionRefusal>(kind))),
                std::to_string(http.refused[kind]));
}

void AddStore(Page& page, const StoreMetrics& store) {
  page.Single("rotarix_store_queue_length", "gauge",
              "Submissions and health checks waiting for the database.", store.waiting);
  page.Single("rotarix_store_queue_capacity", "gauge",
              "The most that may wait for the database; more get 503.", store.capacity);
  page.Single("rotarix_store_errors_total", "counter",
              "Submissions, reads and health checks the database failed.", store.errors);
}

}  // namespace

std::string RenderMetrics(const HttpMetrics& http, const StoreMetrics& store, std::string_view version) {
  Page page;
  page.Family("rotarix_build_info", "gauge", "The running program's version.");
  // The value is always 1; the version is carried in the label.
  page.Sample("rotarix_build_info", "version=" + Quoted(version), "1");
  AddRequests(page, http);
  AddConnections(page, http);
  AddStore(page, store);
  return page.Take();
}
