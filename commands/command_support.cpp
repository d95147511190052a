/*
 * Small helpers for the drawing commands: points taken from user to world coordinates through the
 * drawing's UcsToWorld matrix, an entity's linetype name, and a starting folder.
 */
#include "commands/command_support.h"

#include "core/matrix2d.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/linetype_name.h"
#include "platform/file_system.h"

FcPoint2d UcsToWorldPoint(const FcGraph& graph, const FcPoint2d& ucsPoint) {
  // TransformPoint changes its argument in place, so it works on a copy and the caller's point
  // stays in user coordinates.
  FcPoint2d world = ucsPoint;
  TransformPoint(graph.GetSysVars().UcsToWorld, world);
  return world;
}

std::string EntityLinetypeName(const FcEntity& entity) {
  return LinetypeNameOf(entity.GetLinetype());
}

FcPoint2d CursorInWorld(const FcGraph* drawing, const FcPoint2d& ucsPoint) {
  return drawing != nullptr ? UcsToWorldPoint(*drawing, ucsPoint) : ucsPoint;
}

std::string DrawingFolder(const FcGraph& graph) {
  const FcSystemVar& vars = graph.GetSysVars();
  if (vars.dwgtitled != 0 && DirectoryExists(vars.dwgprefix.str())) return vars.dwgprefix.str();
  return HomeFolder();
}
