/*
 * Keeps the display primitives of a drawing in groups, one per entity handle, in a list whose
 * order is the draw order, and answers picks and grip queries from them. A regeneration runs
 * BeginDraw, then AddPrimitive for each primitive, then EndDraw, which moves the new groups to
 * their sort key positions. Workers can collect groups on surfaces of their own, which AdoptGroups
 * then moves over. Removal may leave empty slots in the list; Compact closes them and corrects the
 * handle index, the pass start and the current group, all of which hold slot numbers.
 */
#include "display/display_surface.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>

#include "core/resbuf.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/sort_ents_table.h"
#include "display/view_transform.h"
#include "platform/program_settings.h"

namespace {

// A static inside the function is set up on first use, so a factory can be registered even while
// other static objects are still being initialised.
FcScreenDeviceFactory& ScreenDeviceFactory() {
  static FcScreenDeviceFactory factory = nullptr;
  return factory;
}

// Removed groups are compacted away once this many have gathered and they
// outnumber the groups still in the list.
constexpr int kCompactThreshold = 1024;

// "DrawOrderCtl" of 0 asks for removed displays to leave the draw order.
bool DrawOrderControlIsZero(FcGraph* drawing) {
  if (drawing == nullptr) return false;
  FcResBuf value;
  drawing->GetSysVar("DrawOrderCtl", value);
  if (value.text == nullptr) return false;
  const char* end = value.text + std::strlen(value.text);
  int number = -1;
  const auto [stop, error] = std::from_chars(value.text, end, number);
  // The whole text must be the number: \"0\" and \"00\" count as zero, while \"0.0\" stops at the
  // dot and does not.
  return error == std::errc{} && stop == end && number == 0;
}

}  // namespace

// Each surface asks the factory once, in its constructor, so a change here reaches only surfaces
// built later.
void SetScreenDeviceFactory(FcScreenDeviceFactory factory) { ScreenDeviceFactory() = factory; }

FcDisplaySurface::FcDisplaySurface(FcGraph* owner) : owner_(owner) {
  if (ScreenDeviceFactory() != nullptr) device_ = ScreenDeviceFactory()();
}

FcDisplaySurface::FcDisplaySurface(FcGraph* owner, WithoutDevice) : owner_(owner) {}

// Makes a surface that can collect groups apart from this one. It borrows the device rather than
// creating one, and takes copies of the view, the pen and the regeneration settings, so that
// primitives collected there come out as they would here.
std::unique_ptr<FcDisplaySurface> FcDisplaySurface::MakeRegenWorker() const {
  auto worker = std::unique_ptr<FcDisplaySurface>(new FcDisplaySurface(owner_, WithoutDevice{}));
  worker->sharedDevice_ = GetDevice();
  if (view_ != nullptr) {
    // PushView gives the worker a view object of its own for the next line to copy into.
    worker->PushView();
    *worker->view_ = *view_;
    // The copy brought along the link to this surface's older views; cutting it leaves the worker
    // with a single view.
    worker->view_->previous = nullptr;
  }
  worker->busy = true;
  worker->highPrecision = highPrecision;
  worker->output = output;
  worker->drawingLinetypeScale = drawingLinetypeScale;
  worker->regenReferenceLength = regenReferenceLength;
  worker->offscreen = offscreen;
  worker->interactiveMode = interactiveMode;
  worker->penWidths_ = penWidths_;
  worker->TakePenOf(*this);
  return worker;
}

// Takes over the worker's slots from first up to but not including last. An entity that already
// has a group here keeps its slot and gains the worker's primitives; otherwise the whole group
// moves to the end of the list. Call it between BeginDraw and EndDraw, since the sort keys are
// looked up in the draw order mode set there.
void FcDisplaySurface::AdoptGroups(FcDisplaySurface& worker, int first, int last) {
  for (int i = first; i < last; ++i) {
    std::unique_ptr<FcDsGroupEnts>& group = worker.groups_[static_cast<std::size_t>(i)];
    if (!group) continue;
    const int slot = SlotOf(group->entityHandle);
    if (slot >= 0) {
      groups_[static_cast<std::size_t>(slot)]->TakePrimitivesOf(*group);
      continue;
    }
    // These two calls read the group's handle, so they must come before the move empties the
    // pointer. At this point the list size is the slot the group is about to get.
    KeepSortKey(group->entityHandle);
    handleIndex_.Set(group->entityHandle, static_cast<int>(groups_.size()), SlotHolds());
    groups_.push_back(std::move(group));
  }
}

