/*
 * Reads and writes 3D polylines, polygon meshes and polyface meshes as DXF and DWG. In DXF one
 * pass of ReadDxf takes the head, its VERTEX records and the SEQEND. In DWG the steps are separate
 * and ordered: ReadDwgData sets the flags, ReadDwgHandles the SEQEND handle, and ReadDwgSubRecords
 * relies on both while it follows the vertex chain. Each DWG vertex passes through a temporary
 * Fc3DVertex. On writing, markers, record types and flag bits are derived from the header flags,
 * so the vertices agree with the kind of their polyline.
 */
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "core/resbuf.h"
#include "core/resbuf_text.h"
#include "database/block_markers.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/system_var_access.h"
#include "entities/polylines/heavy_polyline_records.h"
#include "entities/polylines/polyline_3d.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

constexpr DwgObjectType kDwgVertex3d = 11;
constexpr DwgObjectType kDwgVertexMesh = 12;
constexpr DwgObjectType kDwgVertexPolyface = 13;
constexpr DwgObjectType kDwgFaceRecord = 14;

// A face corner is a 16-bit vertex number. One beyond that range names no
// vertex the record can hold: it keeps naming none, with its sign, which
// hides or shows the edge from it.
std::int16_t CornerOf(std::int32_t value, FcFiler& filer) {
  constexpr std::int32_t kLowest = std::numeric_limits<std::int16_t>::min();
  constexpr std::int32_t kHighest = std::numeric_limits<std::int16_t>::max();
  if (value >= kLowest && value <= kHighest) return static_cast<std::int16_t>(value);
  // A plain cast would turn 40000 into -25536 and so hide a visible edge. Here 40000 becomes 32767
  // and -40000 becomes -32767, and the change is counted as a repair.
  filer.CountRepair(FcPolyline3d::kRecordName);
  return static_cast<std::int16_t>(value < 0 ? -kHighest : kHighest);
}

// The VERTEX records of 3D polylines and meshes in DWG files, made only as
// temporary records by the reader and writer of their polyline.
class Fc3DVertex : public FcEntity {
 public:
  explicit Fc3DVertex(DwgObjectType type) {
    SetRecordName("VERTEX");
    SetKind(kEntityVertex);
    SetDwgType(type);
  }
  FcEntity* Clone() const override { return nullptr; }
  FcEntity* CloneFromOtherGraph(FcGraph&) const override { return nullptr; }
  void Transform(const FcMatrix2d&) override {}
  void GetGripPoints(FcPoint2dArray&) override {}
  void GetSnapSegments(int, const FcPoint2d&, int, const FcMatrix2d&, GeomSegmentList&) override {}

  void WriteDwgData(FcFilerDwg& filer) override {
    // The DWG type given to the constructor selects the layout: a face record is four corner
    // numbers, without flags or point. ReadDwgData has to take the same branch.
    if (GetDwgType() == kDwgFaceRecord) {
      for (std::int16_t corner : vertex.face) filer.WriteBitShort(corner);
      return;
    }
    filer.WriteRawByte(static_cast<std::uint8_t>(vertex.flags & 0xFF));
    filer.WriteBitDouble(vertex.x);
    filer.WriteBitDouble(vertex.y);
    filer.WriteBitDouble(vertex.z);
  }

  int ReadDwgData(FcFilerDwg& filer) override {
    if (GetDwgType() == kDwgFaceRecord) {
      for (std::int16_t& corner : vertex.face) {
        if (!filer.ReadBitShort(corner)) return kFcStatusReadError;
      }
      // The record has no flags byte, so its type alone marks it as a face.
      vertex.flags = kVertexFaceRecord;
      return kFcStatusOk;
    }
    std::uint8_t flags = 0;
    double point[3] = {};
    if (!filer.ReadRawChar(flags) || !filer.Read3BitDouble(point)) return kFcStatusReadError;
    // A NaN or infinite coordinate refuses the record, and with it the reading of the whole
    // polyline.
    if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2])) return kFcStatusReadError;
    vertex.flags = flags;
    vertex.x = point[0];
    vertex.y = point[1];
    vertex.z = point[2];
    return kFcStatusOk;
  }

  Polyline3dVertex vertex;
};

