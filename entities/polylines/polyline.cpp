/*
 * Keeps a 2D polyline as a list of vertices, where each vertex holds the bulge and widths of the
 * segment that starts at it. A second list, fitVertices_, holds the points of a curve or spline
 * fit. Length, area and explosion work on that list while the polyline is fitted, whereas edits go
 * to vertices_. The edits that move points or change closure therefore end by fitting again.
 * Insertions and removals renumber the vertices behind them, and copies take fresh handles from
 * the current graph unless undo hands the old ones back.
 */
#include "entities/polylines/polyline.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>

#include "core/arcs.h"
#include "core/bulged_areas.h"
#include "core/geometry_basics.h"
#include "core/polyline_vertex.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "entities/curves/arc.h"
#include "entities/entity_math.h"
#include "entities/polylines/heavy_polyline_records.h"
#include "entities/shapes/line.h"

namespace {

// Handles come from the current graph's seed. Without a current graph vertices get 0, which
// AppendVertexCopy treats as having no handle yet.
FcHandle NextHandle() {
  FcGraph* graph = CurrentGraph();
  return graph != nullptr ? TakeHandle(graph->GetHandleSeed()) : 0;
}

// Widths are stored without sign. Index and handle are left for the caller to set.
PolylineVertex MakeVertex(const FcPoint2d& point, double startWidth, double endWidth, double bulge) {
  PolylineVertex v;
  v.x = point.x;
  v.y = point.y;
  v.startWidth = std::fabs(startWidth);
  v.endWidth = std::fabs(endWidth);
  v.bulge = bulge;
  return v;
}

// The bulge of the arc through three points, 0 when they make none.
double BulgeThrough(const FcPoint2d& first, const FcPoint2d& middle, const FcPoint2d& last) {
  FcPoint2d centre;
  double bulge = 0.0;
  return CircleThrough3Points(first, middle, last, centre, nullptr, &bulge) ? bulge : 0.0;
}

// Arc segments explode into arcs unless a caller installs another maker.
FcEntity* NewArc(const FcPoint2d& centre, double radius, double startAngle, double endAngle) {
  auto* arc = new (std::nothrow) FcArc;
  if (arc == nullptr) return nullptr;
  arc->SetCenter(centre);
  arc->SetRadius(radius);
  arc->SetStartAngle(startAngle);
  arc->SetEndAngle(endAngle);
  return arc;
}

// One maker serves all polylines and threads. It may be set to null, and Explode then refuses
// polylines with real arcs.
PolylineArcMaker arcMaker = NewArc;

double Distance(const PolylineVertex& a, const PolylineVertex& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Total of vertices given a new index by Renumber on this thread. Plain appends add nothing, while
// a prepend to 1000 vertices adds 1001, so the count shows what edits near the front cost.
thread_local std::size_t verticesMoved = 0;

}  // namespace

void SetPolylineArcMaker(PolylineArcMaker maker) { arcMaker = maker; }

FcPolyline::FcPolyline() {
  SetRecordName(kRecordNameLightweight);
  SetKind(kEntityPolyline);
  SetDwgType(kDwgTypeLightweight);
}

// The default constructor runs first so that names and types are set before Copy. The new
// polyline's vertices get handles of their own.
FcPolyline::FcPolyline(const FcPolyline& other) : FcPolyline() { Copy(&other); }

FcPolyline::~FcPolyline() = default;

FcObject* FcPolyline::Create() { return new (std::nothrow) FcPolyline; }

// Record name, DWG type and the entities-follow mark change together, because the heavy form is a
// head record followed by VERTEX records and a SEQEND.
void FcPolyline::SetHeavy(bool heavy) {
  SetRecordName(heavy ? kRecordNameHeavy : kRecordNameLightweight);
  SetDwgType(heavy ? kDwgTypeHeavy : kDwgTypeLightweight);
  SetEntitiesFollow(heavy ? 1 : 0);
}

// The closed flag survives, since MakeLightweight clears only the two fit flags.
void FcPolyline::Reset() {
  vertices_.clear();
  fitVertices_.clear();
  MakeLightweight();
}

// Creates n default vertices, not just capacity. After n = 3 the next AppendVertex returns 4.
// ReserveRoomFor is the call that changes capacity alone.
void FcPolyline::ReserveVertices(int n) {
  Reset();
  if (n > 0) vertices_.resize(static_cast<std::size_t>(n));
}

void FcPolyline::ReserveRoomFor(int n) {
  if (n > 0) vertices_.reserve(static_cast<std::size_t>(n));
}

// Restores the rule that a vertex's index equals its position, from the given place to the end.
// Whoever inserts or erases must call it with the first position that shifted.
void FcPolyline::Renumber(int from) {
  const int first = std::max(from, 0);
  for (int i = first; i < GetVertexCount(); ++i) vertices_[static_cast<std::size_t>(i)].index = i;
  if (first < GetVertexCount()) verticesMoved += static_cast<std::size_t>(GetVertexCount() - first);
}

// Returns the new vertex count, not the index of the new vertex: the first append returns 1.
int FcPolyline::AppendVertex(const FcPoint2d& point, double startWidth, double endWidth, double bulge) {
  PolylineVertex v = MakeVertex(point, startWidth, endWidth, bulge);
  v.index = GetVertexCount();
  v.handle = NextHandle();
  vertices_.push_back(v);
  return GetVertexCount();
}

// A handle the vertex brings along is kept, and only 0 is replaced. Callers that want a new handle
// must clear it first, as InsertVertexCopy does.
int FcPolyline::AppendVertexCopy(const PolylineVertex& vertex) {
  AppendVertexWithoutHandle(vertex);
  PolylineVertex& v = vertices_.back();
  if (v.handle == 0) v.handle = NextHandle();
  return GetVertexCount();
}

// The vertex is copied before the list grows, so it may be an element of this same polyline.
void FcPolyline::AppendVertexWithoutHandle(const PolylineVertex& vertex) {
  PolylineVertex v = vertex;
  v.index = GetVertexCount();
  v.flags = 0;
  vertices_.push_back(v);
}

void FcPolyline::InsertVertex(const FcPoint2d& point, double startWidth, double endWidth, double bulge, int index) {
  InsertVertexCopy(MakeVertex(point, startWidth, endWidth, bulge), index);
}

// Inserts after the given index. With four vertices, index 1 puts the new one at position 2 and
// moves the old 2 and 3 to 3 and 4. Index 3 or more appends, and a negative index counts as 0, so
// nothing goes in front of the first vertex this way; PrependVertexCopy does that.
void FcPolyline::InsertVertexCopy(const PolylineVertex& vertex, int index) {
  index = std::max(index, 0);
  PolylineVertex v = vertex;
  // Without this the append path would keep the source's handle and two vertices would share it.
  v.handle = 0;
  if (vertices_.empty() || index + 1 >= GetVertexCount()) {
    AppendVertexCopy(v);
    return;
  }
  v.flags = 0;
  v.handle = NextHandle();
  vertices_.insert(vertices_.begin() + index + 1, v);
  Renumber(index + 1);
}

void FcPolyline::PrependVertex(const FcPoint2d& point, double startWidth, double endWidth, double bulge) {
  PrependVertexCopy(MakeVertex(point, startWidth, endWidth, bulge));
}

void FcPolyline::PrependVertexCopy(const PolylineVertex& vertex) {
  PolylineVertex v = vertex;
  v.flags = 0;
  v.handle = NextHandle();
  vertices_.insert(vertices_.begin(), v);
  Renumber(0);
}

void FcPolyline::RemoveVertex(int index) { RemoveVertices(index, 1); }

// The count is cut to what is left: with five vertices, first 3 and count 10 removes two. A first
// position outside the list removes nothing.
void FcPolyline::RemoveVertices(int first, int count) {
  if (first < 0 || first >= GetVertexCount()) return;
  count = std::min(count, GetVertexCount() - first);
  if (count <= 0) return;
  vertices_.erase(vertices_.begin() + first, vertices_.begin() + first + count);
  Renumber(first);
}

void FcPolyline::SetVertexWidths(int index, double startWidth, double endWidth) {
  PolylineVertex* v = GetVertex(index);
  if (v == nullptr) return;
  v->startWidth = std::fabs(startWidth);
  v->endWidth = std::fabs(endWidth);
}

void FcPolyline::SetVertexBulge(int index, double bulge) {
  if (PolylineVertex* v = GetVertex(index)) v->bulge = bulge;
}

PolylineVertex* FcPolyline::GetVertex(int index) {
  return index >= 0 && index < GetVertexCount() ? &vertices_[static_cast<std::size_t>(index)] : nullptr;
}

const PolylineVertex* FcPolyline::GetVertex(int index) const {
  return index >= 0 && index < GetVertexCount() ? &vertices_[static_cast<std::size_t>(index)] : nullptr;
}

// Since segment data sits on the start vertex, reversing moves it to the other end of each
// segment, negates the bulge and swaps the widths. For A, B, C with bulges 0.5 and 0.2 on A and B,
// the result is C with -0.2, B with -0.5, then A.
void FcPolyline::Reverse() {
  const int n = GetVertexCount();
  if (n < 2) return;
  std::vector<PolylineVertex> reversed(vertices_.rbegin(), vertices_.rend());
  for (int j = 0; j < n - 1; ++j) {
    const PolylineVertex& old = vertices_[static_cast<std::size_t>(n - 2 - j)];
    PolylineVertex& v = reversed[static_cast<std::size_t>(j)];
    v.bulge = -old.bulge;
    v.startWidth = old.endWidth;
    v.endWidth = old.startWidth;
  }
  // The closing segment ran from the old last vertex to the old first. It now starts at the new
  // last vertex, so its data goes there. An open polyline's last vertex keeps its own values.
  if (IsClosed()) {
    const PolylineVertex& closing = vertices_.back();
    PolylineVertex& last = reversed.back();
    last.bulge = -closing.bulge;
    last.startWidth = closing.endWidth;
    last.endWidth = closing.startWidth;
  }
  vertices_ = std::move(reversed);
}

// Closing or opening changes the shape of a fit, so it is computed again. Setting the state
// already held returns before that work.
void FcPolyline::SetClosed(bool closed) {
  if (IsClosed() == closed) return;
  flags_ = closed ? (flags_ | kPolylineClosed) : (flags_ & ~kPolylineClosed);
  if ((flags_ & kPolylineSplineFit) != 0) {
    SplineFit();
  } else if ((flags_ & kPolylineCurveFit) != 0) {
    CurveFit();
  }
}

// Drops the fit state but keeps the vertices and the closed flag. It does not empty fitVertices_;
// Reset does that itself.
void FcPolyline::MakeLightweight() {
  flags_ &= ~(kPolylineCurveFit | kPolylineSplineFit);
  readFitHandles_.clear();
  curveType_ = 0;
  SetHeavy(false);
}

// To be called once vertices_ has its final positions, because the fit is derived from them. A
// spline flag with curve type 0 does not start a spline fit.
void FcPolyline::Refit() {
  if (curveType_ != 0 && (flags_ & kPolylineSplineFit) != 0) {
    SplineFit();
  } else if ((flags_ & kPolylineCurveFit) != 0) {
    CurveFit();
  }
}

const std::vector<PolylineVertex>& FcPolyline::DrawnVertices() const {
  return IsFitted() && !fitVertices_.empty() ? fitVertices_ : vertices_;
}

// Null means that no segment starts at this vertex. With four vertices, index 3 gives vertex 0
// when closed and null when open. A single vertex has no segment even when closed.
const PolylineVertex* FcPolyline::SegmentEnd(int index) const {
  const int n = GetVertexCount();
  if (index < 0 || index >= n) return nullptr;
  if (index + 1 < n) return &vertices_[static_cast<std::size_t>(index + 1)];
  return IsClosed() && n > 1 ? &vertices_[0] : nullptr;
}

// Each vertex is compared with the one before it, including the last vertex of an open polyline.
// An empty polyline counts as constant.
bool FcPolyline::HasConstantWidth() const {
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    const PolylineVertex& v = vertices_[i];
    if (std::fabs(v.startWidth - v.endWidth) > 1e-7) return false;
    if (i > 0 && std::fabs(v.startWidth - vertices_[i - 1].startWidth) > 1e-7) return false;
  }
  return true;
}

