#include "shell/grip_editing.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/matrix2d.h"
#include "core/value_parse.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/ucs_points.h"
#include "database/owned_copies.h"
#include "database/undo_items.h"
#include "display/display_surface.h"
#include "display/grip_point.h"
#include "entities/blocks/insert.h"
#include "platform/frame_link.h"
#include "shell/key_state.h"
#include "shell/keyword_list.h"
#include "shell/object_snap.h"
#include "shell/typed_input_parsers.h"
#include "shell/view_core.h"

namespace {

constexpr const char* kStretchPrompt = "Input the stretch point or [Base/Copy/eXit]";
constexpr const char* kStretchKeywords = "Base Copy eXit";
constexpr const char* kBasePrompt = "Input the base point";
constexpr const char* kStretchLine = "*** Stretch ***";
constexpr const char* kStretchCopyLine = "*** Stretch (Copy) ***";

// The marker of the entity, searched from the newest.
FcGripPoint* MarkerOf(FcDisplaySurface& surface, const FcEntity* entity) {
  FcDsGroupEnts& grips = surface.GetGripGroup();
  for (int i = grips.GetCount() - 1; i >= 0; --i) {
    auto* marker = dynamic_cast<FcGripPoint*>(grips.GetPrimitive(i));
    if (marker != nullptr && marker->GetOwner() == entity) return marker;
  }
  return nullptr;
}

// The attributes and the sequence end that follow a block reference in
// its space: they go wherever its grip takes it, as they do when the
// reference is moved or stretched.
std::vector<FcEntity*> FollowersOf(FcEntity* entity) {
  std::vector<FcEntity*> followers;
  if (dynamic_cast<const FcInsert*>(entity) == nullptr || entity->GetEntitiesFollow() != 1) return followers;
  FcEntitySets sequence(4);
  sequence.Add(entity);
  for (FcEntity* follower : sequence) {
    if (follower != entity) followers.push_back(follower);
  }
  return followers;
}

// The entities leave the selection with their grips, all in one pass over
// each: one at a time, every entity would pass over both again.
void DropFromSelection(FcEntitySets& selection, const FcEntitySets& leaving, FcDisplaySurface* surface) {
  std::unordered_set<const FcEntity*> selected;
  for (const FcEntity* entity : leaving) {
    if (selection.Contains(entity)) selected.insert(entity);
  }
  selection.Subtract(leaving);
  if (surface != nullptr) surface->RemoveGripsOf(selected);
}

// The entity's marker shows its grips where they are now.
void RefreshMarker(FcDisplaySurface* surface, FcEntity* entity) {
  FcGripPoint* marker = surface != nullptr ? MarkerOf(*surface, entity) : nullptr;
  if (marker == nullptr) return;
  FcPoint2dArray points;
  entity->GetGripPoints(points);
  marker->SetPoints(entity, points);
}

// The preview drawn last is dropped, so that the next redraw shows the
// drawing without it.
void DropPreview(FcDisplaySurface* surface) {
  if (surface != nullptr) surface->ClearPreview();
}

}  // namespace

FcGraph& GripEditor::Drawing() { return view_.Drawing(); }

bool GripEditor::IsPending() const {
  const std::int32_t kind = view_.GetInputRequest().requestKind;
  return !view_.CommandRuns() && (kind == kRequestGripStretch || kind == kRequestGripBase);
}

bool GripEditor::Click(const FcPoint2d& world, int keyState) {
  if (IsPending()) {
    AnswerClick(world);
    return true;
  }
  FcDisplaySurface* surface = Drawing().GetDisplaySurface();
  if (surface == nullptr) return false;
  drag_.Clear();
  if (FindGripAt(world, *surface, drag_)) {
    view_.Frame().RedrawDrawing();
    BeginGripStretch(UcsPointOf(Drawing(), drag_.basePoint));
    return true;
  }
  return SelectAt(world, (keyState & kShiftKeyState) != 0);
}

void GripEditor::AnswerClick(const FcPoint2d& world) {
  InputRequest& request = view_.GetInputRequest();
  FcPoint2d point;
  FcPoint2d snapped;
  int mode = 0;
  if (view_.FindSnapPoint(world, snapped, mode)) {
    // The geometry's own point: neither grid, grip capture nor ortho move it.
    point = UcsPointOf(Drawing(), snapped);
  } else if (ObjectSnapSearches(request.snapOverride)) {
    PrintMessage("Can't find the " + SnapModeName(request.snapOverride) + " point!");
    ShowPromptAgain();
    return;
  } else {
    point = view_.ConstrainedPoint(world);
  }
  request.snapOverride = 0;
  if (!ApplyPointFilter(view_, point)) return;
  if (view_.GetInputRequest().requestKind == kRequestGripBase) {
    BeginGripStretch(point);
  } else {
    GripEdit(point);
  }
}