// The bits a vertex of each kind carries whatever its record said.
std::int32_t KindBits(std::int32_t polylineFlags, bool faceRecord) {
  // A polyface's points carry 128 and 64, together 192, and its faces 128 alone; IsFaceRecord
  // tells them apart by exactly this.
  if ((polylineFlags & kPolylinePolyface) != 0) return faceRecord ? kVertexFaceRecord : kVertexFaceRecord | kVertexMesh;
  if ((polylineFlags & kPolylineMesh) != 0) return kVertexMesh;
  return kVertex3d;
}

}  // namespace

const char* FcPolyline3d::SubclassMarker() const {
  if (IsPolyface()) return "AcDbPolyFaceMesh";
  return IsMesh() ? "AcDbPolygonMesh" : "AcDb3dPolyline";
}

const char* FcPolyline3d::VertexMarker(const Polyline3dVertex& vertex) const {
  if (IsPolyface()) return vertex.IsFaceRecord() ? "AcDbFaceRecord" : "AcDbPolyFaceMeshVertex";
  return IsMesh() ? "AcDbPolygonMeshVertex" : "AcDb3dPolylineVertex";
}

DwgObjectType FcPolyline3d::VertexDwgType(const Polyline3dVertex& vertex) const {
  if (IsPolyface()) return vertex.IsFaceRecord() ? kDwgFaceRecord : kDwgVertexPolyface;
  return IsMesh() ? kDwgVertexMesh : kDwgVertex3d;
}

std::int32_t FcPolyline3d::VertexFlagsFor(const Polyline3dVertex& vertex) const {
  const bool face = IsPolyface() && vertex.IsFaceRecord();
  // A face record goes out with 128 and nothing else. Other vertices keep their own bits and gain
  // those of the kind: a spline-fit vertex (8) of a 3D polyline is written as 40.
  return face ? kVertexFaceRecord : (vertex.flags | KindBits(flags_, false));
}

// Written also without vertices, as a file may give it: the saved file
// opens with every entity the drawing held.
int FcPolyline3d::WriteDxf(FcFiler& filer) {
  FcEntity::WriteDxf(filer);
  filer.WriteString(100, SubclassMarker());
  filer.WriteInt(66, 1);
  filer.WriteReal(10, 0.0);
  filer.WriteReal(20, 0.0);
  filer.WriteReal(30, 0.0);
  filer.WriteInt(70, flags_);
  std::int32_t counts[4] = {counts_[0], counts_[1], counts_[2], counts_[3]};
  if (IsPolyface()) {
    // Readers check the counts of a polyface against its records.
    const int points = static_cast<int>(PointVertices().size());
    // Counted from the records themselves, into the local array, so counts_ stays as it was. Eight
    // points and six faces give 71 = 8 and 72 = 6.
    counts[0] = points;
    counts[1] = GetVertexCount() - points;
  }
  for (int k = 0; k < 4; ++k) {
    // A zero is left out; counts_ starts at 0, so a newly made entity reads it back the same.
    if (counts[k] != 0) filer.WriteInt(71 + k, counts[k]);
  }
  if (surfaceType_ != 0) filer.WriteInt(75, surfaceType_);
  return kFcStatusOk;
}

void FcPolyline3d::WriteDxfSubRecords(FcFiler& filer) {
  for (const Polyline3dVertex& v : vertices_) WriteDxfVertex(filer, v);
  // AppendVertex takes no SEQEND handle for a vertex that brought its own, so one may still be
  // missing here.
  if (seqendHandle_ == 0) seqendHandle_ = NextSeedHandle(filer.GetGraph());
  WriteDxfSeqendRecord(filer, *this, seqendHandle_, seqendXdata_);
}

void FcPolyline3d::WriteDxfVertex(FcFiler& filer, const Polyline3dVertex& vertex) const {
  filer.WriteString(0, "VERTEX");
  filer.WriteHandle(5, vertex.handle);
  // The polyline is the owner of its vertices, and they are written on its layer.
  filer.WriteHandle(330, GetHandle());
  filer.WriteString(100, "AcDbEntity");
  filer.WriteString(8, LayerNameOf(*this));
  filer.WriteString(100, "AcDbVertex");
  filer.WriteString(100, VertexMarker(vertex));
  filer.WriteReal(10, vertex.x);
  filer.WriteReal(20, vertex.y);
  filer.WriteReal(30, vertex.z);
  filer.WriteInt(70, VertexFlagsFor(vertex));
  if (!IsPolyface() || !vertex.IsFaceRecord()) return;
  for (int k = 0; k < 4; ++k) {
    if (vertex.face[k] != 0) filer.WriteInt(71 + k, vertex.face[k]);
  }
}