// Both lists are set, so a fitted polyline shows the new width without a new fit.
void FcPolyline::SetConstantWidth(double width) {
  width = std::fabs(width);
  for (std::vector<PolylineVertex>* list : {&vertices_, &fitVertices_}) {
    for (PolylineVertex& v : *list) {
      v.startWidth = width;
      v.endWidth = width;
    }
  }
}

FcEntity* FcPolyline::Clone() const { return new (std::nothrow) FcPolyline(*this); }

void FcPolyline::Copy(const FcEntity* other) {
  FcEntity::Copy(other);
  CopyOwnFields(other);
  // The extended data is handled outside CopyOwnFields because a copy into another graph must
  // carry it over with regard to the target.
  if (const auto* source = dynamic_cast<const FcPolyline*>(other)) seqendXdata_ = source->seqendXdata_;
}

// Replaces the fresh handles that copying gave out with those of the source. Vertex handles are
// taken only where the list sizes agree; the SEQEND handle is taken in any case.
void FcPolyline::TakeUndoTies(const FcEntity& source) {
  const auto* polyline = dynamic_cast<const FcPolyline*>(&source);
  if (polyline == nullptr) return;
  TakeVertexHandles(polyline->vertices_, vertices_);
  TakeVertexHandles(polyline->fitVertices_, fitVertices_);
  seqendHandle_ = polyline->seqendHandle_;
}