bool GripEditor::SelectAt(const FcPoint2d& world, bool remove) {
  std::unique_ptr<FcEntitySets> taken = Drawing().PickEntities(world);
  if (taken == nullptr || taken->GetCount() == 0) return false;
  TakeEntities(*taken, remove);
  return true;
}

void GripEditor::TakeEntities(FcEntitySets& taken, bool remove) {
  FcGraph& drawing = Drawing();
  FcEntitySets& pickFirst = view_.GetPickFirstSelection();
  FcDisplaySurface* surface = drawing.GetDisplaySurface();
  if (remove) {
    DropFromSelection(pickFirst, taken, surface);
  } else {
    AddToPickFirst(pickFirst, taken);
  }
  drawing.HighlightEntities(!remove, &taken);
  if (surface != nullptr) surface->gripsChanged = true;
  view_.Frame().RedrawDrawing();
  view_.Frame().SetCommandActive(false);
}

void GripEditor::AddToPickFirst(FcEntitySets& pickFirst, const FcEntitySets& taken) {
  // Adding one member of a block reference's sequence brings the rest
  // along, so what is new is told before anything is added: each gets its
  // grips, the reference its insertion point too.
  std::vector<FcEntity*> fresh;
  for (int i = taken.GetCount() - 1; i >= 0; --i) {
    FcEntity* entity = taken.GetAt(i);
    if (!pickFirst.Contains(entity)) fresh.push_back(entity);
  }
  for (FcEntity* entity : fresh) {
    AddToSelection(pickFirst, entity);
    AddGripsOf(entity);
  }
}

void GripEditor::AddGripsOf(FcEntity* entity) {
  FcDisplaySurface* surface = Drawing().GetDisplaySurface();
  if (surface == nullptr) return;
  FcPoint2dArray points;
  entity->GetGripPoints(points);
  auto marker = std::make_unique<FcGripPoint>();
  marker->SetPoints(entity, points);
  surface->GetGripGroup().Add(std::move(marker));
}

void GripEditor::BeginGripStretch(const FcPoint2d& base) {
  FcGraph& drawing = Drawing();
  drawing.GetSysVars().SetLastPoint(base);
  drag_.basePoint = WorldPointOf(drawing, base);
  InputRequest& request = view_.GetInputRequest();
  request.basePoint = base;
  request.hasBase = 1;
  request.dragObject = &drag_;
  request.snapOverride = 0;
  request.pointFilter = 0;
  request.xKnown = 0;
  request.yKnown = 0;
  request.blankIsText = 0;
  PrintMessage(copyNext_ ? kStretchCopyLine : kStretchLine);
  request.prompt = kStretchPrompt;
  request.cursorMode = kCursorPoint;
  request.rubberBand = kBandLine;
  request.requestKind = kRequestGripStretch;
  request.keywords = kStretchKeywords;
  view_.BeginInputRequest();
}

void GripEditor::BeginBasePrompt() {
  view_.EndInputRequest();
  InputRequest& request = view_.GetInputRequest();
  ResetInputRequest(request);
  request.requestKind = kRequestGripBase;
  request.cursorMode = kCursorPoint;
  request.prompt = kBasePrompt;
  view_.BeginInputRequest();
}

void GripEditor::GripEdit(const FcPoint2d& point) {
  FcGraph& drawing = Drawing();
  drawing.GetSysVars().SetLastPoint(point);
  const FcPoint2d world = WorldPointOf(drawing, point);
  const FcPoint2d offset{world.x - drag_.basePoint.x, world.y - drag_.basePoint.y};
  // A grip put down where it was taken up moves nothing: the grip edit
  // ends as Esc ends it, with no step, and the drawing stays as saved. A
  // copy put there is still a new entity.
  if (!copyNext_ && offset.x == 0.0 && offset.y == 0.0) {
    EndGripEdit();
    return;
  }
  FcDisplaySurface* surface = drawing.GetDisplaySurface();
  const bool copying = copyNext_;
  FcEntitySets changed(16);
  if (!copying) {
    ResetInputRequest(view_.GetInputRequest());
    view_.EndInputRequest();
    view_.Frame().SetCommandActive(false);
    for (int i = 0; i < drag_.GetItemCount(); ++i) changed.Add(drag_.GetItem(i).entity);
    auto* undo = new FcEntSetsUndoItem;
    undo->SetName("Grip Edit");
    undo->RecordSet(kUndoChanged, &changed);
    AddUndoItem(drawing, undo);
  }
  FcMatrix2d translation;
  TranslationMatrix(offset.x, offset.y, translation);
  // A follower goes with its reference, not by a grip of its own as well.
  std::unordered_set<const FcEntity*> carried;
  for (int i = 0; i < drag_.GetItemCount(); ++i) {
    for (const FcEntity* follower : FollowersOf(drag_.GetItem(i).entity)) carried.insert(follower);
  }
  for (int i = 0; i < drag_.GetItemCount(); ++i) {
    GripEditItem& item = drag_.GetItem(i);
    if (item.entity == nullptr || carried.count(item.entity) != 0) continue;
    if (copying) {
      FcEntity* copy = item.entity->Clone();
      if (copy == nullptr) continue;
      copy->MoveGripPoints(item.indices, offset);
      GiveNewExtDictionary(*item.entity, *copy, drawing);
      drawing.AddEntityKeepLayer(copy);
      // Right after the copy, so that they follow it as its own.
      for (const FcEntity* follower : FollowersOf(item.entity)) {
        FcEntity* moved = follower->TransformedClone(translation);
        if (moved == nullptr) continue;
        GiveNewExtDictionary(*follower, *moved, drawing);
        drawing.AddEntityKeepLayer(moved);
      }
      changed.Add(copy);
      continue;
    }
    item.entity->MoveGripPoints(item.indices, offset);
    RefreshMarker(surface, item.entity);
    for (FcEntity* follower : FollowersOf(item.entity)) {
      follower->Transform(translation);
      RefreshMarker(surface, follower);
    }
  }
  DropPreview(surface);
  if (copying) {
    drawing.DrawEntities(&changed);
    auto* undo = new FcEntSetsUndoItem;
    undo->SetName("Grip Edit(Copy)");
    undo->RecordSet(kUndoCreated, &changed);
    AddUndoItem(drawing, undo);
    // A coordinate fixed by a point filter belonged to this point only.
    view_.GetInputRequest().xKnown = 0;
    view_.GetInputRequest().yKnown = 0;
    PrintMessage(kStretchCopyLine);
    ShowPromptAgain();
  } else {
    drawing.RedrawEntities(&changed);
    drag_.Clear();
    drawing.HighlightEntities(true, &changed);
  }
  copyNext_ = false;
  if (surface != nullptr) surface->gripsChanged = true;
  view_.Frame().RedrawDrawing();
  view_.Frame().UpdateTitle();
}

