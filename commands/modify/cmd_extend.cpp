/*
 * Gives RunEdgeCommand the name, the prompt and the per-entity action of Extend; ExtendPicked is
 * that action and passes the picked entity, with its pick data, to the routine for its kind.
 */
#include "commands/modify/extend_operations.h"
#include "commands/modify/modify_commands.h"
#include "database/entity.h"
#include "entities/curves/arc.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/ray.h"

namespace {

void ExtendPicked(FcEntity& picked, const EdgePick& pick) {
  switch (picked.GetKind()) {
    case kEntityLine:
      ExtendLine(static_cast<FcLine&>(picked), pick);
      return;
    case kEntityArc:
      ExtendArc(static_cast<FcArc&>(picked), pick);
      return;
    case kEntityRay:
      ExtendRay(static_cast<FcRay&>(picked), pick);
      return;
    case kEntityPolyline:
      ExtendPolyline(static_cast<FcPolyline&>(picked), pick);
      return;
    // Kinds without a case, such as a full circle, are left as they are.
    default:
      return;
  }
}

}  // namespace

int CmdExtend() { return RunEdgeCommand("Extend", "<Select object to extend>/Edge", ExtendPicked); }