int FcPolyline3d::ReadDxf(FcFiler& filer) {
  FcResBuf group;
  const int common = ReadDxfCommon(filer, group);
  // A record without subclass markers holds its handle and common data
  // among its own groups, and is on layer 0 unless it names another.
  const bool markers = common != kFcStatusNoSubclass;
  if (!markers) SetLayerName("0");
  if (markers && (common != kFcStatusOk || group.type != 100)) return kFcStatusEnd;
  vertices_.clear();
  seqendHandle_ = 0;
  seqendXdata_.Clear();
  // Gathered here and handed to SetFlags at the end. Until then IsMesh and IsPolyface answer from
  // the old flags, so nothing read on the way may depend on them.
  std::int32_t flags = 0;
  bool inVertices = false;
  while (filer.ReadGroup(group)) {
    if (group.type == 0) {
      // ReadDxfVertex puts back the group 0 that ended it, so each following record name arrives
      // here.
      const std::string_view name = TextOf(group);
      if (EqualsNoCase(name, "VERTEX")) {
        inVertices = true;
        if (ReadDxfVertex(filer) != kFcStatusOk) return kFcStatusReadError;
        continue;
      }
      if (!EqualsNoCase(name, "SEQEND")) {
        // A record name other than VERTEX or SEQEND also closes the vertex list, so a file without
        // a SEQEND still gives its polyline.
        EndDxfVerticesWithoutSeqend(filer);
      } else if (ReadDxfSeqend(filer) != kFcStatusOk) {
        return kFcStatusReadError;
      }
      // A SEQEND the file gave no handle takes one now, as vertices do, so
      // that saving does not take one from the seed each time.
      if (seqendHandle_ == 0) seqendHandle_ = NextSeedHandle(filer.GetGraph());
      // Only the records that are not 2D polylines are read here.
      if ((flags & (kPolyline3d | kPolylineMesh | kPolylinePolyface)) == 0) return -1;
      SetFlags(flags);
      return kFcStatusOk;
    }
    if (inVertices) continue;
    // With markers the record's handle came before them.
    if (IsHeadGroup(group.type) && !(markers && group.type == 5)) {
      if (const int head = ReadHeadGroup(*this, filer, group); head != kFcStatusOk) return head;
      continue;
    }
    switch (group.type) {
      case 70: flags = group.intValue; break;
      case 71:
      case 72:
      case 73:
      case 74: counts_[group.type - 71] = group.intValue; break;
      case 75: surfaceType_ = group.intValue; break;
      case 1001:
        // Put back so that ReadXdata starts at the application name itself.
        filer.UnreadGroup();
        if (ReadXdata(filer) != kFcStatusOk) return kFcStatusReadError;
        break;
      default: break;
    }
  }
  // Input that stops before another record name leaves the flags unset and is reported as the end,
  // not as success.
  return kFcStatusEnd;
}

int FcPolyline3d::ReadDxfVertex(FcFiler& filer) {
  FcGraph* graph = filer.GetGraph();
  Polyline3dVertex vertex;
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    switch (group.type) {
      case 0:
        // A VERTEX has no end mark of its own: the next record's group 0 ends it, and ReadDxf
        // needs that group to see what follows.
        filer.UnreadGroup();
        if (vertex.handle == 0) vertex.handle = NextSeedHandle(graph);
        // Added directly, not by AppendVertex: the handles here come from the filer's drawing, and
        // the SEQEND may still bring its own.
        vertices_.push_back(vertex);
        return kFcStatusOk;
      case 5:
        vertex.handle = group.handle;
        // Moves the seed on so that a handle taken later does not repeat one the file already
        // uses.
        RaiseSeedPast(graph, group.handle);
        break;
      case 10:
        if (!std::isfinite(group.x) || !std::isfinite(group.y) || !std::isfinite(group.z)) return kFcStatusReadError;
        vertex.x = group.x;
        vertex.y = group.y;
        vertex.z = group.z;
        break;
      case 70: vertex.flags = group.intValue; break;
      case 71:
      case 72:
      case 73:
      case 74:
        // Groups 71 to 74 fill face[0] to face[3] whatever the kind, since the head's flags are
        // not set yet.
        vertex.face[group.type - 71] = CornerOf(group.intValue, filer);
        break;
      default: break;
    }
  }
  return kFcStatusEnd;
}

