/*
 * Turns points, lines, curves and polygons in local units into display primitives on a surface. A
 * builder takes the geometry through the surface's insertMatrix, picks the dashed or solid shape
 * where a linetype matters, and mostly ends in EmitPrimitive, which drops what is not finite. The
 * matrix, current linetype and linetype scale are read from the surface during the call, so they
 * must be set beforehand. Curves get their segment count from a chord height that depends on the
 * view and the matrix. A null surface makes the builders do nothing.
 */
#include "display/primitive_builders.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/point_ops.h"
#include "database/dash_applier.h"
#include "database/dash_pattern.h"
#include "database/linetype.h"
#include "display/builder_support.h"
#include "display/chord_vertices.h"
#include "display/display_arc.h"
#include "display/display_chords.h"
#include "display/display_dashed_line.h"
#include "display/display_surface.h"
#include "display/view_transform.h"

namespace {

// The linetype's pattern, for a primitive to keep: the few patterns a
// thread built with last are handed out again, so that the lines of one
// linetype share one copy, while one that changed gets a copy of its own.
std::shared_ptr<const FcDashPattern> SharedDashPattern(const FcLineType& linetype) {
  constexpr std::size_t kKept = 8;
  thread_local std::vector<std::shared_ptr<const FcDashPattern>> kept;
  thread_local std::size_t next = 0;
  const FcDashPattern pattern = DashPatternOf(linetype);
  // Compared by content, not by the linetype's address, so an edited linetype does not pick up its
  // old pattern.
  for (const std::shared_ptr<const FcDashPattern>& each : kept) {
    if (*each == pattern) return each;
  }
  auto made = std::make_shared<const FcDashPattern>(pattern);
  if (kept.size() < kKept) {
    kept.push_back(made);
  } else {
    // With eight kept, the one made longest ago gives way, however recently it was used.
    // Primitives that share it still hold it through their own pointers.
    kept[next] = made;
    next = (next + 1) % kKept;
  }
  return made;
}

constexpr int kMinSegments = 8;
constexpr int kXorSegmentCap = 64;

// n from a segment count computed in doubles, held between 8 and the cap.
int ClampSegments(double n, int cap) {
  // Written negated so that NaN ends up at the minimum too. The cap is compared in doubles because
  // converting a double beyond the range of int is undefined.
  if (!(n >= kMinSegments)) return kMinSegments;
  return n >= cap ? cap : static_cast<int>(n);
}

// The central angle of a chord of height h on radius r; 0 when there is
// none to compute.
double ChordAngle(double r, double h) {
  // The root is half the chord, and the arctangent gives a quarter of the angle. For r = 5 and h =
  // 1 the half chord is 3, and 4 * atan(1/3) is about 1.287 radians. A height of 0 or above 2r
  // gives NaN, which becomes 0.
  const double angle = 4.0 * std::atan(h / std::sqrt(2.0 * r * h - h * h));
  return std::isfinite(angle) ? angle : 0.0;
}

PolylineVertex MakeVertex(double x, double y, double width) {
  PolylineVertex v;
  v.x = x;
  v.y = y;
  v.startWidth = width;
  v.endWidth = width;
  return v;
}

void TransformAll(const FcMatrix2d& matrix, std::vector<PolylineVertex>& chain) {
  for (PolylineVertex& v : chain) TransformPolylineVertex(matrix, v);
}

// Dashes of a tessellated curve; true when they were added.
bool AddCurveDashes(FcDisplaySurface* surface, const std::vector<PolylineVertex>& chain, bool fit, double length,
                    int dashTag, FcHandle handle, int partTag) {
  // The chain must not be empty and currentLinetype not null; callers ensure the latter by asking
  // UseLinetypePattern first. On false nothing was added, and the caller draws the curve solid.
  VertexChain* head = nullptr;
  ApplyLinetypeToPolyline2(chain.data(), static_cast<int>(chain.size()), fit, chain.front().startWidth,
                           chain.front().endWidth, length, surface->entityLinetypeScale, dashTag, head,
                           DashPatternOf(*surface->currentLinetype));
  const FcVertexChainList dashes(head);
  if (!dashes) return false;
  AddChainListToSurface(surface, dashes.get(), handle, partTag);
  return true;
}

}  // namespace

