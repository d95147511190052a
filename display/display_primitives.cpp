/*
 * Holds what the display primitives share, together with the drawing of single lines and points. A
 * draw first checks that it can draw, then reuses the cached answer or culls the extents against
 * the view's window, then selects pen and colour and sends device coordinates out. Two flags carry
 * the state: deviceCacheValid covers the answer for the current view, and extentsValid covers a
 * stored box. Code that changes geometry must clear the ones that apply. Hit tests rely on the
 * result of the last culling, so a primitive not in view is not found.
 */
#include "display/display_primitives.h"

#include <algorithm>
#include <cmath>

#include "core/geometry_basics.h"
#include "display/color_table.h"
#include "display/display_surface.h"
#include "display/view_transform.h"

namespace {

// The background's own colour made a little darker (bright) or brighter
// (dark) so that it stays visible; brightened channels stop at 255.
FcColorRef ShadeOfBackground(FcColorRef color) {
  const double factor = IsBrightColor(color) ? 0.8 : 1.2;
  FcColorRef result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    // The cast drops the fraction: a channel of 101 becomes 80 on a bright colour (80.8) and 121
    // on a dark one (121.2). A channel of 0 stays 0.
    const auto channel = static_cast<int>(((color >> shift) & 0xFF) * factor);
    result |= static_cast<FcColorRef>(std::min(channel, 255)) << shift;
  }
  return result;
}

}  // namespace

// The order of the tests decides the colour. A true colour is returned as it is, even when it
// equals the background; index 7 becomes black or white, whichever contrasts; another index is
// shaded just when it equals the background's index. A background given as RGB has no index to
// match, so other indexes keep their table colour.
FcColorRef ResolveColor(const FcDsEntity& primitive, int backgroundIndex, FcColorRef backgroundRgb) {
  const int index = primitive.colorIndex;
  if (index < 0) return primitive.trueColor;
  const FcColorRef background = backgroundIndex < 0 ? backgroundRgb : ColorIndexRgb(backgroundIndex);
  if (index == 7) return IsBrightColor(background) ? 0x000000 : 0xFFFFFF;
  if (backgroundIndex < 0 || index != backgroundIndex) return ColorIndexRgb(index);
  return ShadeOfBackground(ColorIndexRgb(index));
}

bool BoxInsideBox(const FcPoint2d& innerMin, const FcPoint2d& innerMax, const FcPoint2d& min,
                  const FcPoint2d& max) {
  // A NaN coordinate makes a comparison false, so such a box is not inside.
  return innerMin.x >= min.x && innerMin.y >= min.y && innerMax.x <= max.x && innerMax.y <= max.y;
}

bool BoxesOverlap(const FcPoint2d& aMin, const FcPoint2d& aMax, const FcPoint2d& bMin, const FcPoint2d& bMax) {
  // Strict comparisons let boxes that touch overlap, such as 0 to 5 and 5 to 9. Since this negates
  // four misses, a NaN coordinate counts as overlapping, which is why PlaceInView tests for finite
  // corners separately.
  return !(aMin.x > bMax.x || aMin.y > bMax.y || aMax.x < bMin.x || aMax.y < bMin.y);
}

void BoxOfPoints(const std::vector<FcPoint2d>& points, FcPoint2d& min, FcPoint2d& max) {
  min = points.front();
  max = points.front();
  for (const FcPoint2d& p : points) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
}

void ExtendBox(bool& found, FcPoint2d& min, FcPoint2d& max, const FcPoint2d& low, const FcPoint2d& high) {
  if (!found) {
    min = low;
    max = high;
    found = true;
    return;
  }
  min = {std::min(min.x, low.x), std::min(min.y, low.y)};
  max = {std::max(max.x, high.x), std::max(max.y, high.y)};
}

int FcDsEntity::PartTagCrossing(const FcPoint2d& min, const FcPoint2d& max) {
  const int parts = GetPartCount();
  // The caller has already found the primitive crossing, so a single part needs no test.
  if (parts == 1) return partTag;
  for (int part = 0; part < parts; ++part) {
    // With partTag 12 and three parts, a box that first crosses part 2 gives 14. If no part
    // answers for itself, the first tag is returned.
    if (PartCrossesWindow(part, min, max)) return partTag + part;
  }
  return partTag;
}

bool FcDsEntity::InsideWindow(const FcPoint2d& min, const FcPoint2d& max) {
  // A primitive outside the view at its last culling cannot be picked, whatever the box.
  if (!drawn) return false;
  FcPoint2d low;
  FcPoint2d high;
  GetExtents(low, high);
  return BoxInsideBox(low, high, min, max);
}

void FcDsEntity::SelectPenAndColor(FcDisplayDevice& device) const {
  device.SetPen(colorIndex);
  device.SetColor(ResolveColor(*this, device.backgroundIndex, device.backgroundRgb));
}

