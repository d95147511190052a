/*
 * Draws and hit-tests filled polygons, of one ring or of several filled together. A screen draw
 * reuses the cached device points while the view is unchanged, and otherwise culls by extents,
 * converts or clips, and caches the result; a print draw does the conversion into local lists and
 * leaves the cache invalid. Clipping is skipped when the extents lie wholly in the view. The
 * several-ring form carries a list of point counts beside its points, and the two must agree at
 * each step.
 */
#include <cstddef>
#include <limits>
#include <span>
#include <utility>

#include "core/geometry_basics.h"
#include "core/point_in_polygon.h"
#include "display/display_primitives.h"
#include "display/display_surface.h"
#include "display/view_transform.h"

namespace {

// Gives exactly one device point for each world point, in the same order, which is why ring counts
// remain right for points converted this way.
void ConvertAll(const FcViewTransform& view, const std::vector<FcPoint2d>& points, std::vector<FcDevicePoint>& out) {
  out.clear();
  out.reserve(points.size());
  for (const FcPoint2d& p : points) {
    FcDevicePoint d;
    view.WorldToDevice(p.x, p.y, &d.x, &d.y);
    out.push_back(d);
  }
}

// The points that rings of these counts take; -1 for a negative count or
// more points than a list holds.
std::int64_t RingsTotal(std::span<const std::int32_t> ringCounts) {
  // The sum is kept in 64 bits because valid counts can overflow 32: two rings of 2,000,000,000
  // points make 4,000,000,000, which is over the 2,147,483,647 limit and gives -1.
  std::int64_t total = 0;
  for (const std::int32_t count : ringCounts) {
    if (count < 0) return -1;
    total += count;
  }
  return total > std::numeric_limits<std::int32_t>::max() ? -1 : total;
}

// The edges of one ring, closing edge included.
bool RingMeetsRect(std::span<const FcPoint2d> ring, const FcPoint2d& min, const FcPoint2d& max) {
  for (std::size_t i = 0; i < ring.size(); ++i) {
    // The remainder wraps the last point to the first: in a ring of 4, point 3 is joined to point
    // 0. An empty ring does not enter the loop, so there is no division by zero.
    const FcPoint2d& next = ring[(i + 1) % ring.size()];
    if (SegmentMeetsRect(ring[i], next, min, max)) return true;
  }
  return false;
}

}  // namespace

bool FcDsPolygon::ClipToDevice(const FcDisplaySurface& surface, std::vector<FcDevicePoint>& out) const {
  return surface.GetView()->ClipPolygonToDevice(points_, out);
}

// ConvertToDevice reaches this through the virtual call, so the convex form shares the caching and
// drawing of FcDsPolygon and changes just the clipper.
bool FcDsConvexPolygon::ClipToDevice(const FcDisplaySurface& surface, std::vector<FcDevicePoint>& out) const {
  return surface.GetView()->ClipConvexPolygonToDevice(GetPoints(), out);
}

bool FcDsPolygon::ConvertToDevice(const FcDisplaySurface& surface, std::vector<FcDevicePoint>& out) {
  FcPoint2d min;
  FcPoint2d max;
  GetExtents(min, max);
  const FcViewTransform& view = *surface.GetView();
  if (BoxInsideBox(min, max, {view.x0, view.y0}, {view.x1, view.y1})) {
    ConvertAll(view, points_, out);
  } else if (!ClipToDevice(surface, out)) {
    // A failed clip may leave points behind; clearing them makes an empty list the one sign of
    // nothing to draw.
    out.clear();
  }
  return !out.empty();
}

void FcDsPolygon::PrepareDeviceCache(const FcDisplaySurface& surface) {
  devicePoints_.clear();
  // PlaceInView has then already recorded the primitive as not drawn, with a valid cache.
  if (PlaceInView(surface) == Placement::kOutside) return;
  drawn = ConvertToDevice(surface, devicePoints_);
  deviceCacheValid = true;
}

void FcDsPolygon::Draw(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  // The qualified call bypasses virtual dispatch. When the cache was prepared beforehand for this
  // view, the draw goes straight to the device.
  if (!CacheUsable(surface)) FcDsPolygon::PrepareDeviceCache(surface);
  if (!drawn) return;
  FcDisplayDevice& device = *surface.GetDevice();
  SelectPenAndColor(device);
  device.Polygon(devicePoints_.data(), static_cast<int>(devicePoints_.size()));
}

void FcDsPolygon::DrawRotated(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  // Printing does not refill devicePoints_, and the next screen draw has to rebuild them.
  deviceCacheValid = false;
  std::vector<FcDevicePoint> device;
  if (!ConvertToDevice(surface, device)) return;
  FcDisplayDevice& target = *surface.GetDevice();
  SelectPenAndColor(target);
  target.SetLineWidth(0);
  target.PolygonRotated(device.data(), static_cast<int>(device.size()));
}