FcEntity* FcPolyline::CloneFromOtherGraph(FcGraph& target) const {
  auto* clone = new (std::nothrow) FcPolyline;
  if (clone != nullptr) clone->CopyFromOtherGraph(this, target);
  return clone;
}

void FcPolyline::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcEntity::CopyFromOtherGraph(other, target);
  CopyOwnFields(other);
  if (const auto* source = dynamic_cast<const FcPolyline*>(other)) {
    seqendXdata_.CopyFromOtherGraph(source->seqendXdata_, target);
  }
}

void FcPolyline::RebindRecords(FcGraph& graph) {
  seqendXdata_.RebindApplications(graph);
}

// Copying onto itself stops early, as it would only hand out new handles for the same vertices.
// Both vertex lists get new handles because the source goes on using its own.
void FcPolyline::CopyOwnFields(const FcEntity* other) {
  const auto* source = dynamic_cast<const FcPolyline*>(other);
  if (source == nullptr || source == this) return;
  vertices_ = source->vertices_;
  for (PolylineVertex& v : vertices_) v.handle = NextHandle();
  fitVertices_ = source->fitVertices_;
  for (PolylineVertex& v : fitVertices_) v.handle = NextHandle();
  flags_ = source->flags_;
  curveType_ = source->curveType_;
  SetRecordName(IsFitted() ? kRecordNameHeavy : kRecordNameLightweight);
  SetDwgType(source->GetDwgType());
  SetEntitiesFollow(IsFitted() ? 1 : 0);
  // A fitted copy is written with a SEQEND record of its own, whose handle
  // is taken now as its vertices' are: taken while saving, it would come
  // after the seed the file's header gave.
  seqendHandle_ = IsFitted() ? NextHandle() : 0;
}