// A surface without a view shares one default view, so callers need no null test.
const FcViewTransform& SurfaceView(const FcDisplaySurface& surface) {
  static const FcViewTransform defaultView;
  return surface.GetView() != nullptr ? *surface.GetView() : defaultView;
}

bool IsXorPreview(const FcDisplaySurface& surface) {
  return surface.GetDevice() != nullptr && surface.GetDevice()->IsXorMode();
}

// Expects a primitive already through the matrix. One infinite or NaN extent drops it without
// notice.
void EmitPrimitive(FcDisplaySurface* surface, std::unique_ptr<FcDsEntity> primitive) {
  FcPoint2d min;
  FcPoint2d max;
  primitive->GetExtents(min, max);
  if (!IsFinitePoint(min) || !IsFinitePoint(max)) return;
  surface->AddPrimitive(std::move(primitive));
}

double ChainLength(const PolylineVertex* vertices, int count) {
  double length = 0.0;
  for (int i = 1; i < count; ++i) {
    length += std::hypot(vertices[i].x - vertices[i - 1].x, vertices[i].y - vertices[i - 1].y);
  }
  return length;
}

bool FcDisplaySurface::MayUseLinetypePattern() const {
  return currentLinetype != nullptr && currentLinetype->GetElementCount() > 1;
}

// Both lengths are in world units, after the insert matrix. A pattern of 1 on a path of 100
// repeats 100 times: dashed in an ordinary pass, solid in an XOR preview, where the limit is 50.
// The comparisons also turn down NaN and infinite lengths.
bool FcDisplaySurface::UseLinetypePattern(double length) const {
  if (!MayUseLinetypePattern()) return false;
  const FcLineType* linetype = currentLinetype;
  const double pattern = linetype->GetPatternLength() * entityLinetypeScale;
  // A pattern that is not positive would never advance along the path.
  if (!(pattern > 0.0)) return false;
  if (!(SurfaceView(*this).WorldLengthToDevice(pattern) > 0.125)) return false;
  // A pattern whose drawn length is 0 may be longer than the path and still be used.
  if (linetype->GetDrawnLength() != 0.0 && pattern > length) return false;
  return length / pattern < (IsXorPreview(*this) ? 50.0 : 6400.0);
}

// The view gives the height in world units, and radius / worldRadius takes it back to local ones.
// If the view gives 0.5 and a radius of 10 is inserted at 40, the result is 0.5 * 10 / 40 = 0.125.
// The segment counts compare it with the local radius, so the two must stay in the same units.
double ChordHeight(const FcDisplaySurface& surface, double radius) {
  const double device = surface.DeviceChordHeight();
  const double worldRadius = TransformLength(surface.insertMatrix, radius);
  // A circle that vanishes under the matrix gets the fewest segments.
  if (!(worldRadius > 0.0)) return std::fabs(radius);
  return SurfaceView(surface).DeviceLengthToWorld(device) * radius / worldRadius;
}

// A preview's cap of 64 wins over high precision.
int CircleSegmentCap(const FcDisplaySurface& surface) {
  return IsXorPreview(surface) ? kXorSegmentCap : surface.highPrecision ? 320000 : 6400;
}

int ArcSegmentCap(const FcDisplaySurface& surface) {
  return IsXorPreview(surface) ? kXorSegmentCap : surface.highPrecision ? 25600 : 6400;
}

// Radius 100 and height 0.1 give an angle of about 0.0894 and 70 segments, or 64 under the preview
// cap. A height not below the radius gives 8.
int CircleSegments(double radius, double chordHeight, int cap) {
  if (!(chordHeight < radius)) return kMinSegments;
  const double angle = ChordAngle(radius, chordHeight);
  return angle != 0.0 ? ClampSegments(std::trunc(kTwoPi / angle), cap) : kMinSegments;
}

