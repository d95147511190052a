#pragma once

#include <atomic>
#include <cstdint>

struct PointChain;

// A shared outline's number in the process's list of outlines: a display
// list that places a million glyphs names each glyph's outline by it, in 2
// bytes while the numbers stay below 65536, instead of by an 8-byte
// pointer. A chain is listed when first asked for its number and leaves the
// list when it is destroyed, which frees the number for another. The list
// names a chain at its address: a copy or a moved-to chain is not listed.
class OutlineNumber {
 public:
  OutlineNumber() = default;
  OutlineNumber(const OutlineNumber&) noexcept {}
  OutlineNumber& operator=(const OutlineNumber&) noexcept { return *this; }
  ~OutlineNumber();

 private:
  friend std::uint32_t NumberOfOutline(const PointChain& outline);
  // 0 while not listed.
  mutable std::atomic<std::uint32_t> number_{0};
};

// The outline's number, never 0, listing the outline when it has none. Safe
// on any thread.
std::uint32_t NumberOfOutline(const PointChain& outline);
// The listed outline of a number that one of its holders keeps alive.
const PointChain* OutlineOfNumber(std::uint32_t number);