int FcPolyline3d::ReadDxfSeqend(FcFiler& filer) { return ReadDxfSeqendRecord(filer, seqendHandle_, seqendXdata_); }

// 3D polylines: a byte of spline bits (1 quadratic, 2 cubic) and a byte of
// which bit 1 closes it. Polyfaces: the vertex and face counts. Meshes:
// flags, surface type, the two counts and the two densities.
void FcPolyline3d::WriteDwgData(FcFilerDwg& filer) {
  if (IsPolyface()) {
    // As in DXF, the counts come from the records held, not from counts_.
    const int points = static_cast<int>(PointVertices().size());
    filer.WriteBitShort(static_cast<std::int16_t>(points));
    filer.WriteBitShort(static_cast<std::int16_t>(GetVertexCount() - points));
    return;
  }
  if (IsMesh()) {
    filer.WriteBitShort(static_cast<std::int16_t>(flags_));
    filer.WriteBitShort(static_cast<std::int16_t>(surfaceType_));
    for (std::int32_t count : counts_) filer.WriteBitShort(static_cast<std::int16_t>(count));
    return;
  }
  std::uint8_t spline = 0;
  // Surface type 5 is written as 1 and the others as 2, which ReadDwgData turns back into 5 and 6.
  if ((flags_ & 4) != 0) spline = surfaceType_ == 5 ? 1 : 2;
  filer.WriteRawByte(spline);
  filer.WriteRawByte(static_cast<std::uint8_t>(flags_ & 1));
}

int FcPolyline3d::ReadDwgData(FcFilerDwg& filer) {
  vertices_.clear();
  seqendHandle_ = 0;
  // The data do not name their kind, so the DWG type must be set before this call; it selects what
  // is read.
  const DwgObjectType type = GetDwgType();
  if (type == kDwgTypePolyface) {
    std::int16_t points = 0;
    std::int16_t faces = 0;
    if (!filer.ReadBitShort(points) || !filer.ReadBitShort(faces)) return kFcStatusReadError;
    counts_[0] = points;
    counts_[1] = faces;
    SetFlags(kPolylinePolyface);
    return kFcStatusOk;
  }
  if (type == kDwgTypeMesh) {
    std::int16_t values[6] = {};
    for (std::int16_t& value : values) {
      if (!filer.ReadBitShort(value)) return kFcStatusReadError;
    }
    surfaceType_ = values[1];
    for (int k = 0; k < 4; ++k) counts_[k] = values[2 + k];
    // The short is widened without its sign: -32752 becomes 32784 instead of setting the upper 16
    // bits. The mesh bit is added so that the flags agree with the record type whatever the file
    // stored.
    SetFlags(static_cast<std::uint16_t>(values[0]) | kPolylineMesh);
    return kFcStatusOk;
  }
  if (type != kDwgType3d) return kFcStatusReadError;
  std::uint8_t spline = 0;
  std::uint8_t closed = 0;
  if (!filer.ReadRawChar(spline) || !filer.ReadRawChar(closed)) return kFcStatusReadError;
  std::int32_t flags = kPolyline3d | (closed & 1);
  if ((spline & 3) != 0) {
    flags |= 4;
    // Bit 1 wins when both are set: 1 and 3 give type 5, 2 gives type 6.
    surfaceType_ = (spline & 1) != 0 ? 5 : 6;
  }
  SetFlags(flags);
  return kFcStatusOk;
}

void FcPolyline3d::WriteDwgHandles(FcFilerDwg& filer, FcHandle, FcHandle, FcHandle) {
  if (seqendHandle_ == 0) seqendHandle_ = NextSeedHandle(filer.GetGraph());
  // First vertex, last vertex, SEQEND; a polyline without vertices writes 0 for the first two.
  WriteDwgVertexHandles(filer, vertices_.empty() ? 0 : vertices_.front().handle,
                        vertices_.empty() ? 0 : vertices_.back().handle, seqendHandle_);
}

