/*
 * Alternates between a modal dialog and command-line prompts until the user applies or cancels.
 * Loops found around picked points are added to the drawing for show and join the chosen objects
 * in the dialog's boundary set, from which Preview and Apply each build a fresh hatch. The found
 * loops are also kept in a second set, which keeps them out of later searches and out of the
 * recorded erasure, and lets the end of the run erase them.
 */
#include <cstdint>
#include <memory>
#include <string>

#include "commands/command_support.h"
#include "commands/dialogs/hatch_dlg.h"
#include "commands/hatch/boundary_chain.h"
#include "commands/hatch/hatch_commands.h"
#include "commands/hatch/hatch_settings.h"
#include "commands/undo_section.h"
#include "core/resbuf.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/hatch/boundary_search.h"
#include "entities/hatch/hatch.h"
#include "filers/filer.h"
#include "platform/frame_link.h"
#include "shell/entity_select_filter.h"
#include "shell/input_request.h"
#include "shell/modal_dialog.h"
#include "shell/select_objects.h"

// The Hatch command: its dialog chooses the pattern and asks for the
// boundary, which the command gathers on the command line between two
// runs of the dialog.

namespace {

constexpr const char* kNoBoundaryMessage = "Can not find the closed boundary.";
constexpr const char* kNoEdgeMessage = "There isn't any edge to hatch.";
// A boundary found around a picked point lies on the very lines it was
// found from, drawn solid under its dotted highlight, which would leave it
// unseen: it shows in a colour of its own.
constexpr std::int16_t kFoundBoundaryColor = 1;

// One run of the command. The dialog object lives as long as the run, so its settings and boundary
// set carry over from one showing to the next, and the handlers change them in between.
class HatchRun {
 public:
  HatchRun(FcGraph& graph, FcFiler& patterns) : graph_(graph), patterns_(patterns) {
    ShowHatchSettings(HatchSettingsOf(graph.GetSysVars()), dialog_);
  }

  ~HatchRun() {
    // Boundaries found around picked points were only lent to the drawing.
    FcEntitySets still(16);
    // A loop that is no longer in the current space is passed over, so only entities the drawing
    // still holds there are erased.
    const FcEntitySets* space = graph_.GetCurrentEntitySet();
    for (FcEntity* entity : generated_) {
      if (space != nullptr && space->Contains(entity)) still.Add(entity);
    }
    if (still.GetCount() > 0) graph_.EraseEntities(still);
    graph_.Redraw();
  }

  void Run() {
    for (;;) {
      // Apply and Cancel end the run, Apply even when no hatch could be made. After the other
      // answers the dialog is shown again with its choices intact.
      switch (RunModalDialog(dialog_)) {
        case CHatchDlg::kApply:
          Apply();
          return;
        case CHatchDlg::kCancel:
          return;
        case CHatchDlg::kSelectBoundary:
          SelectBoundary();
          break;
        case CHatchDlg::kPickPoint:
          PickPoints();
          break;
        case CHatchDlg::kRemoveBoundary:
          RemoveBoundary();
          break;
        case CHatchDlg::kViewBoundary:
          ViewBoundary();
          break;
        case CHatchDlg::kInherit:
          InheritProperties();
          break;
        case CHatchDlg::kPreview:
          Preview();
          break;
        default:
          break;
      }
    }
  }

 private:
  void Highlight(bool on) {
    graph_.HighlightEntities(on, &dialog_.m_boundary);
    graph_.Redraw();
  }

  void PickPoints() {
    Highlight(true);
    for (;;) {
      SetKeywords("Select", 0);
      FcPoint2d point;
      std::string text;
      const int status = GetPoint(nullptr, "Pick internal point or [Select boundary set objects]", point, text);
      if (status == FC_INPUT_OK) {
        // The point arrives in user coordinates, while the search and the hatch's seed point use
        // world coordinates.
        SearchAround(UcsToWorldPoint(graph_, point));
        continue;
      }
      // The keyword or any other typed text leads to the selection. Empty text falls through to
      // the end of picking, as does a cancel.
      if (status == FC_INPUT_KEYWORD || (status == FC_INPUT_TEXT && !text.empty())) {
        Highlight(false);
        FcEntitySets chosen(16);
        if (SelectObjects("Select boundary set objects", chosen) == FC_INPUT_OK) {
          // Objects chosen before the first point limit the search to themselves. Once
          // SearchAround has merged the visible objects, a later choice only adds to them.
          candidates_.Merge(chosen);
          graph_.HighlightEntities(false, &chosen);
        }
        Highlight(true);
        continue;
      }
      Highlight(false);
      return;
    }
  }

