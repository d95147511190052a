/*
 * Holds the geometry of 3D polylines, polygon meshes and polyface meshes: builds and copies the
 * vertex list, turns it into plan-view edges and edits it in x and y. The flags decide the kind.
 * PointVertices leaves out face records, DrawnVertices narrows that to the points of a fit, and
 * Edges joins the result into segments. Drawing, exploding and object snap share Edges, so its
 * order gives a sub-index its meaning, while grips and stretching count the point vertices
 * instead.
 */
#include "entities/polylines/polyline_3d.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "core/matrix2d.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "entities/entity_clone.h"
#include "entities/entity_listing.h"
#include "entities/geom_segment_ops.h"
#include "entities/polylines/heavy_polyline_records.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "platform/frame_link.h"

namespace {

FcPoint2d PointOf(const Polyline3dVertex& v) { return {v.x, v.y}; }

}  // namespace

FcPolyline3d::FcPolyline3d() {
  SetRecordName(kRecordName);
  SetKind(kEntityPolyline3d);
  SetDwgType(kDwgType3d);
}

FcPolyline3d::FcPolyline3d(const FcPolyline3d& other) : FcPolyline3d() { Copy(&other); }

FcObject* FcPolyline3d::Create() { return new (std::nothrow) FcPolyline3d; }

// The DWG type follows the flags, so a change of flags has to come through here. Polyface is
// tested first: flags holding both 16 and 64 make a polyface.
void FcPolyline3d::SetFlags(std::int32_t flags) {
  flags_ = flags;
  if (IsPolyface()) {
    SetDwgType(kDwgTypePolyface);
  } else if (IsMesh()) {
    SetDwgType(kDwgTypeMesh);
  } else {
    SetDwgType(kDwgType3d);
  }
}

void FcPolyline3d::AppendVertex(const Polyline3dVertex& vertex) {
  vertices_.push_back(vertex);
  // A vertex that brings its own handle keeps it, and then no handle is taken for the SEQEND
  // either.
  if (vertices_.back().handle != 0) return;
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return;
  vertices_.back().handle = TakeHandle(graph->GetHandleSeed());
  // The SEQEND closing the vertices takes its handle with the first of
  // them: taken while the drawing is saved, it would come after the seed
  // the file's header gave.
  if (seqendHandle_ == 0) seqendHandle_ = TakeHandle(graph->GetHandleSeed());
}

FcEntity* FcPolyline3d::Clone() const { return new (std::nothrow) FcPolyline3d(*this); }

FcEntity* FcPolyline3d::CloneFromOtherGraph(FcGraph& target) const { return CloneEntityIntoGraph(*this, target); }

void FcPolyline3d::Copy(const FcEntity* other) {
  FcEntity::Copy(other);
  const auto* source = dynamic_cast<const FcPolyline3d*>(other);
  if (source == nullptr) return;
  CopyOwnFields(*source);
  seqendXdata_ = source->seqendXdata_;
}

// Copy gives the vertices and SEQEND fresh handles; this puts the source's SEQEND handle back and
// hands both vertex lists to TakeVertexHandles for theirs.
void FcPolyline3d::TakeUndoTies(const FcEntity& source) {
  const auto* polyline = dynamic_cast<const FcPolyline3d*>(&source);
  if (polyline == nullptr) return;
  TakeVertexHandles(polyline->vertices_, vertices_);
  seqendHandle_ = polyline->seqendHandle_;
}

void FcPolyline3d::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcEntity::CopyFromOtherGraph(other, target);
  const auto* source = dynamic_cast<const FcPolyline3d*>(other);
  if (source == nullptr) return;
  CopyOwnFields(*source);
  seqendXdata_.CopyFromOtherGraph(source->seqendXdata_, target);
}

void FcPolyline3d::RebindRecords(FcGraph& graph) {
  seqendXdata_.RebindApplications(graph);
}

// The copy's vertices and SEQEND are records of their own: they take new
// handles.
void FcPolyline3d::CopyOwnFields(const FcPolyline3d& other) {
  // Copying onto itself would clear the very list the loop below reads.
  if (&other == this) return;
  vertices_.clear();
  seqendHandle_ = 0;
  for (Polyline3dVertex v : other.vertices_) {
    // With the handle at 0, AppendVertex takes a new one from the current drawing, and with the
    // first vertex one for the SEQEND, whose handle was reset above.
    v.handle = 0;
    AppendVertex(v);
  }
  // Goes through SetFlags so that the copy's DWG type matches its kind.
  SetFlags(other.flags_);
  for (int k = 0; k < 4; ++k) counts_[k] = other.counts_[k];
  surfaceType_ = other.surfaceType_;
}

