#include "files/drawing_extents.h"

#include <cmath>

#include "database/graph.h"
#include "database/graph_view.h"
#include "display/display_surface.h"

void CaptureDrawingExtents(FcGraph& graph) {
  FcSystemVar& vars = graph.GetSysVars();
  FcPoint2d min;
  FcPoint2d max;
  FcGraphView* view = graph.GetView();
  FcDisplaySurface* surface = view != nullptr ? view->GetSurface() : nullptr;
  if (surface != nullptr && surface->GetExtents(min, max) && IsFinitePoint(min) && IsFinitePoint(max)) {
    vars.extmin = min;
    vars.extmax = max;
    return;
  }
  if (IsFinitePoint(vars.extmin) && IsFinitePoint(vars.extmax)) return;
  vars.extmin = {1e20, 1e20};
  vars.extmax = {-1e20, -1e20};
}
