/*
 * Reads and writes polylines as DXF groups and as DWG data, in two forms: a light record that
 * holds its vertices itself, and a heavy head followed by vertex records and a SEQEND. Fitted
 * polylines are written in the heavy form, the others in the light one. Heavy vertices read from a
 * file are sorted into the polyline's own and the points of a fit, FinishReadVertices then settles
 * the form, and PlaceReadVertices maps the result from the record's plane to the plan view. A
 * heavy DWG polyline is read in steps, head data, handles, then vertex records, and readPlane_
 * carries the plane from the first to the last.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <utility>

#include "core/extrusion_plane.h"
#include "core/matrix2d.h"
#include "core/resbuf.h"
#include "core/resbuf_text.h"
#include "database/block.h"
#include "database/block_markers.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/system_var_access.h"
#include "entities/entity_math.h"
#include "entities/polylines/heavy_polyline_records.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/vertex_2d.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

// Room made ahead for a vertex count read from a file: a hint only, the
// vertices really read decide.
constexpr int kMaxReservedVertices = 4096;

bool Finite(double value) { return std::isfinite(value); }

// Values 1 to 4 become kCurveQuadratic and values above kCurveCubic become kCurveCubic; 0 and
// negative ones pass unchanged. So 3 gives kCurveQuadratic, while 0 stays 0.
std::int32_t HeavyCurveType(std::int32_t value) {
  if (value >= 1 && value <= 4) return kCurveQuadratic;
  return value > kCurveCubic ? kCurveCubic : value;
}

// A record without subclass markers tells a light polyline from the head
// of a heavy one by its groups alone: the light one counts its vertices
// (90) or lists them (several 10), the heavy one has one 10 at most. The
// filer returns to where it was.
bool HoldsLightweightVertices(FcFiler& filer) {
  const FcFiler::Place start = filer.GetPlace();
  int points = 0;
  bool counted = false;
  FcResBuf group;
  // Stops at the next 0 group, so the points of VERTEX records that follow a heavy head are not
  // counted as the head's own.
  while (filer.ReadGroup(group) && group.type != 0) {
    if (group.type == 10) ++points;
    if (group.type == 90) counted = true;
  }
  filer.SeekToPlace(start);
  return counted || points > 1;
}

}  // namespace

int FcPolyline::WriteDxf(FcFiler& filer) {
  FcEntity::WriteDxf(filer);
  // One a file gave without vertices is written as it was read, so the
  // saved file opens with every entity the drawing held.
  return IsFitted() && !vertices_.empty() ? WriteDxfHeavy(filer) : WriteDxfLightweight(filer);
}

// Group 10 opens a vertex and the groups after it belong to that vertex, so the order within the
// loop matters. Neither an elevation nor an extrusion is written: PlaceReadVertices has already
// mapped what was read to the plan view.
int FcPolyline::WriteDxfLightweight(FcFiler& filer) {
  filer.WriteString(100, "AcDbPolyline");
  filer.WriteInt(90, GetVertexCount());
  filer.WriteInt(70, IsClosed() ? 1 : 0);
  // The test for an empty list comes first because front() below needs a vertex. With one width
  // throughout, a single 43 replaces a pair of 40 and 41 for each vertex.
  const bool constant = !vertices_.empty() && HasConstantWidth();
  if (constant) filer.WriteReal(43, vertices_.front().startWidth);
  for (const PolylineVertex& v : vertices_) {
    filer.WriteReal(10, v.x);
    filer.WriteReal(20, v.y);
    if (!constant) {
      filer.WriteReal(40, v.startWidth);
      filer.WriteReal(41, v.endWidth);
    }
    if (v.bulge != 0.0) filer.WriteReal(42, v.bulge);
  }
  return kFcStatusOk;
}

// Writes the head alone; WriteDxfSubRecords writes the vertices. The fit is brought up to date
// first, since its points follow as records. WriteDxf comes here only with vertices present, which
// front() relies on.
int FcPolyline::WriteDxfHeavy(FcFiler& filer) {
  EnsureFit(filer.GetGraph());
  filer.WriteString(100, "AcDb2dPolyline");
  filer.WriteInt(66, 1);
  const bool constant = HasConstantWidth();
  if (constant) {
    filer.WriteReal(40, vertices_.front().startWidth);
    filer.WriteReal(41, vertices_.front().startWidth);
  }
  // The head's point carries only the elevation, in its z. It is zero here, as the vertices are
  // written with z 0.
  filer.WriteReal(10, 0.0);
  filer.WriteReal(20, 0.0);
  filer.WriteReal(30, 0.0);
  if (flags_ != 0) filer.WriteInt(70, flags_);
  if ((flags_ & kPolylineSplineFit) != 0) filer.WriteInt(75, curveType_);
  return kFcStatusOk;
}

// The frame goes first, then the fit points, then SEQEND. A spline fit with 4 frame vertices and
// 25 fit points gives 29 VERTEX records; a curve fit writes its fit points alone. The frame flag
// is what lets KeepOrDropReadVertex tell the two apart on reading.
void FcPolyline::WriteDxfSubRecords(FcFiler& filer) {
  if (!IsFitted() || vertices_.empty()) return;
  const bool constant = HasConstantWidth();
  if ((flags_ & kPolylineSplineFit) != 0) {
    for (const PolylineVertex& v : vertices_) WriteDxfVertex(filer, v, kVertexSplineFrame, constant);
  }
  for (const PolylineVertex& v : fitVertices_) WriteDxfVertex(filer, v, v.flags, constant);
  // Kept, so that the next save names the same SEQEND.
  if (seqendHandle_ == 0) seqendHandle_ = NextSeedHandle(filer.GetGraph());
  WriteDxfSeqendRecord(filer, *this, seqendHandle_, seqendXdata_);
}

void FcPolyline::WriteDxfVertex(FcFiler& filer, const PolylineVertex& vertex, std::int32_t flags,
                                bool constantWidth) {
  filer.WriteString(0, "VERTEX");
  filer.WriteHandle(5, vertex.handle);
  filer.WriteHandle(330, GetHandle());
  filer.WriteString(100, "AcDbEntity");
  filer.WriteString(8, LayerNameOf(*this));
  filer.WriteString(100, "AcDbVertex");
  filer.WriteString(100, "AcDb2dVertex");
  filer.WriteReal(10, vertex.x);
  filer.WriteReal(20, vertex.y);
  filer.WriteReal(30, 0.0);
  // Widths left out are made up by the head on reading: it gives the common width when that is
  // constant, and otherwise has no default, which reads as zero.
  if (!constantWidth && (vertex.startWidth != 0.0 || vertex.endWidth != 0.0)) {
    filer.WriteReal(40, vertex.startWidth);
    filer.WriteReal(41, vertex.endWidth);
  }
  if (flags != 0) filer.WriteInt(70, flags);
}

// Clears what an earlier read left, then chooses the form by the subclass marker, or by the groups
// themselves when there is none. A marker of another class answers -1, as does a heavy head whose
// flags say 3D polyline or mesh.
int FcPolyline::ReadDxf(FcFiler& filer) {
  FcResBuf group;
  const int common = ReadDxfCommon(filer, group);
  seqendHandle_ = 0;
  seqendXdata_.Clear();
  Reset();
  flags_ = 0;
  curveType_ = 0;
  if (common == kFcStatusNoSubclass) {
    SetLayerName("0");
    return HoldsLightweightVertices(filer) ? ReadDxfLightweight(filer) : ReadDxfHeavy(filer);
  }
  if (common != kFcStatusOk || group.type != 100) return kFcStatusEnd;
  const std::string_view marker = TextOf(group);
  if (EqualsNoCase(marker, "AcDbPolyline")) return ReadDxfLightweight(filer);
  if (EqualsNoCase(marker, "AcDb2dPolyline")) return ReadDxfHeavy(filer);
  return -1;
}

// Must run once per read, after the last vertex and the closed flag are in: a second run would map
// the points again, and the flag decides whether the last vertex has a segment. When
// PlanViewMatrix gives no matrix, the vertices stay as read.
void FcPolyline::PlaceReadVertices(const double (&extrusion)[3], double elevation) {
  FcMatrix2d plan;
  if (!PlanViewMatrix(extrusion, elevation, plan)) return;
  // A mirror turns an arc the other way. In a tilted plane an arc seen
  // from above is elliptic, which a bulge cannot hold: it becomes the arc
  // through where its ends and middle lie, as a hatch's polyline loop does,
  // so that the two stay together.
  const bool mirrors = PlanViewMirrors(plan);
  const bool tilted = !KeepsCircles(plan);
  // The points before mapping are needed for each bulge, but the loop overwrites them as it goes.
  // In a closed triangle the last segment ends at vertex 0, which was mapped two rounds earlier.
  const std::vector<PolylineVertex> inPlane = tilted ? vertices_ : std::vector<PolylineVertex>{};
  const std::size_t count = vertices_.size();
  for (std::size_t i = 0; i < count; ++i) {
    PolylineVertex& vertex = vertices_[i];
    TransformXY(vertex.x, vertex.y, plan, &vertex.x, &vertex.y);
    const bool last = i + 1 == count;
    // In an untilted plane a mirror only changes the sign, 0.5 becoming -0.5. The last vertex of
    // an open polyline starts no segment, so there is no arc to fit and it is treated the same
    // way.
    if (!tilted || (last && !IsClosed())) {
      if (mirrors) vertex.bulge = -vertex.bulge;
      continue;
    }
    const PolylineVertex& next = inPlane[last ? 0 : i + 1];
    vertex.bulge = BulgeThroughImages(plan, VertexPoint(inPlane[i]), VertexPoint(next), inPlane[i].bulge);
  }
}

// A vertex's widths and bulge come after its point, so each vertex waits in pending until the next
// 10 or the end of the record shows that it is complete. If the file ends before the record does,
// the answer is kFcStatusEnd and nothing is placed.
int FcPolyline::ReadDxfLightweight(FcFiler& filer) {
  filer.ReadsFlatPointsToRecordEnd(10);
  PolylineVertex pending;
  bool hasPending = false;
  double extrusion[3] = {0.0, 0.0, 1.0};
  double elevation = 0.0;
  bool constant = false;
  double constantWidth = 0.0;
  bool countSeen = false;
  std::int32_t announced = -1;
  // The record's vertices carry no handles: they take some only when the
  // polyline takes the heavy form, so that opening a file uses up none.
  auto flush = [this, &pending, &hasPending] {
    if (hasPending) AppendVertexWithoutHandle(pending);
    hasPending = false;
  };
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    if (IsHeadGroup(group.type)) {
      if (const int common = ReadHeadGroup(*this, filer, group); common != kFcStatusOk) return common;
      continue;
    }
    switch (group.type) {
      case 0:
      case 100:
        // The last vertex is still pending here and has to join the list before the points are
        // mapped and counted. The group goes back to the filer, as it belongs to what follows.
        flush();
        PlaceReadVertices(extrusion, elevation);
        filer.UnreadGroup();
        // The vertices that follow tell their count: one they belie is
        // counted as a repair.
        if (announced >= 0 && static_cast<std::size_t>(announced) != vertices_.size()) filer.CountRepair("LWPOLYLINE");
        return kFcStatusOk;
      case 10:
        if (!Finite(group.x) || !Finite(group.y)) return kFcStatusReadError;
        flush();
        pending = PolylineVertex{};
        pending.x = group.x;
        pending.y = group.y;
        pending.startWidth = pending.endWidth = constant ? constantWidth : 0.0;
        hasPending = true;
        break;
      case 40:
      case 41:
      case 42:
      case 43:
        if (!Finite(group.realValue)) return kFcStatusReadError;
        // A 43 sets the pending vertex and is the starting width of those after it; from then on
        // 40 and 41 are passed over. The sign is dropped, so -2.5 gives 2.5 at both ends.
        if (group.type == 43) {
          constant = true;
          constantWidth = std::fabs(group.realValue);
          pending.startWidth = pending.endWidth = constantWidth;
        } else if (group.type == 42) {
          pending.bulge = group.realValue;
        } else if (!constant) {
          (group.type == 40 ? pending.startWidth : pending.endWidth) = std::fabs(group.realValue);
        }
        break;
      case 70: SetClosed((group.intValue & kPolylineClosed) != 0); break;
      case 38: elevation = group.realValue; break;
      case 210:
        TakeExtrusionGroup(group, extrusion);
        break;
      case 90:
        // Only the first 90 counts. One of 1000000 reserves room for 4096 vertices, and zero or a
        // negative one reserves none; the list still grows to what is read.
        if (!countSeen && group.intValue > 0) vertices_.reserve(std::min(group.intValue, kMaxReservedVertices));
        if (!countSeen) announced = group.intValue;
        countSeen = true;
        break;
      // The group that opens the extended data is handed back, so that ReadXdata starts with it.
      case 1001:
        filer.UnreadGroup();
        if (ReadXdata(filer) != kFcStatusOk) return kFcStatusReadError;
        break;
      default: break;
    }
  }
  return kFcStatusEnd;
}

// Takes the head's groups until the first VERTEX, then only records, until a SEQEND or another
// record ends the polyline. It starts out heavy, and FinishReadVertices makes it light again if no
// fit points were set aside. A file that ends first answers kFcStatusEnd.
int FcPolyline::ReadDxfHeavy(FcFiler& filer) {
  SetHeavy(true);
  double extrusion[3] = {0.0, 0.0, 1.0};
  double elevation = 0.0;
  double defaultStart = 0.0;
  double defaultEnd = 0.0;
  std::vector<PolylineVertex> dropped;
  bool inVertices = false;
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    // A VERTEX or SEQEND name is accepted in a 100 group as well as in a 0 group; other 100 groups
    // are subclass markers and do not end the head.
    if (group.type == 0 || (group.type == 100 && (EqualsNoCase(TextOf(group), "VERTEX") ||
                                                  EqualsNoCase(TextOf(group), "SEQEND")))) {
      const std::string_view name = TextOf(group);
      if (EqualsNoCase(name, "VERTEX")) {
        inVertices = true;
        if (ReadDxfVertex(filer, defaultStart, defaultEnd, dropped) != kFcStatusOk) return kFcStatusReadError;
        continue;
      }
      if (EqualsNoCase(name, "SEQEND")) {
        if (ReadDxfSeqend(filer) != kFcStatusOk) return kFcStatusReadError;
      } else {
        EndDxfVerticesWithoutSeqend(filer);
      }
      // Tested only after the vertex records have been gone through, so that the filer is not left
      // among the vertices of a polyline that is turned down.
      if ((flags_ & kPolyline3dOrMesh) != 0) return -1;
      // Comes before placing, because it may turn fit points into the polyline's vertices, and
      // those have to be mapped too.
      FinishReadVertices(dropped);
      PlaceReadVertices(extrusion, elevation);
      return kFcStatusOk;
    }
    if (inVertices) continue;
    if (IsHeadGroup(group.type)) {
      if (const int common = ReadHeadGroup(*this, filer, group); common != kFcStatusOk) return common;
      continue;
    }
    switch (group.type) {
      case 40: if (Finite(group.realValue)) defaultStart = group.realValue; break;
      case 41: if (Finite(group.realValue)) defaultEnd = group.realValue; break;
      case 70: flags_ = group.intValue; break;
      case 75: curveType_ = HeavyCurveType(group.intValue); break;
      // The head's point gives the plane's elevation alone.
      case 10: elevation = group.z; break;
      case 210:
        TakeExtrusionGroup(group, extrusion);
        break;
      case 1001:
        filer.UnreadGroup();
        if (ReadXdata(filer) != kFcStatusOk) return kFcStatusReadError;
        break;
      default: break;
    }
  }
  return kFcStatusEnd;
}

// Sorts one vertex read by the polyline's flags, which must be set by then. Of a spline fit with 4
// frame vertices and 25 fit points, the 4 go to vertices_, while the 25 go to dropped and their
// handles to readFitHandles_, in file order. When both fit flags are set, the spline rule wins.
void FcPolyline::KeepOrDropReadVertex(const PolylineVertex& vertex, std::int32_t vertexFlags,
                                      std::vector<PolylineVertex>& dropped) {
  const FcPoint2d point{vertex.x, vertex.y};
  if ((flags_ & kPolylineSplineFit) != 0) {
    if (vertexFlags == kVertexSplineFit) {
      readFitHandles_.push_back(vertex.handle);
      dropped.push_back(vertex);
      return;
    }
    AppendReadVertex(vertex.handle, point, vertex.startWidth, vertex.endWidth, vertex.bulge);
    return;
  }
  if ((flags_ & kPolylineCurveFit) != 0) {
    // Every record of a curve fit is a fit vertex, those on the frame
    // included; the frame itself is never written and keeps no handle. A
    // frame vertex may carry the tangent bit; only the bit of a point the
    // fit made sets it apart.
    readFitHandles_.push_back(vertex.handle);
    if ((vertexFlags & kVertexCurveFit) != 0) {
      dropped.push_back(vertex);
      return;
    }
    AppendReadVertex(0, point, vertex.startWidth, vertex.endWidth, vertex.bulge);
    return;
  }
  // Without a fit, vertexFlags play no part and the vertex is kept as it is.
  AppendVertexCopy(vertex);
}

void FcPolyline::FinishReadVertices(std::vector<PolylineVertex>& dropped) {
  // A fit given without its own vertices keeps the points it drew, as a
  // polyline of its own.
  if (vertices_.empty()) {
    for (const PolylineVertex& v : dropped) AppendReadVertex(v.handle, {v.x, v.y}, v.startWidth, v.endWidth, v.bulge);
    dropped.clear();
  }
  // With 4 vertices kept and 25 dropped the polyline stays heavy. With none kept, the 25 become
  // its vertices and it turns light, as does an unfitted one, for which nothing was dropped.
  if (dropped.empty()) MakeLightweight();
}

// Reads one VERTEX up to the next 0 group, which goes back to the filer for ReadDxfHeavy. The
// head's widths serve as defaults when positive: with a head 40 of 2, a vertex without its own 40
// starts 2 wide. A file that ends inside the record gives kFcStatusEnd, which the caller turns
// into a read error.
int FcPolyline::ReadDxfVertex(FcFiler& filer, double defaultStart, double defaultEnd,
                              std::vector<PolylineVertex>& dropped) {
  FcGraph* graph = filer.GetGraph();
  PolylineVertex vertex;
  vertex.startWidth = defaultStart > 0.0 ? defaultStart : 0.0;
  vertex.endWidth = defaultEnd > 0.0 ? defaultEnd : 0.0;
  std::int32_t vertexFlags = 0;
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    switch (group.type) {
      case 0: {
        filer.UnreadGroup();
        if (vertex.handle == 0) vertex.handle = NextSeedHandle(graph);
        KeepOrDropReadVertex(vertex, vertexFlags, dropped);
        return kFcStatusOk;
      }
      case 5:
        vertex.handle = group.handle;
        // Keeps a handle the file already uses from being given to a later vertex that comes
        // without a 5 group.
        RaiseSeedPast(graph, group.handle);
        break;
      case 10:
        if (!Finite(group.x) || !Finite(group.y)) return kFcStatusReadError;
        vertex.x = group.x;
        vertex.y = group.y;
        break;
      case 40:
      case 41:
      case 42:
        if (!Finite(group.realValue)) return kFcStatusReadError;
        if (group.type == 42) {
          vertex.bulge = group.realValue;
        } else {
          (group.type == 40 ? vertex.startWidth : vertex.endWidth) = std::fabs(group.realValue);
        }
        break;
      case 70: vertexFlags = group.intValue; break;
      default: break;
    }
  }
  return kFcStatusEnd;
}

int FcPolyline::ReadDxfSeqend(FcFiler& filer) { return ReadDxfSeqendRecord(filer, seqendHandle_, seqendXdata_); }

// For a fitted polyline this is the head alone; the vertices follow through WriteDwgHandles and
// WriteDwgSubRecords. The light form holds everything here. The field order is the one ReadDwgData
// and ReadDwgLightweight expect.
void FcPolyline::WriteDwgData(FcFilerDwg& filer) {
  if (IsFitted()) {
    EnsureFit(filer.GetGraph());
    filer.WriteBitShort(static_cast<std::int16_t>(flags_ & 0xFFFF));
    filer.WriteBitShort(static_cast<std::int16_t>(curveType_));
    filer.WriteBitDouble(vertices_.empty() ? 0.0 : vertices_.front().startWidth);
    filer.WriteBitDouble(vertices_.empty() ? 0.0 : vertices_.front().endWidth);
    // Thickness, elevation and extrusion, in the order they are read. A single 1 bit stands for no
    // thickness, and the last one for an extrusion straight up.
    filer.WriteBit(1);
    filer.WriteBitDouble(0.0);
    filer.WriteBit(1);
    return;
  }
  const bool constant = HasConstantWidth();
  const double width = vertices_.empty() ? 0.0 : vertices_.front().startWidth;
  // The word tells the reader which optional fields follow: 512 closed, 4 one width, 16 bulges, 32
  // widths for each vertex. A closed polyline 2.5 wide throughout with one arc gives 512 + 4 + 16
  // = 532. A constant width of zero sets neither 4 nor 32.
  std::int16_t word = IsClosed() ? 512 : 0;
  if (constant && width > 0.0) word |= 4;
  if (!constant) word |= 32;
  if (std::any_of(vertices_.begin(), vertices_.end(), [](const PolylineVertex& v) { return v.bulge != 0.0; })) {
    word |= 16;
  }
  filer.WriteBitShort(word);
  if ((word & 4) != 0) filer.WriteBitDouble(width);
  filer.WriteBitLong(GetVertexCount());
  if ((word & 16) != 0) filer.WriteBitLong(GetVertexCount());
  if ((word & 32) != 0) filer.WriteBitLong(GetVertexCount());
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    if (i == 0) {
      filer.WriteRawDouble(vertices_[0].x);
      filer.WriteRawDouble(vertices_[0].y);
    } else {
      // Each coordinate is coded against that of the vertex before, so the reader has to supply
      // the same previous point. The first has none and is written in full.
      filer.WriteDefaultDouble(vertices_[i - 1].x, vertices_[i].x);
      filer.WriteDefaultDouble(vertices_[i - 1].y, vertices_[i].y);
    }
  }
  if ((word & 16) != 0) {
    for (const PolylineVertex& v : vertices_) filer.WriteBitDouble(v.bulge);
  }
  if ((word & 32) != 0) {
    for (const PolylineVertex& v : vertices_) {
      filer.WriteBitDouble(v.startWidth);
      filer.WriteBitDouble(v.endWidth);
    }
  }
}

// For a heavy polyline only the head is read here. Its widths are read past, since each vertex
// record brings its own, and the vertices arrive with ReadDwgSubRecords.
int FcPolyline::ReadDwgData(FcFilerDwg& filer) {
  // Releases before 2000 number the lightweight record as a class of
  // their own; 3D polylines and meshes have a class of their own here.
  const DwgObjectType type = GetDwgType();
  seqendHandle_ = 0;
  Reset();
  flags_ = 0;
  if (type != kDwgTypeHeavy) return ReadDwgLightweight(filer);
  SetHeavy(true);
  std::int16_t flags = 0;
  std::int16_t curveType = 0;
  double ignored = 0.0;
  ReadPlane plane;
  if (!filer.ReadBitShort(flags) || !filer.ReadBitShort(curveType) || !filer.ReadBitDouble(ignored) ||
      !filer.ReadBitDouble(ignored) || !filer.ReadThickness(ignored) || !filer.ReadBitDouble(plane.elevation) ||
      !filer.ReadExtrusion(plane.extrusion)) {
    return kFcStatusReadError;
  }
  // Through the unsigned type a set top bit stays a single bit; widened directly, -32768 would set
  // all the upper bits of flags_ as well.
  flags_ = static_cast<std::uint16_t>(flags);
  curveType_ = HeavyCurveType(curveType);
  FcMatrix2d plan;
  // There are no vertices to map yet, so the plane is kept until ReadDwgSubRecords has them, and
  // only when it gives a matrix.
  if (PlanViewMatrix(plane.extrusion, plane.elevation, plan)) readPlane_ = std::make_unique<ReadPlane>(plane);
  return kFcStatusOk;
}

// The optional fields come in the order 4, 8, 2, 1, which is not that of their bits, and then the
// counts, points, bulges and widths. A field whose bit is set must be read even when its value is
// not used, or all that follows would be read from the wrong place.
int FcPolyline::ReadDwgLightweight(FcFilerDwg& filer) {
  std::int16_t word = 0;
  if (!filer.ReadBitShort(word)) return kFcStatusReadError;
  flags_ = (word & 512) != 0 ? kPolylineClosed : 0;
  double width = 0.0;
  double ignored = 0.0;
  double elevation = 0.0;
  double extrusion[3] = {0.0, 0.0, 1.0};
  if ((word & 4) != 0 && !filer.ReadBitDouble(width)) return kFcStatusReadError;
  if ((word & 8) != 0 && !filer.ReadBitDouble(elevation)) return kFcStatusReadError;
  if ((word & 2) != 0 && !filer.ReadBitDouble(ignored)) return kFcStatusReadError;
  if ((word & 1) != 0 && !filer.Read3BitDouble(extrusion)) return kFcStatusReadError;
  std::int32_t count = 0;
  std::int32_t bulges = 0;
  std::int32_t widths = 0;
  if (!filer.ReadBitLong(count) || count < 0) return kFcStatusReadError;
  if ((word & 16) != 0 && !filer.ReadBitLong(bulges)) return kFcStatusReadError;
  if ((word & 32) != 0 && !filer.ReadBitLong(widths)) return kFcStatusReadError;
  if (!Finite(width)) return kFcStatusReadError;
  // The counts are used as vertex indices below, so they are held to the vertices there are: with
  // 4 vertices a count of 9 becomes 4, and -1 becomes 0.
  bulges = std::clamp(bulges, 0, count);
  widths = std::clamp(widths, 0, count);
  vertices_.reserve(static_cast<std::size_t>(std::min(count, kMaxReservedVertices)));
  FcPoint2d previous;
  for (std::int32_t i = 0; i < count; ++i) {
    FcPoint2d point;
    bool read = false;
    // Before version 2000 each point is stored in full. From then on only the first is, and the
    // others are read against the point before, which is why previous is updated in each round.
    if (filer.GetVersion() < FcFilerDwg::kVersion2000) {
      read = filer.ReadRawDouble(point.x) && filer.ReadRawDouble(point.y);
    } else if (i == 0) {
      read = filer.ReadRawDouble(point.x) && filer.ReadRawDouble(point.y);
    } else {
      read = filer.ReadDefaultDouble(previous.x, point.x) && filer.ReadDefaultDouble(previous.y, point.y);
    }
    if (!read || !Finite(point.x) || !Finite(point.y)) return kFcStatusReadError;
    PolylineVertex vertex;
    vertex.x = point.x;
    vertex.y = point.y;
    vertex.startWidth = vertex.endWidth = std::fabs(width);
    // As in DXF, the lightweight record's vertices take no handles.
    AppendVertexWithoutHandle(vertex);
    previous = point;
  }
  for (std::int32_t i = 0; i < bulges; ++i) {
    double bulge = 0.0;
    if (!filer.ReadBitDouble(bulge) || !Finite(bulge)) return kFcStatusReadError;
    vertices_[static_cast<std::size_t>(i)].bulge = bulge;
  }
  for (std::int32_t i = 0; i < widths; ++i) {
    double start = 0.0;
    double end = 0.0;
    if (!filer.ReadBitDouble(start) || !filer.ReadBitDouble(end) || !Finite(start) || !Finite(end)) {
      return kFcStatusReadError;
    }
    // Replaces the common width each vertex was given above; vertices beyond the widths count keep
    // that one.
    SetVertexWidths(i, start, end);
  }
  PlaceReadVertices(extrusion, elevation);
  return kFcStatusOk;
}

// Names the ends of the chain that WriteDwgSubRecords writes: from the first frame vertex of a
// spline fit, or the first fit point of a curve fit, to the last fit point. The SEQEND handle is
// settled here, and WriteDwgSubRecords uses it as it stands, so this has to run first.
void FcPolyline::WriteDwgHandles(FcFilerDwg& filer, FcHandle, FcHandle, FcHandle) {
  if (!IsFitted()) return;
  EnsureFit(filer.GetGraph());
  if (seqendHandle_ == 0) seqendHandle_ = NextSeedHandle(filer.GetGraph());
  const bool spline = (flags_ & kPolylineSplineFit) != 0;
  const std::vector<PolylineVertex>& firstList = spline ? vertices_ : fitVertices_;
  const FcHandle first = firstList.empty() ? 0 : firstList.front().handle;
  const FcHandle last = fitVertices_.empty() ? first : fitVertices_.back().handle;
  WriteDwgVertexHandles(filer, first, last, seqendHandle_);
}

int FcPolyline::ReadDwgHandles(FcFilerDwg& filer, FcHandle& extra1, FcHandle& extra2, FcHandle&) {
  if (GetDwgType() != kDwgTypeHeavy) return kFcStatusOk;
  return ReadDwgVertexHandles(filer, GetHandle(), extra1, extra2, seqendHandle_);
}

int FcPolyline::WriteDwgSubRecords(FcFilerDwg& filer) {
  if (GetDwgType() != kDwgTypeHeavy) return kFcStatusNoDwgForm;
  EnsureFit(filer.GetGraph());
  struct Record {
    const PolylineVertex* vertex;
    std::int32_t flags;
  };
  // Holds pointers into vertices_ and fitVertices_, so neither list may change until the loop is
  // done. One list for both lets the links run on from the last frame vertex to the first fit
  // point.
  std::vector<Record> records;
  if ((flags_ & kPolylineSplineFit) != 0) {
    for (const PolylineVertex& v : vertices_) records.push_back({&v, kVertexSplineFrame});
  }
  for (const PolylineVertex& v : fitVertices_) records.push_back({&v, v.flags});
  Fc2DVertex vertex;
  vertex.CopyProperties(this);
  vertex.SetPaperSpace(GetPaperSpace());
  // Lives until the method returns, so it covers the SEQEND record as well as the vertices.
  FcDwgOwnerOverride owner(filer, GetHandle());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const PolylineVertex& v = *records[i].vertex;
    vertex.SetHandle(v.handle);
    vertex.x = v.x;
    vertex.y = v.y;
    vertex.startWidth = v.startWidth;
    vertex.endWidth = v.endWidth;
    vertex.bulge = v.bulge;
    vertex.flags = static_cast<std::uint8_t>(records[i].flags);
    const FcHandle previous = i > 0 ? records[i - 1].vertex->handle : 0;
    const FcHandle next = i + 1 < records.size() ? records[i + 1].vertex->handle : 0;
    vertex.WriteDwg(filer, previous, next, 0, 0, 0);
  }
  // The vertex is a local that stood in for each record in turn; its handle must not stay with the
  // layer once it is gone.
  if (vertex.GetLayer() != nullptr) vertex.GetLayer()->RemoveEntityHandle(&vertex);
  WriteDwgSeqendRecord(filer, *this, seqendHandle_, seqendXdata_);
  return kFcStatusOk;
}

// Follows the chain from first by each record's next handle, until last or a zero handle. A first
// of 0 reads no vertices and leaves an empty light polyline. A handle that leads to no vertex
// record fails the read.
int FcPolyline::ReadDwgSubRecords(FcFilerDwg& filer, FcHandle first, FcHandle last) {
  if (GetDwgType() != kDwgTypeHeavy) return kFcStatusNoDwgForm;
  std::vector<PolylineVertex> dropped;
  std::unordered_set<FcHandle> visited;
  FcHandle current = first;
  while (current != 0) {
    // A chain that comes back to a record already read would never end.
    if (!visited.insert(current).second) return kFcStatusReadError;
    std::int64_t size = 0;
    std::int16_t type = 0;
    const std::int64_t offset = filer.SeekObject(current, size, type);
    if (offset <= 0 || type != Fc2DVertex::kDwgType) return kFcStatusReadError;
    Fc2DVertex vertex;
    vertex.SetHandle(current);
    FcHandle previous = 0;
    FcHandle next = 0;
    FcHandle e1 = 0;
    FcHandle e2 = 0;
    FcHandle e3 = 0;
    const int result = vertex.ReadDwg(filer, size, offset, previous, next, e1, e2, e3);
    // Done before the result is looked at, so that a failed read leaves no handle of this local
    // with the layer either.
    if (vertex.GetLayer() != nullptr) vertex.GetLayer()->RemoveEntityHandle(&vertex);
    if (result != kFcStatusOk) return kFcStatusReadError;
    PolylineVertex read;
    read.x = vertex.x;
    read.y = vertex.y;
    // The vertex stores the handle claimed for it, while the walk goes on by the handles in the
    // file, which are the ones that link the records.
    read.handle = ClaimedRecordHandle(filer, current, "VERTEX");
    read.startWidth = vertex.startWidth;
    read.endWidth = vertex.endWidth;
    read.bulge = vertex.bulge;
    const std::int32_t vertexFlags = vertex.flags;
    if ((flags_ & (kPolylineCurveFit | kPolylineSplineFit)) != 0) {
      KeepOrDropReadVertex(read, vertexFlags, dropped);
    } else {
      AppendReadVertex(read.handle, {read.x, read.y}, read.startWidth, read.endWidth, read.bulge);
    }
    // Tested after the vertex has been taken, so that last itself is included and its next handle
    // is not followed.
    if (current == last) break;
    current = next;
  }
  FinishReadVertices(dropped);
  // Moving the plane out clears readPlane_, so it is applied once only. As in DXF, this waits for
  // FinishReadVertices, which may still add vertices.
  if (const std::unique_ptr<ReadPlane> plane = std::move(readPlane_)) PlaceReadVertices(plane->extrusion, plane->elevation);
  // Uses the SEQEND handle as the file gave it, so it has to come before the claim below, which
  // may put another in its place.
  ReadDwgSeqendXdata(filer, seqendHandle_, seqendXdata_);
  if (seqendHandle_ != 0) seqendHandle_ = ClaimedRecordHandle(filer, seqendHandle_, "SEQEND");
  return kFcStatusOk;
}
