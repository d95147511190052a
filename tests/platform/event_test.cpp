#include "platform/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;
using Mode = Event::ResetMode;

// Long enough that a test only waits this long when something is broken.
constexpr milliseconds kGenerous{2000};

TEST(Event, SetBeforeWaitIsKept) {
  for (Mode mode : {Mode::kManual, Mode::kAuto}) {
    Event event(mode);
    event.Set();
    EXPECT_TRUE(event.Wait(milliseconds(0)));
    // A manual-reset event stays set; an auto-reset one was consumed.
    EXPECT_EQ(event.TryWait(), mode == Mode::kManual);
  }
}

TEST(Event, ResetAndInitialState) {
  Event event(Mode::kManual, true);
  EXPECT_TRUE(event.TryWait());
  event.Reset();
  EXPECT_FALSE(event.TryWait());
  Event unset(Mode::kAuto);
  EXPECT_FALSE(unset.TryWait());
}

TEST(Event, WaitTimesOutWhenNeverSet) {
  for (Mode mode : {Mode::kManual, Mode::kAuto}) {
    Event event(mode);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(event.Wait(milliseconds(30)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(30));
  }
}

// Counts what the waiter threads have done, so that the test waits for the
// count it needs instead of for a while.
class Tally {
 public:
  void Add() {
    {
      std::lock_guard lock(mutex_);
      ++count_;
    }
    changed_.notify_all();
  }
  // True once the count reached n; false only when something is broken.
  bool Reaches(int n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kGenerous * 30, [&] { return count_ >= n; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

// One Set lets exactly one waiter of an auto-reset event through, and every
// waiter of a manual-reset one. Whether a waiter is already waiting when
// the Set comes or only arrives later, the outcome is the same.
TEST(Event, SetReleasesWaitersByResetMode) {
  constexpr int kWaiters = 4;
  for (Mode mode : {Mode::kAuto, Mode::kManual}) {
    SCOPED_TRACE(mode == Mode::kAuto ? "auto" : "manual");
    Event event(mode);
    Tally started;
    Tally through;
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i)
      waiters.emplace_back([&] {
        started.Add();
        if (event.Wait(kGenerous * 30)) through.Add();
      });
    EXPECT_TRUE(started.Reaches(kWaiters));
    event.Set();
    if (mode == Mode::kManual) {
      EXPECT_TRUE(through.Reaches(kWaiters));
      EXPECT_TRUE(event.TryWait()) << "a manual-reset event stays set";
    } else {
      EXPECT_TRUE(through.Reaches(1));
      // The one waiter consumed the signal, so no other can follow it.
      EXPECT_FALSE(event.TryWait());
      for (int released = 2; released <= kWaiters; ++released) {
        event.Set();
        EXPECT_TRUE(through.Reaches(released));
      }
    }
    for (std::thread& waiter : waiters) waiter.join();
  }
}

// Pairs of threads hand a turn back and forth; a lost wake-up shows as a
// wait that times out.
TEST(Event, PingPongLosesNoWakeUp) {
  constexpr int kPairs = 4;
  constexpr int kRounds = 2000;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  std::vector<std::unique_ptr<Event>> events;
  for (int pair = 0; pair < kPairs; ++pair) {
    events.push_back(std::make_unique<Event>(Mode::kAuto));
    events.push_back(std::make_unique<Event>(Mode::kAuto));
    Event& ping = *events[events.size() - 2];
    Event& pong = *events.back();
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        ping.Set();
        if (!pong.Wait(kGenerous)) ++failures;
      }
    });
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        if (!ping.Wait(kGenerous)) ++failures;
        pong.Set();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
