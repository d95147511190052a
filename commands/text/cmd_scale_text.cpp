/*
 * Scales the selected texts, each about a base point of its own, to one height or by one factor.
 * CmdScaleText asks for the texts, the base point option and the size in that order. Only then
 * does it record the texts for undo and transform them, so a cancelled prompt leaves the texts as
 * they were. The option becomes a point through BasePoint, which reads the box from TextBoxCorners
 * or the text's own points. Answers typed on one run are the defaults of the next on the same
 * thread.
 */
#include <array>
#include <cmath>
#include <string>

#include "commands/text/text_box.h"
#include "commands/text/text_commands.h"
#include "commands/undo_section.h"
#include "core/matrix2d.h"
#include "core/resbuf.h"
#include "core/value_format.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

namespace {

// BasePoint and BoxPoint compare against these spellings, so a keyword changed here must be
// changed there too.
constexpr const char* kBaseOptions = "Existing Left Center Middle Right TL TC TR ML MC MR BL BC BR";
constexpr std::int32_t kPositive = kInputRefuseZero | kInputRefuseNegative;

// What ScaleText offers as defaults, kept per command thread (that is, per
// drawing) while the program runs.
struct ScaleTextMemory {
  std::string option = "Existing";
  // Only a typed height lands here; one matched from another text does not.
  double height = 2.0;
  // Only a typed factor lands here; one worked out from a reference length does not.
  double factor = 2.0;
};
thread_local ScaleTextMemory memory;

// The new height, or the factor when factorMode is set.
struct ScaleChoice {
  bool factorMode = false;
  double height = 0.0;
  double factor = 1.0;
};

FcPoint2d Mid(const FcPoint2d& a, const FcPoint2d& b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

// The points every kind takes from its box, by option; false for the
// options that a kind answers in its own way.
bool BoxPoint(const std::array<FcPoint2d, 4>& box, const std::string& option, FcPoint2d& point) {
  const FcPoint2d& bl = box[0];
  const FcPoint2d& tl = box[1];
  const FcPoint2d& tr = box[2];
  const FcPoint2d& br = box[3];
  if (option == "Middle" || option == "MC") {
    // The mean of the four corners is the centre of the box even when it is turned: (0,0), (0,2),
    // (6,2), (6,0) give (3,1).
    point = {(bl.x + tl.x + tr.x + br.x) / 4.0, (bl.y + tl.y + tr.y + br.y) / 4.0};
  } else if (option == "TL") {
    point = tl;
  } else if (option == "TC") {
    point = Mid(tl, tr);
  } else if (option == "TR") {
    point = tr;
  } else if (option == "ML") {
    point = Mid(bl, tl);
  } else if (option == "MR") {
    point = Mid(br, tr);
  } else if (option == "BL") {
    point = bl;
  } else if (option == "BC") {
    point = Mid(bl, br);
  } else if (option == "BR") {
    point = br;
  } else {
    // The point is left untouched here, which is why callers set it to the insertion point first.
    return false;
  }
  return true;
}

// The point a text is scaled about. An empty text, which has no box,
// keeps its own point.
FcPoint2d BasePoint(FcEntity& entity, const std::string& option) {
  std::array<FcPoint2d, 4> box{};
  // When this is false the box is still all zeros, so every use of a corner below must come after
  // a check of boxed.
  const bool boxed = TextBoxCorners(entity, box);
  if (auto* mtext = dynamic_cast<FcMText*>(&entity)) {
    const FcPoint2d insertion = mtext->GetInsertionPoint();
    if (!boxed || option == "Existing") return insertion;
    // For multiline text Left, Center and Right lie on the bottom edge of the box, the same points
    // as BL, BC and BR.
    if (option == "Left") return box[0];
    if (option == "Center") return Mid(box[0], box[3]);
    if (option == "Right") return box[3];
    FcPoint2d point = insertion;
    BoxPoint(box, option, point);
    return point;
  }
  // The cast relies on KeepBoxedTexts having left only boxed texts in the selection; attribute
  // definitions go this way too.
  const auto& text = static_cast<const FcText&>(entity);
  const FcPoint2d insertion = text.GetInsertionPoint();
  // Decided before the box is looked at, so an empty text that is not left aligned keeps its
  // alignment point.
  if (option == "Existing") return text.IsLeftBaseline() ? insertion : text.GetAlignmentPoint();
  if (!boxed || option == "Left") return insertion;
  // The bottom edge as a vector, laid off from the insertion point so that Center and Right stay
  // on the baseline and not on the box bottom. With the insertion at (10,5) and a bottom edge from
  // (10,4) to (16,4), Center is (13,5) and Right is (16,5).
  const FcPoint2d baseline{box[3].x - box[0].x, box[3].y - box[0].y};
  if (option == "Center") return {insertion.x + baseline.x / 2.0, insertion.y + baseline.y / 2.0};
  if (option == "Right") return {insertion.x + baseline.x, insertion.y + baseline.y};
  FcPoint2d point = insertion;
  BoxPoint(box, option, point);
  return point;
}

double HeightOf(const FcEntity& entity) {
  if (const auto* mtext = dynamic_cast<const FcMText*>(&entity)) return mtext->GetHeight();
  return static_cast<const FcText&>(entity).GetHeight();
}

void SetHeightOf(FcEntity& entity, double height) {
  if (auto* mtext = dynamic_cast<FcMText*>(&entity)) {
    mtext->SetHeight(height);
    return;
  }
  static_cast<FcText&>(entity).SetHeight(height);
}

// Rounds for the prompt only; Enter takes the stored value at full precision.
std::string Shown(const FcGraph& graph, double value) { return FormatDecimal(graph.GetSysVars().luprec, value); }

// The height of a picked text or attribute definition; false on cancel.
bool AskMatchedHeight(double& height) {
  for (;;) {
    std::string text;
    FcPoint2d point;
    FcEntity* picked = nullptr;
    if (PickOneObject("Select a text object with the desired height", text, point, picked) != FC_INPUT_OK)
      return false;
    // Multiline text is turned down and asked again, since the cast below holds only for these two
    // kinds.
    if (picked != nullptr && (picked->GetKind() == kEntityText || picked->GetKind() == kEntityAttributeDef)) {
      height = static_cast<const FcText*>(picked)->GetHeight();
      return true;
    }
    PrintMessage("Please select text object!");
  }
}

// The factor of the "Scale factor" option; false on cancel.
bool AskFactor(const FcGraph& graph, double& factor) {
  std::string text;
  double value = 0.0;
  SetKeywords("Reference", kPositive);
  const int status =
      GetDistance(nullptr, "Specify scale factor or [Reference] <" + Shown(graph, memory.factor) + ">", value, text);
  if (status == FC_INPUT_NONE) {
    factor = memory.factor;
    return true;
  }
  if (status == FC_INPUT_OK) {
    memory.factor = value;
    factor = value;
    return true;
  }
  if (status != FC_INPUT_KEYWORD) return false;
  double reference = 1.0;
  SetKeywords("", kPositive);
  const int referenceStatus = GetDistance(nullptr, "Reference length <1.0>", reference, text);
  if (referenceStatus == FC_INPUT_NONE) reference = 1.0;
  if (referenceStatus != FC_INPUT_OK && referenceStatus != FC_INPUT_NONE) return false;
  double length = 0.0;
  // There is no default to fall back on, so an empty answer is refused as well.
  SetKeywords("", kPositive | kInputRefuseEmpty);
  if (GetDistance(nullptr, "New length", length, text) != FC_INPUT_OK) return false;
  // A reference of 2 and a new length of 5 give 2.5. The reference cannot be 0, as kPositive
  // refuses that.
  factor = length / reference;
  return true;
}

// The new height or the factor; false on cancel.
bool AskScale(const FcGraph& graph, ScaleChoice& choice) {
  std::string text;
  double height = 0.0;
  SetKeywords("Match Scale", kPositive);
  const int status = GetDistance(
      nullptr, "Specify new height or [Match object/Scale factor] <" + Shown(graph, memory.height) + ">", height, text);
  if (status == FC_INPUT_NONE) {
    choice.height = memory.height;
    return true;
  }
  if (status == FC_INPUT_OK) {
    memory.height = height;
    choice.height = height;
    return true;
  }
  if (status != FC_INPUT_KEYWORD) return false;
  // factorMode stays false, so a matched height is applied just like a typed one.
  if (text == "Match") return AskMatchedHeight(choice.height);
  choice.factorMode = true;
  return AskFactor(graph, choice.factor);
}

void ScaleOneText(FcEntity& entity, const ScaleChoice& choice, const std::string& option) {
  // Taken before the transform, while the box still shows the old size.
  const FcPoint2d base = BasePoint(entity, option);
  const double current = HeightOf(entity);
  double s = choice.factor;
  // From height 2.5 to 5 the factor is 2. A text without a positive height gets 1, which avoids
  // the division and leaves its size to SetHeightOf below.
  if (!choice.factorMode) s = current > 0.0 ? choice.height / current : 1.0;
  FcMatrix2d scale;
  ScaleAboutPointMatrix(base.x, base.y, s, scale);
  entity.Transform(scale);
  // Sets the height exactly: the scaling alone could miss it by rounding, and does not change it
  // at all where the factor fell back to 1.
  if (!choice.factorMode) SetHeightOf(entity, choice.height);
}

void EndUnchanged(FcGraph& graph, FcEntitySets& selection) {
  graph.HighlightEntities(false, &selection);
  graph.Redraw();
}

}  // namespace

int CmdScaleText() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcEntitySets selection(16);
  if (SelectObjects("", selection) != FC_INPUT_OK) return kStatusDone;
  // True means that dropped entities lost their highlight, which the view has yet to show.
  if (KeepBoxedTexts(selection)) graph->Redraw();
  if (selection.GetCount() == 0) {
    EndUnchanged(*graph, selection);
    PrintMessage(kNoTextSelected);
    return kStatusDone;
  }
  PrintMessage("Enter a base point option for scaling");
  SetKeywords(kBaseOptions, 0);
  std::string keyword;
  std::string text;
  const int status =
      GetKeyword("[Existing/Left/Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR] <" + memory.option + ">", keyword,
                 text);
  // Kept even if the size question is then cancelled. Enter leaves the old option in place, so the
  // loop below can read memory.option in both cases.
  if (status == FC_INPUT_OK) memory.option = keyword;
  if (status != FC_INPUT_OK && status != FC_INPUT_NONE) {
    EndUnchanged(*graph, selection);
    return kStatusDone;
  }
  ScaleChoice choice;
  if (!AskScale(*graph, choice)) {
    EndUnchanged(*graph, selection);
    return kStatusDone;
  }
  FcUndoSection section(*graph, "ScaleText", FcUndoSection::Steps::kWholeRun);
  // Must come before the first transform, since Undo needs the texts as they were; without a
  // record nothing may be changed.
  if (!section.RecordChanged(selection)) {
    EndUnchanged(*graph, selection);
    return kStatusDone;
  }
  for (int i = selection.GetCount() - 1; i >= 0; --i) ScaleOneText(*selection.GetAt(i), choice, memory.option);
  graph->HighlightEntities(false, &selection);
  graph->RedrawEntities(&selection);
  graph->Redraw();
  return kStatusDone;
}
