/*
 * Draws, prints and picks straight lines that have no end, held as two world points, first and
 * second. Draw clips the line to the view and keeps the outcome: dash chains in world coordinates,
 * or the two device points of an unbroken segment, so that later redraws skip the clipping.
 * DrawRotated does the same work without keeping anything. The window tests rely on the drawn flag
 * that Draw leaves behind, so a line must have been drawn before it can be picked.
 */
#include <cmath>

#include "core/intersections.h"
#include "database/dash_applier.h"
#include "database/dash_pattern.h"
#include "display/display_dashed_line.h"
#include "display/display_primitives.h"
#include "display/display_surface.h"
#include "display/view_transform.h"

namespace {

// The four sides of the box in the order the crossing tests take them:
// left, bottom, right, top.
struct BoxSides {
  FcPoint2d starts[4];
  FcPoint2d ends[4];
};

// Side i runs from starts[i] to ends[i]. For a box from (0,0) to (4,2), side 2 is the right one,
// (4,0) to (4,2), and side 3 the top, (0,2) to (4,2).
BoxSides SidesOf(const FcPoint2d& min, const FcPoint2d& max) {
  return {{min, min, {max.x, min.y}, {min.x, max.y}}, {{min.x, max.y}, {max.x, min.y}, max, max}};
}

FcDevicePoint ToDevice(const FcViewTransform& view, double x, double y) {
  FcDevicePoint d;
  view.WorldToDevice(x, y, &d.x, &d.y);
  return d;
}

}  // namespace

void FcVertexChainDeleter::operator()(VertexChain* head) const { FreeVertexChains(head); }

// The kept dashes and device points derive from the old position, so clearing the flag makes the
// next Draw clip afresh.
void FcDsRayLine::Transform(const FcMatrix2d& matrix) {
  TransformPoint(matrix, first);
  TransformPoint(matrix, second);
  deviceCacheValid = false;
}

bool FcDsRayLine::ClipToView(const FcDisplaySurface& surface, FcPoint2d& end1, FcPoint2d& end2) const {
  return surface.GetView()->ClipRay(first, second, end1, end2);
}

bool FcDsXLine::ClipToView(const FcDisplaySurface& surface, FcPoint2d& end1, FcPoint2d& end2) const {
  return surface.GetView()->ClipInfiniteLine(first, second, end1, end2);
}

// A null list tells Draw and DrawRotated to draw one unbroken segment. That is the answer for a
// missing pattern, for one of at most one element, and when no chain is produced.
FcVertexChainList FcDsRayLine::MakeDashes(const FcDisplaySurface& surface, const FcPoint2d& end1,
                                          const FcPoint2d& end2) const {
  if (pattern == nullptr || pattern->elementCount <= 1) return nullptr;
  const double length = std::hypot(end2.x - end1.x, end2.y - end1.y);
  const double patternLength = pattern->patternLength;
  if (length * linetypeScale < patternLength) return nullptr;
  if (PatternMergesInView(*surface.GetView(), *pattern, linetypeScale)) return nullptr;
  const FcPoint2d ends[2] = {end1, end2};
  VertexChain* head = nullptr;
  ApplyLinetypeToPolyline(ends, 2, false, 0.0, 0.0, 2.0 * length, linetypeScale, 0, head, *pattern);
  // The returned list takes ownership of the chains, which the deleter frees from the head.
  return FcVertexChainList(head);
}

void FcDsRayLine::DrawDashes(const FcViewTransform& view, FcDisplayDevice& device, const VertexChain* dashes,
                             bool rotated) {
  for (const VertexChain* chain = dashes; chain != nullptr; chain = chain->next) {
    const int count = chain->vertices.count;
    // Vertex 0 is read next, so an empty chain has to be passed over here.
    if (count <= 0) continue;
    const PolylineVertex& head = chain->vertices[0];
    const FcDevicePoint start = ToDevice(view, head.x, head.y);
    // A chain of one vertex is a dot and has no second point to draw to, so it becomes a single
    // pixel.
    if (count == 1) {
      rotated ? device.SetPixelRotated(start.x, start.y) : device.SetPixel(start.x, start.y);
      continue;
    }
    rotated ? device.MoveToRotated(start.x, start.y) : device.MoveTo(start.x, start.y);
    for (int i = 1; i < count; ++i) {
      const FcDevicePoint p = ToDevice(view, chain->vertices[i].x, chain->vertices[i].y);
      rotated ? device.LineToRotated(p.x, p.y) : device.LineTo(p.x, p.y);
    }
  }
}

