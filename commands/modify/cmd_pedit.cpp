/*
 * Edits one polyline through nested keyword prompts: the main options, the vertex options, and the
 * choice of a second vertex for Break and Straighten. CmdPEdit picks the polyline, converting
 * another object if the user agrees, and hands it to a PEditRun, whose Run loop asks, applies and
 * records until the user leaves. Two undo records are kept side by side: a step per option, which
 * serves the Undo keyword, and one item for the whole run, which serves the drawing's undo list.
 * Joining, splitting and undoing must keep both in agreement.
 */
#include <memory>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "commands/command_support.h"
#include "commands/modify/modify_commands.h"
#include "commands/modify/pedit_run.h"
#include "commands/modify/polyline_conversion.h"
#include "commands/undo_section.h"
#include "core/resbuf.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/graph_view.h"
#include "database/object.h"
#include "database/undo_items.h"
#include "database/viewport.h"
#include "entities/polylines/polyline.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

namespace {

void Highlight(FcGraph& graph, FcPolyline& polyline, bool on) {
  FcEntitySets one(1);
  one.Add(&polyline);
  graph.HighlightEntities(on, &one);
}

// The picked entity when it is one PEdit works on.
bool IsEditable(const FcEntity* entity) {
  return entity != nullptr &&
         (dynamic_cast<const FcPolyline*>(entity) != nullptr || IsConvertibleToPolyline(*entity));
}

// A line, arc or circle turned into a polyline in its place, as an undo
// step of its own; null when the user declines or it cannot be made.
FcPolyline* OfferConversion(FcGraph& graph, FcEntity* entity) {
  // Enter counts as Yes. The step goes on the undo list only once the conversion has succeeded; on
  // failure the unique_ptr frees it.
  SetKeywords("Yes No", 0);
  std::string keyword;
  std::string text;
  const int status = GetKeyword("The object selected isn't a polyline. Turn it into one?[Yes/No]<Yes>", keyword, text);
  if (status != FC_INPUT_NONE && !(status == FC_INPUT_OK && EqualsNoCase(keyword, "Yes"))) return nullptr;
  std::unique_ptr<FcEntSetsUndoItem> step(new (std::nothrow) FcEntSetsUndoItem);
  if (step == nullptr) {
    PrintMessage(kNoMemoryMessage);
    return nullptr;
  }
  step->SetName("Convert entity to polyline");
  FcPolyline* polyline = ReplaceByPolyline(graph, entity, *step);
  if (polyline == nullptr) return nullptr;
  AddUndoItem(graph, step.release());
  graph.RedrawEntity(polyline);
  return polyline;
}

// The polyline to edit; null when the command is to end.
FcPolyline* PickPolyline(FcGraph& graph) {
  // Picks that hit nothing or an unsuitable object are asked again, but declining the conversion
  // returns null and so ends the command.
  for (;;) {
    std::string text;
    FcPoint2d point;
    FcEntity* picked = nullptr;
    if (PickOneObject("Select polyline", text, point, picked) != FC_INPUT_OK) return nullptr;
    if (!IsEditable(picked)) continue;
    if (auto* polyline = dynamic_cast<FcPolyline*>(picked)) return polyline;
    return OfferConversion(graph, picked);
  }
}

}  // namespace

int CmdPEdit() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcUndoSection section(*graph, "PEdit", FcUndoSection::Steps::kWholeRun);
  FcPolyline* polyline = PickPolyline(*graph);
  if (polyline == nullptr) return kStatusDone;
  FcEntSetsUndoItem* whole = section.RunItem();
  if (whole == nullptr) {
    PrintMessage(kNoMemoryMessage);
    return kStatusDone;
  }
  // Must come before the run starts, while the polyline still has the shape that undoing the whole
  // command is to restore.
  whole->Record(kUndoChanged, polyline);
  PEditRun run(*graph, *polyline, *whole);
  run.Run();
  // A run whose options were all taken back leaves no undo step.
  if (!run.HasChanges()) whole->Clear();
  return kStatusDone;
}

PEditRun::PEditRun(FcGraph& graph, FcPolyline& polyline, FcEntSetsUndoItem& whole)
    : graph_(graph), polyline_(polyline), whole_(whole) {}

PEditRun::~PEditRun() = default;

void PEditRun::Refresh() {
  Highlight(graph_, polyline_, true);
  graph_.Redraw();
}

