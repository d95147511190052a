#include "display/work_threads.h"

#include <system_error>
#include <thread>
#include <vector>

void RunOnThreads(int threadCount, const std::function<void()>& work) {
  std::vector<std::thread> threads;
  for (int t = 1; t < threadCount; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      // No thread to be had: the others take its share.
    }
  }
  work();
  for (std::thread& thread : threads) thread.join();
}
