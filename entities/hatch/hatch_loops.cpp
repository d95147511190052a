/*
 * Holds the two kinds of hatch boundary loop, bulged polylines and chains of edges, and the list
 * that owns them. A loop can be crossed with a line, turned into points, boxed, transformed,
 * reversed and cloned through the common edge interface. Polyline work goes segment by segment,
 * with bulges turned into arcs on demand, while an edge chain passes each call on to its members.
 * The list keeps a united box, which Append and Transform mark stale and GetExtents works out
 * again when next asked.
 */
#include "entities/hatch/hatch_loops.h"

#include <algorithm>
#include <cmath>

#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "entities/entity_math.h"
#include "entities/hatch/hatch_crossings.h"

namespace {

FcPoint2d At(const PolylineVertex& v) { return {v.x, v.y}; }

// The counter-clockwise range of the arc of a bulged segment; false when
// it is straight or its ends coincide.
bool BulgeRange(const FcPoint2d& start, const FcPoint2d& end, double bulge, FcPoint2d& centre, double& radius,
              double& low, double& high) {
  BulgeArc arc;
  if (!BulgeArcOf(start, bulge, end, arc)) return false;
  centre = arc.centre;
  radius = arc.radius;
  low = arc.startAngle;
  high = arc.endAngle;
  return true;
}

// The box of every piece that has one; false, outputs untouched, when
// none has.
bool UnitedExtents(const std::vector<std::unique_ptr<FcHatchEdge>>& pieces, FcPoint2d& min, FcPoint2d& max) {
  bool found = false;
  for (const auto& piece : pieces) {
    FcPoint2d pieceMin;
    FcPoint2d pieceMax;
    if (!piece->GetExtents(pieceMin, pieceMax)) continue;
    // The first box is copied, not united, because the outputs hold nothing meaningful yet:
    // uniting (5,5)-(6,6) with a box at the origin would stretch it to (0,0).
    if (found) {
      UniteBoxes(min, max, pieceMin, pieceMax);
    } else {
      min = pieceMin;
      max = pieceMax;
      found = true;
    }
  }
  return found;
}

}  // namespace

std::unique_ptr<FcHatchEdge> NewHatchEdge(int type) {
  switch (type) {
    case kHatchLineEdge:
      return std::make_unique<FcLineEdge>();
    case kHatchArcEdge:
      return std::make_unique<FcArcEdge>();
    case kHatchEllipseEdge:
      return std::make_unique<FcEllipseEdge>();
    case kHatchSplineEdge:
      return std::make_unique<FcSPLineEdge>();
    default:
      return nullptr;
  }
}

// Polyline loop.

void FcPLineEdge::AddVertex(const FcPoint2d& point, double bulge) {
  PolylineVertex vertex;
  vertex.x = point.x;
  vertex.y = point.y;
  vertex.bulge = bulge;
  vertex.index = static_cast<std::int32_t>(vertices_.size());
  vertices_.push_back(vertex);
  // The flag is only ever raised here, so it tells that some vertex was added with a bulge.
  if (bulge != 0.0) hasBulges_ = 1;
}

// Four vertices make four segments when closed and three when open. A single vertex makes one
// segment onto itself when closed and none when open.
int FcPLineEdge::SegmentCount() const {
  const int count = static_cast<int>(vertices_.size());
  if (count < 2) return closed_ != 0 ? count : 0;
  return closed_ != 0 ? count : count - 1;
}

const PolylineVertex& FcPLineEdge::SegmentEnd(int index) const {
  const std::size_t next = static_cast<std::size_t>(index) + 1;
  // Past the last vertex the end wraps to the first, which gives a closed loop its closing
  // segment. Callers keep the index within SegmentCount, or check closed_ first, so an open loop
  // does not get here with its last vertex.
  return next < vertices_.size() ? vertices_[next] : vertices_[0];
}

