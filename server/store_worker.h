// The one thread that uses the store, so the server's own thread never
// waits for the database. It takes submissions in order, writes them, reads
// the tables again when one changed (or when the snapshot is old) and only
// then hands the replies back: a player who was told "stored" finds the
// result on the page at once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "server/net/http_server.h"
#include "server/request_log.h"
#include "server/score_service.h"
#include "server/scores_cache.h"
#include "server/store/score_store.h"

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

  // Queues a submission; false when too many wait already.
  bool Submit(ReplyTicket ticket, Submission submission, std::int64_t submittedAt);
  // Asks for the tables to be read again (several asks make one read).
  void RequestRefresh();
  void Stop();

 private:
  struct Job {
    ReplyTicket ticket;
    Submission submission;
    std::int64_t submittedAt = 0;
  };

  void Work();
  void Refresh();

  ScoreStore& store_;
  ScoresCache& cache_;
  RequestLog& log_;
  AnswerFunction answer_;
  bool tablesReadable_ = true;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool refresh_ = false;
  bool stopping_ = false;
  std::thread thread_;
};
