/*
 * Supplies the trim command by giving RunEdgeCommand the action for a picked object, which chooses
 * the trim routine by entity kind.
 */
#include "commands/modify/modify_commands.h"
#include "commands/modify/trim_operations.h"
#include "database/entity.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/ray.h"
#include "entities/curves/xline.h"

namespace {

void TrimPicked(FcEntity& picked, const EdgePick& pick) {
  // Each static_cast relies on GetKind matching the real class, so a new case must pair a kind
  // with its own type.
  switch (picked.GetKind()) {
    case kEntityLine:
      TrimLine(static_cast<FcLine&>(picked), pick);
      return;
    case kEntityCircle:
      TrimCircle(static_cast<FcCircle&>(picked), pick);
      return;
    case kEntityArc:
      TrimArc(static_cast<FcArc&>(picked), pick);
      return;
    case kEntityRay:
      TrimRay(static_cast<FcRay&>(picked), pick);
      return;
    case kEntityXLine:
      TrimXLine(static_cast<FcXLine&>(picked), pick);
      return;
    case kEntityPolyline:
      TrimPolyline(static_cast<FcPolyline&>(picked), pick);
      return;
    // Other kinds stay as they are, without a message here.
    default:
      return;
  }
}

}  // namespace

int CmdTrim() { return RunEdgeCommand("Trim", "<Select object to trim>/Edge", TrimPicked); }
