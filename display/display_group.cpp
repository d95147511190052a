/*
 * Owns the primitives of one group and draws, measures, picks and removes them together. The count
 * decides the storage: a single primitive is held directly in one_, two or more through the array
 * many_, so code that changes the count across that border must convert between them. The drawing
 * methods record in drawn whether anything showed, and the window tests refuse a group that did
 * not.
 */
#include "display/display_group.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "display/display_surface.h"
#include "display/view_transform.h"

namespace {

// Relaxed order is enough, as the number guards no other data.
std::atomic<std::int64_t> liveGroups{0};
thread_local std::size_t gripRemovalWork = 0;

// The room of an array of count primitives: odd, so that the array and the
// allocator's 8-byte header fill a 16-byte step, and growing by half.
std::uint32_t RoomFor(std::uint32_t count) {
  // The rooms run 3, 5, 7, 11, 17.
  std::uint32_t room = 3;
  while (room < count) room = (room + room / 2) | 1;
  return room;
}

}  // namespace

FcDsGroupEnts::FcDsGroupEnts() { liveGroups.fetch_add(1, std::memory_order_relaxed); }

FcDsGroupEnts::~FcDsGroupEnts() {
  DeletePrimitives();
  liveGroups.fetch_sub(1, std::memory_order_relaxed);
}

std::int64_t FcDsGroupEnts::LiveCount() { return liveGroups.load(std::memory_order_relaxed); }

std::size_t FcDsGroupEnts::GripRemovalWork() { return gripRemovalWork; }

template <typename Visit>
bool FcDsGroupEnts::AnyOf(Visit visit) const {
  if (count_ == 1) return visit(*one_);
  return std::any_of(many_, many_ + count_, [&](FcDsEntity* primitive) { return visit(*primitive); });
}

void FcDsGroupEnts::DeletePrimitives() {
  if (count_ == 1) {
    delete one_;
  } else if (count_ > 1) {
    std::for_each(many_, many_ + count_, [](FcDsEntity* primitive) { delete primitive; });
    delete[] many_;
  }
  // A zero count marks both pointers as unused, so a later call deletes nothing twice.
  count_ = 0;
}

void FcDsGroupEnts::Add(std::unique_ptr<FcDsEntity> primitive) {
  if (primitive == nullptr) return;
  if (count_ == 0) {
    one_ = primitive.release();
    count_ = 1;
    return;
  }
  // The room is not stored but worked out from the count: at 3 the array may be full, so a fourth
  // primitive moves the pointers to an array of 5. After removals this may reallocate early, but
  // it never writes past the end.
  if (count_ == 1 || count_ == RoomFor(count_)) {
    auto** grown = new FcDsEntity*[RoomFor(count_ + 1)];
    if (count_ == 1) {
      grown[0] = one_;
    } else {
      std::copy(many_, many_ + count_, grown);
      delete[] many_;
    }
    many_ = grown;
  }
  many_[count_++] = primitive.release();
}

// The group must not be empty. Going from two primitives to one frees the array and returns to
// direct storage.
std::unique_ptr<FcDsEntity> FcDsGroupEnts::PopBack() {
  if (count_ == 1) {
    count_ = 0;
    return std::unique_ptr<FcDsEntity>(one_);
  }
  std::unique_ptr<FcDsEntity> last(many_[--count_]);
  if (count_ == 1) {
    FcDsEntity* only = many_[0];
    delete[] many_;
    one_ = only;
  }
  return last;
}

void FcDsGroupEnts::TakePrimitivesOf(FcDsGroupEnts& other) {
  for (int i = 0; i < other.GetCount(); ++i) Add(std::unique_ptr<FcDsEntity>(other.GetPrimitive(i)));
  // The primitives now belong to this group, so only the other's array is freed.
  if (other.count_ > 1) delete[] other.many_;
  other.count_ = 0;
  visible = visible && other.visible;
}

void FcDsGroupEnts::RemoveAll() {
  DeletePrimitives();
  highlighted = false;
  drawn = false;
  visible = true;
}

