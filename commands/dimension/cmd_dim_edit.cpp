/*
 * Changes existing dimensions in place. The edit command gathers its option and value into one
 * DimEditChange before it asks for the selection, then tests each selected dimension and applies
 * that same change to it; the update command asks for no value and strips the ACAD extended data
 * instead. Both record a dimension in an undo item before altering it, rebuild its block
 * afterwards, and hand the item over only when it holds records.
 */
#include <cmath>
#include <memory>
#include <string>

#include "commands/dimension/dimension_commands.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/dim_style.h"
#include "database/entity_sets.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "database/undo_list.h"
#include "entities/dimensions/dimension.h"
#include "platform/frame_link.h"
#include "shell/command_registry.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

namespace {

enum class DimEditOption { kHome, kNew, kRotate, kOblique };

// One answer for the whole selection: text counts only for kNew, angle (in radians) only for
// kRotate and kOblique, and kHome uses neither.
struct DimEditChange {
  DimEditOption option = DimEditOption::kHome;
  std::string text;
  double angle = 0.0;
};

bool AskOption(DimEditOption& option) {
  SetKeywords("Home New Rotate Oblique", 0);
  std::string keyword;
  std::string text;
  const int status = GetKeyword("Dimension Edit (Home/New/Rotate/Oblique) <Home>", keyword, text);
  if (status == FC_INPUT_NONE) {
    option = DimEditOption::kHome;
    return true;
  }
  if (status != FC_INPUT_OK) return false;
  // The last arm takes whatever the first three comparisons miss as Oblique, so a keyword added to
  // SetKeywords needs its own arm here.
  option = EqualsNoCase(keyword, "Home")     ? DimEditOption::kHome
           : EqualsNoCase(keyword, "New")    ? DimEditOption::kNew
           : EqualsNoCase(keyword, "Rotate") ? DimEditOption::kRotate
                                             : DimEditOption::kOblique;
  return true;
}

// An angle with the drawing's base and direction; Enter gives 0.
bool AskAngle(const char* prompt, double& angle) {
  std::string text;
  const int status = GetAbsoluteAngle(nullptr, prompt, angle, text);
  if (status == FC_INPUT_NONE) angle = 0.0;
  return status == FC_INPUT_OK || status == FC_INPUT_NONE;
}

bool AskValue(DimEditChange& change) {
  switch (change.option) {
    case DimEditOption::kHome: return true;
    // FC_INPUT_NONE ends the command here, while the two angle prompts below take it as 0.
    case DimEditOption::kNew: return GetString("New dimension text", change.text) == FC_INPUT_OK;
    case DimEditOption::kRotate: return AskAngle("Enter text angle", change.angle);
    case DimEditOption::kOblique: return AskAngle("Enter obliquing angle (RETURN for none)", change.angle);
  }
  return false;
}

// Only the extension lines of rotated and aligned dimensions slant.
bool Applies(const DimEditChange& change, const FcDimension& dimension) {
  if (change.option != DimEditOption::kOblique) return true;
  // The low three bits hold the kind; flags such as kDimUserText sit above them and must be masked
  // off before comparing.
  const int kind = dimension.GetDimType() & 7;
  return kind == kDimTypeRotated || kind == kDimTypeAligned;
}

// Extension lines slanted along the dimension line never meet it: the
// layout would have no ends to draw the line between.
bool SlantsAlongTheLine(const DimEditChange& change, const FcDimension& dimension) {
  // An angle of 0 means no slant, so it has to pass even when the dimension line itself lies at 0,
  // where the sine test below would refuse it.
  if (change.option != DimEditOption::kOblique || change.angle == 0.0) return false;
  // A rotated dimension stores the direction of its line; an aligned one takes it from its two
  // extension-line origins.
  const double along = (dimension.GetDimType() & 7) == kDimTypeRotated
                           ? dimension.GetRotation()
                           : AngleFromTo(dimension.GetDefPoint13(), dimension.GetDefPoint14());
  // The sine vanishes for the same and for the opposite direction: with the line at 30 degrees,
  // both 30 and 210 are refused.
  return std::fabs(std::sin(change.angle - along)) < kTolerance;
}

void Apply(const DimEditChange& change, int codePage, FcDimension& dimension) {
  switch (change.option) {
    case DimEditOption::kHome:
      // Clears this one bit only, so the kind and the other flags in the type survive.
      dimension.SetDimType(static_cast<std::uint8_t>(dimension.GetDimType() & ~kDimUserText));
      break;
    case DimEditOption::kNew:
      dimension.SetTextOverride(change.text, codePage);
      break;
    case DimEditOption::kRotate: {
      double angle = change.angle;
      NormalizeAngle(angle);
      dimension.SetTextRotation(angle);
      break;
    }
    case DimEditOption::kOblique: dimension.SetObliqueAngle(change.angle); break;
  }
}

}  // namespace

