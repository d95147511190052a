#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <thread>

// A benchmark step run in a child process of its own, forked from a small
// parent: the child's high-water mark is the step's peak memory and not
// hidden behind whatever the parent built before.

struct StepFigures {
  bool ok = false;
  double seconds = 0.0;
  std::int64_t peakBytes = 0;
  // Processor time of all the child's threads over the timed part: on a
  // busy machine it says more than the wall-clock seconds.
  double processorSeconds = 0.0;
  // Pages the step touched for the first time, over the timed part: each
  // costs the kernel a fault, and they tell the memory work apart from
  // the time a busy machine adds.
  std::int64_t pageFaults = 0;
};

inline std::int64_t PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}

// User and system time of all the process's threads so far.
inline double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline std::int64_t PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::int64_t>(usage.ru_minflt) + usage.ru_majflt;
}

// Times the part of a step that is measured: wall-clock and processor time,
// and the page faults.
class StepClock {
 public:
  StepClock()
      : start_(std::chrono::steady_clock::now()), processorStart_(ProcessorSeconds()), faultsStart_(PageFaults()) {}
  // Sets the figures' seconds, processor seconds and page faults.
  void Stop(StepFigures& figures) const {
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    figures.processorSeconds = ProcessorSeconds() - processorStart_;
    figures.pageFaults = PageFaults() - faultsStart_;
  }

 private:
  std::chrono::steady_clock::time_point start_;
  double processorStart_;
  std::int64_t faultsStart_;
};

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// On a virtual machine the host backs the guest's memory only once it is
// touched, and takes back what the guest has left free for a couple of
// seconds. A child started right after another freed hundreds of megabytes
// faults its memory into pages still backed, and runs its step up to a
// third faster than one started with memory at rest: a quarter drawing's
// regen right after the full one's took 0.10 s, alone 0.14-0.15 s. So a
// child that follows one of a large peak waits until the memory it freed
// has been taken back (KOVRA_BENCH_REST_SECONDS sets the wait, 0 for
// none).
constexpr double kRestSeconds = 4.0;
constexpr std::int64_t kPeakThatNeedsRest = std::int64_t{128} << 20;

struct LastChild {
  std::chrono::steady_clock::time_point ended;
  std::int64_t peakBytes = 0;
};

inline LastChild& LastChildRun() {
  static LastChild last;
  return last;
}

inline void RestAfterLargeChild() {
  const LastChild& last = LastChildRun();
  if (last.peakBytes < kPeakThatNeedsRest) return;
  const char* setting = std::getenv("KOVRA_BENCH_REST_SECONDS");
  const double rest = setting != nullptr ? std::strtod(setting, nullptr) : kRestSeconds;
  if (rest > 0.0) std::this_thread::sleep_until(last.ended + std::chrono::milliseconds(static_cast<std::int64_t>(rest * 1000)));
}

// Runs the step in a child process and brings back the times it measured
// (it sets the figures' seconds, and its processor seconds when it can)
// and the child's peak.
// With KOVRA_BENCH_IN_PROCESS set the step runs in the benchmark's own
// process, where a heap profiler follows it; its peak is then the
// process's.
inline StepFigures RunInChild(const std::function<bool(StepFigures& figures)>& step) {
  StepFigures figures;
  if (std::getenv("KOVRA_BENCH_IN_PROCESS") != nullptr) {
    figures.ok = step(figures);
    figures.peakBytes = PeakResidentBytes();
    return figures;
  }
  RestAfterLargeChild();
  int channel[2];
  if (pipe(channel) != 0) return figures;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    figures.ok = step(figures);
    figures.peakBytes = PeakResidentBytes();
    const bool written = write(channel[1], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
    _exit(written ? 0 : 1);
  }
  close(channel[1]);
  if (child > 0 && read(channel[0], &figures, sizeof figures) != static_cast<ssize_t>(sizeof figures)) {
    figures.ok = false;
  }
  close(channel[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  LastChildRun() = {std::chrono::steady_clock::now(), figures.peakBytes};
  return figures;
}
