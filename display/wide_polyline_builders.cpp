/*
 * Turns polylines with widths and bulges into display primitives: lines, segment runs, strokes,
 * dots and filled polygons. AddWidePolylineToSurface transforms copies of the vertices, gathers
 * thin solid segments in a SegmentRun, and sends bulged segments to AddWideArcToSurface and the
 * other straight ones to AddDashedSegmentToSurface. Linetype patterns yield chains of dashes,
 * which AddChainListToSurface draws for straight segments, passing wide dashes on to
 * AddVertexArrayToSurface. Solid wide segments end in AddWidePolylineJoinsToSurface, one polygon
 * per segment with corners mitred to its neighbours. Gathered segments and dashes must be flushed
 * before other primitives are emitted, so that drawing order follows the polyline.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/geometry_basics.h"
#include "database/dash_applier.h"
#include "database/linetype.h"
#include "display/builder_support.h"
#include "display/display_segments.h"
#include "display/display_surface.h"
#include "display/primitive_builders.h"
#include "display/view_transform.h"

namespace {

// Geometric constants of wide outlines.
constexpr double kMiterReach = 0.35;
// In radians. Below this turn the edges of two neighbours are almost parallel and their crossing
// is numerically meaningless, so the joint keeps square ends.
constexpr double kCollinearTurn = 1e-10;
// Both thin limits are compared with widths in device units: this one for solid arcs, the next for
// the pieces of dashed arcs.
constexpr double kThinArcWidth = 0.1;
constexpr double kThinDashWidth = 0.05;

FcPoint2d PointOf(const PolylineVertex& v) { return {v.x, v.y}; }

// A negative distance goes the opposite way, which ArcBand uses for its inner edge.
FcPoint2d Offset(const FcPoint2d& p, double distance, double angle) {
  return {p.x + distance * std::cos(angle), p.y + distance * std::sin(angle)};
}

double Direction(const FcPoint2d& from, const FcPoint2d& to) {
  double angle = std::atan2(to.y - from.y, to.x - from.x);
  NormalizeAngle(angle);
  return angle;
}

// The turn between two directions, folded into [0, pi].
double TurnBetween(double a, double b) {
  double turn = a - b;
  NormalizeAngle(turn);
  // With a = 6.2 and b = 0.1 the turn of 6.1 exceeds pi and becomes 2 pi - 6.1, about 0.18.
  return turn > kPi ? kTwoPi - turn : turn;
}

// One end is enough, so a segment that tapers to a point still counts as wide.
bool HasWidth(const PolylineVertex& v) { return v.startWidth > 0.0 || v.endWidth > 0.0; }

void EmitPolyline(FcDisplaySurface* surface, const std::vector<FcPoint2d>& points, FcHandle handle, int tag) {
  auto polyline = std::make_unique<FcDsPolyline>(handle, tag);
  polyline->SetPointArray(points.data(), static_cast<int>(points.size()));
  EmitPrimitive(surface, std::move(polyline));
}

void EmitPolygon(FcDisplaySurface* surface, std::unique_ptr<FcDsPolygon> polygon, const std::vector<FcPoint2d>& points) {
  polygon->SetPointArray(points.data(), static_cast<int>(points.size()));
  EmitPrimitive(surface, std::move(polygon));
}

// The ring of a wide arc piece: each vertex moved outward from the centre
// by half its width, then inward in reverse order.
std::vector<FcPoint2d> ArcBand(const PolylineVertex* vertices, int count, const FcPoint2d& centre) {
  // For three vertices the outer points fill slots 0, 1, 2 and the inner ones 5, 4, 3, so the ring
  // runs around the band without crossing itself.
  std::vector<FcPoint2d> ring(static_cast<std::size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {
    const FcPoint2d p = PointOf(vertices[i]);
    const double outward = std::atan2(p.y - centre.y, p.x - centre.x);
    const double half = vertices[i].startWidth / 2;
    ring[static_cast<std::size_t>(i)] = Offset(p, half, outward);
    ring[static_cast<std::size_t>(2 * count - 1 - i)] = Offset(p, -half, outward);
  }
  return ring;
}

// Two mitred corners where the edges of both neighbours meet; false when
// either miter is refused.
bool MiterCorners(const FcPoint2d& firstA, const FcPoint2d& firstB, const FcPoint2d& secondA,
                  const FcPoint2d& secondB, const FcPoint2d& thirdA, const FcPoint2d& thirdB,
                  const FcPoint2d& fourthA, const FcPoint2d& fourthB, FcPoint2d& first, FcPoint2d& second) {
  // When the first miter is refused the second is not computed, so callers may use the two points
  // only after a true result.
  return MiterPoint(firstA, firstB, secondA, secondB, first) && MiterPoint(thirdA, thirdB, fourthA, fourthB, second);
}

// A thin stretch, a wide band or nothing for one run of a dashed wide arc.
void EmitArcPiece(FcDisplaySurface* surface, const std::vector<PolylineVertex>& run, bool wide, const FcPoint2d& centre,
                  FcHandle handle, int tag) {
  if (run.size() < 2) return;
  if (wide) {
    EmitPolygon(surface, std::make_unique<FcDsPolygon>(handle, tag),
                ArcBand(run.data(), static_cast<int>(run.size()), centre));
    return;
  }
  std::vector<FcPoint2d> points;
  for (const PolylineVertex& v : run) points.push_back(PointOf(v));
  EmitPolyline(surface, points, handle, tag);
}

void AddWideArcPiecesToSurface(FcDisplaySurface* surface, const VertexChain& chain, const FcPoint2d& centre,
                               FcHandle handle) {
  const FcViewTransform& view = SurfaceView(*surface);
  // Either end wider than the limit makes the vertex wide, so a band is kept until both of its
  // widths are thin.
  const auto isWide = [&](const PolylineVertex& v) {
    return view.WorldLengthToDevice(v.startWidth) > kThinDashWidth ||
           view.WorldLengthToDevice(v.endWidth) > kThinDashWidth;
  };
  const int count = chain.vertices.count;
  if (count <= 0) return;
  std::vector<PolylineVertex> run{chain.vertices[0]};
  bool wide = isWide(chain.vertices[0]);
  for (int i = 1; i < count; ++i) {
    const PolylineVertex& v = chain.vertices[i];
    run.push_back(v);
    if (isWide(v) == wide) continue;
    EmitArcPiece(surface, run, wide, centre, handle, v.index);
    run.assign(1, v);
    wide = !wide;
  }
  // A change at the very last vertex leaves a run of one here, which EmitArcPiece drops.
  EmitArcPiece(surface, run, wide, centre, handle, run.front().index);
}

void AddDashedSegmentToSurface(FcDisplaySurface* surface, const PolylineVertex* previous, const PolylineVertex& a,
                               const PolylineVertex& b, const PolylineVertex* nextNext, FcHandle handle) {
  FcPoint2d ends[2] = {PointOf(a), PointOf(b)};
  const double length = std::hypot(ends[1].x - ends[0].x, ends[1].y - ends[0].y);
  // The pattern is tested before the width, so a dashed segment ignores its neighbours: its dashes
  // are built from this segment alone and get no miter to the ones beside it.
  if (surface->UseLinetypePattern(length)) {
    VertexChain* head = nullptr;
    ApplyLinetypeToPolyline(ends, 2, false, a.startWidth, a.endWidth, length, surface->entityLinetypeScale, a.index,
                            head, DashPatternOf(*surface->currentLinetype));
    const FcVertexChainList dashes(head);
    AddChainListToSurface(surface, dashes.get(), handle, a.index);
    return;
  }
  if (HasWidth(a)) {
    AddWidePolylineJoinsToSurface(surface, previous, a, b, nextNext, handle);
    return;
  }
  EmitPrimitive(surface, std::make_unique<FcDsLine>(handle, a.index, ends[0], ends[1]));
}

// The thin solid segments of a polyline that follow one another, each
// tagged with the vertex after the last one's, gathered into one primitive;
// a run of one stays a line.
class SegmentRun {
 public:
  SegmentRun(FcDisplaySurface* surface, FcHandle handle) : surface_(surface), handle_(handle) {}
  SegmentRun(const SegmentRun&) = delete;
  SegmentRun& operator=(const SegmentRun&) = delete;

  // Takes the segment a to b when it is thin, solid and finite; false
  // leaves it to the caller, after the segments taken so far.
  bool Add(const PolylineVertex& a, const PolylineVertex& b) {
    const FcPoint2d start = PointOf(a);
    const FcPoint2d end = PointOf(b);
    // The finite tests come first, so the linetype query is never given a length computed from a
    // bad point.
    if (!IsFinitePoint(start) || !IsFinitePoint(end) || HasWidth(a) ||
        surface_->UseLinetypePattern(std::hypot(end.x - start.x, end.y - start.y))) {
      Flush();
      return false;
    }
    // count_ points hold count_ - 1 segments, so one more point fits while count_ is at most
    // kMaxSegments. The tags must also be consecutive: with firstTag_ 5 and three points, segments
    // 5 and 6 are held and the next must carry index 7.
    const bool follows = count_ > 0 && count_ <= FcDsSegments::kMaxSegments && points_[count_ - 1] == start &&
                         a.index == firstTag_ + count_ - 1;
    if (!follows) {
      Flush();
      points_[count_++] = start;
      firstTag_ = a.index;
    }
    points_[count_++] = end;
    return true;
  }

  // There is no flush on destruction, so the owner must call this after the last Add and before
  // emitting anything else. A second call in a row emits nothing, since the count is back at zero.
  void Flush() {
    if (count_ == 2) {
      EmitPrimitive(surface_, std::make_unique<FcDsLine>(handle_, firstTag_, points_[0], points_[1]));
    } else if (count_ > 2) {
      EmitPrimitive(surface_, std::make_unique<FcDsSegments>(handle_, firstTag_, points_, count_));
    }
    count_ = 0;
  }

 private:
  FcDisplaySurface* surface_;
  FcHandle handle_;
  // One point more than segments, since neighbouring segments share their ends.
  FcPoint2d points_[FcDsSegments::kMaxSegments + 1];
  int count_ = 0;
  // Has meaning only while count_ is above zero.
  int firstTag_ = 0;
};

// Expects vertices not yet taken through the insert matrix: the arc is found and tessellated in
// the polyline's own coordinates, and the resulting vertices are transformed afterwards.
void AddWideArcToSurface(FcDisplaySurface* surface, const PolylineVertex& v1, const PolylineVertex& v2,
                         FcHandle handle) {
  const FcMatrix2d& matrix = surface->insertMatrix;
  BulgeArc arc;
  // Without a usable arc the segment is drawn straight. That path needs transformed vertices,
  // hence the copies.
  if (!BulgeArcOf(PointOf(v1), v1.bulge, PointOf(v2), arc)) {
    PolylineVertex straight[2] = {v1, v2};
    TransformPolylineVertex(matrix, straight[0]);
    TransformPolylineVertex(matrix, straight[1]);
    AddVertexArrayToSurface(surface, straight, 2, false, handle, v1.index);
    return;
  }
  const FcPoint2d centre = arc.centre;
  const double radius = arc.radius;
  const double start = arc.startAngle;
  const double end = arc.endAngle;
  const double sweep = end - start;
  // Dash lengths are measured after the insert: a half circle of radius 2 under a matrix that
  // triples lengths has a world radius of 6 and a pattern length of about 18.85.
  const double worldRadius = TransformLength(matrix, radius);
  std::vector<PolylineVertex> chain = TessellateArc(*surface, centre, radius, ChordHeight(*surface, radius), start,
                                                    end, v1.startWidth, v1.endWidth);
  for (PolylineVertex& v : chain) {
    v.index = v1.index;
    TransformPolylineVertex(matrix, v);
  }
  // ArcBand and the dots measure outward from the centre, so it has to be in the same coordinates
  // as the transformed chain.
  FcPoint2d worldCentre = centre;
  TransformPoint(matrix, worldCentre);

  if (surface->UseLinetypePattern(sweep * worldRadius)) {
    VertexChain* head = nullptr;
    ApplyLinetypeToPolyline2(chain.data(), static_cast<int>(chain.size()), false, v1.startWidth, v1.endWidth,
                             sweep * worldRadius, surface->entityLinetypeScale, v1.index, head,
                             DashPatternOf(*surface->currentLinetype));
    const FcVertexChainList dashes(head);
    for (const VertexChain* dash = dashes.get(); dash != nullptr; dash = dash->next) {
      if (dash->vertices.count > 1) {
        AddWideArcPiecesToSurface(surface, *dash, worldCentre, handle);
        continue;
      }
      if (dash->vertices.count < 1) continue;
      const PolylineVertex& dot = dash->vertices[0];
      const FcPoint2d p = PointOf(dot);
      // A dot on a wide arc becomes a radial stroke: with the centre at (0, 0), the dot at (5, 0)
      // and width 2, it runs from (6, 0) to (4, 0).
      if (dot.startWidth > 0.0) {
        const double outward = std::atan2(p.y - worldCentre.y, p.x - worldCentre.x);
        EmitPrimitive(surface, std::make_unique<FcDsLine>(handle, v1.index, Offset(p, dot.startWidth / 2, outward),
                                                          Offset(p, -dot.startWidth / 2, outward)));
      } else {
        EmitPrimitive(surface, std::make_unique<FcDsPoint>(handle, v1.index, p));
      }
    }
    // When the pattern gives no chain at all, the arc goes on to be drawn solid.
    if (dashes) return;
  }
  const FcViewTransform& view = SurfaceView(*surface);
  // The widths of v1 are still untransformed, so they go through the insert matrix before the
  // view. Both ends must be thin for the band to shrink to a line.
  const bool thin = view.WorldLengthToDevice(TransformLength(matrix, v1.startWidth)) <= kThinArcWidth &&
                    view.WorldLengthToDevice(TransformLength(matrix, v1.endWidth)) <= kThinArcWidth;
  if (thin) {
    std::vector<FcPoint2d> points;
    for (const PolylineVertex& v : chain) points.push_back(PointOf(v));
    EmitPolyline(surface, points, handle, v1.index);
    return;
  }
  EmitPolygon(surface, std::make_unique<FcDsPolygon>(handle, v1.index),
              ArcBand(chain.data(), static_cast<int>(chain.size()), worldCentre));
}

}  // namespace

// Solves p1 + t d1 = p2 + u d2 with cross products. Edges (0, 1)-(10, 1) and (11, 0)-(11, -10)
// give t = 1.1 and u = -0.1, both within reach, so out is (11, 1). On false, out is left as it
// was.
bool MiterPoint(const FcPoint2d& p1, const FcPoint2d& q1, const FcPoint2d& p2, const FcPoint2d& q2, FcPoint2d& out) {
  const FcPoint2d d1{q1.x - p1.x, q1.y - p1.y};
  const FcPoint2d d2{q2.x - p2.x, q2.y - p2.y};
  const double det = d1.x * d2.y - d1.y * d2.x;
  if (det == 0.0) return false;
  const FcPoint2d between{p2.x - p1.x, p2.y - p1.y};
  const double t = (between.x * d2.y - between.y * d2.x) / det;
  const double u = (between.x * d1.y - between.y * d1.x) / det;
  // A crossing may lie up to 0.35 of an edge's length beyond either end; t = 1.4 is refused. This
  // keeps sharp corners from growing long spikes.
  const auto inReach = [](double s) { return s >= -kMiterReach && s <= 1.0 + kMiterReach; };
  if (!inReach(t) || !inReach(u)) return false;
  out = {p1.x + t * d1.x, p1.y + t * d1.y};
  return true;
}

// Builds the outline in the order start left, start right, end right, end left. From (0, 0) to
// (10, 0) with width 2 the square corners are (0, 1), (0, -1), (10, -1), (10, 1). An end without
// width gives a single point, so a tapering segment becomes a triangle.
void AddWidePolylineJoinsToSurface(FcDisplaySurface* surface, const PolylineVertex* previous, const PolylineVertex& a,
                                   const PolylineVertex& b, const PolylineVertex* nextNext, FcHandle handle) {
  if (surface == nullptr) return;
  const FcPoint2d pa = PointOf(a);
  const FcPoint2d pb = PointOf(b);
  const double ha = a.startWidth / 2;
  const double hb = a.endWidth / 2;
  const double d = Direction(pa, pb);
  const double left = d + kHalfPi;
  const double right = d - kHalfPi;
  std::vector<FcPoint2d> corners;

  if (a.startWidth <= 0.0) {
    corners.push_back(pa);
  } else {
    FcPoint2d leftMiter;
    FcPoint2d rightMiter;
    bool mitred = false;
    // A previous segment that narrows to nothing at the joint has no side edges there to meet.
    if (previous != nullptr && previous->endWidth > 0.0) {
      const FcPoint2d pp = PointOf(*previous);
      const double p = Direction(pp, pa);
      const double hps = previous->startWidth / 2;
      const double hpe = previous->endWidth / 2;
      mitred = TurnBetween(p, d) >= kCollinearTurn &&
               MiterCorners(Offset(pa, ha, left), Offset(pb, hb, left), Offset(pp, hps, p + kHalfPi),
                            Offset(pa, hpe, p + kHalfPi), Offset(pa, ha, right), Offset(pb, hb, right),
                            Offset(pp, hps, p - kHalfPi), Offset(pa, hpe, p - kHalfPi), leftMiter, rightMiter);
    }
    // Both corners are mitred or neither is, because MiterCorners succeeds only as a pair.
    corners.push_back(mitred ? leftMiter : Offset(pa, ha, left));
    corners.push_back(mitred ? rightMiter : Offset(pa, ha, right));
  }

  if (a.endWidth <= 0.0) {
    corners.push_back(pb);
  } else {
    FcPoint2d leftMiter;
    FcPoint2d rightMiter;
    bool mitred = false;
    if (nextNext != nullptr && b.startWidth > 0.0) {
      const FcPoint2d pn = PointOf(*nextNext);
      const double n = Direction(pb, pn);
      const double hns = b.startWidth / 2;
      const double hne = b.endWidth / 2;
      // These are the same edge pairs that the next segment intersects when it takes this one as
      // previous, so both polygons agree on the joint.
      mitred = TurnBetween(d, n) >= kCollinearTurn &&
               MiterCorners(Offset(pa, ha, right), Offset(pb, hb, right), Offset(pb, hns, n - kHalfPi),
                            Offset(pn, hne, n - kHalfPi), Offset(pa, ha, left), Offset(pb, hb, left),
                            Offset(pb, hns, n + kHalfPi), Offset(pn, hne, n + kHalfPi), rightMiter, leftMiter);
    }
    corners.push_back(mitred ? rightMiter : Offset(pb, hb, right));
    corners.push_back(mitred ? leftMiter : Offset(pb, hb, left));
  }

  // Mitred corners may cross over each other: drop the one that folds back.
  if (corners.size() == 4) {
    // Either branch leaves a triangle: the first keeps the end's left corner in place of its right
    // one, the second keeps the right one.
    if (Orientation3(corners[0], corners[2], corners[1]) == -1) {
      corners[2] = corners[3];
      corners.pop_back();
    } else if (Orientation3(corners[0], corners[3], corners[1]) == -1) {
      corners.pop_back();
    }
  }
  EmitPolygon(surface, std::make_unique<FcDsConvexPolygon>(handle, a.index), corners);
}

namespace {

// A chain of two or more points without width: a dash drawn as a stroke.
bool IsThinDash(const VertexChain& chain) {
  const int count = chain.vertices.count;
  const PolylineVertex* vertices = chain.vertices.items;
  // The last vertex is left out because a vertex's widths belong to the segment that starts at it,
  // and no segment of an open chain starts at the last.
  return count > 1 && std::none_of(vertices, vertices + count - 1, HasWidth);
}

// Room in the set for the thin dashes in a row from the chain on: a long
// dashed line grown a dash at a time would keep up to half its room spare.
void ReserveThinRun(FcDsStrokes& dashes, const VertexChain* chain) {
  std::size_t points = 0;
  std::size_t strokes = 0;
  // Stops at the same chain where AddChainListToSurface closes its set, so the room reserved fits
  // exactly that set.
  for (; chain != nullptr && IsThinDash(*chain); chain = chain->next) {
    points += static_cast<std::size_t>(chain->vertices.count);
    ++strokes;
  }
  dashes.Reserve(points, strokes);
}

}  // namespace

void AddChainListToSurface(FcDisplaySurface* surface, const VertexChain* list, FcHandle handle, int partTag) {
  if (surface == nullptr) return;
  // Thin dashes in a row go as one set of strokes: a dashed line is not a
  // primitive per dash.
  std::unique_ptr<FcDsStrokes> dashes;
  std::vector<FcPoint2d> points;
  const auto flushDashes = [&] {
    if (dashes != nullptr && !dashes->GetStrokeCounts().empty()) surface->AddPrimitive(std::move(dashes));
    // The set is dropped even if it was empty, so the next thin dash starts a new one and reserves
    // again.
    dashes.reset();
  };
  for (const VertexChain* chain = list; chain != nullptr; chain = chain->next) {
    const int count = chain->vertices.count;
    const PolylineVertex* vertices = chain->vertices.items;
    if (IsThinDash(*chain)) {
      if (dashes == nullptr) {
        dashes = std::make_unique<FcDsStrokes>(handle, partTag);
        ReserveThinRun(*dashes, chain);
      }
      points.clear();
      for (int i = 0; i < count; ++i) points.push_back(PointOf(vertices[i]));
      dashes->AddStroke(points.data(), count, FcMatrix2d{});
      continue;
    }
    // A wide dash or a dot ends the set of strokes, which has to reach the surface first to keep
    // the order of the chains.
    flushDashes();
    if (count > 1) {
      AddVertexArrayToSurface(surface, vertices, count, false, handle, partTag);
      continue;
    }
    if (count < 1) continue;
    const PolylineVertex& dot = chain->vertices[0];
    const FcPoint2d p = PointOf(dot);
    const double width = dot.startWidth;
    // A dot on a wide line becomes a stroke across the width.
    if (width > 0.0) {
      // For a dot, endWidth is read as the direction of the line in radians. At (5, 5) with width
      // 2 and t = 0 the stroke runs from (5, 6) to (5, 4).
      const double t = dot.endWidth;
      EmitPrimitive(surface, std::make_unique<FcDsLine>(handle, partTag, Offset(p, width / 2, t + kHalfPi),
                                                        Offset(p, width / 2, t - kHalfPi)));
    } else {
      EmitPrimitive(surface, std::make_unique<FcDsPoint>(handle, partTag, p));
    }
  }
  flushDashes();
}

void AddVertexArrayToSurface(FcDisplaySurface* surface, const PolylineVertex* vertices, int count, bool closed,
                             FcHandle handle, int partTag) {
  if (surface == nullptr || vertices == nullptr || count <= 0) return;
  const PolylineVertex& last = vertices[count - 1];
  // The last vertex's widths matter only when closed, for then it starts the closing segment.
  bool anyWide = closed && HasWidth(last);
  for (int i = 0; i + 1 < count && !anyWide; ++i) anyWide = HasWidth(vertices[i]);
  std::vector<FcPoint2d> run;
  if (!anyWide) {
    for (int i = 0; i < count; ++i) run.push_back(PointOf(vertices[i]));
    if (closed) run.push_back(PointOf(vertices[0]));
    EmitPolyline(surface, run, handle, partTag);
    return;
  }
  for (int i = 0; i + 1 < count; ++i) {
    const PolylineVertex& v = vertices[i];
    if (!HasWidth(v)) {
      run.push_back(PointOf(v));
      continue;
    }
    // The thin stretch must reach the start of the wide segment: if vertices 0 and 1 are thin and
    // 2 is wide, the line covers 0, 1, 2 before the polygon from 2 is emitted.
    if (!run.empty()) {
      run.push_back(PointOf(v));
      EmitPolyline(surface, run, handle, partTag);
      run.clear();
    }
    // On a closed polyline the neighbours wrap around, so the first segment is mitred to the
    // closing one.
    const PolylineVertex* previous = i > 0 ? &vertices[i - 1] : closed ? &last : nullptr;
    const PolylineVertex* nextNext = i + 2 < count ? &vertices[i + 2] : closed ? &vertices[0] : nullptr;
    AddWidePolylineJoinsToSurface(surface, previous, v, vertices[i + 1], nextNext, handle);
  }
  // With a wide segment present, the closing segment is drawn only from three vertices up.
  if (!closed || count < 3) {
    if (run.empty()) return;
    run.push_back(PointOf(last));
    EmitPolyline(surface, run, handle, partTag);
    return;
  }
  if (HasWidth(last)) {
    if (!run.empty()) {
      run.push_back(PointOf(last));
      EmitPolyline(surface, run, handle, partTag);
    }
    AddWidePolylineJoinsToSurface(surface, &vertices[count - 2], last, vertices[0], &vertices[1], handle);
    return;
  }
  // The run may be empty here, after a wide segment; it then holds just the closing segment.
  run.push_back(PointOf(last));
  run.push_back(PointOf(vertices[0]));
  EmitPolyline(surface, run, handle, partTag);
}

void AddWidePolylineToSurface(FcDisplaySurface* surface, const PolylineVertex* vertices, int count, bool closed,
                              FcHandle handle) {
  if (surface == nullptr || vertices == nullptr || count < 2) return;
  const FcViewTransform& view = SurfaceView(*surface);
  const double thin = IsXorPreview(*surface) ? 3.0 : 0.02;
  std::vector<PolylineVertex> copies(vertices, vertices + count);
  for (PolylineVertex& v : copies) {
    TransformPolylineVertex(surface->insertMatrix, v);
    // Widths that would hardly show are set to zero, which lets the segment join a SegmentRun. An
    // XOR preview uses a far higher limit and so draws more segments as plain lines.
    if (TransformLength(view.forward, v.startWidth) < thin) v.startWidth = 0.0;
    if (TransformLength(view.forward, v.endWidth) < thin) v.endWidth = 0.0;
  }
  const int segments = closed ? count : count - 1;
  SegmentRun run(surface, handle);
  // Straightness is judged on the original vertices, the same ones AddWideArcToSurface receives.
  const auto straight = [&](int k) { return IsStraightSegment(vertices[k], PointOf(vertices[(k + 1) % count])); };
  for (int i = 0; i < segments; ++i) {
    const int next = (i + 1) % count;
    if (!straight(i)) {
      run.Flush();
      AddWideArcToSurface(surface, vertices[i], vertices[next], handle);
      continue;
    }
    if (run.Add(copies[static_cast<std::size_t>(i)], copies[static_cast<std::size_t>(next)])) continue;
    const PolylineVertex* previous = i > 0 ? &copies[static_cast<std::size_t>(i - 1)]
                                     : closed ? &copies.back()
                                              : nullptr;
    // A bulged neighbour has no straight edge to miter against, so the joint on that side stays
    // square.
    if (previous != nullptr && !straight(i > 0 ? i - 1 : count - 1)) previous = nullptr;
    const PolylineVertex* nextNext = nullptr;
    if (straight(next)) {
      if (i + 2 < count) {
        nextNext = &copies[static_cast<std::size_t>(i + 2)];
      } else if (closed) {
        // With four vertices and i = 3, the segment runs from 3 to 0 and the one after it ends at
        // vertex 1.
        nextNext = &copies[static_cast<std::size_t>((i + 2) % count)];
      }
    }
    AddDashedSegmentToSurface(surface, previous, copies[static_cast<std::size_t>(i)],
                              copies[static_cast<std::size_t>(next)], nextNext, handle);
  }
  run.Flush();
}