int FcPolyline3d::ReadDwgHandles(FcFilerDwg& filer, FcHandle& extra1, FcHandle& extra2, FcHandle&) {
  // The first and last vertex handles go out through extra1 and extra2, while the SEQEND's is kept
  // in the entity for ReadDwgSubRecords.
  return ReadDwgVertexHandles(filer, GetHandle(), extra1, extra2, seqendHandle_);
}

int FcPolyline3d::WriteDwgSubRecords(FcFilerDwg& filer) {
  // Lives until the method returns, so the SEQEND is written under the polyline's handle as owner
  // too.
  FcDwgOwnerOverride owner(filer, GetHandle());
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    Fc3DVertex record(VertexDwgType(vertices_[i]));
    record.CopyProperties(this);
    record.SetPaperSpace(GetPaperSpace());
    record.SetHandle(vertices_[i].handle);
    record.vertex = vertices_[i];
    record.vertex.flags = VertexFlagsFor(vertices_[i]);
    // The vertices are linked in list order, with 0 at both ends of the chain.
    const FcHandle previous = i > 0 ? vertices_[i - 1].handle : 0;
    const FcHandle next = i + 1 < vertices_.size() ? vertices_[i + 1].handle : 0;
    record.WriteDwg(filer, previous, next, 0, 0, 0);
    // The record ends with this pass of the loop, so its layer must not keep an entry for it.
    if (record.GetLayer() != nullptr) record.GetLayer()->RemoveEntityHandle(&record);
  }
  WriteDwgSeqendRecord(filer, *this, seqendHandle_, seqendXdata_);
  return kFcStatusOk;
}

int FcPolyline3d::ReadDwgSubRecords(FcFilerDwg& filer, FcHandle first, FcHandle last) {
  std::unordered_set<FcHandle> visited;
  FcHandle current = first;
  while (current != 0) {
    // A chain that comes back to a record already read would never end.
    if (!visited.insert(current).second) return kFcStatusReadError;
    std::int64_t size = 0;
    std::int16_t type = 0;
    const std::int64_t offset = filer.SeekObject(current, size, type);
    // Types 11 to 14 are the vertex records of these kinds. A handle that leads elsewhere or
    // nowhere fails the read.
    if (offset <= 0 || type < kDwgVertex3d || type > kDwgFaceRecord) return kFcStatusReadError;
    Fc3DVertex record(type);
    record.SetHandle(current);
    FcHandle previous = 0;
    FcHandle next = 0;
    FcHandle e1 = 0;
    FcHandle e2 = 0;
    FcHandle e3 = 0;
    const int result = record.ReadDwg(filer, size, offset, previous, next, e1, e2, e3);
    // Done before the result is checked, so that a failed read leaves no entry for the record in
    // its layer either.
    if (record.GetLayer() != nullptr) record.GetLayer()->RemoveEntityHandle(&record);
    if (result != kFcStatusOk) return kFcStatusReadError;
    // The vertex may end up with another handle than the file's; the walk itself goes on by the
    // file's own, in current and next.
    record.vertex.handle = ClaimedRecordHandle(filer, current, "VERTEX");
    // Uses the flags set by ReadDwgData. The record type, not the stored byte, says whether it is
    // a face.
    record.vertex.flags |= KindBits(flags_, type == kDwgFaceRecord);
    vertices_.push_back(record.vertex);
    // The walk ends at the last handle even if that record names a next one, and a next of 0 ends
    // it earlier.
    if (current == last) break;
    current = next;
  }
  // The extended data are looked up under the handle the file gave, so this comes before that
  // handle is claimed and perhaps replaced. A handle of 0 stays 0 until WriteDwgHandles or
  // WriteDxfSubRecords takes one.
  ReadDwgSeqendXdata(filer, seqendHandle_, seqendXdata_);
  if (seqendHandle_ != 0) seqendHandle_ = ClaimedRecordHandle(filer, seqendHandle_, "SEQEND");
  return kFcStatusOk;
}