void FcPolyline::Transform(const FcMatrix2d& matrix) {
  // Bulges must be worked out from the untransformed ends, and by the time vertex i is handled the
  // earlier ones have already moved. Hence the full copy.
  const std::vector<PolylineVertex> before = vertices_;
  const int n = GetVertexCount();
  for (int i = 0; i < n; ++i) {
    PolylineVertex& v = vertices_[static_cast<std::size_t>(i)];
    const PolylineVertex& old = before[static_cast<std::size_t>(i)];
    TransformPolylineVertex(matrix, v);
    if (old.bulge == 0.0) continue;
    // The last vertex is measured to the first even when the polyline is open, so a bulge kept
    // there still follows the transform and fits if the polyline is closed later.
    const PolylineVertex& oldEnd = before[static_cast<std::size_t>(i + 1 < n ? i + 1 : 0)];
    if (IsFlatBulge(VertexPoint(old), old.bulge, VertexPoint(oldEnd))) {
      // A flat bulge stays as stored, on the side a mirror takes it to.
      if (IsMirroringMatrix(matrix)) v.bulge = -old.bulge;
      continue;
    }
    v.bulge = BulgeThroughImages(matrix, VertexPoint(old), VertexPoint(oldEnd), old.bulge);
  }
  // The fit points are not transformed one by one but derived again from the moved vertices.
  Refit();
}

