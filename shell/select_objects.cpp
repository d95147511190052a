/*
 * Runs the prompts by which a command obtains entities: the full selection prompt, a selection by
 * option letter and two single picks. The selection prompt is a loop in ObjectSelection: an answer
 * changes the mode, the box in progress or the caller's set, and that state decides what is asked
 * next. Found entities are reduced to heads, may be screened for locked layers and the graph's
 * filter, and are then added or removed. The filter belongs to the run and the graph only points
 * at it, so it is taken off when the run ends.
 */
#include "shell/select_objects.h"

#include <cctype>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/matrix2d.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/ucs_points.h"
#include "database/layer.h"
#include "platform/frame_link.h"
#include "shell/command_view_link.h"
#include "shell/entity_select_filter.h"
#include "shell/input_request.h"
#include "shell/key_state.h"
#include "shell/work_thread.h"

namespace {

// TakeKeyword compares with these exact spellings, capitals included, so a word changed here must
// change there too.
constexpr const char* kAddingKeywords = "ALL Window Crossing Last Previous Remove CONdition";
constexpr const char* kRemovingKeywords = "ALL Window Crossing Last Previous Add CONdition";
constexpr const char* kDefaultPrompt = "Select objects";

SelectConditionEditor& ConditionEditor() {
  static SelectConditionEditor editor;
  return editor;
}

std::string Count(int n) { return std::to_string(n); }

bool OnLockedLayer(const FcEntity& entity) { return entity.GetLayer() != nullptr && entity.GetLayer()->IsLocked(); }

bool OnFrozenLayer(const FcEntity* entity) { return entity->GetLayer() != nullptr && entity->GetLayer()->IsFrozen(); }

// What a frozen layer hides is not there to take, as for a box or a pick.
std::vector<FcEntity*> Shown(std::vector<FcEntity*> entities) {
  std::erase_if(entities, OnFrozenLayer);
  return entities;
}

// The last entity, unless a frozen layer hides it.
FcEntity* ShownLastEntity(const FcGraph& graph) {
  FcEntity* last = graph.GetLastEntity();
  return last != nullptr && !OnFrozenLayer(last) ? last : nullptr;
}

// An entity a selection counts: sequence members travel with their head.
bool CountsAlone(const FcEntity& entity) { return !entity.IsSubEntity() && entity.GetKind() != kEntitySeqend; }

// The entities of a list that a selection may take; the others counted.
struct Screened {
  std::vector<FcEntity*> kept;
  int locked = 0;
  int refused = 0;
};

// The lock is tested before the filter, so an entity that fails both counts as locked only.
// Without a filter on the graph nothing is refused.
Screened Screen(const FcGraph& graph, const std::vector<FcEntity*>& entities) {
  Screened screened;
  const FcSelectFilter* filter = graph.GetSelectFilter();
  for (FcEntity* entity : entities) {
    if (OnLockedLayer(*entity)) {
      ++screened.locked;
    } else if (filter != nullptr && !filter->Accepts(entity)) {
      ++screened.refused;
    } else {
      screened.kept.push_back(entity);
    }
  }
  return screened;
}

void ReportScreened(const Screened& screened) {
  if (screened.locked > 0) PrintMessage(Count(screened.locked) + " Object(s) are in the locked layer!");
  if (screened.refused > 0) PrintMessage(Count(screened.refused) + " Object(s) are filtered by selecting condition!");
}

std::vector<FcEntity*> Heads(const FcEntitySets* set) {
  std::vector<FcEntity*> heads;
  if (set == nullptr) return heads;
  for (FcEntity* entity : *set)
    if (entity != nullptr && CountsAlone(*entity)) heads.push_back(entity);
  return heads;
}

void Highlight(FcGraph& graph, bool on, const std::vector<FcEntity*>& entities) {
  FcEntitySets set(static_cast<int>(entities.size()) + 1);
  for (FcEntity* entity : entities) AddToSelection(set, entity);
  graph.HighlightEntities(on, &set);
  graph.Redraw();
}

// How many of the entities were new to, or taken out of, the selection.
int AddTo(FcEntitySets& objects, const std::vector<FcEntity*>& entities) {
  int added = 0;
  for (FcEntity* entity : entities) {
    if (objects.Contains(entity)) continue;
    AddToSelection(objects, entity);
    ++added;
  }
  return added;
}

// Each entity leaves with the attributes and SEQEND that came in with it:
// left behind, a command would take them without their block reference.
int RemoveFrom(FcEntitySets& objects, const std::vector<FcEntity*>& entities) {
  const std::unordered_set<const FcEntity*> leaving(entities.begin(), entities.end());
  std::vector<FcEntity*> doomed;
  int removed = 0;
  for (int i = 0; i < objects.GetCount();) {
    // For a block reference at 0 with attributes at 1 and 2 and its SEQEND at 3, last is 3: all
    // four are doomed, removed grows by one and the walk goes on at 4.
    const int last = objects.LastOfSequence(i);
    if (leaving.count(objects.GetAt(i)) > 0) {
      ++removed;
      for (int k = i; k <= last; ++k) doomed.push_back(objects.GetAt(k));
    }
    i = last + 1;
  }
  // Taken out only after the walk, since removing earlier would shift the indexes it uses.
  if (!doomed.empty()) objects.Subtract(doomed);
  return removed;
}

// One run of the selection prompt: its mode, box and condition.
class ObjectSelection {
 public:
  // A prompt of one character or none counts as no prompt, and the default text is asked instead.
  // prompt_ is built from callerPrompt_, so callerPrompt_ must stay declared before it.
  ObjectSelection(CommandViewLink& view, FcGraph& graph, std::string_view prompt, FcEntitySets& objects)
      : view_(view), graph_(graph), callerPrompt_(prompt.size() > 1 ? prompt : std::string_view()),
        prompt_(callerPrompt_.empty() ? kDefaultPrompt : callerPrompt_), objects_(objects) {}
  // A run ended by an exception leaves no condition behind that has gone
  // with it.
  ~ObjectSelection() {
    if (graph_.GetSelectFilter() == &filter_) graph_.SetSelectFilter(nullptr);
  }
  ObjectSelection(const ObjectSelection&) = delete;
  ObjectSelection& operator=(const ObjectSelection&) = delete;

