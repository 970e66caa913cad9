// The one thread that uses the store, so the server's own thread never
// waits for the database. It takes submissions in order, writes them, reads
// the tables again when one changed (or when the snapshot is old) and only
// then hands the replies back: a player who was told "stored" finds the
// result on the page at once. Health checks queue behind the submissions
// and are answered once the database has answered a question.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "server/net/client_address.h"
#include "server/net/http_server.h"
#include "server/request_log.h"
#include "server/score_service.h"
#include "server/scores_cache.h"
#include "server/store/score_store.h"

// What the store's thread counts, for /metrics.
struct StoreMetrics {
  std::size_t waiting = 0;   // submissions and health checks queued now
  std::size_t capacity = 0;  // the most that may wait
  std::uint64_t errors = 0;  // submissions, reads and checks the database failed
};

class StoreWorker {
 public:
  using AnswerFunction = std::function<void(ReplyTicket, HttpReply)>;

  // At most this many submissions wait for the database; more are refused
  // at once rather than queued without bound.
  static constexpr std::size_t MostWaiting = 256;

  StoreWorker(ScoreStore& store, ScoresCache& cache, RequestLog& log, AnswerFunction answer);
  // Finishes what is queued, then ends the thread.
  ~StoreWorker();
  StoreWorker(const StoreWorker&) = delete;
  StoreWorker& operator=(const StoreWorker&) = delete;

  // Queues a submission from the client; false when too many wait already.
  bool Submit(ReplyTicket ticket, Submission submission, std::int64_t submittedAt, std::string client);
  // Queues a health check: answered 200 once the database has answered,
  // 503 when it cannot; false when too many wait already. Checks that wait
  // together are answered by one question to the database.
  bool CheckHealth(ReplyTicket ticket);
  // Asks for the tables to be read again (several asks make one read).
  void RequestRefresh();
  void Stop();

  StoreMetrics Metrics();

 private:
  struct Job {
    ReplyTicket ticket;
    std::optional<Submission> submission;  // nothing: a health check
    std::int64_t submittedAt = 0;
    std::string client;
  };

  bool Queue(Job job);
  void Work();
  std::optional<AddressNetworks> BlockedNow();
  bool Refresh();

  ScoreStore& store_;
  ScoresCache& cache_;
  RequestLog& log_;
  AnswerFunction answer_;
  bool tablesReadable_ = true;
  std::atomic<std::uint64_t> errors_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool refresh_ = false;
  bool stopping_ = false;
  std::thread thread_;
};
