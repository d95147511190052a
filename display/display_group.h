#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/handle.h"
#include "core/point2d.h"
#include "display/display_primitives.h"

class FcDisplaySurface;
class FcEntity;

// The primitives one entity's drawing produced, in the order they were
// added. The group owns them. A regen makes one per entity, so it keeps
// no more than it must: its extents are asked of the primitives, which
// keep their own.
class FcDsGroupEnts {
 public:
  FcDsGroupEnts();
  FcDsGroupEnts(const FcDsGroupEnts&) = delete;
  FcDsGroupEnts& operator=(const FcDsGroupEnts&) = delete;
  ~FcDsGroupEnts();

  // How many groups exist in the process, on every thread: what a pass
  // that should hold only a bounded part of the list holds at once.
  static std::int64_t LiveCount();

  // Takes ownership.
  void Add(std::unique_ptr<FcDsEntity> primitive);
  // Moves the other group's primitives after this one's, as if they had
  // been added here: a group hidden there stays hidden here.
  void TakePrimitivesOf(FcDsGroupEnts& other);
  // Deletes every primitive and resets the flags (visible again).
  void RemoveAll();
  // Draws every visible primitive; drawn tells whether one of them was.
  void Draw(FcDisplaySurface& surface);
  // Fills the device caches of the primitives Draw would draw for the
  // surface's view; the others keep none.
  void PrepareDeviceCaches(const FcDisplaySurface& surface);
  // The union of the primitives' extents; an empty group leaves the
  // outputs untouched.
  void GetExtents(FcPoint2d& min, FcPoint2d& max);
  bool InsideWindow(const FcPoint2d& min, const FcPoint2d& max);
  // The first primitive that crosses ends the search.
  bool CrossesWindow(const FcPoint2d& min, const FcPoint2d& max);
  // Deletes the grip markers of the entity, from the last primitive to the
  // first, moving the last primitive into each freed place.
  void RemoveGripsOf(const FcEntity* owner);
  void InvalidateDeviceCaches();

  int GetCount() const { return first_ == nullptr ? 0 : 1 + static_cast<int>(RestCount()); }
  bool IsEmpty() const { return first_ == nullptr; }
  FcDsEntity* GetPrimitive(int index) const {
    return index == 0 ? first_.get() : (*rest_)[static_cast<std::size_t>(index - 1)].get();
  }

  FcHandle entityHandle = 0;
  // What the surface orders the groups by: the entity handle, or its sort
  // handle from the draw-order table.
  FcHandle sortKey = 0;
  bool highlighted = false;
  bool visible = true;
  // At least one primitive was drawn by the last Draw.
  bool drawn = false;

 private:
  // Calls visit with every primitive in order, until it answers true;
  // whether one did.
  template <typename Visit>
  bool AnyOf(Visit visit) const;
  template <typename Visit>
  void ForEach(Visit visit) const {
    AnyOf([&](FcDsEntity& primitive) {
      visit(primitive);
      return false;
    });
  }

  using Primitives = std::vector<std::unique_ptr<FcDsEntity>>;

  std::size_t RestCount() const { return rest_ == nullptr ? 0 : rest_->size(); }

  // The first primitive apart from the others: most entities draw as one,
  // and their groups then hold no array, nor room for one.
  std::unique_ptr<FcDsEntity> first_;
  std::unique_ptr<Primitives> rest_;
};

// What the display surface needs of the editor shell's grip markers, which
// live in the surface's grip group.
class FcGripMarker : public FcDsEntity {
 public:
  using FcDsEntity::FcDsEntity;

  virtual const FcEntity* GetOwnerEntity() const = 0;
  // Every grip back to the normal state.
  virtual void ResetGripStates() = 0;
  // The grip point the last CrossesWindow that answered true found.
  virtual FcPoint2d GetFoundGripPoint() const = 0;
};