void FcDsEntity::SelectPrintPen(const FcDisplaySurface& surface) const {
  FcDisplayDevice& device = *surface.GetDevice();
  SelectPenAndColor(device);
  // Replaces the pen's width with the printing one, so it follows the pen selection.
  device.SetLineWidth(PrintLineWidth(surface));
}

int FcDsEntity::PrintLineWidth(const FcDisplaySurface& surface) const {
  // True colours have a negative index and no entry in the width table; the test keeps the lookup
  // within range.
  if (colorIndex < 0 || colorIndex > 255) return 0;
  return surface.GetPenWidths()[static_cast<std::size_t>(colorIndex)].device_width;
}

// Draw methods call this first because the steps after it dereference the view and the device
// without testing them.
bool FcDsEntity::CanDraw(const FcDisplaySurface& surface) const {
  return visible && surface.GetView() != nullptr && surface.GetDevice() != nullptr;
}

bool FcDsEntity::CacheUsable(const FcDisplaySurface& surface) const {
  // Both halves are needed: the first is cleared when this primitive changes, the second when the
  // surface's view does.
  return deviceCacheValid && surface.viewUnchanged;
}

// Outside is a complete answer, with drawn and the cache flag already set. For the other two
// results the cache is still invalid, and the caller must set drawn and then mark it valid.
FcDsEntity::Placement FcDsEntity::PlaceInView(const FcDisplaySurface& surface) {
  deviceCacheValid = false;
  FcPoint2d min;
  FcPoint2d max;
  GetExtents(min, max);
  const FcViewTransform& view = *surface.GetView();
  const FcPoint2d windowMin{view.x0, view.y0};
  const FcPoint2d windowMax{view.x1, view.y1};
  // Geometry from bad data cannot be placed; it is treated as off screen.
  if (!IsFinitePoint(min) || !IsFinitePoint(max) || !BoxesOverlap(min, max, windowMin, windowMax)) {
    drawn = false;
    deviceCacheValid = true;
    return Placement::kOutside;
  }
  return BoxInsideBox(min, max, windowMin, windowMax) ? Placement::kInside : Placement::kCrossing;
}

void FcDsCachedBox::CacheExtentsOf(const std::vector<FcPoint2d>& points) {
  // Set even for an empty list, so that asking again does not repeat the work.
  extentsValid = true;
  if (points.empty()) return;
  BoxOfPoints(points, extentsMin, extentsMax);
}

void FcDsCachedBox::GetCachedExtents(FcPoint2d& min, FcPoint2d& max) const {
  min = extentsMin;
  max = extentsMax;
}

// Returns true when answer is final and false when the geometry itself must be tested. Against a
// box from 0 to 10, extents from 2 to 4 give true, 20 to 30 give false, and 5 to 15 are left
// undecided with answer untouched.
bool FcDsEntity::ExtentsDecideCrossing(const FcPoint2d& min, const FcPoint2d& max, bool& answer) {
  if (!drawn) {
    answer = false;
    return true;
  }
  FcPoint2d low;
  FcPoint2d high;
  GetExtents(low, high);
  if (BoxInsideBox(low, high, min, max)) {
    answer = true;
    return true;
  }
  if (!BoxesOverlap(low, high, min, max)) {
    answer = false;
    return true;
  }
  return false;
}

void FcDsPointList::Transform(const FcMatrix2d& matrix) {
  // The box is recomputed from the points later, because under a rotation the transformed corners
  // of the old box need not bound them.
  for (FcPoint2d& p : points_) TransformPoint(matrix, p);
  deviceCacheValid = false;
  extentsValid = false;
}

void FcDsPointList::GetExtents(FcPoint2d& min, FcPoint2d& max) {
  if (!extentsValid) CacheExtentsOf(points_);
  GetCachedExtents(min, max);
}

void FcDsPointList::SetPointArray(const FcPoint2d* source, int count) {
  // Bad input keeps the old points and both caches as they are, rather than emptying the list.
  if (source == nullptr || count <= 0) return;
  points_.assign(source, source + count);
  deviceCacheValid = false;
  extentsValid = false;
}

void FcDsPointList::SetPoints(const PolylineVertex* vertices, int count) {
  if (vertices == nullptr || count <= 0) return;
  points_.clear();
  points_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) points_.push_back({vertices[i].x, vertices[i].y});
  deviceCacheValid = false;
  extentsValid = false;
}

void FcDsPointList::AddPoint(const FcPoint2d& point) {
  points_.push_back(point);
  deviceCacheValid = false;
  extentsValid = false;
}

void FcDsLine::Transform(const FcMatrix2d& matrix) {
  TransformPoint(matrix, first);
  TransformPoint(matrix, second);
  deviceCacheValid = false;
  extentsValid = false;
}