int ArcSegments(double outerRadius, double chordHeight, double sweep, int cap) {
  if (!(chordHeight < outerRadius)) return kMinSegments;
  const double angle = ChordAngle(outerRadius, chordHeight);
  // Adding 1 before truncating rounds a partial chord up: a quarter turn at an angle of 0.0894
  // comes to 17.56, so 18 segments. A backward sweep counts the same as a forward one.
  return angle != 0.0 ? ClampSegments(std::trunc(std::fabs(sweep) / angle + 1.0), cap) : kMinSegments;
}

std::vector<PolylineVertex> CircleChain(double radius, double chordHeight, const FcPoint2d& centre, int cap) {
  const int n = CircleSegments(radius, chordHeight, cap);
  std::vector<PolylineVertex> chain;
  chain.reserve(static_cast<std::size_t>(n) + 1);
  ForEachChordVertex(centre, radius, 0.0, kTwoPi / n, n, true,
                     [&](double x, double y) { chain.push_back(MakeVertex(x, y, 0.0)); });
  return chain;
}

std::vector<PolylineVertex> ArcChain(const FcPoint2d& centre, double radius, double chordHeight, double startAngle,
                                     double endAngle, double startWidth, double endWidth, int cap) {
  // The outer edge of the wider end bulges most from its chords, so it sets the count for the
  // whole arc.
  const int n = ArcSegments(radius + std::max(startWidth, endWidth) / 2, chordHeight, endAngle - startAngle, cap);
  std::vector<PolylineVertex> chain;
  chain.reserve(static_cast<std::size_t>(n) + 1);
  // Width runs evenly from vertex to vertex: from 0 to 4 over 8 chords it grows by 0.5 at each.
  // Within one vertex the start and end widths are equal.
  const double widthStep = (endWidth - startWidth) / n;
  double width = startWidth;
  ForEachChordVertex(centre, radius, startAngle, (endAngle - startAngle) / n, n, false, [&](double x, double y) {
    chain.push_back(MakeVertex(x, y, width));
    width += widthStep;
  });
  return chain;
}

std::vector<PolylineVertex> TessellateCircle(const FcDisplaySurface& surface, double radius, double chordHeight,
                                             const FcPoint2d& centre) {
  return CircleChain(radius, chordHeight, centre, CircleSegmentCap(surface));
}

std::vector<PolylineVertex> TessellateArc(const FcDisplaySurface& surface, const FcPoint2d& centre, double radius,
                                          double chordHeight, double startAngle, double endAngle, double startWidth,
                                          double endWidth) {
  return ArcChain(centre, radius, chordHeight, startAngle, endAngle, startWidth, endWidth, ArcSegmentCap(surface));
}

void AddPointToSurface(FcDisplaySurface* surface, const FcPoint2d& point, FcHandle handle, int partTag) {
  if (surface == nullptr) return;
  auto primitive = std::make_unique<FcDsPoint>(handle, partTag, point);
  primitive->Transform(surface->insertMatrix);
  EmitPrimitive(surface, std::move(primitive));
}

void AddLineToSurface(FcDisplaySurface* surface, const FcPoint2d& start, const FcPoint2d& end, int partTag,
                      FcHandle handle) {
  if (surface == nullptr) return;
  FcPoint2d ends[2] = {start, end};
  TransformPoint(surface->insertMatrix, ends[0]);
  TransformPoint(surface->insertMatrix, ends[1]);
  // Measured after the matrix, since the pattern is scaled in world units and not by the insert.
  const double length = std::hypot(ends[1].x - ends[0].x, ends[1].y - ends[0].y);
  if (surface->UseLinetypePattern(length)) {
    auto dashed = std::make_unique<FcDsDashedLine>(handle, partTag, ends[0], ends[1],
                                                   SharedDashPattern(*surface->currentLinetype),
                                                   surface->entityLinetypeScale, surface->output);
    // This skips EmitPrimitive: ends that are not finite give a length UseLinetypePattern turns
    // down, so they take the solid path below. A dashed line that comes out empty draws nothing
    // rather than falling back to solid.
    if (!dashed->IsEmpty()) surface->AddPrimitive(std::move(dashed));
    return;
  }
  EmitPrimitive(surface, std::make_unique<FcDsLine>(handle, partTag, ends[0], ends[1]));
}