// Each pass asks the prompt of the current mode. eXit goes up one level, from mark to vertex to
// main, and ends the run only from main, whereas a prompt ended without an answer ends it from any
// mode. Undo is handled before a step is allocated, so it never becomes a step itself.
void PEditRun::Run() {
  Refresh();
  for (;;) {
    std::string keyword;
    const bool answered = mode_ == Mode::kMain     ? AskMainOption(keyword)
                          : mode_ == Mode::kVertex ? AskVertexOption(keyword)
                                                   : AskMarkOption(keyword);
    if (!answered) break;
    if (EqualsNoCase(keyword, "eXit")) {
      if (mode_ == Mode::kMain) break;
      if (mode_ == Mode::kMark) markers_.markedShown = 0;
      mode_ = mode_ == Mode::kMark ? Mode::kVertex : Mode::kMain;
      continue;
    }
    if (EqualsNoCase(keyword, "Undo")) {
      UndoLastStep();
      Refresh();
      continue;
    }
    std::unique_ptr<FcEntSetsUndoItem> step(new (std::nothrow) FcEntSetsUndoItem);
    if (step == nullptr) {
      PrintMessage(kNoMemoryMessage);
      continue;
    }
    // Recorded before Apply, so that the step holds the polyline as it was before this option.
    step->Record(kUndoChanged, &polyline_);
    const std::string name = Apply(keyword, *step);
    // An empty name means that there is nothing to take back, as after Next or Break, which only
    // move or set markers. The step is then dropped and Undo will not stop at it.
    if (!name.empty()) {
      step->SetName(name);
      steps_.push_back(std::move(step));
    }
    graph_.RedrawEntity(&polyline_);
    Refresh();
  }
  Highlight(graph_, polyline_, false);
  graph_.Redraw();
}

bool PEditRun::AskMainOption(std::string& keyword) {
  const bool closed = polyline_.IsClosed();
  SetKeywords(closed ? "EditVertex Open Decurve Fit Join Spline Taper Width Undo eXit"
                     : "EditVertex Close Decurve Fit Join Spline Taper Width Undo eXit",
              0);
  std::string text;
  const int status = GetKeyword(closed ? "EditVertex/Open/Decurve/Fit/Join/Spline/Taper/Width/Undo/<eXit>"
                                       : "EditVertex/Close/Decurve/Fit/Join/Spline/Taper/Width/Undo/<eXit>",
                                keyword, text);
  // Enter takes the default shown in angle brackets. Any other status makes this false, which ends
  // the run.
  if (status == FC_INPUT_NONE) keyword = "eXit";
  return status == FC_INPUT_OK || status == FC_INPUT_NONE;
}

namespace {

// A vertex prompt with the walking direction as its default answer.
bool AskWithDirection(FcPEditDrag& markers, const char* keywords, const char* prompt, bool forward,
                      std::string& keyword) {
  SetKeywords(keywords, 0);
  SetDragObject(&markers);
  std::string text;
  const int status = GetKeyword(std::string(prompt) + (forward ? "<Next>" : "<Previous>"), keyword, text);
  // Enter repeats the last shown direction, so a user can walk along the vertices by pressing
  // Enter alone.
  if (status == FC_INPUT_NONE) keyword = forward ? "Next" : "Previous";
  return status == FC_INPUT_OK || status == FC_INPUT_NONE;
}

}  // namespace

bool PEditRun::AskVertexOption(std::string& keyword) {
  return AskWithDirection(markers_, "Next Previous Angle Break Direction Insert Move Straighten Width eXit",
                          "Next/Previous/Angle/Break/Direction/Insert/Move/Straighten/Width/eXit", forward_, keyword);
}

bool PEditRun::AskMarkOption(std::string& keyword) {
  return AskWithDirection(markers_, "Next Previous Go eXit", "Next/Previous/Go/eXit", forward_, keyword);
}