void GripEditor::EndGripEdit() {
  ResetInputRequest(view_.GetInputRequest());
  view_.EndInputRequest();
  view_.Frame().SetCommandActive(false);
  drag_.Clear();
  FcDisplaySurface* surface = Drawing().GetDisplaySurface();
  if (surface != nullptr) {
    surface->ResetGrips();
    surface->gripsChanged = true;
  }
  DropPreview(surface);
  view_.Frame().RedrawDrawing();
  copyNext_ = false;
}

void GripEditor::Cancel() {
  if (view_.GetInputRequest().requestKind == kRequestGripBase) {
    view_.EndInputRequest();
    BeginGripStretch(UcsPointOf(Drawing(), drag_.basePoint));
    return;
  }
  EndGripEdit();
}

void GripEditor::TypedLine(std::string_view text) {
  if (ArmFilterOrOverride(view_, text)) return;
  if (view_.GetInputRequest().requestKind == kRequestGripBase) {
    TypedAtBase(text);
  } else {
    TypedAtStretch(text);
  }
}

bool GripEditor::PointFromText(std::string_view text, FcPoint2d& point) {
  if (TypedPoint(view_, text, point)) return ApplyPointFilter(view_, point);
  const InputRequest& request = view_.GetInputRequest();
  const bool filtering = request.xKnown || request.yKnown || request.pointFilter == 1 || request.pointFilter == 2;
  double number = 0.0;
  if (!filtering || !ParseDistance(text, number)) return false;
  // The number is the coordinate the filter still needs, whichever it is.
  point = FcPoint2d{number, number};
  return ApplyPointFilter(view_, point);
}

void GripEditor::TypedAtStretch(std::string_view text) {
  FcPoint2d point;
  const std::int32_t filterBefore = view_.GetInputRequest().pointFilter;
  if (PointFromText(text, point)) {
    GripEdit(point);
    return;
  }
  // A coordinate taken by the filter has shown its own prompt.
  if (filterBefore != 0 && view_.GetInputRequest().pointFilter == 0) return;
  if (text.empty()) {
    EndGripEdit();
    return;
  }
  std::string word(text);
  if (MatchKeyword(kStretchKeywords, word)) {
    if (word == "Base") {
      BeginBasePrompt();
      return;
    }
    if (word == "eXit") {
      EndGripEdit();
      return;
    }
    PrintMessage(kStretchCopyLine);
    copyNext_ = true;
  }
  ShowPromptAgain();
}

void GripEditor::TypedAtBase(std::string_view text) {
  FcPoint2d point;
  const std::int32_t filterBefore = view_.GetInputRequest().pointFilter;
  if (PointFromText(text, point)) {
    view_.EndInputRequest();
    BeginGripStretch(point);
    return;
  }
  if (filterBefore != 0 && view_.GetInputRequest().pointFilter == 0) return;
  ShowPromptAgain();
}

void GripEditor::ShowPromptAgain() {
  InputRequest& request = view_.GetInputRequest();
  request.snapOverride = 0;
  request.pointFilter = 0;
  ShowPrompt(request.prompt);
  view_.ShowPromptText(request.prompt);
}
