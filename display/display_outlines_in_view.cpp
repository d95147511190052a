#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "display/display_outlines.h"
#include "display/display_surface.h"
#include "display/view_transform.h"

// A text wholly in view is most of what a full redraw of a drawing of many
// texts draws, and at a scale that shows a whole drawing its glyphs are far
// smaller than a pixel. The parts would each copy the placed points, take
// their box and convert them in a pass of their own; here each glyph's box
// is found first, and a glyph whose box lands on one device point is drawn
// as that point repeated, without placing a point of it. The device gets
// the calls the parts would make, in the same order, with the same points:
// a stroke as the run a stroke set draws for it, a set of rings as one
// even-odd fill. A glyph that landed on one point gives that point once
// for each of its rings, flagged so, which the screen paints without the
// repeats (most of a whole drawing's text at a scale that shows it all,
// where the glyphs that straddle a pixel's edge join the same sets).

namespace {

// One device call: a stroke's run (Polyline) or a set of rings
// (PolyPolygon, or PolyPolygonOnPoints when a ring of it is on a point).
struct PartCall {
  bool rings = false;
  std::size_t firstPoint = 0;
  std::size_t pointCount = 0;
  std::size_t firstRing = 0;
  std::size_t ringCount = 0;
  bool onPoints = false;
};

struct InViewScratch {
  std::vector<FcDevicePoint> points;
  std::vector<std::int32_t> ringCounts;
  // Beside each ring count: whether the ring is given by one point.
  std::vector<std::uint8_t> ringOnPoint;
  std::vector<PartCall> calls;
  // The world boxes of the glyphs in the open set of rings.
  std::vector<std::pair<FcPoint2d, FcPoint2d>> boxes;
  std::vector<FcPoint2d> glyph;
};

InViewScratch& ThreadInViewScratch() {
  thread_local InViewScratch scratch;
  scratch.points.clear();
  scratch.ringCounts.clear();
  scratch.ringOnPoint.clear();
  scratch.calls.clear();
  scratch.boxes.clear();
  return scratch;
}

// An outline's drawn points and their box, as its own coordinates give it.
struct OutlineBox {
  bool negativeSize = false;
  // The contours' sizes added up; more than drawn when the points run out.
  std::size_t counted = 0;
  std::size_t drawn = 0;
  FcPoint2d low;
  FcPoint2d high;
};

OutlineBox Measure(const PointChain& outline) {
  OutlineBox box;
  for (const int size : outline.ContourSizes()) {
    if (size < 0) box.negativeSize = true;
    box.drawn += static_cast<std::size_t>(std::max(size, 0));
  }
  box.counted = box.drawn;
  box.drawn = std::min(box.drawn, outline.Points().size());
  if (box.negativeSize || box.drawn == 0) return box;
  const FcPoint2d* points = outline.Points().data();
  double lowX = points[0].x;
  double lowY = points[0].y;
  double highX = lowX;
  double highY = lowY;
  for (std::size_t i = 1; i < box.drawn; ++i) {
    lowX = std::min(lowX, points[i].x);
    lowY = std::min(lowY, points[i].y);
    highX = std::max(highX, points[i].x);
    highY = std::max(highY, points[i].y);
  }
  box.low = {lowX, lowY};
  box.high = {highX, highY};
  return box;
}

}  // namespace

struct FcOutlineBoxScope::Boxes {
  std::unordered_map<const PointChain*, OutlineBox> measured;
};