bool FcDsPolygon::CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) {
  bool answer = false;
  if (ExtentsDecideCrossing(min, max, answer)) return answer;
  if (RingMeetsRect(points_, min, max)) return true;
  // An empty ring has no inside, so it must not reach the corner test.
  if (points_.empty()) return false;
  // A box lying wholly inside the filled polygon still touches it.
  const FcPoint2d corners[4] = {min, max, {min.x, max.y}, {max.x, min.y}};
  for (const FcPoint2d& corner : corners) {
    // No edge meets the box by now, so it lies wholly inside or wholly outside. For a square from
    // 0 to 10 and a box from 4 to 6, the corner (4, 4) settles it.
    if (PointInPolygon(corner, points_) >= 0) return true;
  }
  return false;
}

// The old rings go first, so rejected input leaves the primitive empty. The caller must supply as
// many points as the counts add up to: counts 4 and 3 read 7 points.
void FcDsPolyPolygon::SetRings(int ringCount, const FcPoint2d* points, const std::int32_t* ringCounts) {
  ClearRings();
  if (ringCount <= 0 || points == nullptr || ringCounts == nullptr) return;
  const std::int64_t total = RingsTotal(std::span(ringCounts, static_cast<std::size_t>(ringCount)));
  if (total < 0) return;
  points_.assign(points, points + total);
  ringCounts_.assign(ringCounts, ringCounts + ringCount);
}

void FcDsPolyPolygon::SetRings(std::vector<FcPoint2d>&& points, std::vector<std::int32_t>&& ringCounts) {
  ClearRings();
  const std::int64_t total = RingsTotal(ringCounts);
  // Rejection comes before the moves, so the caller's lists keep their contents.
  if (ringCounts.empty() || total < 0 || static_cast<std::uint64_t>(total) > points.size()) return;
  // Surplus points are cut so that the list length equals the sum of the counts: 10 points with
  // counts 4 and 3 become 7.
  points.resize(static_cast<std::size_t>(total));
  points_ = std::move(points);
  ringCounts_ = std::move(ringCounts);
}

void FcDsPolyPolygon::GiveBackRings(std::vector<FcPoint2d>& points, std::vector<std::int32_t>& ringCounts) {
  points = std::move(points_);
  ringCounts = std::move(ringCounts_);
  // Moved-from vectors have unspecified contents, so they are cleared explicitly, and the caches
  // that described them are dropped.
  ClearRings();
}

void FcDsPolyPolygon::ClearRings() {
  points_.clear();
  ringCounts_.clear();
  deviceCacheValid = false;
  extentsValid = false;
}

bool FcDsPolyPolygon::ClipToDevice(const FcDisplaySurface& surface, std::vector<FcDevicePoint>& out,
                                   std::vector<std::int32_t>& outRingCounts) {
  const FcViewTransform& view = *surface.GetView();
  FcPoint2d min;
  FcPoint2d max;
  GetExtents(min, max);
  if (BoxInsideBox(min, max, {view.x0, view.y0}, {view.x1, view.y1})) {
    ConvertAll(view, points_, out);
    outRingCounts = ringCounts_;
    return !out.empty();
  }
  return view.ClipPolyPolygonToDevice(points_, ringCounts_, out, outRingCounts);
}

void FcDsPolyPolygon::PrepareDeviceCache(const FcDisplaySurface& surface) {
  devicePoints_.clear();
  clippedRingCounts_.clear();
  if (PlaceInView(surface) == Placement::kOutside) return;
  // The device call needs at least one ring, so points without a ring count do not count as drawn.
  drawn = ClipToDevice(surface, devicePoints_, clippedRingCounts_) && !clippedRingCounts_.empty();
  deviceCacheValid = true;
}

void FcDsPolyPolygon::Draw(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  if (!CacheUsable(surface)) FcDsPolyPolygon::PrepareDeviceCache(surface);
  if (!drawn) return;
  FcDisplayDevice& device = *surface.GetDevice();
  SelectPenAndColor(device);
  device.PolyPolygon(devicePoints_.data(), clippedRingCounts_.data(), static_cast<int>(clippedRingCounts_.size()));
}

void FcDsPolyPolygon::DrawRotated(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  deviceCacheValid = false;
  std::vector<FcDevicePoint> device;
  std::vector<std::int32_t> counts;
  if (!ClipToDevice(surface, device, counts) || counts.empty()) return;
  FcDisplayDevice& target = *surface.GetDevice();
  SelectPenAndColor(target);
  target.SetLineWidth(0);
  target.PolyPolygonRotated(device.data(), counts.data(), static_cast<int>(counts.size()));
}

bool FcDsPolyPolygon::CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) {
  bool answer = false;
  if (ExtentsDecideCrossing(min, max, answer)) return answer;
  // Index of the current ring's first point. With counts 4 and 3 the rings start at 0 and 4, so no
  // edge is tested between one ring's last point and the next ring's first.
  std::size_t start = 0;
  for (const std::int32_t count : ringCounts_) {
    const std::span<const FcPoint2d> ring(points_.data() + start, static_cast<std::size_t>(count));
    if (RingMeetsRect(ring, min, max)) return true;
    start += static_cast<std::size_t>(count);
  }
  return false;
}
