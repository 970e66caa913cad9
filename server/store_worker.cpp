#include "server/store_worker.h"

#include <algorithm>
#include <utility>
#include <vector>

StoreWorker::StoreWorker(ScoreStore& store, ScoresCache& cache, RequestLog& log, AnswerFunction answer)
    : store_(store), cache_(cache), log_(log), answer_(std::move(answer)), thread_([this] { Work(); }) {}

StoreWorker::~StoreWorker() { Stop(); }

bool StoreWorker::Submit(ReplyTicket ticket, Submission submission, std::int64_t submittedAt,
                         std::string client) {
  return Queue({ticket, std::move(submission), submittedAt, std::move(client)});
}

bool StoreWorker::CheckHealth(ReplyTicket ticket) { return Queue({ticket, std::nullopt, 0, {}}); }

bool StoreWorker::Queue(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (jobs_.size() >= MostWaiting || stopping_) return false;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

StoreMetrics StoreWorker::Metrics() {
  std::lock_guard lock(mutex_);
  return {jobs_.size(), MostWaiting, errors_.load()};
}

void StoreWorker::RequestRefresh() {
  {
    std::lock_guard lock(mutex_);
    if (refresh_) return;
    refresh_ = true;
  }
  wake_.notify_one();
}

void StoreWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void StoreWorker::Work() {
  while (true) {
    std::deque<Job> jobs;
    bool refresh = false;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return !jobs_.empty() || refresh_ || stopping_; });
      if (jobs_.empty() && !refresh_ && stopping_) return;
      jobs.swap(jobs_);
      refresh = std::exchange(refresh_, false);
    }
    // Everything that waited is written before the tables are read again
    // once for all of it.
    std::vector<std::pair<ReplyTicket, HttpReply>> replies;
    std::vector<ReplyTicket> healthChecks;
    // Submissions are held to the block list as it is now (a host's
    // command changes it in the database, also while the server runs).
    const bool submissions =
        std::any_of(jobs.begin(), jobs.end(), [](const Job& job) { return job.submission; });
    const std::optional<AddressNetworks> blocked = submissions ? BlockedNow() : AddressNetworks();
    for (Job& job : jobs) {
      if (!job.submission) {
        healthChecks.push_back(job.ticket);
        continue;
      }
      if (!blocked) {
        replies.emplace_back(job.ticket, SubmissionReply(*job.submission, SubmitOutcome::Failed));
        continue;
      }
      if (blocked->Contains(job.client)) {
        replies.emplace_back(job.ticket, BlockedSubmission());
        continue;
      }
      const Submission& submission = *job.submission;
      const SubmitOutcome outcome = store_.Submit(submission.table->gameName, submission.name,
                                                  submission.result, job.submittedAt, job.client);
      if (outcome == SubmitOutcome::Failed) {
        ++errors_;
        log_.Note("storage: a submission failed: " + store_.LastError());
      }
      refresh = refresh || outcome == SubmitOutcome::Stored;
      replies.emplace_back(job.ticket, SubmissionReply(submission, outcome));
    }
    if (refresh && !Refresh()) ++errors_;
    if (!healthChecks.empty()) {
      const bool answers = store_.Ping();
      if (!answers) ++errors_;
      for (ReplyTicket ticket : healthChecks) replies.emplace_back(ticket, HealthReply(answers));
    }
    for (auto& [ticket, reply] : replies) answer_(ticket, std::move(reply));
  }
}

// The block list as it is in the database now; nothing when it cannot be
// read (the submissions then fail: the database is in trouble). An entry
// that is no address or network, written into the database by hand, is
// passed over.
std::optional<AddressNetworks> StoreWorker::BlockedNow() {
  const std::optional<std::vector<BlockedNetwork>> networks = store_.BlockList();
  if (!networks) {
    ++errors_;
    log_.Note("storage: cannot read the block list: " + store_.LastError());
    return std::nullopt;
  }
  AddressNetworks blocked;
  std::string ignored;
  for (const BlockedNetwork& network : *networks) blocked.Add(network.network, ignored);
  return blocked;
}

bool StoreWorker::Refresh() {
  const auto readAt = ScoresCache::Clock::now();
  std::shared_ptr<const ScoresSnapshot> snapshot = ReadSnapshot(store_, cache_.Current().get());
  const bool readable = std::all_of(snapshot->tables.begin(), snapshot->tables.end(),
                                    [](const auto& table) { return table.has_value(); });
  // Said once when the tables become unreadable and once when they are back.
  if (readable != tablesReadable_)
    log_.Note(readable ? "storage: the tables can be read again" : "storage: cannot read the tables: " + store_.LastError());
  tablesReadable_ = readable;
  cache_.Publish(std::move(snapshot), readAt);
  return readable;
}
