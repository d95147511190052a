/*
 * Breaks one picked object at two points, as a single undo run. CmdBreak asks for everything
 * first: PickObject repeats until it gets a breakable object, and the point of that pick serves as
 * the first break point unless AskPoints replaces it. The undo section is opened once both points
 * are known, so ending a prompt leaves the drawing untouched. BreakPicked then passes object, undo
 * item and points to the routine for the object's kind.
 */
#include <string>

#include "commands/command_support.h"
#include "commands/modify/break_operations.h"
#include "commands/modify/modify_commands.h"
#include "commands/undo_section.h"
#include "core/resbuf.h"
#include "database/entity.h"
#include "database/graph.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/ray.h"
#include "entities/curves/xline.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

namespace {

// Keep these kinds in step with the cases of BreakPicked: a kind accepted here but absent there
// would go through all the prompts and then end in its default without a change or a message.
bool CanBeBroken(const FcEntity& entity) {
  switch (entity.GetKind()) {
    case kEntityLine:
    case kEntityCircle:
    case kEntityEllipse:
    case kEntityArc:
    case kEntityRay:
    case kEntityXLine:
    case kEntityPolyline:
      return true;
    default:
      return false;
  }
}

// The object to break and the first point; false when the user ends.
bool PickObject(FcEntity*& picked, FcPoint2d& first) {
  for (;;) {
    std::string text;
    if (PickOneObject("Select object", text, first, picked) != FC_INPUT_OK) return false;
    // An answered prompt can still bring no entity, so null is tested before CanBeBroken gets a
    // reference. Both refusals go round the loop and ask again.
    if (picked == nullptr) {
      PrintMessage("No object found");
    } else if (!CanBeBroken(*picked)) {
      PrintMessage("Object can't be broken.");
    } else {
      return true;
    }
  }
}

// A second point, or "@" for the first point again; false when the user
// ends.
bool SecondPointOrSame(int status, const std::string& text, const FcPoint2d& answered, const FcPoint2d& first,
                       FcPoint2d& second) {
  if (status == FC_INPUT_OK) {
    second = answered;
    return true;
  }
  // The prompts let free text through, so text other than "@" has to be turned down here. With "@"
  // the two points coincide: a first point of (3,4) gives a second of (3,4).
  if (text != "@") return false;
  second = first;
  return true;
}

// Both break points in the current UCS; false when the user ends.
bool AskPoints(FcPoint2d& first, FcPoint2d& second) {
  SetKeywords("First", kInputAnyText);
  std::string text;
  FcPoint2d answered;
  const int status = GetPoint(nullptr, "Enter second point (or F for first point)", answered, text);
  // Only the keyword leads on to the two prompts below; a point or "@" already settles the second
  // point, and first keeps the pick point.
  if (status != FC_INPUT_KEYWORD) return SecondPointOrSame(status, text, answered, first, second);
  if (GetPoint(nullptr, "First point", first, text) != FC_INPUT_OK) return false;
  // The keyword is no longer offered, but free text must stay allowed or "@" could not be answered
  // here.
  SetKeywords("", kInputAnyText);
  const int secondStatus = GetPoint(nullptr, "Second point", answered, text);
  return SecondPointOrSame(secondStatus, text, answered, first, second);
}

// The static casts rely on GetKind alone, so each case must name the class that belongs to its
// kind.
void BreakPicked(FcEntity& picked, const BreakPoints& at) {
  switch (picked.GetKind()) {
    case kEntityLine:
      BreakLine(static_cast<FcLine&>(picked), at);
      return;
    case kEntityCircle:
      BreakCircle(static_cast<FcCircle&>(picked), at);
      return;
    case kEntityEllipse:
      BreakEllipse(static_cast<FcEllipse&>(picked), at);
      return;
    case kEntityArc:
      BreakArc(static_cast<FcArc&>(picked), at);
      return;
    case kEntityRay:
      BreakRay(static_cast<FcRay&>(picked), at);
      return;
    case kEntityXLine:
      BreakXLine(static_cast<FcXLine&>(picked), at);
      return;
    case kEntityPolyline:
      BreakPolyline(static_cast<FcPolyline&>(picked), at);
      return;
    default:
      return;
  }
}

}  // namespace

int CmdBreak() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcEntity* picked = nullptr;
  FcPoint2d first;
  if (!PickObject(picked, first)) return kStatusDone;
  FcPoint2d second;
  if (!AskPoints(first, second)) return kStatusDone;
  // Undo lists a break under this name.
  FcUndoSection section(*graph, "Lengthen", FcUndoSection::Steps::kWholeRun);
  FcEntSetsUndoItem* undo = section.RunItem();
  if (undo == nullptr) {
    PrintMessage(kNoMemoryMessage);
    return kStatusDone;
  }
  // The prompts answer in the current UCS while the break routines get world points, so both are
  // converted here.
  BreakPicked(*picked,
              {*graph, *undo, UcsToWorldPoint(*graph, first), UcsToWorldPoint(*graph, second)});
  return kStatusDone;
}
