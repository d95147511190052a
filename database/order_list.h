#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A list of places whose order is told by comparing two numbers: a place
// is put right after another in few steps on average, as the numbers of a
// few neighbours are spread out again only where they ran out of room.
class FcOrderList {
 public:
  FcOrderList();

  // The place before every other, which holds nothing.
  int Front() const { return kHead; }
  // A new place right after the given one.
  int InsertAfter(int place);
  // Nothing for a place not in the list (the front, the end, or one
  // removed already).
  void Remove(int place);
  // Smaller for a place nearer the front.
  std::uint64_t Rank(int place) const { return places_[static_cast<std::size_t>(place)].rank; }
  // Places whose ranks were spread out again, for tests that count work.
  std::size_t GetWork() const { return work_; }

 private:
  static constexpr int kHead = 0;
  static constexpr int kTail = 1;

  struct Place {
    std::uint64_t rank = 0;
    int previous = -1;
    int next = -1;
  };

  // Spreads the ranks after the place out so that one more fits after it.
  void MakeRoomAfter(int place);

  std::vector<Place> places_;
  std::vector<int> freed_;
  std::size_t work_ = 0;
};