bool FcDsLine::ClipToDevice(const FcDisplaySurface& surface, FcDevicePoint& a, FcDevicePoint& b) const {
  int codes[2] = {0, 0};
  return surface.GetView()->ClipSegmentToDevice(codes, first, second, a, b);
}

// Culls, clips and hands back the device ends in one go, so a draw without a usable cache clips
// just once.
bool FcDsLine::PlaceAndClip(const FcDisplaySurface& surface, FcDevicePoint& a, FcDevicePoint& b) {
  if (PlaceInView(surface) == Placement::kOutside) return false;
  // Overlapping extents do not settle it: with a window from 0 to 10, the line from (9, 15) to
  // (15, 9) has an overlapping box but passes beyond the corner (10, 10).
  drawn = ClipToDevice(surface, a, b);
  deviceCacheValid = true;
  return drawn;
}

void FcDsLine::PrepareDeviceCache(const FcDisplaySurface& surface) {
  const Placement placement = PlaceInView(surface);
  if (placement == Placement::kOutside) return;
  // Both ends in the window are a clip's trivial accept: only a line across
  // its edge is clipped to tell whether a piece is left, and the draw
  // converts the ends once.
  FcDevicePoint a;
  FcDevicePoint b;
  drawn = placement == Placement::kInside || ClipToDevice(surface, a, b);
  deviceCacheValid = true;
}

void FcDsLine::Draw(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  FcDevicePoint a;
  FcDevicePoint b;
  // A usable cache that says not drawn skips the clip. One that says drawn still clips again,
  // since the device ends are not stored.
  const bool inView = CacheUsable(surface) ? drawn && ClipToDevice(surface, a, b) : PlaceAndClip(surface, a, b);
  if (!inView) return;
  FcDisplayDevice& device = *surface.GetDevice();
  SelectPenAndColor(device);
  device.MoveTo(a.x, a.y);
  device.LineTo(b.x, b.y);
}

void FcDsLine::DrawRotated(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  FcDisplayDevice& device = *surface.GetDevice();
  FcDevicePoint a;
  FcDevicePoint b;
  // Clips directly instead of through PlaceAndClip, so printing does not overwrite drawn, which
  // the hit tests read.
  if (ClipToDevice(surface, a, b)) {
    SelectPenAndColor(device);
    device.SetLineWidth(PrintLineWidth(surface));
    device.MoveToRotated(a.x, a.y);
    device.LineToRotated(b.x, b.y);
  }
  // Done for a line that was not printed as well.
  deviceCacheValid = false;
}

void FcDsLine::GetExtents(FcPoint2d& min, FcPoint2d& max) {
  // The ends may come in either order, so each coordinate is sorted separately.
  min = {std::min(first.x, second.x), std::min(first.y, second.y)};
  max = {std::max(first.x, second.x), std::max(first.y, second.y)};
}

bool FcDsLine::CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) {
  bool answer = false;
  if (ExtentsDecideCrossing(min, max, answer)) return answer;
  return SegmentMeetsRect(first, second, min, max);
}

void FcDsPoint::Transform(const FcMatrix2d& matrix) {
  TransformPoint(matrix, point);
  deviceCacheValid = false;
}

void FcDsPoint::PrepareDeviceCache(const FcDisplaySurface& surface) {
  const FcViewTransform& view = *surface.GetView();
  // The window's edges count as inside. A NaN coordinate fails the comparisons, so the point is
  // not drawn and needs no separate finite test.
  drawn = point.x >= view.x0 && point.x <= view.x1 && point.y >= view.y0 && point.y <= view.y1;
  deviceCacheValid = true;
}

void FcDsPoint::Draw(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  if (!CacheUsable(surface)) FcDsPoint::PrepareDeviceCache(surface);
  if (!drawn) return;
  FcDevicePoint pixel;
  surface.GetView()->WorldToDevice(point.x, point.y, &pixel.x, &pixel.y);
  FcDisplayDevice& device = *surface.GetDevice();
  SelectPenAndColor(device);
  device.SetPixel(pixel.x, pixel.y);
}

void FcDsPoint::DrawRotated(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  const FcViewTransform& view = *surface.GetView();
  // Repeats the window test instead of calling PrepareDeviceCache, so that drawn keeps the answer
  // of the last screen culling.
  if (point.x >= view.x0 && point.x <= view.x1 && point.y >= view.y0 && point.y <= view.y1) {
    FcDisplayDevice& device = *surface.GetDevice();
    FcDevicePoint p;
    view.WorldToDevice(point.x, point.y, &p.x, &p.y);
    SelectPenAndColor(device);
    device.SetPixelRotated(p.x, p.y);
  }
  deviceCacheValid = false;
}

void FcDsPoint::GetExtents(FcPoint2d& min, FcPoint2d& max) {
  min = point;
  max = point;
}

// A point has no length, so crossing the box and lying in it are the same; InsideWindow also
// brings the test of drawn.
bool FcDsPoint::CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) { return InsideWindow(min, max); }
