#pragma once

#include "core/matrix2d.h"
#include "core/point2d.h"
#include "database/graph.h"
#include "database/system_var.h"

// A point between world coordinates and those of the drawing's current UCS,
// which is what prompts take and show.
inline FcPoint2d UcsPointOf(const FcGraph& graph, FcPoint2d world) {
  TransformPoint(graph.GetSysVars().WorldToUcs, world);
  return world;
}

inline FcPoint2d WorldPointOf(const FcGraph& graph, FcPoint2d ucs) {
  TransformPoint(graph.GetSysVars().UcsToWorld, ucs);
  return ucs;
}