namespace {

thread_local FcOutlineBoxScope::Boxes* openBoxes = nullptr;

OutlineBox BoxOf(const PointChain& outline) {
  if (openBoxes == nullptr) return Measure(outline);
  const auto [found, added] = openBoxes->measured.try_emplace(&outline);
  if (added) found->second = Measure(outline);
  return found->second;
}

// TransformPoint and the view's WorldToDevice, written out so that they
// stay in the loops: the same operations in the same order give the same
// values.
FcPoint2d PlacePoint(const FcMatrix2d& m, const FcPoint2d& p) {
  return {m.a * p.x + m.b * p.y + m.c, m.d * p.x + m.e * p.y + m.f};
}

FcDevicePoint DevicePoint(const FcViewTransform& view, const FcPoint2d& p) {
  const FcMatrix2d& m = view.forward;
  return {RoundToDevice(m.a * p.x + m.b * p.y + m.c), RoundToDevice(m.d * p.x + m.e * p.y + m.f)};
}

// One glyph about to be drawn: its drawn points, the box the matrix places
// them in, and the device point all of them land on, when they do.
struct GlyphPlace {
  OutlineBox outline;
  std::size_t drawn = 0;
  FcPoint2d min;
  FcPoint2d max;
  bool placed = false;
  bool onePoint = false;
  FcDevicePoint device;
};

// The outline's drawn points placed by the matrix into glyph; false when
// one of them is not finite.
bool PlaceGlyph(const PointChain& outline, std::size_t drawn, const FcMatrix2d& matrix,
                std::vector<FcPoint2d>& glyph) {
  glyph.clear();
  const std::vector<FcPoint2d>& points = outline.Points();
  for (std::size_t i = 0; i < drawn; ++i) {
    const FcPoint2d p = PlacePoint(matrix, points[i]);
    if (!IsFinitePoint(p)) return false;
    glyph.push_back(p);
  }
  return true;
}

// The box of the placed glyph and whether it lands on one device point;
// false for a point that is not finite. A matrix without rotation or slant
// moves each coordinate on its own and in one direction, as the view's
// matrix does: the placed box is then the outline's box placed, found
// without placing a point.
bool FindPlace(const PointChain& outline, const FcMatrix2d& matrix, const FcViewTransform& view, GlyphPlace& place,
               std::vector<FcPoint2d>& glyph) {
  if (matrix.b == 0.0 && matrix.d == 0.0) {
    FcPoint2d low = place.outline.low;
    FcPoint2d high = place.outline.high;
    TransformPoint(matrix, low);
    TransformPoint(matrix, high);
    if (!IsFinitePoint(low) || !IsFinitePoint(high)) return false;
    place.min = {std::min(low.x, high.x), std::min(low.y, high.y)};
    place.max = {std::max(low.x, high.x), std::max(low.y, high.y)};
  } else {
    if (!PlaceGlyph(outline, place.drawn, matrix, glyph)) return false;
    place.placed = true;
    BoxOfPoints(glyph, place.min, place.max);
  }
  // The view's matrix scales the axes apart too, so the box's corners
  // bound the device points.
  if (view.forward.b != 0.0 || view.forward.d != 0.0) return true;
  FcDevicePoint far;
  view.WorldToDevice(place.min.x, place.min.y, &place.device.x, &place.device.y);
  view.WorldToDevice(place.max.x, place.max.y, &far.x, &far.y);
  place.onePoint = place.device == far;
  return true;
}

// A stroke as one run: every point converted, one that repeats the point
// before it left out, and a run that shrank to one point keeping it twice.
void AddStrokeRun(const FcViewTransform& view, const FcPoint2d* points, std::size_t count, InViewScratch& scratch) {
  const std::size_t first = scratch.points.size();
  for (std::size_t i = 0; i < count; ++i) {
    const FcDevicePoint d = DevicePoint(view, points[i]);
    if (i > 0 && d == scratch.points.back()) continue;
    scratch.points.push_back(d);
  }
  if (scratch.points.size() - first < 2) scratch.points.push_back(scratch.points.back());
  scratch.calls.push_back({false, first, scratch.points.size() - first, 0, 0});
}

void AddStrokes(const FcViewTransform& view, const std::vector<int>& sizes, const GlyphPlace& place,
                const std::vector<FcPoint2d>& glyph, InViewScratch& scratch) {
  std::size_t start = 0;
  for (const int size : sizes) {
    if (size > 0 && place.onePoint) {
      scratch.calls.push_back({false, scratch.points.size(), 2, 0, 0});
      scratch.points.insert(scratch.points.end(), 2, place.device);
    } else if (size > 0) {
      AddStrokeRun(view, glyph.data() + start, static_cast<std::size_t>(size), scratch);
    }
    start += static_cast<std::size_t>(size);
  }
}

// Filled glyphs go into one set while their boxes stay apart (the rule of
// ForEachPart).
void AddRings(const FcViewTransform& view, const std::vector<int>& sizes, const GlyphPlace& place,
              const std::vector<FcPoint2d>& glyph, InViewScratch& scratch) {
  const bool meets = std::any_of(scratch.boxes.begin(), scratch.boxes.end(), [&](const auto& box) {
    return BoxesOverlap(place.min, place.max, box.first, box.second);
  });
  if (scratch.calls.empty() || !scratch.calls.back().rings || meets) {
    scratch.boxes.clear();
    scratch.calls.push_back({true, scratch.points.size(), 0, scratch.ringCounts.size(), 0});
  }
  scratch.boxes.emplace_back(place.min, place.max);
  PartCall& call = scratch.calls.back();
  const bool onPoints = place.onePoint && place.outline.counted == place.drawn;
  if (onPoints) {
    scratch.points.insert(scratch.points.end(), sizes.size(), place.device);
    call.pointCount += sizes.size();
    call.onPoints = true;
  } else if (place.onePoint) {
    scratch.points.insert(scratch.points.end(), place.drawn, place.device);
    call.pointCount += place.drawn;
  } else {
    for (const FcPoint2d& p : glyph) scratch.points.push_back(DevicePoint(view, p));
    call.pointCount += place.drawn;
  }
  scratch.ringCounts.insert(scratch.ringCounts.end(), sizes.begin(), sizes.end());
  scratch.ringOnPoint.insert(scratch.ringOnPoint.end(), sizes.size(), onPoints ? 1 : 0);
  call.ringCount += sizes.size();
}

}  // namespace

