/*
 * Keeps a run of joined points and treats each neighbouring pair as a line to be clipped, drawn
 * and picked. Draw and PrepareDeviceCache record in the inView_ mask which segments were visible;
 * cached redraws use it to skip the rest, and picking ignores segments whose bit is clear.
 * Transform and DrawRotated drop the cache flag, so the next Draw works the mask out again.
 */
#include "display/display_segments.h"

#include <algorithm>

#include "core/geometry_basics.h"
#include "display/display_surface.h"
#include "display/view_transform.h"

namespace {

// Sorting each axis by itself makes the direction of the segment irrelevant: (5,1) and (2,4) give
// the box (2,1) to (5,4).
void BoxOfSegment(const FcPoint2d& a, const FcPoint2d& b, FcPoint2d& min, FcPoint2d& max) {
  min = {std::min(a.x, b.x), std::min(a.y, b.y)};
  max = {std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

FcDsSegments::FcDsSegments(FcHandle entityHandle, int partTag, const FcPoint2d* points, int count)
    : FcDsEntity(entityHandle, partTag),
      points_(std::make_unique<FcPoint2d[]>(static_cast<std::size_t>(count))),
      count_(static_cast<std::uint32_t>(count)) {
  // The points are copied, so the caller's array need not outlive the constructor.
  std::copy(points, points + count, points_.get());
}

void FcDsSegments::Transform(const FcMatrix2d& matrix) {
  for (std::uint32_t i = 0; i < count_; ++i) TransformPoint(matrix, points_[i]);
  deviceCacheValid = false;
}

void FcDsSegments::GetExtents(FcPoint2d& min, FcPoint2d& max) {
  // Starting from point 0 needs at least one point, which the constructor's range of counts
  // provides.
  min = points_[0];
  max = points_[0];
  for (std::uint32_t i = 1; i < count_; ++i) {
    min = {std::min(min.x, points_[i].x), std::min(min.y, points_[i].y)};
    max = {std::max(max.x, points_[i].x), std::max(max.y, points_[i].y)};
  }
}

bool FcDsSegments::ClipSegment(const FcDisplaySurface& surface, std::uint32_t segment, FcDevicePoint& a,
                               FcDevicePoint& b) const {
  // The clip call wants room for two codes; nothing here reads them afterwards.
  int codes[2] = {0, 0};
  return surface.GetView()->ClipSegmentToDevice(codes, points_[segment], points_[segment + 1], a, b);
}

bool FcDsSegments::SegmentInView(const FcDisplaySurface& surface, std::uint32_t segment, FcDevicePoint& a,
                                 FcDevicePoint& b) const {
  FcPoint2d min;
  FcPoint2d max;
  BoxOfSegment(points_[segment], points_[segment + 1], min, max);
  const FcViewTransform& view = *surface.GetView();
  // As a line of its own is culled by its extents before it is clipped.
  if (!IsFinitePoint(min) || !IsFinitePoint(max) || !BoxesOverlap(min, max, {view.x0, view.y0}, {view.x1, view.y1})) {
    return false;
  }
  return ClipSegment(surface, segment, a, b);
}

// Fills the same mask as an uncached Draw but makes no device calls, so the clipped ends a and b
// are thrown away.
void FcDsSegments::PrepareDeviceCache(const FcDisplaySurface& surface) {
  // Emptied before the early return, so that a primitive outside the view leaves no segment open
  // to picking.
  inView_ = 0;
  if (PlaceInView(surface) == Placement::kOutside) return;
  const FcViewTransform& view = *surface.GetView();
  for (std::uint32_t i = 0; i + 1 < count_; ++i) {
    FcPoint2d min;
    FcPoint2d max;
    BoxOfSegment(points_[i], points_[i + 1], min, max);
    // Wholly in the window is a clip's trivial accept.
    FcDevicePoint a;
    FcDevicePoint b;
    const bool inside = IsFinitePoint(min) && IsFinitePoint(max) &&
                        BoxInsideBox(min, max, {view.x0, view.y0}, {view.x1, view.y1});
    // Segments 0 and 2 of three in view give the mask binary 101, which is 5.
    if (inside || SegmentInView(surface, i, a, b)) inView_ |= 1u << i;
  }
  drawn = inView_ != 0;
  deviceCacheValid = true;
}

void FcDsSegments::Draw(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  const bool cached = CacheUsable(surface);
  if (cached && !drawn) return;
  if (!cached) {
    inView_ = 0;
    if (PlaceInView(surface) == Placement::kOutside) return;
  }
  FcDisplayDevice& device = *surface.GetDevice();
  std::uint32_t inView = 0;
  for (std::uint32_t i = 0; i + 1 < count_; ++i) {
    // i + 1 < count_ bounds the loop and the shift alike: at most 32 segments keep i within the
    // word's bits.
    if (cached && (inView_ & (1u << i)) == 0) continue;
    FcDevicePoint a;
    FcDevicePoint b;
    // A cached redraw still has to clip, since no device coordinates are kept, but it can leave
    // out the box test that set the bit.
    if (!(cached ? ClipSegment(surface, i, a, b) : SegmentInView(surface, i, a, b))) continue;
    inView |= 1u << i;
    SelectPenAndColor(device);
    device.MoveTo(a.x, a.y);
    device.LineTo(b.x, b.y);
  }
  // The mask was only read on the cached path. Only a full pass may replace it.
  if (cached) return;
  inView_ = inView;
  drawn = inView_ != 0;
  deviceCacheValid = true;
}

// Each segment is clipped without looking at the mask, and neither inView_ nor drawn is rewritten,
// so picking goes on answering for the last screen view.
void FcDsSegments::DrawRotated(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  FcDisplayDevice& device = *surface.GetDevice();
  for (std::uint32_t i = 0; i + 1 < count_; ++i) {
    FcDevicePoint a;
    FcDevicePoint b;
    if (!ClipSegment(surface, i, a, b)) continue;
    SelectPenAndColor(device);
    device.SetLineWidth(PrintLineWidth(surface));
    device.MoveToRotated(a.x, a.y);
    device.LineToRotated(b.x, b.y);
  }
  deviceCacheValid = false;
}

bool FcDsSegments::SegmentCrosses(std::uint32_t segment, const FcPoint2d& min, const FcPoint2d& max) const {
  if (!drawn || (inView_ & (1u << segment)) == 0) return false;
  const FcPoint2d& a = points_[segment];
  const FcPoint2d& b = points_[segment + 1];
  FcPoint2d low;
  FcPoint2d high;
  BoxOfSegment(a, b, low, high);
  if (BoxInsideBox(low, high, min, max)) return true;
  // Overlapping boxes alone prove nothing for a slanted segment. From (0,0) to (10,10) the box
  // overlaps a window of (6,1) to (8,3), yet the line is already at y = 6 where x = 6, so the
  // exact test must decide.
  return BoxesOverlap(low, high, min, max) && SegmentMeetsRect(a, b, min, max);
}

bool FcDsSegments::CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) {
  for (std::uint32_t i = 0; i + 1 < count_; ++i) {
    if (SegmentCrosses(i, min, max)) return true;
  }
  return false;
}

bool FcDsSegments::PartCrossesWindow(int part, const FcPoint2d& min, const FcPoint2d& max) {
  // The sign is tested before the cast: -1 would become 4294967295, and adding 1 would wrap to 0
  // and pass the count test. With four points, parts 0 to 2 are accepted.
  return part >= 0 && static_cast<std::uint32_t>(part) + 1 < count_ &&
         SegmentCrosses(static_cast<std::uint32_t>(part), min, max);
}