void FcDisplaySurface::TakePenOf(const FcDisplaySurface& other) {
  currentColorIndex = other.currentColorIndex;
  currentTrueColor = other.currentTrueColor;
  currentLinetype = other.currentLinetype;
  entityLinetypeScale = other.entityLinetypeScale;
}

FcDisplaySurface::~FcDisplaySurface() {
  RemoveAllGroups();
  DeleteViews();
}

// The counters and slot numbers describe the list, so they are reset along with it; a leftover
// currentGroup_ could otherwise point into the next set of groups.
void FcDisplaySurface::RemoveAllGroups() {
  groups_.clear();
  groups_.shrink_to_fit();
  holes_ = 0;
  passStart_ = 0;
  handleIndex_.Clear();
  sortKeys_.clear();
  currentGroup_ = -1;
}

void FcDisplaySurface::ReserveGroups(int count) {
  if (count <= 0) return;
  const std::size_t total = groups_.size() + static_cast<std::size_t>(count);
  groups_.reserve(total);
  handleIndex_.Reserve(total);
}

// The index deals in slot numbers and uses this to check that a slot really holds the handle. A
// slot beyond the end, an emptied one or one with another entity's group does not match.
bool FcDisplaySurface::GroupHolds::operator()(int slot, FcHandle handle) const {
  const auto position = static_cast<std::size_t>(slot);
  const auto& groups = surface.groups_;
  return position < groups.size() && groups[position] != nullptr && groups[position]->entityHandle == handle;
}

int FcDisplaySurface::SlotOf(FcHandle handle) const {
  return handleIndex_.Find(handle, SlotHolds());
}

// Only keys that differ from the handle are stored, and SortKeyOfGroup supplies the handle for the
// others. If entity 42 sorts as 16, the map holds 42 to 16; once it sorts as 42 again, the entry
// is erased. The map outlives the pass, which lets later passes place groups among these after the
// table copy is gone.
void FcDisplaySurface::KeepSortKey(FcHandle handle) {
  const FcHandle key = SortKeyOf(handle);
  if (key != handle) {
    sortKeys_[handle] = key;
  } else if (!sortKeys_.empty()) {
    sortKeys_.erase(handle);
  }
}

FcHandle FcDisplaySurface::SortKeyOfGroup(const FcDsGroupEnts& group) const {
  if (sortKeys_.empty()) return group.entityHandle;
  const auto found = sortKeys_.find(group.entityHandle);
  return found == sortKeys_.end() ? group.entityHandle : found->second;
}

// Only mode 2 with a table gives a foreign key. In the other modes an entity sorts by its own
// handle.
FcHandle FcDisplaySurface::SortKeyOf(FcHandle handle) const {
  if (drawOrderMode_ == 2 && drawOrderCopy_) return drawOrderCopy_->LookupSortHandle(handle);
  return handle;
}

void FcDisplaySurface::OpenGroup(FcHandle handle) {
  const int slot = SlotOf(handle);
  if (slot >= 0) {
    currentGroup_ = slot;
    return;
  }
  auto group = std::unique_ptr<FcDsGroupEnts>(new (std::nothrow) FcDsGroupEnts);
  if (!group) {
    // Without a current group AddPrimitive drops the primitive it was about to add.
    currentGroup_ = -1;
    return;
  }
  group->entityHandle = handle;
  KeepSortKey(handle);
  // In modes 1 and 2 the group joins the pass's groups, which EndDraw puts
  // at their key positions; the index already finds it meanwhile.
  groups_.push_back(std::move(group));
  currentGroup_ = static_cast<int>(groups_.size()) - 1;
  handleIndex_.Set(handle, currentGroup_, SlotHolds());
}