// The pointers lead into vertices_, so they hold only until that list changes.
std::vector<const Polyline3dVertex*> FcPolyline3d::PointVertices() const {
  std::vector<const Polyline3dVertex*> points;
  for (const Polyline3dVertex& v : vertices_) {
    if (!IsPolyface() || !v.IsFaceRecord()) points.push_back(&v);
  }
  return points;
}

std::vector<const Polyline3dVertex*> FcPolyline3d::DrawnVertices() const {
  std::vector<const Polyline3dVertex*> points = PointVertices();
  // Bit 4 of the header says a spline fit was made; its points carry vertex flag 8. If no vertex
  // has that flag, the full list is returned, so the entity does not vanish.
  if (IsPolyface() || (flags_ & kPolylineSplineFit) == 0) return points;
  std::vector<const Polyline3dVertex*> fitted;
  for (const Polyline3dVertex* v : points) {
    if ((v->flags & kVertexSplineFit) != 0) fitted.push_back(v);
  }
  return fitted.empty() ? points : fitted;
}

std::vector<FcPolyline3d::Edge> FcPolyline3d::Edges() const {
  const std::vector<const Polyline3dVertex*> points = DrawnVertices();
  std::vector<Edge> edges;
  const int n = static_cast<int>(points.size());
  auto add = [&edges, &points](int a, int b) { edges.push_back({PointOf(*points[a]), PointOf(*points[b])}); };
  if (IsPolyface()) {
    for (const Polyline3dVertex& v : vertices_) {
      if (!v.IsFaceRecord()) continue;
      std::vector<int> corners;
      // Unused corners are squeezed out so that a triangle closes on its first corner. With face
      // {1, -2, 3, 0} and three points, corners are 1, -2, 3: edges 0 to 1 and 2 to 0 are added,
      // and the one starting at corner 2 is hidden.
      for (std::int16_t c : v.face) {
        if (c != 0) corners.push_back(c);
      }
      for (std::size_t k = 0; k < corners.size() && corners.size() > 1; ++k) {
        const int from = std::abs(corners[k]) - 1;
        const int to = std::abs(corners[(k + 1) % corners.size()]) - 1;
        // A corner number beyond the point vertices drops the edges that touch it instead of
        // indexing past the list.
        if (corners[k] > 0 && from < n && to < n) add(from, to);
      }
    }
    return edges;
  }
  // A smoothed surface is a grid of its own, counted by the densities.
  const bool surface = points.size() < PointVertices().size();
  // The drawn list is shorter only where the frame was dropped, so that picks the densities over
  // the M and N counts.
  const std::int32_t m = counts_[surface ? 2 : 0];
  const std::int32_t columns = counts_[surface ? 3 : 1];
  // The product is taken in 64 bits because the counts may come from a file and overflow 32. A
  // mesh whose counts do not match its points falls through to the plain chain below.
  if (IsMesh() && m > 0 && columns > 0 && static_cast<std::int64_t>(m) * columns == n) {
    const bool closedM = (flags_ & 1) != 0;
    const bool closedN = (flags_ & kPolylineMeshClosedN) != 0;
    for (int i = 0; i < m; ++i) {
      // Vertex (i, j) lies at i * columns + j. An open 3 by 4 grid gives 9 edges here and 8 in the
      // loop over columns, 17 in all.
      for (int j = 0; j + 1 < columns; ++j) add(i * columns + j, i * columns + j + 1);
      // With two columns the closing edge would repeat the one between them.
      if (closedN && columns > 2) add(i * columns + columns - 1, i * columns);
    }
    for (int j = 0; j < columns; ++j) {
      for (int i = 0; i + 1 < m; ++i) add(i * columns + j, (i + 1) * columns + j);
      if (closedM && m > 2) add((m - 1) * columns + j, j);
    }
    return edges;
  }
  for (int i = 0; i + 1 < n; ++i) add(i, i + 1);
  if ((flags_ & 1) != 0 && n > 2) add(n - 1, 0);
  return edges;
}

bool FcPolyline3d::Draw(FcDrawSink* sink) {
  if (sink == nullptr || !FcEntity::Draw(sink)) return true;
  const std::vector<Edge> edges = Edges();
  // The position in Edges goes out as the sub-index, by which GetSnapSegments finds the edge
  // again.
  for (std::size_t i = 0; i < edges.size(); ++i) sink->AddLine(edges[i].start, edges[i].end, static_cast<int>(i), GetHandle());
  return true;
}