  // Only the first request is given the caller's set: FC_INPUT_OBJECTS means that entities were
  // handed over in it, and the run ends with them without another prompt. After that each point or
  // keyword is worked into the state and Ask chooses the next prompt. A cancel drops the whole
  // selection, even from a corner prompt; a status not tested here accepts what was gathered.
  int Run() {
    graph_.SetSelectFilter(nullptr);
    view_.SendInputRequest(2);
    FcPoint2d point;
    std::string text;
    int keyState = 0;
    SetKeywords(kAddingKeywords, 0);
    int status = GetPointOrSelect(nullptr, prompt_, point, text, 0, 0, keyState, &objects_);
    if (status == FC_INPUT_OBJECTS) return TakePickFirst();
    for (;;) {
      if (status == FC_INPUT_CANCEL) return Cancel();
      if (status == FC_INPUT_OK) {
        // Points arrive in the user's coordinate system, while the graph's searches and
        // firstCorner_ work in world coordinates.
        TakePoint(WorldPointOf(graph_, point), keyState);
      } else if (status == FC_INPUT_KEYWORD) {
        TakeKeyword(text);
      } else {
        return Finish();
      }
      status = Ask(point, text, keyState);
    }
  }

 private:
  // What the next point means: a pick, the first corner of a box asked for by keyword, or the
  // corner that completes a box.
  enum class Box { kNone, kFirstCorner, kOtherCorner };
  enum class BoxType { kByDirection, kWindow, kCrossing };

  int Ask(FcPoint2d& point, std::string& text, int& keyState) {
    keyState = 0;
    switch (box_) {
      case Box::kNone:
        SetKeywords(adding_ ? kAddingKeywords : kRemovingKeywords, 0);
        return GetPointOrSelect(nullptr, prompt_, point, text, 0, 0, keyState, nullptr);
      case Box::kFirstCorner:
        return GetPointOrSelect(nullptr, "Input the first corner", point, text, 0, 1, keyState, nullptr);
      case Box::kOtherCorner: {
        const FcPoint2d base = UcsPointOf(graph_, firstCorner_);
        const int style = boxType_ == BoxType::kWindow ? 1 : boxType_ == BoxType::kCrossing ? 2 : 0;
        return GetPointOrSelect(&base, "Input the other corner", point, text, style, 2, keyState, nullptr);
      }
    }
    return FC_INPUT_CANCEL;
  }

