#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// A vector lent by the thread's own pool for the life of the object and
// given back emptied, with its room: work done once per entity on a
// drawing thread (a text's character codes and glyphs) takes the room the
// entities before it left instead of allocating, so a thread's slice of a
// drawing allocates about once, not once per entity. Loans may nest; each
// holds a vector of its own. A vector grown past kKeptBytes is freed on
// return, so that one long text does not hold its room for good.
template <typename T>
class ThreadLentVector {
 public:
  static constexpr std::size_t kKeptBytes = 1 << 20;

  ThreadLentVector() {
    std::vector<std::vector<T>>& pool = Pool();
    if (pool.empty()) return;
    vector_ = std::move(pool.back());
    pool.pop_back();
  }
  ~ThreadLentVector() {
    vector_.clear();
    if (vector_.capacity() == 0 || vector_.capacity() * sizeof(T) > kKeptBytes) return;
    Pool().push_back(std::move(vector_));
  }
  ThreadLentVector(const ThreadLentVector&) = delete;
  ThreadLentVector& operator=(const ThreadLentVector&) = delete;

  std::vector<T>& operator*() { return vector_; }
  std::vector<T>* operator->() { return &vector_; }

  // The vectors the thread holds for loans, for a test.
  static std::size_t PooledCount() { return Pool().size(); }

 private:
  static std::vector<std::vector<T>>& Pool() {
    thread_local std::vector<std::vector<T>> pool;
    return pool;
  }

  std::vector<T> vector_;
};
