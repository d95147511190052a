#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>

// Runs the work on a thread of its own with a stack of the bytes given and
// waits for it; what the work throws is thrown again here. A walk that
// recursed once per level of a deep structure overflows a small stack at a
// depth far cheaper to build than the one that would overflow the main
// thread's. False when no such thread could be started.
[[nodiscard]] inline bool RunOnSmallStack(std::size_t bytes, const std::function<void()>& work) {
  struct Job {
    const std::function<void()>& work;
    std::exception_ptr error;
  };
  Job job{work, nullptr};
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_t thread;
  const bool started = pthread_attr_setstacksize(&attributes, bytes) == 0 &&
                       pthread_create(
                           &thread, &attributes,
                           [](void* arg) -> void* {
                             auto* running = static_cast<Job*>(arg);
                             try {
                               running->work();
                             } catch (...) {
                               running->error = std::current_exception();
                             }
                             return nullptr;
                           },
                           &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) return false;
  pthread_join(thread, nullptr);
  if (job.error) std::rethrow_exception(job.error);
  return true;
}