  int TakePickFirst() {
    std::vector<FcEntity*> handedOver = Heads(&objects_);
    const Screened screened = Screen(graph_, handedOver);
    objects_.RemoveAll(false);
    AddTo(objects_, screened.kept);
    Highlight(graph_, true, screened.kept);
    view_.SendInputRequest(0);
    if (!screened.kept.empty()) PrintMessage(Count(static_cast<int>(screened.kept.size())) + " Object(s) added.");
    return Finish();
  }

  void TakePoint(const FcPoint2d& point, int keyState) {
    // Shift removes for this point alone; with Remove in force it changes nothing. For a box the
    // state at the second corner counts, since the first is only stored.
    const bool removing = !adding_ || (keyState & kShiftKeyState) != 0;
    switch (box_) {
      case Box::kOtherCorner:
        TakeBox(point, removing);
        return;
      case Box::kFirstCorner:
        firstCorner_ = point;
        box_ = Box::kOtherCorner;
        return;
      case Box::kNone:
        TakePick(point, removing);
        return;
    }
  }

  void TakeBox(const FcPoint2d& otherCorner, bool removing) {
    // With the first corner at x = 10, a second at 15 makes a window and one at 4 a crossing;
    // equal x also makes a crossing.
    if (boxType_ == BoxType::kByDirection)
      boxType_ = otherCorner.x > firstCorner_.x ? BoxType::kWindow : BoxType::kCrossing;
    const std::unique_ptr<FcEntitySets> found = boxType_ == BoxType::kWindow
                                                    ? graph_.SelectWindow(firstCorner_, otherCorner)
                                                    : graph_.SelectCrossing(firstCorner_, otherCorner);
    // Reset before the empty check, so that a box that finds nothing also returns to the plain
    // prompt.
    box_ = Box::kNone;
    boxType_ = BoxType::kByDirection;
    const std::vector<FcEntity*> entities = Heads(found.get());
    if (entities.empty()) return;
    // With five found of which two are already selected, this reports 5 selected and 3 added.
    TakeFound(entities, removing, [&](int count, int changed) {
      PrintMessage(Count(count) + " Object(s) selected, " + Count(changed) +
                   (removing ? " Object(s) removed." : " Object(s) added."));
    });
  }

  void TakePick(const FcPoint2d& point, bool removing) {
    std::vector<FcEntity*> underPick;
    for (FcEntity* entity : graph_.EntitiesUnderPickBox(point))
      if (CountsAlone(*entity)) underPick.push_back(entity);
    const Screened screened = Screen(graph_, underPick);
    if (screened.kept.empty()) {
      // Nothing to take here: the point starts a box.
      ReportScreened(screened);
      firstCorner_ = point;
      box_ = Box::kOtherCorner;
      return;
    }
    // Only the first entity that passed is taken, so a locked or filtered one in the same place
    // does not block it, and is not reported.
    TakeFound({screened.kept.front()}, removing, [&](int, int) {
      PrintMessage(removing ? "1 Object removed." : "1 Object selected and added.");
    });
  }

  // Highlights the found entities (on only when they are added), adds or
  // removes them and reports when the selection changed.
  template <typename Report>
  void TakeFound(const std::vector<FcEntity*>& found, bool removing, Report report) {
    Highlight(graph_, !removing, found);
    const int changed = removing ? RemoveFrom(objects_, found) : AddTo(objects_, found);
    if (changed > 0) report(static_cast<int>(found.size()), changed);
  }

  void TakeKeyword(const std::string& keyword) {
    if (keyword == "Window" || keyword == "Crossing") {
      box_ = Box::kFirstCorner;
      boxType_ = keyword == "Window" ? BoxType::kWindow : BoxType::kCrossing;
    } else if (keyword == "Last") {
      TakeLast();
    } else if (keyword == "Previous") {
      TakePrevious();
    } else if (keyword == "ALL") {
      TakeAll();
    } else if (keyword == "Remove") {
      adding_ = false;
      // Built from callerPrompt_, not from prompt_, so a second Remove does not append the suffix
      // twice.
      prompt_ = callerPrompt_.empty() ? std::string("Remove objects") : callerPrompt_ + "(Remove)";
    } else if (keyword == "Add") {
      adding_ = true;
      prompt_ = callerPrompt_.empty() ? kDefaultPrompt : callerPrompt_;
    } else if (keyword == "CONdition") {
      EditCondition();
    }
  }

