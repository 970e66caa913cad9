/*
 * Runs one thread's wait over many descriptors through a single epoll set and hands each ready
 * descriptor to the IoWatcher stored for it in a table indexed by descriptor number. An eventfd in
 * the same set lets other threads interrupt the wait; the loop drains its counter and calls the
 * OnWakeUp function once. Timers decide how long each wait may last, and after a wait's
 * descriptors are dispatched, those that are due run and are rescheduled. Open must succeed before
 * Watch or RunUntil are used.
 */
#include "server/net/event_loop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

// The header spells out the IoEvent masks as numbers; this check keeps them equal to epoll's, so
// masks pass to epoll_ctl and back to OnReady untranslated.
static_assert(IoEvent::Readable == EPOLLIN && IoEvent::Writable == EPOLLOUT && IoEvent::Error == EPOLLERR &&
              IoEvent::HangUp == EPOLLHUP);

namespace {

// Ready descriptors taken from one wait; more wait for the next.
constexpr int MostEvents = 256;

}  // namespace

EventLoop::~EventLoop() {
  // Both start at -1, so a loop that was never opened closes nothing.
  for (int fd : {wake_, epoll_})
    if (fd >= 0) close(fd);
}

bool EventLoop::Open(std::string& error) {
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (epoll_ < 0 || wake_ < 0) {
    error = std::string("cannot set up: ") + std::strerror(errno);
    return false;
  }
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = wake_;
  // Watched for readable, the eventfd is reported whenever its counter is nonzero, that is, after
  // any WakeUp not yet taken.
  epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
  return true;
}

void EventLoop::Watch(int fd, std::uint32_t events, IoWatcher& watcher) {
  // The table grows to reach the descriptor: fd 17 in an empty table makes 18 slots, the rest
  // null.
  if (static_cast<std::size_t>(fd) >= watchers_.size()) watchers_.resize(static_cast<std::size_t>(fd) + 1);
  watchers_[static_cast<std::size_t>(fd)] = &watcher;
  epoll_event event{};
  event.events = events;
  event.data.fd = fd;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
}

void EventLoop::Change(int fd, std::uint32_t events) {
  epoll_event event{};
  event.events = events;
  event.data.fd = fd;
  epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event);
}

void EventLoop::Forget(int fd) {
  // Only the slot is cleared: an event for fd already in the current wait's array then finds null
  // and is skipped.
  if (static_cast<std::size_t>(fd) < watchers_.size()) watchers_[static_cast<std::size_t>(fd)] = nullptr;
}

void EventLoop::Every(Clock::duration period, std::function<void()> tick) {
  timers_.push_back({period, Clock::now() + period, std::move(tick)});
}

void EventLoop::OnWakeUp(std::function<void()> woken) { woken_ = std::move(woken); }

void EventLoop::WakeUp() {
  const std::uint64_t one = 1;
  // Several writes before the loop reads only raise the counter, which is why several wake-ups
  // make one call.
  [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
}

void EventLoop::TakeWakeUps() {
  std::uint64_t count = 0;
  // A read of the non-blocking eventfd takes the whole counter and zeroes it; the next read fails
  // and ends the loop.
  while (read(wake_, &count, sizeof count) > 0) {
  }
  if (woken_) woken_();
}

int EventLoop::MillisecondsToNextTimer() const {
  if (timers_.empty()) return -1;
  Clock::time_point first = timers_.front().due;
  for (const Timer& timer : timers_) first = std::min(first, timer.due);
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(first - Clock::now()).count();
  // A due time already passed is clamped to 0, so epoll_wait returns at once. The cast truncates:
  // 249.6 ms left gives 249, and zero-length waits then repeat until the timer is due.
  return static_cast<int>(std::max<long long>(wait, 0));
}

void EventLoop::RunDueTimers() {
  for (Timer& timer : timers_) {
    if (now_ < timer.due) continue;
    timer.tick();
    // Rescheduled from this wake-up, not the old due time, so a late tick brings no catch-up
    // ticks.
    timer.due = now_ + timer.period;
  }
}

void EventLoop::RunUntil(const std::function<bool()>& finished) {
  // Periods count from the start of running, not from Every.
  for (Timer& timer : timers_) timer.due = Clock::now() + timer.period;
  epoll_event events[MostEvents];
  while (!finished()) {
    // On a failed wait, such as one interrupted by a signal, count is -1: nothing is dispatched,
    // but timers are still checked.
    const int count = epoll_wait(epoll_, events, MostEvents, MillisecondsToNextTimer());
    now_ = Clock::now();
    for (int i = 0; i < count; ++i) {
      const int fd = events[i].data.fd;
      if (fd == wake_) {
        TakeWakeUps();
      } else if (static_cast<std::size_t>(fd) < watchers_.size() && watchers_[static_cast<std::size_t>(fd)]) {
        watchers_[static_cast<std::size_t>(fd)]->OnReady(fd, events[i].events);
      }
    }
    RunDueTimers();
  }
}