// Takes ownership and stamps the current colour, then picks one destination: the preview group,
// the temporary group, the open group while nested, or the group of the primitive's own handle.
// The order of the tests matters, since preview and temporary primitives must not reach the draw
// order list.
void FcDisplaySurface::AddPrimitive(std::unique_ptr<FcDsEntity> primitive) {
  if (!primitive) return;
  primitive->trueColor = currentTrueColor;
  primitive->colorIndex = currentColorIndex;
  if (previewCollecting) {
    previewGroup_.Add(std::move(primitive));
    return;
  }
  if (temporaryCollecting) {
    temporaryGroup_.Add(std::move(primitive));
    return;
  }
  const bool haveCurrent = currentGroup_ >= 0 && currentGroup_ < static_cast<int>(groups_.size()) &&
                           groups_[static_cast<std::size_t>(currentGroup_)] != nullptr;
  // Inside a block reference everything belongs to the reference's group.
  if (nestingDepth > 0 && haveCurrent) {
    primitive->insertCell = insertCell;
    groups_[static_cast<std::size_t>(currentGroup_)]->Add(std::move(primitive));
    return;
  }
  // Primitives of one entity usually arrive in a row, so the index is consulted only when the
  // handle changes.
  if (!haveCurrent || groups_[static_cast<std::size_t>(currentGroup_)]->entityHandle != primitive->entityHandle) {
    OpenGroup(primitive->entityHandle);
    if (currentGroup_ < 0) return;
  }
  groups_[static_cast<std::size_t>(currentGroup_)]->Add(std::move(primitive));
}

void FcDisplaySurface::BeginDraw(int mode, const FcSortEntsTable* table) {
  IdentityMatrix(insertMatrix);
  busy = true;
  currentGroup_ = -1;
  nestingDepth = 0;
  contextLayer = nullptr;
  regenReferenceLength = view_ != nullptr ? view_->WorldLengthToDevice(1000.0) : 0.0;
  // The mode must be set before the first group opens, because OpenGroup asks for the sort key
  // straight away.
  SetDrawOrderMode(mode, table);
  // Closing the holes first makes the list size the exact number of older groups, and so the slot
  // where this pass begins.
  Compact();
  passStart_ = static_cast<int>(groups_.size());
}

// In mode 0 new groups stay at the end, where they were added. In the other modes they are placed
// by key, and the index is rebuilt only if something moved. The table copy can go, since
// KeepSortKey has already saved the keys that matter.
void FcDisplaySurface::EndDraw() {
  currentGroup_ = -1;
  busy = false;
  nestingDepth = 0;
  if (drawOrderMode_ != 0 && PlacePassGroups()) RebuildHandleIndex();
  drawOrderMode_ = 0;
  drawOrderCopy_.reset();
}

// Returns whether groups changed slots. With older keys 10, 20, 30 and a pass of 15, 40, the pass
// is sorted but 15 belongs before 30, so the merge gives 10, 15, 20, 30, 40. A pass of 30, 40
// already joins in order and nothing moves.
bool FcDisplaySurface::PlacePassGroups() {
  Compact();
  const auto byKey = [this](const std::unique_ptr<FcDsGroupEnts>& a, const std::unique_ptr<FcDsGroupEnts>& b) {
    return SortKeyOfGroup(*a) < SortKeyOfGroup(*b);
  };
  const auto passBegin = groups_.begin() + std::min<std::ptrdiff_t>(passStart_, std::ssize(groups_));
  // Set only after passBegin has been taken from the old value; from here on no group counts as
  // part of a pass.
  passStart_ = static_cast<int>(groups_.size());
  // A regen draws the entities in handle order, so the pass is usually in
  // place already and the index still right.
  const bool passSorted = std::is_sorted(passBegin, groups_.end(), byKey);
  const bool joinsInOrder = passBegin == groups_.begin() || passBegin == groups_.end() ||
                            !byKey(*passBegin, *(passBegin - 1));
  if (passSorted && joinsInOrder) return false;
  std::stable_sort(passBegin, groups_.end(), byKey);
  // The merge needs both halves in key order: the sort above sees to the pass, and the older
  // groups must already be so. Both steps are stable, so with equal keys the older group stays
  // first.
  std::inplace_merge(groups_.begin(), passBegin, groups_.end(), byKey);
  return true;
}

void FcDisplaySurface::SetDrawOrderMode(int mode, const FcSortEntsTable* table) {
  drawOrderMode_ = mode;
  drawOrderCopy_.reset();
  if (mode != 2 || table == nullptr) return;
  // Sorting a copy leaves the caller's table in its own order.
  drawOrderCopy_ = std::make_unique<FcSortEntsTable>();
  drawOrderCopy_->Copy(*table);
  // The bounds are inclusive, so an empty table would pass -1 as the last entry; the count test
  // prevents that.
  if (drawOrderCopy_->GetEntryCount() > 0) drawOrderCopy_->Sort(0, drawOrderCopy_->GetEntryCount() - 1);
}

