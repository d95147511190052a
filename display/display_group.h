#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/handle.h"
#include "core/point2d.h"
#include "display/display_primitives.h"
#include "display/list_blocks.h"

class FcDisplaySurface;
class FcEntity;

// The primitives one entity's drawing produced, in the order they were
// added. The group owns them. A regen makes one per entity, so it keeps
// no more than it must: its extents are asked of the primitives, which
// keep their own, and the surface keeps the few sort keys that are not
// the entity's handle.
class FcDsGroupEnts {
 public:
  FcDsGroupEnts();
  FcDsGroupEnts(const FcDsGroupEnts&) = delete;
  FcDsGroupEnts& operator=(const FcDsGroupEnts&) = delete;
  ~FcDsGroupEnts();

  // Cut from the list blocks, as the primitives are.
  static void* operator new(std::size_t size) { return CutFromListBlock(size); }
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return TryCutFromListBlock(size); }
  static void operator delete(void* group, std::size_t size) noexcept { FreeToListBlock(group, size); }
  static void operator delete(void* group, const std::nothrow_t&) noexcept {
    FreeToListBlock(group, sizeof(FcDsGroupEnts));
  }

  // How many groups exist in the process, on every thread: what a pass
  // that should hold only a bounded part of the list holds at once.
  static std::int64_t LiveCount();
  // The primitives that grip removals on this thread have looked at since
  // it started: the work they did, for tests that bound it.
  static std::size_t GripRemovalWork();

  // Takes ownership.
  void Add(std::unique_ptr<FcDsEntity> primitive);
  // Moves the other group's primitives after this one's, as if they had
  // been added here: a group hidden there stays hidden here.
  void TakePrimitivesOf(FcDsGroupEnts& other);
  // Deletes every primitive and resets the flags (visible again).
  void RemoveAll();
  // Draws every visible primitive; drawn tells whether one of them was.
  void Draw(FcDisplaySurface& surface);
  // Draw for a pass that paints only where the boxes lie: a primitive
  // whose extents meet none of them is not drawn, forgets its device
  // cache, and stays drawn only while its extents meet the view's window.
  void DrawWhereMeets(FcDisplaySurface& surface, const std::vector<std::pair<FcPoint2d, FcPoint2d>>& boxes);
  // Fills the device caches of the primitives Draw would draw for the
  // surface's view; the others keep none.
  void PrepareDeviceCaches(const FcDisplaySurface& surface);
  // The union of the primitives' extents; false, with the outputs
  // untouched, when no primitive gave a box (an empty group).
  bool GetExtents(FcPoint2d& min, FcPoint2d& max);
  bool InsideWindow(const FcPoint2d& min, const FcPoint2d& max);
  // The first primitive that crosses ends the search.
  bool CrossesWindow(const FcPoint2d& min, const FcPoint2d& max);
  // Deletes the grip markers of the entities in one pass, from the last
  // primitive to the first, moving the last primitive into each freed
  // place.
  void RemoveGripsOf(const std::unordered_set<const FcEntity*>& owners);
  void InvalidateDeviceCaches();

  int GetCount() const { return static_cast<int>(count_); }
  bool IsEmpty() const { return count_ == 0; }
  FcDsEntity* GetPrimitive(int index) const { return count_ == 1 ? one_ : many_[index]; }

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

  void DeletePrimitives();
  // Takes the primitive off the end and hands it back.
  std::unique_ptr<FcDsEntity> PopBack();

  // Most entities draw as one primitive, held alone; more are held in an
  // array the group owns, whose room grows in steps that fill the
  // allocator's 16-byte steps (see RoomFor). The count tells which.
  union {
    FcDsEntity* one_;
    FcDsEntity** many_;
  };
  std::uint32_t count_ = 0;

 public:
  // The flags fill the word of the count.
  bool highlighted = false;
  bool visible = true;
  // At least one primitive was drawn by the last Draw.
  bool drawn = false;
  FcHandle entityHandle = 0;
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
  // Takes the owner's grips again after the view changed: some stand a
  // share of the view's width away (a ray's direction grip), and a grip
  // dragged from where it was shown would move by the wrong amount. A
  // marker with a hot grip keeps the place its drag started from.
  virtual void FollowView() = 0;
};