void AppendPolylineSegmentCrossings(const CrossingLine& line, const FcPLineEdge::Segment& segment,
                                    std::vector<FcPoint2d>& hits) {
  if (segment.arc) {
    // A circle is passed as a conic with the perpendicular half axes (r,0) and (0,r), so low and
    // high serve unchanged as its parameters.
    line.AppendConicCrossings(segment.centre, {segment.radius, 0.0}, {0.0, segment.radius}, segment.low,
                              segment.high, hits);
    return;
  }
  line.AppendSegmentCrossings(segment.start, segment.end, hits);
}

FcPLineEdge::Segment FcPLineEdge::GetSegment(int index) const {
  const PolylineVertex& from = vertices_[static_cast<std::size_t>(index)];
  Segment segment;
  segment.start = At(from);
  segment.end = At(SegmentEnd(index));
  // A bulged segment with coincident ends has no arc, so it is left as a straight one and the arc
  // fields keep their zeros.
  segment.arc = from.bulge != 0.0 && BulgeRange(segment.start, segment.end, from.bulge, segment.centre,
                                              segment.radius, segment.low, segment.high);
  return segment;
}

void FcPLineEdge::IntersectLine(const FcPoint2d& p1, const FcPoint2d& p2, std::vector<FcPoint2d>& hits) const {
  const CrossingLine line(p1, p2);
  const int segments = SegmentCount();
  for (int i = 0; i < segments; ++i) AppendPolylineSegmentCrossings(line, GetSegment(i), hits);
}

std::unique_ptr<FcHatchEdge> FcPLineEdge::Clone() const { return std::make_unique<FcPLineEdge>(*this); }

bool FcPLineEdge::AppendPoints(double tolerance, std::vector<FcPoint2d>& points) const {
  if (closed_ == 0) return false;
  for (int i = 0; i < static_cast<int>(vertices_.size()); ++i) {
    const PolylineVertex& from = vertices_[static_cast<std::size_t>(i)];
    const FcPoint2d a = At(from);
    FcPoint2d centre;
    double radius = 0.0;
    if (from.bulge == 0.0 || ArcFromChordBulge(a, from.bulge, At(SegmentEnd(i)), centre, nullptr, &radius) == 0) {
      // A straight segment gives its start alone; its end is the start of the next segment, and
      // adding it here would double the point.
      points.push_back(a);
      continue;
    }
    const double start = NormalAngleAbout(centre, a);
    // A bulge is the tangent of a quarter of the arc's angle, so a bulge of 1 sweeps a half circle
    // from the angle of a.
    const double end = start + BulgeSweep(from.bulge);
    const int n = HatchChordCount(tolerance, radius, end - start);
    AppendArcPoints(n, radius, start, end, from.bulge > 0.0, points, centre);
  }
  return true;
}

bool FcPLineEdge::StartPoint(FcPoint2d& out) const {
  if (vertices_.empty()) return false;
  out = At(vertices_.front());
  return true;
}

bool FcPLineEdge::EndPoint(FcPoint2d& out) const {
  if (vertices_.empty()) return false;
  out = At(vertices_.back());
  return true;
}

bool FcPLineEdge::GetExtents(FcPoint2d& min, FcPoint2d& max) const {
  if (vertices_.empty()) return false;
  min = At(vertices_.front());
  max = min;
  // The vertices alone do not bound a bulged loop, so the arcs are added below. From (0,0) to
  // (2,0) with bulge 1 the arc dips to (1,-1), and the box grows from a flat line to (0,-1)-(2,0).
  for (const PolylineVertex& v : vertices_) UniteBoxes(min, max, At(v), At(v));
  const int segments = SegmentCount();
  for (int i = 0; i < segments; ++i) {
    const PolylineVertex& from = vertices_[static_cast<std::size_t>(i)];
    FcPoint2d centre;
    double radius = 0.0;
    double low = 0.0;
    double high = 0.0;
    if (from.bulge == 0.0 || !BulgeRange(At(from), At(SegmentEnd(i)), from.bulge, centre, radius, low, high)) continue;
    FcPoint2d arcMin;
    FcPoint2d arcMax;
    ArcBoundingBox(centre, radius, low, high, arcMin, arcMax);
    UniteBoxes(min, max, arcMin, arcMax);
  }
  return true;
}