// Carries out one option and returns the name for its undo step, or an empty string when no step
// is to be kept. Join, Fit, Spline and Go also receive the step, so that they can add records
// beyond that of the polyline.
std::string PEditRun::Apply(const std::string& keyword, FcEntSetsUndoItem& step) {
  const auto is = [&keyword](const char* name) { return EqualsNoCase(keyword, name); };
  if (is("Close") || is("Open")) {
    polyline_.SetClosed(is("Close"));
    return is("Close") ? "Close" : "Open";
  }
  // The same keyword is offered at two levels, so the mode decides whether it sets the whole
  // polyline or works at a vertex.
  if (is("Width")) return mode_ == Mode::kMain ? AllWidths() : VertexWidths();
  if (is("Taper")) return Taper();
  if (is("Join")) return Join(step);
  if (is("Spline") || is("Fit")) return Fit(is("Spline"), step);
  if (is("Decurve")) {
    polyline_.Decurve();
    return "Decurve";
  }
  if (is("EditVertex")) return EditVertex();
  if (is("Next") || is("Previous")) {
    Walk(is("Next"));
    return {};
  }
  if (is("Move")) return MoveVertex();
  if (is("Insert")) return InsertVertex();
  if (is("Direction") || is("Angle")) return BendSegment(is("Angle"));
  if (is("Straighten") || is("Break")) {
    // Neither option edits yet: the current vertex is kept as the first end, and Go does the work
    // later. marked_ remembers which of the two was asked for, since Go is the same keyword for
    // both.
    mark_ = current_;
    marked_ = is("Break") ? Marked::kBreak : Marked::kStraighten;
    markers_.markedVertex = markers_.currentVertex;
    markers_.markedShown = 1;
    mode_ = Mode::kMark;
    return {};
  }
  if (is("Go")) return Go(step);
  return {};
}

namespace {

const FcEntSetsUndoRecord* RecordOf(const FcEntSetsUndoItem& item, FcHandle handle) {
  for (const FcEntSetsUndoRecord& record : item.GetRecords())
    if (record.handle == handle) return &record;
  return nullptr;
}

}  // namespace

// Takes joined entities out of the drawing and deletes them, so the pointers in the list are dead
// afterwards. The step records them all as erased, but the run's item records only those that
// existed before the run. If Break split off A and Join now takes A and an older line B, the run's
// item forgets A, which was neither there before nor after, and records B as erased.
void PEditRun::TakeOutJoined(const std::vector<FcEntity*>& joined, FcEntSetsUndoItem& step) {
  if (joined.empty()) return;
  std::unordered_set<FcHandle> splitOffInRun;
  for (const FcEntSetsUndoRecord& record : whole_.GetRecords())
    if (record.action == kUndoCreated) splitOffInRun.insert(record.handle);
  FcEntitySets all(static_cast<int>(joined.size()));
  FcEntitySets erasedInRun(static_cast<int>(joined.size()));
  for (FcEntity* entity : joined) {
    AddToSelection(all, entity);
    if (splitOffInRun.contains(entity->GetHandle())) {
      whole_.Forget(entity->GetHandle());
    } else {
      AddToSelection(erasedInRun, entity);
    }
  }
  // Both records are made while the entities are still alive and in the drawing; removal and
  // deletion come last.
  step.RecordSet(kUndoErased, &all);
  whole_.RecordSet(kUndoErased, &erasedInRun);
  graph_.RemoveEntities(joined);
  for (FcEntity* entity : joined) delete entity;
}

void PEditRun::RecordCreatedInRun(FcEntity* entity) { whole_.Record(kUndoCreated, entity); }

void PEditRun::UndoLastStep() {
  if (steps_.empty()) return;
  std::unique_ptr<FcEntSetsUndoItem> step = std::move(steps_.back());
  steps_.pop_back();
  // The entities the step joined or split off come back or go again: the
  // run's item must not undo them a second time.
  std::vector<FcHandle> comingBack;
  for (const FcEntSetsUndoRecord& record : step->GetRecords()) {
    // The run's record of the polyline stays, since it holds the state from before the whole run.
    if (record.handle == polyline_.GetHandle()) continue;
    // An erased entity unknown to the run's item was split off earlier in this run and forgotten
    // when it was joined. Undoing brings it back, so it has to be recorded as created again. In
    // the other cases the step's undo cancels what the run's item holds: an erased original
    // returns, or a split-off piece goes away.
    if (record.action == kUndoErased && RecordOf(whole_, record.handle) == nullptr) {
      comingBack.push_back(record.handle);
    } else {
      whole_.Forget(record.handle);
    }
  }
  step->Undo(graph_);
  // Possible only after Undo, because the returning entities are not in the drawing before it;
  // until then only their handles are known.
  for (FcEntity* entity : graph_.FindEntitiesByHandle(comingBack)) RecordCreatedInRun(entity);
  PrintMessage("Undo : " + step->GetName());
}

// Points exactly on the window's border count as visible, and an index without a vertex does not.
bool PEditRun::IsVisible(int index) const {
  const PolylineVertex* v = polyline_.GetVertex(index);
  if (v == nullptr) return false;
  FcViewWindow window;
  // Without a view nothing hides a vertex.
  if (graph_.GetView() == nullptr || !graph_.GetView()->GetViewWindow(window)) return true;
  return v->x >= window.xmin && v->x <= window.xmax && v->y >= window.ymin && v->y <= window.ymax;
}
