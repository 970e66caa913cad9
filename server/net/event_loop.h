// A small event loop: one thread waits on many descriptors at once (epoll),
// can be woken from other threads (an eventfd), and runs periodic timers.
// It knows nothing of what flows over the descriptors; whoever watches one
// is told when it is ready and does the reading and writing itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a descriptor is watched for, and what it is reported ready for (the
// values are epoll's).
namespace IoEvent {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t Readable = 0x001;  // EPOLLIN
inline constexpr std::uint32_t Writable = 0x004;  // EPOLLOUT
inline constexpr std::uint32_t Error = 0x008;     // EPOLLERR, reported always
inline constexpr std::uint32_t HangUp = 0x010;    // EPOLLHUP, reported always
}  // namespace IoEvent

// Told when a watched descriptor is ready.
class IoWatcher {
 public:
  virtual void OnReady(int fd, std::uint32_t events) = 0;

 protected:
  ~IoWatcher() = default;
};

class EventLoop {
 public:
  using Clock = std::chrono::steady_clock;

  EventLoop() = default;
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Makes the epoll set and the wake-up; false with the reason.
  bool Open(std::string& error);

  // Reports the descriptor's readiness for `events` to the watcher.
  void Watch(int fd, std::uint32_t events, IoWatcher& watcher);
  // Changes what an already watched descriptor is watched for.
  void Change(int fd, std::uint32_t events);
  // Reports nothing more for the descriptor (until it is watched again), not
  // even what the current wait has already found. The caller closes it
  // next, which also takes it out of epoll.
  void Forget(int fd);

  // Runs `tick` every `period`, after the ready descriptors of a wait (a
  // tick may come that much late while the loop is busy).
  void Every(Clock::duration period, std::function<void()> tick);
  // Called on the loop's thread after WakeUp().
  void OnWakeUp(std::function<void()> woken);
  // From any thread: the loop calls its OnWakeUp function soon; several
  // wake-ups before it runs make one call.
  void WakeUp();

  // Waits and dispatches until `finished` says so; it is asked before each
  // wait.
  void RunUntil(const std::function<bool()>& finished);

  // The time the loop last woke up at: one reading for everything the
  // watchers and timers do after one wait.
  Clock::time_point Now() const { return now_; }

 private:
  struct Timer {
    Clock::duration period;
    Clock::time_point due;
    std::function<void()> tick;
  };

  void TakeWakeUps();
  int MillisecondsToNextTimer() const;
  void RunDueTimers();

  int epoll_ = -1;
  int wake_ = -1;
  std::vector<IoWatcher*> watchers_;  // by descriptor; null where none
  std::vector<Timer> timers_;
  std::function<void()> woken_;
  Clock::time_point now_ = Clock::now();
};
