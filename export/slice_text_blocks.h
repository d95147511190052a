#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

// The buffers in which the slices of a large export, drawing on several
// threads, gather their text before it is compressed. They are made on the
// thread that makes the slices, before the drawing threads start: there
// they take memory that thread's heap has free (what opening the drawing
// left), where each drawing thread's own heap would take fresh pages for
// them. A slice takes one when it first writes and gives it back when it
// ends, so that the slices drawing one after another on a thread share
// one.
class FcSliceTextBlocks {
 public:
  explicit FcSliceTextBlocks(std::size_t size) : size_(size) {}
  FcSliceTextBlocks(const FcSliceTextBlocks&) = delete;
  FcSliceTextBlocks& operator=(const FcSliceTextBlocks&) = delete;

  // Makes one more buffer while fewer than most were made.
  void AddOneUpTo(int most);
  // An empty buffer with room for the size: one given back or made before,
  // else a new one.
  std::string Take();
  // A buffer with less room than the size is let go.
  void Give(std::string&& text);
  // The buffers made so far, wherever they are.
  int Made() const;

 private:
  std::string Make();

  const std::size_t size_;
  mutable std::mutex mutex_;
  std::vector<std::string> idle_;
  int made_ = 0;
};