// Without a table mode 1 is used, in which each key is the entity's own handle; SortGroups then
// erases foreign keys left from before, and the groups return to handle order.
void FcDisplaySurface::ResortGroups(const FcSortEntsTable* table) {
  SetDrawOrderMode(table != nullptr ? 2 : 1, table);
  SortGroups(0, GetGroupCount() - 1);
  RebuildHandleIndex();
  drawOrderMode_ = 0;
  drawOrderCopy_.reset();
}

// Sorts the slots first to last, both included and clamped to the list. It moves groups without
// touching the index, so the caller has to rebuild that afterwards, as ResortGroups does.
void FcDisplaySurface::SortGroups(int first, int last) {
  Compact();
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(groups_.size()) - 1);
  if (first >= last) return;
  // The keys are refreshed in a loop of their own, because the comparison below reads the stored
  // keys and they must not change during the sort.
  for (int i = first; i <= last; ++i) {
    FcDsGroupEnts& group = *groups_[static_cast<std::size_t>(i)];
    KeepSortKey(group.entityHandle);
  }
  // Groups of one sort handle stand in the order of the space's entities,
  // as a regeneration draws them, whatever order an earlier one left them
  // in; a group of no entity of the space stands after them.
  std::unordered_map<FcHandle, int> placeInSpace;
  const FcEntitySets* space = owner_ != nullptr ? owner_->GetCurrentEntitySet() : nullptr;
  if (space != nullptr) {
    placeInSpace.reserve(static_cast<std::size_t>(space->GetCount()));
    int place = 0;
    for (const FcEntity* entity : *space) {
      // emplace keeps the first place if a handle turns up twice.
      if (entity != nullptr) placeInSpace.emplace(entity->GetHandle(), place++);
    }
  }
  const auto placeOf = [&placeInSpace](const FcDsGroupEnts& group) {
    const auto found = placeInSpace.find(group.entityHandle);
    return found != placeInSpace.end() ? found->second : std::numeric_limits<int>::max();
  };
  std::stable_sort(groups_.begin() + first, groups_.begin() + last + 1,
                   [&](const std::unique_ptr<FcDsGroupEnts>& a, const std::unique_ptr<FcDsGroupEnts>& b) {
                     const FcHandle keyA = SortKeyOfGroup(*a);
                     const FcHandle keyB = SortKeyOfGroup(*b);
                     // Two groups with key 5 at places 7 and 2 in the space end up with the one at
                     // place 2 first.
                     if (keyA != keyB) return keyA < keyB;
                     return placeOf(*a) < placeOf(*b);
                   });
}

void FcDisplaySurface::RebuildHandleIndex() {
  handleIndex_.Clear();
  handleIndex_.Reserve(groups_.size());
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i]) handleIndex_.Set(groups_[i]->entityHandle, static_cast<int>(i), SlotHolds());
  }
}

// Moves the live groups down over the holes, keeping their order. With slots A, empty, B, C,
// passStart_ 2 and currentGroup_ 3, the list becomes A, B, C, passStart_ 1 and currentGroup_ 2.
// Slot numbers obtained earlier are void afterwards, while pointers to the groups stay good.
void FcDisplaySurface::Compact() {
  if (holes_ == 0) return;
  int written = 0;
  int liveBeforePass = 0;
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (!groups_[i]) continue;
    if (static_cast<int>(i) < passStart_) ++liveBeforePass;
    // The new slot is never above i, so a later turn of the loop cannot match it and move it
    // again.
    if (currentGroup_ == static_cast<int>(i)) currentGroup_ = written;
    // Before the first hole a group is moved onto itself, which a unique_ptr survives because it
    // releases before it resets.
    groups_[static_cast<std::size_t>(written++)] = std::move(groups_[i]);
  }
  groups_.resize(static_cast<std::size_t>(written));
  passStart_ = liveBeforePass;
  holes_ = 0;
  RebuildHandleIndex();
}

// Each compaction walks the whole list and rebuilds the index, so waiting for many holes keeps
// single removals cheap. 1500 holes among 5000 live groups wait; among 1400 they are closed.
void FcDisplaySurface::CompactIfSparse() {
  if (!busy && holes_ >= kCompactThreshold && holes_ > LiveGroupCount()) Compact();
}

