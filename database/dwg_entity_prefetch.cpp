#include "database/dwg_entity_prefetch.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "filers/filer_dwg.h"
#include "platform/thread_slot.h"
#include "platform/usable_cores.h"

namespace {

// Below this many records the threads cost more than they save.
constexpr std::size_t kMinRecordsForThreads = 20000;
// A thread's allocator asks the system for its memory a page at a time,
// and each such call holds up every other thread's page faults: beyond
// four threads they wait more than they decode.
constexpr int kMaxThreads = 4;
// Records a thread takes at a time: large enough to keep the shared
// counter cold, small enough to balance uneven records.
constexpr std::size_t kRecordsPerShare = 4096;
static_assert(kRecordsPerShare < 0xFFFF, "a slot holds a place in its share counted from 1");

// The entity kinds whose decoding reads nothing of the drawing but the
// layer, linetype, text style and block tables, and that own no records of
// their own.
bool IsPlainEntityType(int type) {
  switch (type) {
    case 1:   // TEXT
    case 7:   // INSERT
    case 17:  // ARC
    case 18:  // CIRCLE
    case 19:  // LINE
    case 27:  // POINT
    case 28:  // 3DFACE
    case 31:  // SOLID
    case 32:  // TRACE
    case 35:  // ELLIPSE
    case 40:  // RAY
    case 41:  // XLINE
    case 77:  // LWPOLYLINE
      return true;
    default:
      return false;
  }
}

// The record at the map entry, as the chain reader's seek finds it: its
// size from its offset up to its CRC and its type; false when it cannot be
// read.
bool ReadRecordHead(FcFilerDwg& filer, const FcObjectMapEntry& entry, std::int64_t& size, std::int16_t& type) {
  if (filer.Seek(entry.offset, FcSeekOrigin::kBegin) != entry.offset) return false;
  std::int32_t recordSize = 0;
  if (!filer.ReadModularShort(recordSize)) return false;
  size = recordSize + (filer.GetFile()->GetPosition() - entry.offset);
  return filer.ReadBitShort(type);
}

// The entity of a plain entity's record, read as the chain reader reads it
// after its seek; empty for another kind or a record that does not read.
FcDwgEntityPrefetch::Decoded DecodeRecord(FcFilerDwg& filer, FcGraph& graph, const FcObjectMapEntry& entry) {
  FcDwgEntityPrefetch::Decoded decoded;
  std::int64_t size = 0;
  std::int16_t type = 0;
  if (!ReadRecordHead(filer, entry, size, type) || !IsPlainEntityType(type)) return decoded;
  std::unique_ptr<FcObject> object(graph.CreateObjectByDwgType(type));
  FcEntity* entity = object != nullptr ? object->AsEntity() : nullptr;
  if (entity == nullptr) return decoded;
  entity->SetHandle(entry.handle);
  if (entity->ReadDwg(filer, size, entry.offset, decoded.previous, decoded.next, decoded.extra1, decoded.extra2,
                      decoded.extra3) != kFcStatusOk) {
    return {};
  }
  object.release();
  decoded.entity = entity;
  return decoded;
}

}  // namespace

int ChooseDwgDecodeThreads(std::size_t records) {
  if (records < kMinRecordsForThreads) return 1;
  return std::clamp(UsableCores(), 1, kMaxThreads);
}

FcDwgEntityPrefetch::~FcDwgEntityPrefetch() {
  for (const Share& share : shares_) {
    for (const Decoded& decoded : share) delete decoded.entity;
  }
}

void FcDwgEntityPrefetch::Decode(FcFilerDwg& filer, FcGraph& graph) {
  const std::vector<FcObjectMapEntry>& entries = filer.GetObjectMap().Entries();
  const int threads = filer.GetDecodeThreads() > 0 ? filer.GetDecodeThreads() : ChooseDwgDecodeThreads(entries.size());
  if (threads <= 1 || entries.empty()) return;
  // The tables build their look-up indexes on first use: built here, on
  // one thread, they are only read while the records are decoded.
  graph.BuildLookupIndexes();
  slots_.assign(entries.size(), 0);
  shares_.resize((entries.size() + kRecordsPerShare - 1) / kRecordsPerShare);
  const ThreadSlot callerSlot = CurrentThreadSlot();
  std::atomic<std::size_t> nextShare{0};
  const auto work = [&] {
    CurrentThreadSlot() = callerSlot;
    FcFilerDwg reader;
    reader.ReadAlongside(filer);
    // Room for a whole share, so that gathering never fails halfway; a
    // thread without it leaves its shares to the others.
    Share gathered;
    try {
      gathered.reserve(kRecordsPerShare);
    } catch (const std::bad_alloc&) {
      return;
    }
    for (;;) {
      const std::size_t begin = nextShare.fetch_add(kRecordsPerShare);
      if (begin >= entries.size()) return;
      DecodeShare(filer, reader, graph, begin, gathered);
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(threads - 1));
  // Fewer threads than asked only take longer: the shares go to those
  // that run.
  try {
    for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
  } catch (const std::system_error&) {
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

void FcDwgEntityPrefetch::DecodeShare(const FcFilerDwg& filer, FcFilerDwg& reader, FcGraph& graph, std::size_t begin,
                                      Share& gathered) {
  const std::vector<FcObjectMapEntry>& entries = filer.GetObjectMap().Entries();
  const std::size_t end = std::min(begin + kRecordsPerShare, entries.size());
  gathered.clear();
  for (std::size_t i = begin; i < end; ++i) {
    // Records of the block definitions are read already; between equal
    // handles the chain reader's own search decides.
    if (filer.WasVisited(i) || !filer.GetObjectMap().IsOnly(i)) continue;
    // A record that fails here, even by running out of memory, is left to
    // the chain reader, which meets the failure where one thread would.
    try {
      const Decoded decoded = DecodeRecord(reader, graph, entries[i]);
      if (decoded.entity == nullptr) continue;
      gathered.push_back(decoded);
      slots_[i] = static_cast<std::uint16_t>(gathered.size());
    } catch (const std::exception&) {
      slots_[i] = 0;
    }
  }
  try {
    shares_[begin / kRecordsPerShare] = Share(gathered.begin(), gathered.end());
  } catch (const std::bad_alloc&) {
    for (const Decoded& decoded : gathered) delete decoded.entity;
    std::fill(slots_.begin() + static_cast<std::ptrdiff_t>(begin), slots_.begin() + static_cast<std::ptrdiff_t>(end), 0);
  }
}

bool FcDwgEntityPrefetch::Take(const FcFilerDwg& filer, FcHandle handle, Decoded& decoded) {
  if (slots_.empty()) return false;
  const std::size_t index = filer.GetObjectMap().FindIndex(handle);
  if (index >= slots_.size() || slots_[index] == 0) return false;
  Decoded& held = shares_[index / kRecordsPerShare][slots_[index] - 1];
  decoded = held;
  held = Decoded{};
  slots_[index] = 0;
  return true;
}

std::size_t FcDwgEntityPrefetch::GetHeldBytes() const {
  std::size_t bytes = slots_.capacity() * sizeof(std::uint16_t) + shares_.capacity() * sizeof(Share);
  for (const Share& share : shares_) bytes += share.capacity() * sizeof(Decoded);
  return bytes;
}
