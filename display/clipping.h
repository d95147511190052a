#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/point2d.h"
#include "core/point_in_polygon.h"
#include "display/view_transform.h"

// Clipping of world geometry against an axis-aligned window (inside is
// inclusive). The device forms are members of FcViewTransform.
//
// Side codes of a clipped segment end: 0 the end was not moved; otherwise
// the side it was moved onto.
inline constexpr int kClipUnmoved = 0;
inline constexpr int kClipBottom = 1;
inline constexpr int kClipRight = 2;
inline constexpr int kClipTop = 3;
inline constexpr int kClipLeft = 4;

// Clips the segment in place; true when something is left. A segment that
// only touches a window corner from outside is discarded.
bool ClipSegmentByEdges(double& x1, double& y1, double& x2, double& y2, int& code1, int& code2, double xmin,
                        double ymin, double xmax, double ymax);
// Copies the ends and clips the copies against the view's world window.
bool ClipSegmentToWindow(const FcPoint2d& end1, const FcPoint2d& end2, FcPoint2d& out1, FcPoint2d& out2,
                         const FcViewTransform& view, int (&codes)[2]);

// One closed ring (the last point joins the first); out is replaced by the
// clipped ring, window corners included where the ring turns around them.
// A ring that surrounds the whole window gives the window itself.
bool ClipPolygonToWindow(const FcClipWindow& window, std::span<const FcPoint2d> points,
                         std::vector<FcPoint2d>& out);
// The same for convex counterclockwise rings.
bool ClipConvexPolygonToWindow(const FcClipWindow& window, std::span<const FcPoint2d> points,
                               std::vector<FcPoint2d>& out);
// Every ring of points (sizes in ringCounts, which must not ask for more
// points than there are); rings that vanish are dropped from outCounts.
bool ClipPolyPolygonToWindow(const FcClipWindow& window, std::span<const FcPoint2d> points,
                             std::span<const std::int32_t> ringCounts, std::vector<FcPoint2d>& out,
                             std::vector<std::int32_t>& outCounts);

// The same with each clipped point converted as its ring is clipped: the
// rings are not gathered in world points first, a second copy that grew
// step by step for each set of rings drawn.
template <typename Point, typename Convert>
bool ClipPolyPolygonInto(const FcClipWindow& window, std::span<const FcPoint2d> points,
                         std::span<const std::int32_t> ringCounts, std::vector<Point>& out,
                         std::vector<std::int32_t>& outCounts, const Convert& convert) {
  out.clear();
  outCounts.clear();
  out.reserve(points.size());
  std::size_t start = 0;
  std::vector<FcPoint2d> ring;
  for (const std::int32_t count : ringCounts) {
    if (count < 0 || static_cast<std::size_t>(count) > points.size() - start) {
      out.clear();
      outCounts.clear();
      return false;
    }
    if (ClipPolygonToWindow(window, points.subspan(start, static_cast<std::size_t>(count)), ring)) {
      for (const FcPoint2d& p : ring) out.push_back(convert(p));
      outCounts.push_back(static_cast<std::int32_t>(ring.size()));
    }
    start += static_cast<std::size_t>(count);
  }
  return !outCounts.empty();
}

// Clips the segments from point i to i + 1 one by one and hands each
// visible piece on, saying whether it continues the previous piece (the
// previous end was not cut by the clipping).
template <typename Visit>
void ForEachVisibleSegment(const FcViewTransform& view, const FcPoint2d* points, std::size_t count, Visit visit) {
  bool continues = false;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    int codes[2] = {0, 0};
    FcDevicePoint a;
    FcDevicePoint b;
    if (!view.ClipSegmentToDevice(codes, points[i], points[i + 1], a, b)) {
      continues = false;
      continue;
    }
    visit(a, b, continues);
    continues = codes[1] == 0;
  }
}
