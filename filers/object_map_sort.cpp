#include "filers/object_map_sort.h"

#include <algorithm>
#include <vector>

namespace {

using Entry = FcObjectMapEntry;

// Runs shorter than this are lengthened by insertion before they merge: a
// writer inserts a block's record a few entries below the block's last
// entity, and merging such short runs one by one costs more.
constexpr std::size_t kShortestRun = 32;

bool HandleBelow(const Entry& entry, FcHandle handle) { return entry.handle < handle; }
bool HandleAbove(FcHandle handle, const Entry& entry) { return handle < entry.handle; }

// Front to back, the first run copied into the room.
std::size_t MergeForward(Entry* first, Entry* middle, Entry* last, Entry* room) {
  Entry* const roomEnd = std::copy(first, middle, room);
  Entry* from = room;
  Entry* out = first;
  while (from != roomEnd && middle != last) *out++ = middle->handle <= from->handle ? *middle++ : *from++;
  out = std::copy(from, roomEnd, out);
  return static_cast<std::size_t>(out - first);
}

// Back to front, the second run copied into the room.
std::size_t MergeBackward(Entry* first, Entry* middle, Entry* last, Entry* room) {
  Entry* const roomEnd = std::copy(middle, last, room);
  Entry* from = roomEnd;
  Entry* out = last;
  while (middle != first && from != room) *--out = (middle - 1)->handle >= (from - 1)->handle ? *--middle : *--from;
  out = std::copy_backward(room, from, out);
  return static_cast<std::size_t>(last - out);
}

std::size_t Merge(Entry* first, Entry* middle, Entry* last, std::span<Entry> room) {
  if (first == middle || middle == last) return 0;
  // The first run's entries below the second run and the second run's
  // above the first run are in place already.
  first = std::lower_bound(first, middle, middle->handle, HandleBelow);
  if (first == middle) return 0;
  last = std::upper_bound(middle, last, (middle - 1)->handle, HandleAbove);
  const auto firstLength = static_cast<std::size_t>(middle - first);
  const auto secondLength = static_cast<std::size_t>(last - middle);
  if (firstLength <= room.size()) return MergeForward(first, middle, last, room.data());
  if (secondLength <= room.size()) return MergeBackward(first, middle, last, room.data());
  // Neither run fits the room: the longer is cut in half and the other
  // where that half starts; the pieces between the cuts change places and
  // each side merges on its own.
  Entry* firstCut = nullptr;
  Entry* secondCut = nullptr;
  if (firstLength >= secondLength) {
    firstCut = first + firstLength / 2;
    secondCut = std::upper_bound(middle, last, firstCut->handle, HandleAbove);
  } else {
    secondCut = middle + secondLength / 2;
    firstCut = std::lower_bound(first, middle, secondCut->handle, HandleBelow);
  }
  Entry* const joined = std::rotate(firstCut, middle, secondCut);
  return static_cast<std::size_t>(secondCut - firstCut) + Merge(first, firstCut, joined, room) +
         Merge(joined, secondCut, last, room);
}

// The end of the run from start on in which every handle is above the one
// before it, lengthened to at least wanted by putting the entries that
// follow in place. A run in which every handle is below the one before it
// is turned round: it holds no equal handles whose order could change.
Entry* RunEnd(Entry* start, Entry* end, Entry* wanted) {
  Entry* stop = start + 1;
  if (stop != end && stop->handle < start->handle) {
    while (stop != end && stop->handle < (stop - 1)->handle) ++stop;
    std::reverse(start, stop);
  }
  while (stop != end && stop->handle > (stop - 1)->handle) ++stop;
  for (; stop < wanted; ++stop) {
    const Entry entry = *stop;
    Entry* const place = std::lower_bound(start, stop, entry.handle, HandleBelow);
    std::move_backward(place, stop, stop + 1);
    *place = entry;
  }
  return stop;
}

struct Run {
  Entry* start;
  std::size_t length;
};

// Merges the run at index with the one after it.
void MergeRunAt(std::vector<Run>& runs, std::size_t index, std::span<Entry> room) {
  Run& next = runs[index + 1];
  Merge(runs[index].start, next.start, next.start + next.length, room);
  runs[index].length += next.length;
  runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(index) + 1);
}

// Merges the newest runs until each pending run is longer than the one
// after it and than the two after it together: runs of like length merge,
// so no entry is merged more than a logarithm of times.
void SettleRuns(std::vector<Run>& runs, std::span<Entry> room) {
  while (runs.size() > 1) {
    std::size_t at = runs.size() - 2;
    const bool tooShort = (at > 0 && runs[at - 1].length <= runs[at].length + runs[at + 1].length) ||
                          (at > 1 && runs[at - 2].length <= runs[at - 1].length + runs[at].length);
    if (tooShort) {
      if (runs[at - 1].length < runs[at + 1].length) --at;
    } else if (runs[at].length > runs[at + 1].length) {
      return;
    }
    MergeRunAt(runs, at, room);
  }
}

}  // namespace

void SortLatestFirst(std::span<FcObjectMapEntry> entries, std::span<FcObjectMapEntry> room) {
  std::vector<Run> runs;
  Entry* const end = entries.data() + entries.size();
  for (Entry* start = entries.data(); start != end;) {
    Entry* const stop = RunEnd(start, end, start + std::min(kShortestRun, static_cast<std::size_t>(end - start)));
    runs.push_back({start, static_cast<std::size_t>(stop - start)});
    SettleRuns(runs, room);
    start = stop;
  }
  while (runs.size() > 1) {
    std::size_t at = runs.size() - 2;
    if (at > 0 && runs[at - 1].length < runs[at + 1].length) --at;
    MergeRunAt(runs, at, room);
  }
}

std::size_t MergeLatestFirst(std::span<FcObjectMapEntry> entries, std::size_t middle,
                             std::span<FcObjectMapEntry> room) {
  return Merge(entries.data(), entries.data() + middle, entries.data() + entries.size(), room);
}