  void TakeLast() {
    box_ = Box::kNone;
    boxType_ = BoxType::kByDirection;
    FcEntity* last = ShownLastEntity(graph_);
    // A last entity on a frozen layer also ends up here, since ShownLastEntity answers null for
    // it.
    if (last == nullptr) {
      PrintMessage("There isn't last Object!");
      return;
    }
    const Screened screened = Screen(graph_, {last});
    if (screened.locked > 0) {
      PrintMessage("The last Object is in the locked layer! Can't be selected!");
      return;
    }
    if (screened.refused > 0) {
      PrintMessage("The last Object is filtered by selecting condition!");
      return;
    }
    TakeFound({last}, !adding_, [&](int, int) { PrintMessage(adding_ ? "1 Object selected." : "1 Object removed."); });
  }

  void TakePrevious() {
    const std::vector<FcEntity*> previous = Shown(Heads(&graph_.GetPreviousSelection()));
    if (previous.empty()) {
      PrintMessage("There isn't previous selects!");
      return;
    }
    const Screened screened = Screen(graph_, previous);
    ReportScreened(screened);
    if (screened.kept.empty()) return;
    TakeFound(screened.kept, !adding_, [&](int count, int changed) {
      PrintMessage(Count(count) + " Object(s) selected, " + Count(changed) +
                   (adding_ ? " Object(s) added." : " Object(s) removed."));
    });
  }

  // In remove mode this empties the selection whatever the layers or the filter say. In add mode
  // the usable entities of the current space are taken, and the message counts the new ones: with
  // ten usable and four already selected it reports 6.
  void TakeAll() {
    if (!adding_) {
      const std::vector<FcEntity*> selected = Heads(&objects_);
      if (selected.empty()) return;
      PrintMessage(Count(static_cast<int>(selected.size())) + " Object(s) removed.");
      Highlight(graph_, false, selected);
      objects_.RemoveAll(false);
      return;
    }
    const Screened screened = Screen(graph_, Shown(Heads(graph_.GetCurrentEntitySet())));
    ReportScreened(screened);
    if (screened.kept.empty()) return;
    Highlight(graph_, true, screened.kept);
    PrintMessage(Count(AddTo(objects_, screened.kept)) + " Object(s) selected.");
  }

  void EditCondition() {
    const SelectConditionEditor& editor = ConditionEditor();
    if (!editor) {
      PrintMessage("No selection condition can be edited here.");
      return;
    }
    // The graph keeps a pointer to this run's own filter_, which is why Finish, Cancel and the
    // destructor take it off. When the editor answers false, the graph's filter pointer stays as
    // it was. A condition affects later answers, not what is already selected.
    if (editor(filter_, graph_)) graph_.SetSelectFilter(&filter_);
  }

  // Ends the run with what was gathered. The selection becomes the previous one for later use,
  // even when it is empty; the highlight is not turned off here.
  int Finish() {
    view_.SendInputRequest(3);
    graph_.SetSelectFilter(nullptr);
    graph_.GetPreviousSelection().CopyFrom(objects_);
    return FC_INPUT_OK;
  }

  // The highlight goes off while objects_ still lists the entities, and only then is the set
  // emptied. The previous selection is left as it was.
  int Cancel() {
    view_.SendInputRequest(3);
    graph_.SetSelectFilter(nullptr);
    graph_.HighlightEntities(false, &objects_);
    objects_.RemoveAll(false);
    graph_.Redraw();
    return FC_INPUT_CANCEL;
  }

  CommandViewLink& view_;
  FcGraph& graph_;
  const std::string callerPrompt_;
  std::string prompt_;
  FcEntitySets& objects_;
  FcEntSelectFilter filter_;
  bool adding_ = true;
  Box box_ = Box::kNone;
  BoxType boxType_ = BoxType::kByDirection;
  FcPoint2d firstCorner_;
};

// The owner of a picked vertex or attribute: the nearest entity before it
// in the current space that is not a sub-entity.
FcEntity* OwningEntity(FcGraph& graph, FcEntity* picked) {
  if (picked == nullptr || !picked->IsSubEntity()) return picked;
  const FcEntitySets* space = graph.GetCurrentEntitySet();
  if (space == nullptr) return picked;
  // With a block reference at 7 and its attributes at 8 and 9, a pick of 9 passes 8 and answers 7.
  for (int i = space->IndexOf(picked) - 1; i >= 0; --i) {
    FcEntity* entity = space->GetAt(i);
    if (entity != nullptr && !entity->IsSubEntity()) return entity;
  }
  return picked;
}

// The point-or-select prompt of the two picks; its flags cleared, its
// keywords kept.
int AskPick(std::string_view prompt, std::string& text, FcPoint2d& point) {
  // A pick needs a command thread with a view. FC_INPUT_OK can come only from past this check, so
  // the two picks use Current() without testing it again.
  CWorkThread* thread = CWorkThread::Current();
  if (thread == nullptr || thread->GetOwnerView() == nullptr) return FC_INPUT_CANCEL;
  thread->GetOwnerView()->GetInputRequest().flags = 0;
  int keyState = 0;
  return GetPointOrSelect(nullptr, prompt, point, text, 0, 0, keyState, nullptr);
}

}  // namespace

