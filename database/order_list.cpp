#include "database/order_list.h"

#include <limits>

FcOrderList::FcOrderList() {
  places_.resize(2);
  places_[kHead] = {0, -1, kTail};
  places_[kTail] = {std::numeric_limits<std::uint64_t>::max(), kHead, -1};
}

int FcOrderList::InsertAfter(int place) {
  if (Rank(places_[static_cast<std::size_t>(place)].next) - Rank(place) < 2) MakeRoomAfter(place);
  int made = 0;
  if (!freed_.empty()) {
    made = freed_.back();
    freed_.pop_back();
  } else {
    made = static_cast<int>(places_.size());
    places_.emplace_back();
  }
  Place& before = places_[static_cast<std::size_t>(place)];
  const int after = before.next;
  const std::uint64_t low = before.rank;
  const std::uint64_t high = Rank(after);
  places_[static_cast<std::size_t>(made)] = {low + (high - low) / 2, place, after};
  before.next = made;
  places_[static_cast<std::size_t>(after)].previous = made;
  return made;
}

void FcOrderList::Remove(int place) {
  const Place gone = places_[static_cast<std::size_t>(place)];
  places_[static_cast<std::size_t>(gone.previous)].next = gone.next;
  places_[static_cast<std::size_t>(gone.next)].previous = gone.previous;
  freed_.push_back(place);
}

void FcOrderList::MakeRoomAfter(int place) {
  // The places that follow are taken in until their ranks span more than
  // the square of their count, so that the spread leaves each gap room
  // for several more insertions before it runs out again.
  std::uint64_t count = 1;
  int end = places_[static_cast<std::size_t>(place)].next;
  while (end != kTail && Rank(end) - Rank(place) <= (count + 1) * (count + 1)) {
    end = places_[static_cast<std::size_t>(end)].next;
    ++count;
  }
  const std::uint64_t step = (Rank(end) - Rank(place)) / (count + 1);
  std::uint64_t rank = Rank(place);
  for (int p = places_[static_cast<std::size_t>(place)].next; p != end; p = places_[static_cast<std::size_t>(p)].next) {
    rank += step;
    places_[static_cast<std::size_t>(p)].rank = rank;
    ++work_;
  }
}
