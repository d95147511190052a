#include "database/order_list.h"

#include <algorithm>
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
  // A place freed already is linked to nothing: freeing it twice would
  // hand it out to two insertions, which then share one slot and tie the
  // list into a loop.
  if (place <= kTail || static_cast<std::size_t>(place) >= places_.size()) return;
  Place& gone = places_[static_cast<std::size_t>(place)];
  if (gone.previous < 0) return;
  places_[static_cast<std::size_t>(gone.previous)].next = gone.next;
  places_[static_cast<std::size_t>(gone.next)].previous = gone.previous;
  gone.previous = -1;
  gone.next = -1;
  freed_.push_back(place);
}

void FcOrderList::MakeRoomAfter(int place) {
  // The smallest aligned range of ranks around the place whose places are
  // few enough for its size is spread out evenly: a range twice as large
  // may hold only a third more places, so that a spread range takes many
  // insertions before it fills again, and each place is spread a number of
  // times that grows only with the logarithm of the count.
  // Room after the front is room before the first place.
  const bool atFront = place == kHead;
  int first = atFront ? places_[static_cast<std::size_t>(kHead)].next : place;
  int last = first;
  const std::uint64_t rank = Rank(first);
  std::uint64_t count = 1;
  double allowed = 1.0;
  for (int level = 1; level < 64; ++level) {
    allowed *= 4.0 / 3.0;
    const std::uint64_t size = std::uint64_t{1} << level;
    const std::uint64_t low = std::max<std::uint64_t>(rank & ~(size - 1), 1);
    const std::uint64_t high = std::min<std::uint64_t>((rank & ~(size - 1)) + (size - 1), Rank(kTail) - 1);
    for (int p = places_[static_cast<std::size_t>(first)].previous; p != kHead && Rank(p) >= low;
         p = places_[static_cast<std::size_t>(p)].previous) {
      first = p;
      ++count;
      ++work_;
    }
    for (int p = places_[static_cast<std::size_t>(last)].next; p != kTail && Rank(p) <= high;
         p = places_[static_cast<std::size_t>(p)].next) {
      last = p;
      ++count;
      ++work_;
    }
    const std::uint64_t step = (high - low + 1) / (count + 2);
    if (step < 2 || static_cast<double>(count + 1) >= allowed) continue;
    std::uint64_t next = atFront ? low + step : low;
    for (int p = first;; p = places_[static_cast<std::size_t>(p)].next) {
      next += step;
      places_[static_cast<std::size_t>(p)].rank = next;
      ++work_;
      // The new place goes right after the given one: a step is left there.
      if (p == place) next += step;
      if (p == last) break;
    }
    return;
  }
}