int SelectObjects(std::string_view prompt, FcEntitySets& objects) {
  CWorkThread* thread = CWorkThread::Current();
  if (thread == nullptr || thread->GetOwnerView() == nullptr) return FC_INPUT_CANCEL;
  return ObjectSelection(*thread->GetOwnerView(), thread->GetGraph(), prompt, objects).Run();
}

// P takes the previous selection and L the last entity, and neither uses the points; C and W
// search the box between them; another option picks at second and leaves first unused. Without a
// second point, an option that is not one character becomes the text of the full prompt, and a
// letter other than P or L fails. The points go to the graph unconverted, so they must be in world
// coordinates.
int SelectObjectsByOption(std::string_view option, const FcPoint2d& first, const FcPoint2d* second,
                          FcEntitySets& objects) {
  objects.RemoveAll(false);
  if (second == nullptr && option.size() != 1) return SelectObjects(option, objects);
  CWorkThread* thread = CWorkThread::Current();
  if (thread == nullptr) return kFcSelectionFailed;
  FcGraph& graph = thread->GetGraph();
  const char letter = option.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(option[0]))) : 0;
  std::vector<FcEntity*> found;
  if (letter == 'P') {
    found = Screen(graph, Shown(Heads(&graph.GetPreviousSelection()))).kept;
  } else if (letter == 'L') {
    if (FcEntity* last = ShownLastEntity(graph); last != nullptr && !OnLockedLayer(*last)) found.push_back(last);
  } else if (second == nullptr) {
    return kFcSelectionFailed;
  } else if (letter == 'C' || letter == 'W') {
    const std::unique_ptr<FcEntitySets> box =
        letter == 'C' ? graph.SelectCrossing(first, *second) : graph.SelectWindow(first, *second);
    found = Heads(box.get());
  } else {
    found = Heads(graph.PickEntities(*second).get());
  }
  if (found.empty()) return kFcSelectionFailed;
  AddTo(objects, found);
  // After P the set may be a screened part of the previous selection, and storing it would shrink
  // that selection.
  if (letter != 'P') graph.GetPreviousSelection().CopyFrom(objects);
  return FC_INPUT_OK;
}

// FC_INPUT_OK with a null entity means that a point was given but nothing was found there; with
// another status entity is not set. The point stays in the user's coordinates, and only the search
// uses the converted one.
int PickOneObject(std::string_view prompt, std::string& text, FcPoint2d& point, FcEntity*& entity) {
  const int status = AskPick(prompt, text, point);
  if (status != FC_INPUT_OK) return status;
  FcGraph& graph = CWorkThread::Current()->GetGraph();
  const std::unique_ptr<FcEntitySets> picked = graph.PickEntities(WorldPointOf(graph, point));
  entity = picked != nullptr && picked->GetCount() > 0 ? OwningEntity(graph, picked->GetAt(0)) : nullptr;
  return FC_INPUT_OK;
}

// Unlike PickOneObject this hands on the entity PickEntity finds, without going from a sub-entity
// to its owner; primitiveHandle and partTag come from the same call.
int PickObjectWithPoint(std::string_view prompt, std::string& text, FcPoint2d& point, FcEntity*& entity,
                        FcHandle& primitiveHandle, int& partTag) {
  const int status = AskPick(prompt, text, point);
  if (status != FC_INPUT_OK) return status;
  FcGraph& graph = CWorkThread::Current()->GetGraph();
  entity = graph.PickEntity(WorldPointOf(graph, point), primitiveHandle, partTag);
  return FC_INPUT_OK;
}

void SetSelectConditionEditor(SelectConditionEditor editor) { ConditionEditor() = std::move(editor); }