// Compacts first, so that the result is a position among live groups, as GetGroup expects. It
// holds until groups are next removed or reordered.
int FcDisplaySurface::FindHandleIndex(FcHandle handle) {
  Compact();
  return SlotOf(handle);
}

int FcDisplaySurface::GetGroupCount() {
  Compact();
  return static_cast<int>(groups_.size());
}

// Returns null for a position out of range. The surface keeps ownership of the group.
FcDsGroupEnts* FcDisplaySurface::GetGroup(int position) {
  Compact();
  if (position < 0 || position >= static_cast<int>(groups_.size())) return nullptr;
  return groups_[static_cast<std::size_t>(position)].get();
}

void FcDisplaySurface::RemoveGroup(FcHandle handle) {
  const int slot = SlotOf(handle);
  if (slot < 0) return;
  if (!DrawOrderControlIsZero(owner_)) {
    // The empty group keeps the entity's place in the draw order.
    groups_[static_cast<std::size_t>(slot)]->RemoveAll();
    return;
  }
  // The index confirms the handle with the group, so it goes first.
  handleIndex_.Erase(handle, SlotHolds());
  sortKeys_.erase(handle);
  // The slot is emptied rather than erased from the list, so the other groups keep their slots and
  // the index stays right for them.
  groups_[static_cast<std::size_t>(slot)].reset();
  ++holes_;
  if (currentGroup_ == slot) currentGroup_ = -1;
  CompactIfSparse();
}

void FcDisplaySurface::SetGroupVisible(FcHandle handle, bool visible) {
  const int slot = SlotOf(handle);
  if (slot < 0) return;
  FcDsGroupEnts& group = *groups_[static_cast<std::size_t>(slot)];
  group.visible = visible;
  group.InvalidateDeviceCaches();
}

int FcDisplaySurface::HighlightGroup(bool highlight, FcHandle handle) {
  const int position = FindHandleIndex(handle);
  if (position < 0) return -1;
  groups_[static_cast<std::size_t>(position)]->highlighted = highlight;
  return position;
}

// The test is passed as a member function so that the inside and crossing queries share one walk.
// Handles come back in list order.
std::vector<FcHandle> FcDisplaySurface::CollectGroups(bool (FcDsGroupEnts::*test)(const FcPoint2d&, const FcPoint2d&),
                                                      const FcPoint2d& min, const FcPoint2d& max) {
  std::vector<FcHandle> handles;
  for (const std::unique_ptr<FcDsGroupEnts>& group : groups_) {
    if (group && ((*group).*test)(min, max)) handles.push_back(group->entityHandle);
  }
  return handles;
}

std::vector<FcHandle> FcDisplaySurface::CollectInsideWindow(const FcPoint2d& min, const FcPoint2d& max) {
  return CollectGroups(&FcDsGroupEnts::InsideWindow, min, max);
}

std::vector<FcHandle> FcDisplaySurface::CollectCrossingWindow(const FcPoint2d& min, const FcPoint2d& max) {
  return CollectGroups(&FcDsGroupEnts::CrossesWindow, min, max);
}

// Halves the box around the point repeatedly and sorts groups by how long they keep crossing it.
// With half 8, A 7 away, B 3 and C 0.5, the box of 4 loses A, the box of 2 loses B, and the result
// is C, B, A. Groups lost at the same step keep their list order among themselves.
std::vector<FcHandle> FcDisplaySurface::CollectCrossingNearestFirst(const FcPoint2d& point, double half, int halvings) {
  const auto crosses = [&point](FcDsGroupEnts& group, double h) {
    return group.CrossesWindow({point.x - h, point.y - h}, {point.x + h, point.y + h});
  };
  std::vector<FcDsGroupEnts*> kept;
  for (const std::unique_ptr<FcDsGroupEnts>& group : groups_) {
    if (group && crosses(*group, half)) kept.push_back(group.get());
  }
  std::vector<std::vector<FcDsGroupEnts*>> lost;
  for (int k = 0; k < halvings && kept.size() > 1; ++k) {
    half /= 2.0;
    std::vector<FcDsGroupEnts*> inside;
    std::vector<FcDsGroupEnts*> outside;
    for (FcDsGroupEnts* group : kept) (crosses(*group, half) ? inside : outside).push_back(group);
    // If all the remaining groups drop out at once, this size cannot tell them apart, so kept
    // stays as it was and leads the result.
    if (inside.empty()) break;
    if (!outside.empty()) lost.push_back(std::move(outside));
    kept = std::move(inside);
  }
  // The shares lost last survived the smallest boxes, so they are appended from the back.
  for (auto share = lost.rbegin(); share != lost.rend(); ++share) kept.insert(kept.end(), share->begin(), share->end());
  std::vector<FcHandle> handles;
  handles.reserve(kept.size());
  for (const FcDsGroupEnts* group : kept) handles.push_back(group->entityHandle);
  return handles;
}