void FcPolyline3d::Transform(const FcMatrix2d& matrix) {
  for (Polyline3dVertex& v : vertices_) {
    // A face record holds corner numbers, not a position. For the other vertices x and y change
    // and z stays.
    if (IsPolyface() && v.IsFaceRecord()) continue;
    FcPoint2d p = PointOf(v);
    TransformPoint(matrix, p);
    v.x = p.x;
    v.y = p.y;
  }
}

void FcPolyline3d::List() {
  FcEntity::List();
  const FcGraph* graph = OwnerGraphOf(*this);
  if (IsPolyface()) {
    PrintMessage("  Polyface mesh");
  } else if (IsMesh()) {
    PrintMessage("  Polygon mesh " + std::to_string(counts_[0]) + " by " + std::to_string(counts_[1]));
  } else {
    PrintMessage((flags_ & 1) != 0 ? "  Close" : "  Open");
  }
  for (const Polyline3dVertex* v : PointVertices()) {
    const FormattedPoint p = FormatPoint(PointOf(*v), graph);
    PrintMessage("  At point: X= " + p.x + "    Y= " + p.y + "    Z= " + FormatDrawingDistance(v->z, graph));
  }
  if (!IsMesh() && !IsPolyface()) PrintMessage("  Length " + FormatDrawingDistance(GetLength(), graph));
}

// A 3D polyline measures along its vertices in space; a mesh has no
// length.
double FcPolyline3d::GetLength() const {
  // -1 means no length, whereas 0 is the true result for a polyline of fewer than two vertices.
  if (IsMesh() || IsPolyface()) return -1.0;
  const std::vector<const Polyline3dVertex*> points = DrawnVertices();
  double length = 0.0;
  const std::size_t n = points.size();
  // Three vertices give three segments when closed and two when open; two vertices give one either
  // way, as in Edges.
  const std::size_t segments = (flags_ & 1) != 0 && n > 2 ? n : (n > 0 ? n - 1 : 0);
  for (std::size_t i = 0; i < segments; ++i) {
    const Polyline3dVertex& a = *points[i];
    const Polyline3dVertex& b = *points[(i + 1) % n];
    length += std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
  }
  return length;
}

// Edges carry no height, so the lines are the plan view. If memory runs out, the lines already
// added stay and still count as success.
bool FcPolyline3d::Explode(FcEntitySets& target) {
  const int before = target.GetCount();
  for (const Edge& edge : Edges()) {
    auto* line = new (std::nothrow) FcLine;
    if (line == nullptr) break;
    line->SetStartPoint(edge.start);
    line->SetEndPoint(edge.end);
    line->SetLinetype(GetLinetype());
    line->SetLinetypeScale(GetLinetypeScale());
    line->SetColor(GetColor());
    line->CopyLineweightAndPlotStyle(*this);
    if (GetLayer() != nullptr) line->SetLayer(GetLayer());
    target.AddNew(line);
  }
  return target.GetCount() > before;
}

void FcPolyline3d::GetGripPoints(FcPoint2dArray& points) {
  for (const Polyline3dVertex* v : PointVertices()) points.Add(PointOf(*v));
}

void FcPolyline3d::GetStretchPoints(FcPoint2dArray& points) { GetGripPoints(points); }

int FcPolyline3d::MoveStretchPoints(const CIntArray& indices, const FcPoint2d& offset) {
  int index = 0;
  for (Polyline3dVertex& v : vertices_) {
    // The index counts point vertices alone, to match the order of GetGripPoints: with point,
    // face, point, index 1 is the third record.
    if (IsPolyface() && v.IsFaceRecord()) continue;
    if (indices.Find(index) >= 0) {
      v.x += offset.x;
      v.y += offset.y;
    }
    ++index;
  }
  return indices.count;
}

int FcPolyline3d::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  return MoveStretchPoints(indices, offset);
}

void FcPolyline3d::GetSnapSegments(int, const FcPoint2d&, int subIndex, const FcMatrix2d& matrix,
                                   GeomSegmentList& segments) {
  const std::vector<Edge> edges = Edges();
  if (subIndex < 0 || subIndex >= static_cast<int>(edges.size())) return;
  const Edge& edge = edges[static_cast<std::size_t>(subIndex)];
  AppendLineSegment(segments, edge.start, edge.end, kLineExtentSegment, kSnapTagBoundedLine, matrix);
}