// A fitted polyline is measured along straight chords between its fit points, the same pieces
// Explode produces. Otherwise each segment counts with its arc length, and the first vertex
// without a segment ends the sum.
double FcPolyline::GetLength() const {
  if (IsFitted()) {
    double length = 0.0;
    for (std::size_t i = 1; i < fitVertices_.size(); ++i) length += Distance(fitVertices_[i - 1], fitVertices_[i]);
    if (IsClosed() && fitVertices_.size() > 1) length += Distance(fitVertices_.back(), fitVertices_.front());
    return length;
  }
  double length = 0.0;
  for (int i = 0; i < GetVertexCount(); ++i) {
    const PolylineVertex* end = SegmentEnd(i);
    if (end == nullptr) break;
    const PolylineVertex& v = vertices_[static_cast<std::size_t>(i)];
    length += BulgeSegmentLength(VertexPoint(v), VertexPoint(*end), v.bulge);
  }
  return length;
}

double FcPolyline::GetArea() const {
  const std::vector<PolylineVertex>& outline = IsFitted() ? fitVertices_ : vertices_;
  if (IsClosed() || outline.empty() || outline.back().bulge == 0.0) return PolylineArea(outline);
  // An open outline is measured closed by a straight chord: the bulge its
  // last vertex kept, say from before it was opened, belongs to no segment.
  std::vector<PolylineVertex> chorded(outline);
  chorded.back().bulge = 0.0;
  return PolylineArea(chorded);
}

