#include "fonts/outline_numbers.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

#include "fonts/point_chain.h"

namespace {

// The list grows by chunks that never move, so that a number is looked up
// without a lock while another thread lists an outline.
constexpr unsigned kChunkBits = 12;
constexpr std::uint32_t kChunkMask = (1u << kChunkBits) - 1;
using Chunk = std::array<std::atomic<const PointChain*>, std::size_t{1} << kChunkBits>;

// Zero until a chunk is made: pages of it never written take no memory.
std::array<std::atomic<Chunk*>, std::size_t{1} << (32 - kChunkBits)> chunks;

// Never destroyed: fonts that outlive the program's statics still leave the
// list when they go.
struct Listing {
  std::mutex lock;
  // Numbers freed by outlines gone, taken again before new ones so that the
  // numbers stay as few as the outlines alive.
  std::vector<std::uint32_t> freed;
  std::uint32_t next = 1;
};

Listing& TheListing() {
  static Listing* const listing = new Listing;
  return *listing;
}

std::atomic<const PointChain*>& Slot(std::uint32_t number) {
  return (*chunks[number >> kChunkBits].load(std::memory_order_acquire))[number & kChunkMask];
}

}  // namespace

std::uint32_t NumberOfOutline(const PointChain& outline) {
  std::atomic<std::uint32_t>& held = outline.number.number_;
  if (const std::uint32_t number = held.load(std::memory_order_acquire); number != 0) return number;
  Listing& listing = TheListing();
  const std::lock_guard<std::mutex> lock(listing.lock);
  if (const std::uint32_t number = held.load(std::memory_order_relaxed); number != 0) return number;
  std::uint32_t number = listing.next;
  if (listing.freed.empty()) {
    ++listing.next;
  } else {
    number = listing.freed.back();
    listing.freed.pop_back();
  }
  std::atomic<Chunk*>& chunk = chunks[number >> kChunkBits];
  if (chunk.load(std::memory_order_relaxed) == nullptr) chunk.store(new Chunk{}, std::memory_order_release);
  Slot(number).store(&outline, std::memory_order_release);
  held.store(number, std::memory_order_release);
  return number;
}

const PointChain* OutlineOfNumber(std::uint32_t number) { return Slot(number).load(std::memory_order_acquire); }

OutlineNumber::~OutlineNumber() {
  const std::uint32_t number = number_.load(std::memory_order_acquire);
  if (number == 0) return;
  Listing& listing = TheListing();
  const std::lock_guard<std::mutex> lock(listing.lock);
  Slot(number).store(nullptr, std::memory_order_relaxed);
  listing.freed.push_back(number);
}