  void SearchAround(const FcPoint2d& point) {
    // Everything on display is taken only while there are no candidates. The set is then kept, so
    // the next points are searched in the same objects.
    if (candidates_.GetCount() == 0) {
      PrintMessage("Select all visible objects...");
      if (std::unique_ptr<FcEntitySets> shown = graph_.GetDisplayedEntities()) candidates_.Merge(*shown);
    }
    PrintMessage("Analyzing the selected data...");
    // Loops found for earlier points are in the drawing and may have been gathered with the rest.
    // Left in, they would serve as boundaries for the next search.
    candidates_.Subtract(generated_);
    FcEntitySets found(16);
    if (candidates_.GetCount() == 0 || BuildHatchBoundaryLoops(point, candidates_, found) != kStatusDone) {
      PrintMessage(kNoBoundaryMessage);
      return;
    }
    // Set only after a successful search, so a failed pick keeps the earlier seed. MakeHatch adds
    // a single seed point, which after several picks is the last one that gave a loop.
    seed_ = point;
    FcEntity* loop = found.GetAt(0);
    graph_.AddEntity(loop, false);
    loop->SetColor(kFoundBoundaryColor);
    graph_.DrawEntity(loop);
    dialog_.m_boundary.Add(loop);
    // The loop is now in both sets: the boundary set makes it part of the hatch, and this one
    // marks it as found, for joining its split sides and for erasing it at the end.
    generated_.Add(loop);
    Highlight(true);
  }

  void SelectBoundary() {
    Highlight(true);
    FcEntitySets chosen(16);
    if (SelectObjects("", chosen) == FC_INPUT_OK && chosen.GetCount() > 0) dialog_.m_boundary.Merge(chosen);
    Highlight(false);
  }

  void RemoveBoundary() {
    FcEntitySets chosen(16);
    if (SelectObjects("", chosen) != FC_INPUT_OK || chosen.GetCount() == 0) return;
    // This only takes objects out of the boundary. A found loop removed here stays in the
    // generated set and is still erased when the run ends.
    dialog_.m_boundary.Subtract(chosen);
    graph_.HighlightEntities(false, &chosen);
    Highlight(false);
  }

  void ViewBoundary() {
    Highlight(true);
    std::string text;
    GetString("Press Enter key to return", text);
    Highlight(false);
  }

  // The picked hatch's pattern, but not whether it was user-defined.
  void InheritProperties() {
    std::string text;
    FcPoint2d point;
    FcEntity* picked = nullptr;
    int status = FC_INPUT_CANCEL;
    {
      // The inner block ends the filter right after the pick, before the dialog is filled again.
      const FcTypeFilterScope hatches(graph_, {FcHatch::kRecordName});
      status = PickOneObject("Select hatch object", text, point, picked);
    }
    const auto* hatch = status == FC_INPUT_OK ? dynamic_cast<const FcHatch*>(picked) : nullptr;
    if (hatch == nullptr) return;
    HatchSettings settings = HatchSettingsOf(hatch->GetPattern(), &graph_);
    settings.userDefined = !dialog_.IsPredefined();
    ShowHatchSettings(settings, dialog_);
  }

  // The hatch the dialog's choices make of the boundary; null, after a
  // history line, when there is nothing to hatch or no such pattern.
  std::unique_ptr<FcHatch> MakeHatch() {
    auto hatch = std::make_unique<FcHatch>();
    FcEntitySets chained(16);
    // Chaining empties the set it is given, so it works on a copy. The dialog's own boundary has
    // to survive for another preview and for Apply.
    chained.CopyFrom(dialog_.m_boundary);
    ChainBoundaryLoops(chained, generated_, hatch->GetLoops());
    if (hatch->GetLoops().GetCount() == 0) {
      PrintMessage(kNoEdgeMessage);
      return nullptr;
    }
    if (!ApplyHatchSettings(*hatch, HatchSettingsOf(dialog_), patterns_, &graph_)) return nullptr;
    hatch->AddSeedPoint(seed_);
    return hatch;
  }

  void Preview() {
    std::unique_ptr<FcHatch> hatch = MakeHatch();
    if (hatch == nullptr) return;
    SetTempEntity(hatch.get());
    std::string text;
    GetString("Press Enter key to return", text);
    // The hatch is still owned by this function, so the temporary entity must be cleared before
    // the hatch is destroyed on return.
    SetTempEntity(nullptr);
  }

  void Apply() {
    std::unique_ptr<FcHatch> hatch = MakeHatch();
    if (hatch == nullptr) return;
    // One step of the undo history takes back the hatch and the boundary
    // it replaced together.
    FcUndoSection section(graph_, "Hatch", FcUndoSection::Steps::kWholeRun);
    if (dialog_.m_bDeleteBoundary != 0) {
      FcEntitySets erased(16);
      erased.CopyFrom(dialog_.m_boundary);
      // Found loops are no part of the user's drawing. They are left to the destructor, so the
      // undo step does not bring them back.
      erased.Subtract(generated_);
      section.EraseRecorded(erased);
      // The previous selection may still name entities that were just erased, so it is emptied.
      graph_.GetPreviousSelection().RemoveAll(false);
    }
    // Ownership of the hatch passes to the section here. The settings become the drawing's
    // defaults only after this point, so a preview or a failed Apply does not change them.
    section.AddCreated(hatch.release());
    StoreHatchSettings(graph_.GetSysVars(), HatchSettingsOf(dialog_));
  }

  FcGraph& graph_;
  FcFiler& patterns_;
  CHatchDlg dialog_;
  FcEntitySets candidates_{16};
  FcEntitySets generated_{16};
  FcPoint2d seed_;
};

}  // namespace

int CmdHatch() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcFiler patterns;
  // Opened before the dialog appears, so a missing pattern file ends the command at once. The run
  // keeps a reference to this filer, which therefore has to outlive it.
  if (!OpenPatternFile(patterns)) return kStatusDone;
  HatchRun run(*graph, patterns);
  run.Run();
  return kStatusDone;
}