void FcPLineEdge::Transform(const FcMatrix2d& matrix) {
  // The new bulges are worked out from the segments as they were, so the old vertices are kept: by
  // the second loop vertices_ already holds the images.
  const std::vector<PolylineVertex> before = vertices_;
  for (PolylineVertex& v : vertices_) TransformPolylineVertex(matrix, v);
  const int count = static_cast<int>(before.size());
  for (int i = 0; i < count; ++i) {
    const PolylineVertex& from = before[static_cast<std::size_t>(i)];
    if (from.bulge == 0.0) continue;
    const bool last = i + 1 == count;
    // The last vertex of an open loop starts no segment, so there is no arc to carry through the
    // matrix.
    if (last && closed_ == 0) continue;
    vertices_[static_cast<std::size_t>(i)].bulge =
        BulgeThroughImages(matrix, At(from), At(before[last ? 0 : static_cast<std::size_t>(i) + 1]), from.bulge);
  }
}

// A bulge belongs to the segment that starts at its vertex, so reversing moves it to the other end
// and flips its sign. Closed vertices A, B, C with bulges a, b, c become C, B, A with -b, -a, -c.
// In an open loop A comes last and keeps a, which no segment uses.
void FcPLineEdge::Reverse() {
  const std::vector<PolylineVertex> old = vertices_;
  const int count = static_cast<int>(old.size());
  for (int i = 0; i < count; ++i) {
    PolylineVertex v = old[static_cast<std::size_t>(count - 1 - i)];
    if (i < count - 1) {
      v.bulge = -old[static_cast<std::size_t>(count - i - 2)].bulge;
    } else {
      v.bulge = closed_ != 0 ? -old[static_cast<std::size_t>(count - 1)].bulge : old[0].bulge;
    }
    v.index = i;
    vertices_[static_cast<std::size_t>(i)] = v;
  }
}

// Edge loop.

FcOtherEdge::FcOtherEdge(const FcOtherEdge& other) : FcHatchEdge(other) {
  // The members are owned singly, so a copy needs a clone of each.
  for (const auto& edge : other.edges_) AppendFlattened(edge->Clone());
}

void FcOtherEdge::AppendFlattened(std::unique_ptr<FcHatchEdge> edge) {
  if (!edge) return;
  if (auto* loop = dynamic_cast<FcOtherEdge*>(edge.get())) {
    // The members are moved out one by one and the emptied loop goes when edge does. The recursion
    // flattens loops at any depth, so edges_ holds neither a null nor another edge loop.
    for (auto& member : loop->edges_) AppendFlattened(std::move(member));
    return;
  }
  edges_.push_back(std::move(edge));
}

void FcOtherEdge::PrependFlattened(std::unique_ptr<FcHatchEdge> edge) {
  if (!edge) return;
  if (auto* loop = dynamic_cast<FcOtherEdge*>(edge.get())) {
    // Each member goes to the very front, so they are taken from the last: X, Y put before Z goes
    // in as Y, then X, and reads X, Y, Z.
    for (auto it = loop->edges_.rbegin(); it != loop->edges_.rend(); ++it) PrependFlattened(std::move(*it));
    return;
  }
  edges_.insert(edges_.begin(), std::move(edge));
}

void FcOtherEdge::IntersectLine(const FcPoint2d& p1, const FcPoint2d& p2, std::vector<FcPoint2d>& hits) const {
  for (const auto& edge : edges_) edge->IntersectLine(p1, p2, hits);
}

std::unique_ptr<FcHatchEdge> FcOtherEdge::Clone() const { return std::make_unique<FcOtherEdge>(*this); }