void FcDsRayLine::DrawCachedSegment(FcDisplayDevice& device) const {
  device.MoveTo(deviceFirst.x, deviceFirst.y);
  device.LineTo(deviceSecond.x, deviceSecond.y);
}

void FcDsRayLine::Draw(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  FcDisplayDevice& device = *surface.GetDevice();
  const FcViewTransform& view = *surface.GetView();
  // With a usable cache, a false drawn means that the last clip found nothing in this view, and
  // there is nothing to repeat.
  if (CacheUsable(surface)) {
    if (!drawn) return;
    SelectPenAndColor(device);
    dashes_ ? DrawDashes(view, device, dashes_.get(), false) : DrawCachedSegment(device);
    return;
  }
  dashes_.reset();
  FcPoint2d end1;
  FcPoint2d end2;
  drawn = ClipToView(surface, end1, end2);
  // The cache counts as valid even when the clip misses, which spares an invisible line the
  // clipping at each redraw.
  deviceCacheValid = true;
  if (!drawn) return;
  SelectPenAndColor(device);
  dashes_ = MakeDashes(surface, end1, end2);
  if (dashes_) {
    DrawDashes(view, device, dashes_.get(), false);
    return;
  }
  // Only the unbroken case stores device ends. Dashes are converted from world coordinates each
  // time they are drawn.
  deviceFirst = ToDevice(view, end1.x, end1.y);
  deviceSecond = ToDevice(view, end2.x, end2.y);
  DrawCachedSegment(device);
}

// The dashes made here are local and freed on return, and dashes_ stays untouched. Clearing the
// cache flag makes the next screen Draw start over.
void FcDsRayLine::DrawRotated(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  deviceCacheValid = false;
  FcPoint2d end1;
  FcPoint2d end2;
  if (!ClipToView(surface, end1, end2)) return;
  FcDisplayDevice& device = *surface.GetDevice();
  const FcViewTransform& view = *surface.GetView();
  SelectPenAndColor(device);
  device.SetLineWidth(PrintLineWidth(surface));
  if (const FcVertexChainList dashes = MakeDashes(surface, end1, end2)) {
    DrawDashes(view, device, dashes.get(), true);
    return;
  }
  const FcDevicePoint a = ToDevice(view, end1.x, end1.y);
  const FcDevicePoint b = ToDevice(view, end2.x, end2.y);
  device.MoveToRotated(a.x, a.y);
  device.LineToRotated(b.x, b.y);
}

// A line without an end has no finite box, so the base point stands in as a box of zero size.
void FcDsRayLine::GetExtents(FcPoint2d& min, FcPoint2d& max) {
  min = first;
  max = first;
}

// Something endless never fits wholly inside a finite window.
bool FcDsRayLine::InsideWindow(const FcPoint2d&, const FcPoint2d&) { return false; }

// Testing the sides is enough even when the ray starts inside the window, because it must leave
// through one. From (1,1) towards (2,1) in the box (0,0) to (4,2), it misses left and bottom and
// meets the right side at (4,1).
bool FcDsRayLine::CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) {
  if (!drawn) return false;
  const BoxSides sides = SidesOf(min, max);
  FcPoint2d crossing;
  for (int i = 0; i < 4; ++i) {
    if (IntersectRaySegment(first, second, sides.starts[i], sides.ends[i], crossing)) return true;
  }
  return false;
}

bool FcDsXLine::CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) {
  if (!drawn) return false;
  const BoxSides sides = SidesOf(min, max);
  FcPoint2d crossing;
  for (int i = 0; i < 4; ++i) {
    if (IntersectLines(1, first, second, sides.starts[i], sides.ends[i], crossing)) return true;
  }
  return false;
}