namespace {

// Keeps the line as two points, so the matrix can place it without handling a direction
// separately. A zero direction defines no line and is ignored.
template <typename Unbounded>
void AddUnboundedLine(FcDisplaySurface* surface, const FcPoint2d& basePoint, const FcPoint2d& direction,
                      FcHandle handle, int partTag) {
  if (surface == nullptr || (direction.x == 0.0 && direction.y == 0.0)) return;
  auto primitive = std::make_unique<Unbounded>(handle, partTag, basePoint, PointAheadOnLine(basePoint, direction));
  const FcLineType* linetype = surface->currentLinetype;
  // There is no length to measure, so the pattern is attached without the tests of
  // UseLinetypePattern.
  if (linetype != nullptr && linetype->GetElementCount() > 1) primitive->pattern = SharedDashPattern(*linetype);
  primitive->linetypeScale = surface->entityLinetypeScale;
  primitive->Transform(surface->insertMatrix);
  if (!IsFinitePoint(primitive->second)) return;
  EmitPrimitive(surface, std::move(primitive));
}

}  // namespace

void AddXLineToSurface(FcDisplaySurface* surface, const FcPoint2d& basePoint, const FcPoint2d& direction,
                       FcHandle handle, int partTag) {
  AddUnboundedLine<FcDsXLine>(surface, basePoint, direction, handle, partTag);
}

void AddRayToSurface(FcDisplaySurface* surface, const FcPoint2d& basePoint, const FcPoint2d& direction,
                     FcHandle handle, int partTag) {
  AddUnboundedLine<FcDsRayLine>(surface, basePoint, direction, handle, partTag);
}

void AddPolylineToSurface(FcDisplaySurface* surface, const FcPoint2d* points, int count, bool closed,
                          FcHandle handle, int partTag) {
  if (surface == nullptr || points == nullptr || count <= 0) return;
  auto polyline = std::make_unique<FcDsPolyline>(handle, partTag);
  polyline->SetPointArray(points, count);
  // Closing comes before Transform because points[0] is still in local units; added afterwards it
  // would miss the matrix. Four corners closed make five points.
  if (closed) polyline->AddPoint(points[0]);
  polyline->Transform(surface->insertMatrix);
  EmitPrimitive(surface, std::move(polyline));
}

void AddVertexChainToSurface(FcDisplaySurface* surface, const PolylineVertex* vertices, int count, bool closed,
                             FcHandle handle, int partTag) {
  if (surface == nullptr || vertices == nullptr || count <= 0) return;
  auto polyline = std::make_unique<FcDsPolyline>(handle, partTag);
  polyline->SetPoints(vertices, count);
  // The closing vertex passes on only its position, not the widths of the first one.
  if (closed) polyline->AddPoint({vertices[0].x, vertices[0].y});
  polyline->Transform(surface->insertMatrix);
  EmitPrimitive(surface, std::move(polyline));
}