std::vector<FcHandle> FcDisplaySurface::CollectOnScreen() {
  std::vector<FcHandle> handles;
  for (const std::unique_ptr<FcDsGroupEnts>& group : groups_) {
    if (group && group->drawn) handles.push_back(group->entityHandle);
  }
  return handles;
}

// Reports the first primitive in list order that was drawn and crosses the window. A false return
// leaves entityHandle and partTag at 0.
bool FcDisplaySurface::PickOnScreen(const FcPoint2d& min, const FcPoint2d& max, FcHandle& entityHandle,
                                    FcHandle& primitiveHandle, int& partTag) {
  entityHandle = 0;
  partTag = 0;
  const FcEntitySets* entities = owner_ != nullptr ? owner_->GetCurrentEntitySet() : nullptr;
  for (const std::unique_ptr<FcDsGroupEnts>& group : groups_) {
    if (!group || !group->drawn) continue;
    for (int i = 0; i < group->GetCount(); ++i) {
      FcDsEntity& primitive = *group->GetPrimitive(i);
      if (!primitive.drawn || !primitive.CrossesWindow(min, max)) continue;
      const FcEntity* entity = entities != nullptr ? entities->FindByHandle(group->entityHandle) : nullptr;
      // An entity that is not in the current space or is on a locked layer cannot be picked; the
      // search goes on, so another one at the same spot still can.
      if (entity == nullptr || (entity->GetLayer() != nullptr && entity->GetLayer()->IsLocked())) continue;
      entityHandle = group->entityHandle;
      primitiveHandle = primitive.entityHandle;
      partTag = primitive.PartTagCrossing(min, max);
      return true;
    }
  }
  return false;
}

void FcDisplaySurface::ClearGrips() {
  if (gripGroup_.IsEmpty()) return;
  gripGroup_.RemoveAll();
  // Raised only when there were grips to remove, since the early return covers an empty group.
  gripsChanged = true;
}

void FcDisplaySurface::RemoveGripsOf(const std::unordered_set<const FcEntity*>& owners) {
  if (!gripGroup_.IsEmpty()) gripGroup_.RemoveGripsOf(owners);
}

// Moves the point onto the first grip in the group that meets a box around it, not necessarily the
// nearest. A grip size of 5 at 0.2 world units per pixel reaches 1 unit to each side. Without a
// view or a hit the point stays as it is.
void FcDisplaySurface::SnapToGrip(FcPoint2d& point) {
  if (view_ == nullptr) return;
  const double half = view_->PixelsToWorld(GetProgramSettings().grip_size);
  const FcPoint2d min{point.x - half, point.y - half};
  const FcPoint2d max{point.x + half, point.y + half};
  for (int i = 0; i < gripGroup_.GetCount(); ++i) {
    auto* grip = dynamic_cast<FcGripMarker*>(gripGroup_.GetPrimitive(i));
    if (grip != nullptr && grip->CrossesWindow(min, max)) {
      point = grip->GetFoundGripPoint();
      return;
    }
  }
}

void FcDisplaySurface::GripsFollowView() {
  // A pan keeps the scale, and with it every grip's place.
  const double scale = view_ != nullptr ? view_->PixelsToWorld(1) : 0.0;
  // An exact comparison is enough, as the value is compared only with its own earlier result.
  if (scale == gripScale_) return;
  gripScale_ = scale;
  for (int i = 0; i < gripGroup_.GetCount(); ++i) {
    if (auto* grip = dynamic_cast<FcGripMarker*>(gripGroup_.GetPrimitive(i))) grip->FollowView();
  }
}

// The grips stay in the group and only their states are reset, whereas ClearGrips removes them.
void FcDisplaySurface::ResetGrips() {
  for (int i = 0; i < gripGroup_.GetCount(); ++i) {
    if (auto* grip = dynamic_cast<FcGripMarker*>(gripGroup_.GetPrimitive(i))) grip->ResetGripStates();
  }
}