// A fitted polyline becomes lines between its fit points; any other becomes one arc or line per
// segment. The result is true only if something was added, so a single vertex gives false. The
// polyline itself is left unchanged.
bool FcPolyline::Explode(FcEntitySets& target) {
  auto makeArc = [](const PolylineVertex& a, const PolylineVertex& b, bool& noArc) -> FcEntity* {
    FcPoint2d centre;
    double radius = 0.0;
    noArc = ArcFromChordBulge(VertexPoint(a), a.bulge, VertexPoint(b), centre, nullptr, &radius) == 0;
    if (noArc || arcMaker == nullptr) return nullptr;
    double start = std::atan2(a.y - centre.y, a.x - centre.x);
    double end = std::atan2(b.y - centre.y, b.x - centre.x);
    // A negative bulge runs clockwise, while the arc is described counterclockwise, so the ends
    // trade places. From (0,1) to (1,0) about the origin with bulge -0.414 the angles are 90 and 0
    // degrees, and the arc goes from 0 to 90.
    if (a.bulge < 0.0) std::swap(start, end);
    NormalizeAngle(start);
    NormalizeAngle(end);
    return arcMaker(centre, radius, start, end);
  };
  // Gives a piece the polyline's properties and adds it to the target. A scale of 0 or less, or a
  // colour outside 0 to 256, is not passed on, and the piece keeps its own. A null piece is
  // skipped, so a failed allocation does not stop the rest.
  auto emit = [this, &target](FcEntity* entity) {
    if (entity == nullptr) return;
    entity->SetLinetype(GetLinetype());
    if (GetLinetypeScale() > 0.0) entity->SetLinetypeScale(GetLinetypeScale());
    if (GetColor() >= 0 && GetColor() <= 256) entity->SetColor(GetColor());
    entity->CopyLineweightAndPlotStyle(*this);
    if (GetLayer() != nullptr) entity->SetLayer(GetLayer());
    target.AddNew(entity);
  };
  auto makeLine = [](const PolylineVertex& a, const PolylineVertex& b) -> FcEntity* {
    auto* line = new (std::nothrow) FcLine;
    if (line == nullptr) return nullptr;
    line->SetStartPoint(VertexPoint(a));
    line->SetEndPoint(VertexPoint(b));
    return line;
  };
  // The target may already hold entities, so success is judged by growth, not by the count itself.
  const int before = target.GetCount();
  if (IsFitted() && !fitVertices_.empty()) {
    for (std::size_t i = 1; i < fitVertices_.size(); ++i) emit(makeLine(fitVertices_[i - 1], fitVertices_[i]));
    if (IsClosed() && fitVertices_.size() > 1) emit(makeLine(fitVertices_.back(), fitVertices_.front()));
    return target.GetCount() > before;
  }
  // Without an arc maker a real arc would fall through to a straight line below. This pass looks
  // for one before anything is added, so a refusal leaves the target untouched. Bulges that give
  // no arc do not count.
  if (arcMaker == nullptr) {
    for (int i = 0; i < GetVertexCount(); ++i) {
      const PolylineVertex* end = SegmentEnd(i);
      FcPoint2d centre;
      if (end != nullptr && vertices_[static_cast<std::size_t>(i)].bulge != 0.0 &&
          ArcFromChordBulge(VertexPoint(vertices_[static_cast<std::size_t>(i)]), vertices_[static_cast<std::size_t>(i)].bulge,
                            VertexPoint(*end), centre, nullptr, nullptr) != 0) {
        return false;
      }
    }
  }
  for (int i = 0; i < GetVertexCount(); ++i) {
    const PolylineVertex* end = SegmentEnd(i);
    if (end == nullptr) break;
    const PolylineVertex& v = vertices_[static_cast<std::size_t>(i)];
    bool noArc = true;
    FcEntity* arc = v.bulge != 0.0 ? makeArc(v, *end, noArc) : nullptr;
    // A line stands in when the bulge gives no arc or the maker returns null.
    emit(arc != nullptr ? arc : makeLine(v, *end));
  }
  return target.GetCount() > before;
}

// The order is a contract with MoveGripPoints: each vertex, then the middle of the arc that starts
// at it. For three open vertices with an arc on the first segment, grips 0 to 3 are vertex 0, the
// arc's middle, vertex 1 and vertex 2. A fitted polyline offers only its vertices.
void FcPolyline::GetGripPoints(FcPoint2dArray& points) {
  for (int i = 0; i < GetVertexCount(); ++i) {
    const PolylineVertex& v = vertices_[static_cast<std::size_t>(i)];
    points.Add(VertexPoint(v));
    const PolylineVertex* end = SegmentEnd(i);
    if (IsFitted() || v.bulge == 0.0 || end == nullptr) continue;
    FcPoint2d centre;
    FcPoint2d mid;
    if (ArcFromChordBulge(VertexPoint(v), v.bulge, VertexPoint(*end), centre, &mid, nullptr) != 0) points.Add(mid);
  }
}

