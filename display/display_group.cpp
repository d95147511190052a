#include "display/display_group.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<std::int64_t> liveGroups{0};

}  // namespace

FcDsGroupEnts::FcDsGroupEnts() { liveGroups.fetch_add(1, std::memory_order_relaxed); }

FcDsGroupEnts::~FcDsGroupEnts() { liveGroups.fetch_sub(1, std::memory_order_relaxed); }

std::int64_t FcDsGroupEnts::LiveCount() { return liveGroups.load(std::memory_order_relaxed); }

template <typename Visit>
bool FcDsGroupEnts::AnyOf(Visit visit) const {
  if (first_ == nullptr) return false;
  if (visit(*first_)) return true;
  if (rest_ == nullptr) return false;
  return std::any_of(rest_->begin(), rest_->end(),
                     [&](const std::unique_ptr<FcDsEntity>& primitive) { return visit(*primitive); });
}

void FcDsGroupEnts::Add(std::unique_ptr<FcDsEntity> primitive) {
  if (primitive == nullptr) return;
  if (first_ == nullptr) {
    first_ = std::move(primitive);
    return;
  }
  if (rest_ == nullptr) rest_ = std::make_unique<Primitives>();
  rest_->push_back(std::move(primitive));
}

void FcDsGroupEnts::TakePrimitivesOf(FcDsGroupEnts& other) {
  if (other.first_ != nullptr) {
    const std::size_t added = static_cast<std::size_t>(other.GetCount()) - (first_ == nullptr ? 1 : 0);
    if (added > 0 && rest_ == nullptr) rest_ = std::make_unique<Primitives>();
    if (added > 0) rest_->reserve(rest_->size() + added);
    Add(std::move(other.first_));
    if (other.rest_ != nullptr) {
      for (std::unique_ptr<FcDsEntity>& primitive : *other.rest_) Add(std::move(primitive));
    }
  }
  other.rest_.reset();
  visible = visible && other.visible;
}

void FcDsGroupEnts::RemoveAll() {
  first_.reset();
  rest_.reset();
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

void FcDsGroupEnts::PrepareDeviceCaches(const FcDisplaySurface& surface) {
  ForEach([&](FcDsEntity& primitive) {
    if (visible && primitive.visible) {
      primitive.PrepareDeviceCache(surface);
    } else {
      primitive.InvalidateDeviceCache();
    }
  });
}

void FcDsGroupEnts::GetExtents(FcPoint2d& min, FcPoint2d& max) {
  bool found = false;
  ForEach([&](FcDsEntity& primitive) {
    FcPoint2d low;
    FcPoint2d high;
    primitive.GetExtents(low, high);
    ExtendBox(found, min, max, low, high);
  });
}

bool FcDsGroupEnts::InsideWindow(const FcPoint2d& min, const FcPoint2d& max) {
  if (!drawn || first_ == nullptr) return false;
  FcPoint2d low;
  FcPoint2d high;
  GetExtents(low, high);
  return BoxInsideBox(low, high, min, max);
}

bool FcDsGroupEnts::CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) {
  if (!drawn) return false;
  return AnyOf([&](FcDsEntity& primitive) { return primitive.CrossesWindow(min, max); });
}

void FcDsGroupEnts::RemoveGripsOf(const FcEntity* owner) {
  const auto isOwnersGrip = [&](const FcDsEntity* primitive) {
    const auto* grip = dynamic_cast<const FcGripMarker*>(primitive);
    return grip != nullptr && grip->GetOwnerEntity() == owner;
  };
  if (rest_ != nullptr) {
    Primitives& rest = *rest_;
    for (std::size_t i = rest.size(); i-- > 0;) {
      if (!isOwnersGrip(rest[i].get())) continue;
      rest[i] = std::move(rest.back());
      rest.pop_back();
    }
  }
  if (first_ == nullptr || !isOwnersGrip(first_.get())) return;
  if (RestCount() == 0) {
    first_.reset();
    return;
  }
  first_ = std::move(rest_->back());
  rest_->pop_back();
}

void FcDsGroupEnts::InvalidateDeviceCaches() {
  ForEach([](FcDsEntity& primitive) { primitive.InvalidateDeviceCache(); });
}