bool FcOtherEdge::AppendPoints(double tolerance, std::vector<FcPoint2d>& points) const {
  if (edges_.empty()) return false;
  FcPoint2d first;
  FcPoint2d reached;
  // The lambda gathers every way of failing into one result, so the points are cleared in one
  // place. The clearing also takes points the caller had there before.
  const bool chained = [&] {
    if (!edges_[0]->StartPoint(first) || !edges_[0]->AppendPoints(tolerance, points) ||
        !edges_[0]->EndPoint(reached)) {
      return false;
    }
    for (std::size_t i = 1; i < edges_.size(); ++i) {
      FcPoint2d start;
      if (!edges_[i]->StartPoint(start) || !IsSamePoint(start, reached)) return false;
      if (!edges_[i]->AppendPoints(tolerance, points) || !edges_[i]->EndPoint(reached)) return false;
      // The chain is whole as soon as it is back at the first start, and edges after that add no
      // points. A lone edge skips this loop and must close on itself, as a full circle does.
      if (IsSamePoint(reached, first)) return true;
    }
    return IsSamePoint(reached, first);
  }();
  if (!chained) points.clear();
  return chained;
}

bool FcOtherEdge::StartPoint(FcPoint2d& out) const { return !edges_.empty() && edges_.front()->StartPoint(out); }

bool FcOtherEdge::EndPoint(FcPoint2d& out) const { return !edges_.empty() && edges_.back()->EndPoint(out); }

bool FcOtherEdge::GetExtents(FcPoint2d& min, FcPoint2d& max) const { return UnitedExtents(edges_, min, max); }

void FcOtherEdge::Transform(const FcMatrix2d& matrix) {
  // A circular arc's image is one only where the matrix keeps circles;
  // under another, as in a tilted plane seen from above, it is an
  // elliptic arc, and only that reaches the next edge.
  const bool keepsCircles = KeepsCircles(matrix);
  for (auto& edge : edges_) {
    if (const auto* arc = dynamic_cast<const FcArcEdge*>(edge.get()); arc != nullptr && !keepsCircles) {
      // The assignment destroys the edge that arc points to, so arc must not be used after it; the
      // transform below goes through edge, which by then is the ellipse.
      edge = arc->AsEllipse();
    }
    edge->Transform(matrix);
  }
}

// Both steps are needed to keep the chain head to tail: A to B, B to C becomes C to B, B to A only
// when each edge is turned and their order is too.
void FcOtherEdge::Reverse() {
  for (auto& edge : edges_) edge->Reverse();
  std::reverse(edges_.begin(), edges_.end());
}

// The list of loops.

void FcHatchEdgeList::RemoveAll() {
  loops_.clear();
  extentsValid_ = false;
}

void FcHatchEdgeList::Append(std::unique_ptr<FcHatchEdge> loop) {
  if (!loop) return;
  loops_.push_back(std::move(loop));
  extentsValid_ = false;
}

void FcHatchEdgeList::CopyFrom(const FcHatchEdgeList& other) {
  RemoveAll();
  for (const auto& loop : other.loops_) loops_.push_back(loop->Clone());
  // The clones have the same box as their originals, so the kept box and its state are taken over
  // instead of being worked out again.
  min_ = other.min_;
  max_ = other.max_;
  extentsValid_ = other.extentsValid_;
}

void FcHatchEdgeList::Transform(const FcMatrix2d& matrix) {
  for (auto& loop : loops_) loop->Transform(matrix);
  extentsValid_ = false;
}

void FcHatchEdgeList::GetExtents(FcPoint2d& min, FcPoint2d& max) {
  // The box is worked out once and then kept, which matters because pattern line generation asks
  // for it again for each family.
  if (!extentsValid_ && !loops_.empty()) {
    UnitedExtents(loops_, min_, max_);
    extentsValid_ = true;
  }
  min = min_;
  max = max_;
}