void AddEllipseOrSplineToSurface(FcDisplaySurface* surface, const PolylineVertex* vertices, int count, bool closed,
                                 FcHandle handle, int partTag) {
  if (surface == nullptr || vertices == nullptr || count <= 0) return;
  const double startWidth = TransformLength(surface->insertMatrix, vertices[0].startWidth);
  const double endWidth = TransformLength(surface->insertMatrix, vertices[0].endWidth);
  // The caller's vertices are const and the matrix works in place, hence the copy.
  std::vector<PolylineVertex> copies(vertices, vertices + count);
  for (PolylineVertex& v : copies) {
    TransformPolylineVertex(surface->insertMatrix, v);
    // Set after the transform, so the first vertex's scaled widths hold for the whole curve
    // whatever the other vertices carried.
    v.startWidth = startWidth;
    v.endWidth = endWidth;
  }
  const double length = ChainLength(copies.data(), count);
  // The dashes' tag falls back to the first vertex's index when partTag is 0, while the primitives
  // keep partTag itself.
  if (surface->UseLinetypePattern(length) &&
      AddCurveDashes(surface, copies, closed, length, partTag != 0 ? partTag : vertices[0].index, handle, partTag)) {
    return;
  }
  // The copies are in world units by now and must not go through insertMatrix again.
  AddVertexArrayToSurface(surface, copies.data(), count, closed, handle, partTag);
}

namespace {

// The chords of the curve, laid out as LocalChords lays them out.
std::unique_ptr<FcDsChords> ChordsOf(const FcCurveChords& c, FcHandle handle, int tag) {
  // Count and step come from the local radius and chord height; the insert matrix is handed over
  // beside them instead of being applied here.
  if (c.full) {
    const int n = CircleSegments(c.radius, c.chordHeight, c.segmentCap);
    return std::make_unique<FcDsChords>(handle, tag, c.centre, c.radius, 0.0, kTwoPi / n, n, true, c.insertMatrix);
  }
  const double sweep = c.endAngle - c.startAngle;
  const int n = ArcSegments(c.radius, c.chordHeight, sweep, c.segmentCap);
  return std::make_unique<FcDsChords>(handle, tag, c.centre, c.radius, c.startAngle, sweep / n, n, false,
                                      c.insertMatrix);
}

// A circle or arc in local units: through the insert matrix, then dashed
// when half its length passes the linetype test, else its chords. A
// device that draws the curve itself gets it with its chords left to be
// made when something asks for them: most of these curves never need them.
void AddTessellatedCurve(FcDisplaySurface* surface, FcCurveChords chords, FcHandle handle, int partTag) {
  // Callers leave the matrix empty. It has to be filled in before placedArc runs, which reads
  // chords by reference.
  chords.insertMatrix = surface->insertMatrix;
  const FcDisplayDevice* device = surface->GetDevice();
  // A device's own curve serves only if the matrix keeps circles round; a stretched one goes on as
  // chords.
  const bool drawsCurve = device != nullptr && device->DrawsCurves() && KeepsCirclesRound(chords.insertMatrix);
  const auto placedArc = [&] {
    auto arc = std::make_unique<FcDsArc>(handle, partTag, chords.centre, chords.radius, chords.startAngle,
                                         chords.endAngle, chords.full);
    arc->PlaceCurve(chords.insertMatrix);
    return arc;
  };
  // A solid curve needs no length: most curves are solid.
  if (drawsCurve && !surface->MayUseLinetypePattern()) {
    auto arc = placedArc();
    arc->SetPendingChords(chords);
    EmitPrimitive(surface, std::move(arc));
    return;
  }
  if (surface->MayUseLinetypePattern()) {
    std::vector<PolylineVertex> chain = LocalChords(chords);
    TransformAll(chords.insertMatrix, chain);
    const double length = ChainLength(chain.data(), static_cast<int>(chain.size()));
    // Half the length is tested but the dashes run over all of it. A circle 12 around with a drawn
    // pattern of 8 stays solid, since 8 exceeds 6; with a pattern of 5 it can be dashed.
    if (surface->UseLinetypePattern(length / 2) &&
        AddCurveDashes(surface, chain, chords.full, length, partTag != 0 ? partTag : 1, handle, partTag)) {
      return;
    }
    if (drawsCurve) {
      auto arc = placedArc();
      // The chain was already made to measure the length, so the arc takes it at once instead of
      // pending chords.
      arc->SetPoints(chain.data(), static_cast<int>(chain.size()));
      EmitPrimitive(surface, std::move(arc));
      return;
    }
  }
  // Reached by solid curves, and by patterned ones that got no dashes, when the device does not
  // draw the curve itself.
  EmitPrimitive(surface, ChordsOf(chords, handle, partTag));
}

}  // namespace