int CmdDimEdit() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  DimEditChange change;
  if (!AskOption(change.option) || !AskValue(change)) return kStatusDone;
  FcEntitySets selected(128);
  if (SelectObjects("", selected) != FC_INPUT_OK) return kStatusDone;
  // Only the dimensions changed are drawn anew: what else the selection
  // took (other kinds, dimensions the option leaves alone) would stay lit,
  // and an Undo, which draws only the dimensions again, would keep it so.
  graph->HighlightEntities(false, &selected);
  auto item = std::make_unique<FcEntSetsUndoItem>();
  item->SetName("DimEdit");
  bool alongTheLine = false;
  for (FcEntity* entity : selected) {
    auto* dimension = dynamic_cast<FcDimension*>(entity);
    if (dimension == nullptr || !Applies(change, *dimension)) continue;
    if (SlantsAlongTheLine(change, *dimension)) {
      alongTheLine = true;
      continue;
    }
    // Recorded before Apply, so that Undo has the state from before the change; skipped dimensions
    // never reach the item.
    item->Record(kUndoChanged, dimension);
    Apply(change, graph->GetSysVars().dwgcodepage, *dimension);
    // The block has to be rebuilt after Apply and before the redraw, or the old layout would be
    // shown.
    dimension->RebuildBlock();
    graph->RedrawEntity(dimension);
  }
  // Said once after the loop, however many dimensions were skipped; the others have still been
  // changed.
  if (alongTheLine) PrintMessage("Extension lines cannot run along the dimension line.");
  graph->Redraw();
  // release() passes ownership on. With nothing recorded, as after an empty selection, the item is
  // freed here and no undo step appears.
  if (item->HasRecords()) AddUndoItem(*graph, item.release());
  return kStatusDone;
}

// Asks the same questions as CmdDimEdit, and its undo step is named "DimEdit" too.
int CmdDimTEdit() { return CmdDimEdit(); }

int CmdDimUpdate() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcEntitySets selected(128);
  if (SelectObjects("", selected) != FC_INPUT_OK || selected.GetCount() == 0) return kStatusDone;
  const FcAppID* acad = graph->GetAppIdList().FindByName("ACAD");
  // 0 stands for a drawing without an ACAD entry; the loop then removes no extended data but still
  // rebuilds the blocks.
  const FcHandle application = acad != nullptr ? acad->GetHandle() : 0;
  // The dimensions go back to their overrides with one Undo, and the
  // drawing is marked modified.
  auto item = std::make_unique<FcEntSetsUndoItem>();
  item->SetName("DimUpdate");
  for (FcEntity* entity : selected) {
    auto* dimension = dynamic_cast<FcDimension*>(entity);
    if (dimension == nullptr) continue;
    item->Record(kUndoChanged, dimension);
    if (application != 0) dimension->GetXdata().RemoveApp(application);
    dimension->RebuildBlock();
  }
  const FcDimStyleList& styles = graph->GetDimStyleList();
  // Detaches the overrides from every style in the list, not just the current one.
  for (int i = 0; i < styles.GetCount(); ++i) styles.GetAt(i)->SetOverrides(nullptr);
  // Redraws the whole selection, other kinds of entity included, whereas CmdDimEdit unlights it
  // first and redraws only what it changed.
  graph->RedrawEntities(&selected);
  graph->Redraw();
  if (item->HasRecords()) AddUndoItem(*graph, item.release());
  return kStatusDone;
}