// Walks the grips in the order GetGripPoints lists them, counting with grip. When a vertex moves,
// the arcs on both sides are bent anew through their old middle points. With vertices (0,0) and
// (2,0) and bulge 1 the middle is (1,-1); moving the end to (1,0) makes the bulge 2.414.
int FcPolyline::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  const int n = GetVertexCount();
  const std::vector<PolylineVertex> before = vertices_;
  // Middle points come from the saved vertices, so grip numbers stay those the caller saw even
  // after bulges have changed during the walk.
  auto oldMid = [&before, n, this](int i, FcPoint2d& mid) {
    const PolylineVertex& v = before[static_cast<std::size_t>(i)];
    const bool exists = i + 1 < n || IsClosed();
    if (!exists || v.bulge == 0.0) return false;
    const PolylineVertex& end = before[static_cast<std::size_t>(i + 1 < n ? i + 1 : 0)];
    FcPoint2d centre;
    return ArcFromChordBulge(VertexPoint(v), v.bulge, VertexPoint(end), centre, &mid, nullptr) != 0;
  };
  int grip = 0;
  for (int i = 0; i < n; ++i) {
    PolylineVertex& v = vertices_[static_cast<std::size_t>(i)];
    if (indices.Find(grip) >= 0) {
      const FcPoint2d moved{before[static_cast<std::size_t>(i)].x + offset.x,
                            before[static_cast<std::size_t>(i)].y + offset.y};
      // The segment that ends at this vertex starts at the one before it, or at the last one when
      // a closed polyline wraps. For the first vertex of an open polyline there is none.
      const int previous = i > 0 ? i - 1 : (IsClosed() ? n - 1 : -1);
      FcPoint2d mid;
      if (previous >= 0 && previous != i && oldMid(previous, mid)) {
        vertices_[static_cast<std::size_t>(previous)].bulge =
            BulgeThrough(VertexPoint(vertices_[static_cast<std::size_t>(previous)]), mid, moved);
      }
      if (oldMid(i, mid)) {
        // This end may itself move later in the walk. Its own turn then recomputes the bulge as
        // the previous segment, with both ends in their new places.
        const PolylineVertex& end = vertices_[static_cast<std::size_t>(i + 1 < n ? i + 1 : 0)];
        v.bulge = BulgeThrough(moved, mid, VertexPoint(end));
      }
      v.x = moved.x;
      v.y = moved.y;
    }
    ++grip;
    FcPoint2d mid;
    if (!IsFitted() && oldMid(i, mid)) {
      if (indices.Find(grip) >= 0) {
        FcPoint2d currentMid;
        const PolylineVertex& end = vertices_[static_cast<std::size_t>(i + 1 < n ? i + 1 : 0)];
        FcPoint2d centre;
        // The start vertex may have moved just above, so the drag begins at the arc's present
        // middle. The old middle serves when the present bulge gives no arc.
        if (ArcFromChordBulge(VertexPoint(v), v.bulge, VertexPoint(end), centre, &currentMid, nullptr) == 0) currentMid = mid;
        currentMid.x += offset.x;
        currentMid.y += offset.y;
        // A middle dragged onto the chord gives bulge 0. The segment turns straight and has no
        // middle grip the next time.
        v.bulge = BulgeThrough(VertexPoint(v), currentMid, VertexPoint(end));
      }
      ++grip;
    }
  }
  Refit();
  // This is the number of indices passed in, whether or not each matched a grip.
  return indices.count;
}

// Only vertices are listed, without arc middles, so a point's position in this list is its vertex
// index, provided the array comes in empty.
void FcPolyline::GetStretchPoints(FcPoint2dArray& points) {
  for (const PolylineVertex& v : vertices_) points.Add(VertexPoint(v));
}

// Bulges stay as they are, so an arc keeps its included angle and scales with its chord. Indices
// outside the list are skipped, and an index given twice moves its vertex twice.
int FcPolyline::MoveStretchPoints(const CIntArray& indices, const FcPoint2d& offset) {
  for (int i = 0; i < indices.count; ++i) {
    if (PolylineVertex* v = GetVertex(indices[i])) {
      v->x += offset.x;
      v->y += offset.y;
    }
  }
  Refit();
  return indices.count;
}

// Keeps the handle and widths as the caller read them, and takes nothing from the seed. A point
// exactly equal to the one before it is dropped along with its bulge and widths. A last point
// equal to the first is kept, as only neighbours are compared.
void FcPolyline::AppendReadVertex(FcHandle handle, const FcPoint2d& point, double startWidth, double endWidth,
                                  double bulge) {
  if (!vertices_.empty() && vertices_.back().x == point.x && vertices_.back().y == point.y) return;
  PolylineVertex v;
  v.x = point.x;
  v.y = point.y;
  v.handle = handle;
  v.startWidth = startWidth;
  v.endWidth = endWidth;
  v.bulge = bulge;
  v.index = GetVertexCount();
  vertices_.push_back(v);
}

// The total is not reset here, so the cost of one operation is the difference between two calls on
// the same thread.
std::size_t PolylineVerticesMovedOnThisThread() { return verticesMoved; }