// The finite tests come first, because the chord height is computed from the radius. Both angles
// stay 0 for a full circle.
void AddCurveToSurface(FcDisplaySurface* surface, const FcPoint2d& centre, double radius, FcHandle handle,
                       int partTag) {
  if (surface == nullptr || !IsFinitePoint(centre) || !std::isfinite(radius)) return;
  AddTessellatedCurve(
      surface, {centre, radius, 0.0, 0.0, true, ChordHeight(*surface, radius), CircleSegmentCap(*surface), {}},
      handle, partTag);
}

void AddArcToSurface(FcDisplaySurface* surface, const FcPoint2d& centre, double radius, double startAngle,
                     double endAngle, FcHandle handle, int partTag) {
  if (surface == nullptr || !IsFinitePoint(centre) || !std::isfinite(radius) || !std::isfinite(startAngle) ||
      !std::isfinite(endAngle)) {
    return;
  }
  AddTessellatedCurve(surface,
                      {centre, radius, startAngle, endAngle, false, ChordHeight(*surface, radius),
                       ArcSegmentCap(*surface), {}},
                      handle, partTag);
}

void AddStrokesToSurface(FcDisplaySurface* surface, const FcPoint2d* points, const std::int32_t* strokeCounts,
                         int strokeCount, FcHandle handle, int partTag) {
  if (surface == nullptr || points == nullptr || strokeCounts == nullptr || strokeCount <= 0) return;
  std::size_t total = 0;
  // All counts are checked before any point is read, so one bad count drops the whole set and not
  // just its own stroke.
  for (int stroke = 0; stroke < strokeCount; ++stroke) {
    // A negative count would walk the points backwards.
    if (strokeCounts[stroke] < 0) return;
    total += static_cast<std::size_t>(strokeCounts[stroke]);
  }
  auto strokes = std::make_unique<FcDsStrokes>(handle, partTag);
  strokes->Reserve(total, static_cast<std::size_t>(strokeCount));
  // points moves on by the current stroke's count before the index does; swapping the two would
  // use the next count and read past the array after the last stroke. Counts of 3, 0 and 2 start
  // at points 0, 3 and 3.
  for (int stroke = 0; stroke < strokeCount; points += strokeCounts[stroke], ++stroke) {
    strokes->AddStroke(points, strokeCounts[stroke], surface->insertMatrix);
  }
  if (strokes->GetStrokeCounts().empty()) return;
  // AddStroke is given the matrix, so no Transform follows, and the set goes to the surface
  // without the extents test of EmitPrimitive.
  surface->AddPrimitive(std::move(strokes));
}

void AddSolidToSurface(FcDisplaySurface* surface, const FcPoint2d* points, int count, FcHandle handle, int partTag) {
  if (surface == nullptr || points == nullptr || count <= 0) return;
  auto polygon = std::make_unique<FcDsPolygon>(handle, partTag);
  polygon->SetPointArray(points, count);
  polygon->Transform(surface->insertMatrix);
  EmitPrimitive(surface, std::move(polygon));
}

void AddPolyPolygonToSurface(FcDisplaySurface* surface, const FcPoint2d* points, const std::int32_t* ringCounts,
                             int ringCount, FcHandle handle, int partTag) {
  if (surface == nullptr) return;
  auto polygon = std::make_unique<FcDsPolyPolygon>(handle, partTag);
  polygon->SetRings(ringCount, points, ringCounts);
  // Emptiness is judged by what SetRings kept, before extents are asked for.
  if (polygon->GetPoints().empty()) return;
  polygon->Transform(surface->insertMatrix);
  EmitPrimitive(surface, std::move(polygon));
}