bool FcDsPlacedOutlines::DrawWhollyInView(FcDisplaySurface& surface) {
  const FcViewTransform& view = *surface.GetView();
  InViewScratch& scratch = ThreadInViewScratch();
  for (std::size_t i = 0; i < placed_.Size(); ++i) {
    const PointChain& outline = OutlineAt(i);
    GlyphPlace place;
    place.outline = BoxOf(outline);
    if (place.outline.negativeSize) return false;
    place.drawn = place.outline.drawn;
    if (place.drawn == 0) continue;
    const FcMatrix2d matrix = MatrixOf(i);
    if (!FindPlace(outline, matrix, view, place, scratch.glyph)) return false;
    if (!place.onePoint && !place.placed && !PlaceGlyph(outline, place.drawn, matrix, scratch.glyph)) return false;
    if (outline.kind == PointChain::kStrokes) {
      AddStrokes(view, outline.ContourSizes(), place, scratch.glyph, scratch);
    } else {
      AddRings(view, outline.ContourSizes(), place, scratch.glyph, scratch);
    }
  }
  FcDisplayDevice& device = *surface.GetDevice();
  for (const PartCall& call : scratch.calls) {
    SelectPenAndColor(device);
    const FcDevicePoint* points = scratch.points.data() + call.firstPoint;
    const std::int32_t* ringCounts = scratch.ringCounts.data() + call.firstRing;
    if (call.rings && call.onPoints) {
      device.PolyPolygonOnPoints(points, ringCounts, scratch.ringOnPoint.data() + call.firstRing,
                                 static_cast<int>(call.ringCount));
      continue;
    }
    if (call.rings) {
      device.PolyPolygon(points, ringCounts, static_cast<int>(call.ringCount));
      continue;
    }
    device.SetLineWidth(0);
    device.Polyline(points, static_cast<int>(call.pointCount));
  }
  drawn = !scratch.calls.empty();
  deviceCacheValid = false;
  return true;
}

FcOutlineBoxScope::FcOutlineBoxScope() : boxes_(std::make_unique<Boxes>()), previous_(openBoxes) {
  openBoxes = boxes_.get();
}

FcOutlineBoxScope::~FcOutlineBoxScope() { openBoxes = previous_; }