void FcDsGroupEnts::Draw(FcDisplaySurface& surface) {
  drawn = false;
  if (!visible) return;
  ForEach([&](FcDsEntity& primitive) {
    if (!primitive.visible) return;
    primitive.Draw(surface);
    if (primitive.drawn) drawn = true;
  });
}

// Redraws the primitives that meet a box. The others keep their drawn flag from the earlier pass,
// unless they now lie outside the view's window. The surface must have a view.
void FcDsGroupEnts::DrawWhereMeets(FcDisplaySurface& surface,
                                   const std::vector<std::pair<FcPoint2d, FcPoint2d>>& boxes) {
  drawn = false;
  if (!visible) return;
  const FcViewTransform& view = *surface.GetView();
  const FcPoint2d windowMin{view.x0, view.y0};
  const FcPoint2d windowMax{view.x1, view.y1};
  ForEach([&](FcDsEntity& primitive) {
    if (!primitive.visible) return;
    FcPoint2d min;
    FcPoint2d max;
    primitive.GetExtents(min, max);
    const bool meets = std::any_of(boxes.begin(), boxes.end(),
                                   [&](const auto& box) { return BoxesOverlap(min, max, box.first, box.second); });
    if (meets) {
      primitive.Draw(surface);
    } else {
      primitive.InvalidateDeviceCache();
      if (!BoxesOverlap(min, max, windowMin, windowMax)) primitive.drawn = false;
    }
    if (primitive.drawn) drawn = true;
  });
}

void FcDsGroupEnts::PrepareDeviceCaches(const FcDisplaySurface& surface) {
  ForEach([&](FcDsEntity& primitive) {
    if (visible && primitive.visible) {
      primitive.PrepareDeviceCache(surface);
    } else {
      // A hidden primitive gets no fresh cache, so its old one must not stay valid.
      primitive.InvalidateDeviceCache();
    }
  });
}

bool FcDsGroupEnts::GetExtents(FcPoint2d& min, FcPoint2d& max) {
  bool found = false;
  ForEach([&](FcDsEntity& primitive) {
    FcPoint2d low;
    FcPoint2d high;
    primitive.GetExtents(low, high);
    ExtendBox(found, min, max, low, high);
  });
  return found;
}

// Tests the box around all the primitives, hidden ones included.
bool FcDsGroupEnts::InsideWindow(const FcPoint2d& min, const FcPoint2d& max) {
  if (!drawn || count_ == 0) return false;
  FcPoint2d low;
  FcPoint2d high;
  GetExtents(low, high);
  return BoxInsideBox(low, high, min, max);
}

bool FcDsGroupEnts::CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) {
  if (!drawn) return false;
  return AnyOf([&](FcDsEntity& primitive) { return primitive.CrossesWindow(min, max); });
}

void FcDsGroupEnts::RemoveGripsOf(const std::unordered_set<const FcEntity*>& owners) {
  if (owners.empty()) return;
  // Going backwards means the primitive moved into a gap has already been checked. With four
  // primitives and a grip at 1, the one at 3 moves to 1; the order is not kept.
  for (int i = GetCount(); i-- > 0;) {
    ++gripRemovalWork;
    const auto* marker = dynamic_cast<const FcGripMarker*>(GetPrimitive(i));
    if (marker == nullptr || owners.count(marker->GetOwnerEntity()) == 0) continue;
    std::unique_ptr<FcDsEntity> last = PopBack();
    // The grip was itself the last primitive, and last deletes it.
    if (i == GetCount()) continue;
    // The last primitive takes the grip's place; the grip is deleted.
    const std::unique_ptr<FcDsEntity> grip(GetPrimitive(i));
    (count_ == 1 ? one_ : many_[i]) = last.release();
  }
}

void FcDsGroupEnts::InvalidateDeviceCaches() {
  ForEach([](FcDsEntity& primitive) { primitive.InvalidateDeviceCache(); });
}
