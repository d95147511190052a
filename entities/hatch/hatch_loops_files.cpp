#include <algorithm>
#include <cmath>
#include <limits>

#include "core/resbuf.h"
#include "database/object.h"
#include "entities/hatch/hatch_file_groups.h"
#include "entities/hatch/hatch_loops.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

// The loops' records. Counts read from a DWG file only bound the loops
// that read them: nothing is reserved for a count before its items arrive.
// Those of a DXF file are hints, for its groups tell where each loop and
// its vertices or edges end.

namespace {

constexpr std::int32_t kPathPolyline = 2;
constexpr std::int32_t kPathPixelSize = 4;
// The DXF path flag of a loop of edges: external.
constexpr std::int32_t kDxfEdgePath = 1;

// The loop class the path flags of a file name.
std::unique_ptr<FcHatchEdge> NewLoop(std::int32_t flags) {
  if ((flags & kPathPolyline) != 0) return std::make_unique<FcPLineEdge>();
  return std::make_unique<FcOtherEdge>();
}

// The edges are joined to one another within the points' own precision;
// the tolerance only sets how finely a curved edge is followed.
constexpr double kClosedCheckTolerance = 1e-2;

// A loop whose count its groups belie is kept as read when it is whole,
// counted as a repair; otherwise it is left out, counted as well.
int CountBeliedBy(FcFiler& filer, bool whole) {
  filer.CountRepair("HATCH");
  return whole ? kFcStatusOk : kHatchLoopLeftOut;
}

// Passes over the groups of an edge of an unknown type, up to the next
// edge or what follows the loop's edges; false when the data end first.
bool SkipEdgeGroups(FcFiler& filer) {
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    if (group.type == 0 || group.type == 72 || group.type == 92 || group.type == 97 || group.type == 75) {
      filer.UnreadGroup();
      return true;
    }
  }
  return false;
}

// Passes over the objects a loop was made from, their count in group 97
// and a handle each in group 330, a count they belie counted as a repair;
// the group after them is read into group. False when the data end first.
bool ReadPastBoundaryObjects(FcFiler& filer, FcResBuf& group) {
  std::int32_t expected = -1;
  std::int32_t given = 0;
  for (;;) {
    if (!filer.ReadGroup(group)) return false;
    if (group.type == 97) {
      expected = group.intValue;
    } else if (group.type == 330) {
      ++given;
    } else {
      break;
    }
  }
  if (expected >= 0 && given != expected) filer.CountRepair("HATCH");
  return true;
}

}  // namespace

void FcPLineEdge::WriteDxf(FcFiler& filer) const {
  filer.WriteInt(92, kPathPolyline);
  filer.WriteInt(72, hasBulges_);
  filer.WriteInt(73, closed_);
  filer.WriteInt(93, static_cast<std::int32_t>(vertices_.size()));
  for (const PolylineVertex& v : vertices_) {
    filer.WriteReal(10, v.x);
    filer.WriteReal(20, v.y);
    if (hasBulges_ != 0) filer.WriteReal(42, v.bulge);
  }
  filer.WriteInt(97, 0);
}

int FcPLineEdge::ReadDxf(FcFiler& filer) {
  vertices_.clear();
  hasBulges_ = 0;
  closed_ = 0;
  FcResBuf group;
  std::int32_t count = 0;
  for (;;) {
    if (!filer.ReadGroup(group)) return kFcStatusEnd;
    if (group.type == 93) {
      count = group.intValue;
      break;
    }
    if (group.type == 72) hasBulges_ = group.intValue != 0 ? 1 : 0;
    if (group.type == 73) closed_ = group.intValue != 0 ? 1 : 0;
  }
  for (;;) {
    if (!filer.ReadGroup(group)) return kFcStatusEnd;
    if (group.type != 10) break;
    const FcPoint2d point{group.x, group.y};
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return kFcStatusReadError;
    double bulge = 0.0;
    if (!filer.ReadGroup(group)) return kFcStatusEnd;
    if (group.type == 42) {
      bulge = std::isfinite(group.realValue) ? group.realValue : 0.0;
    } else {
      filer.UnreadGroup();
    }
    AddVertex(point, bulge);
  }
  filer.UnreadGroup();
  if (static_cast<std::size_t>(count) == vertices_.size()) return kFcStatusOk;
  return CountBeliedBy(filer, vertices_.size() >= 2);
}

void FcPLineEdge::WriteDwg(FcFilerDwg& filer) const {
  filer.WriteBit(hasBulges_ != 0 ? 1 : 0);
  filer.WriteBit(closed_ != 0 ? 1 : 0);
  filer.WriteBitLong(static_cast<std::int32_t>(vertices_.size()));
  for (const PolylineVertex& v : vertices_) {
    filer.WriteRawDouble(v.x);
    filer.WriteRawDouble(v.y);
    if (hasBulges_ != 0) filer.WriteBitDouble(v.bulge);
  }
}

int FcPLineEdge::ReadDwg(FcFilerDwg& filer) {
  std::uint8_t bulges = 0;
  std::uint8_t closed = 0;
  std::int32_t count = 0;
  if (!filer.ReadBit(bulges) || !filer.ReadBit(closed) || !filer.ReadBitLong(count) || count < 0) {
    return kFcStatusReadError;
  }
  closed_ = closed;
  for (std::int32_t i = 0; i < count; ++i) {
    FcPoint2d point;
    double bulge = 0.0;
    if (!filer.ReadRawDouble(point.x) || !filer.ReadRawDouble(point.y)) return kFcStatusReadError;
    if (bulges != 0 && !filer.ReadBitDouble(bulge)) return kFcStatusReadError;
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(bulge)) return kFcStatusReadError;
    AddVertex(point, bulge);
  }
  hasBulges_ = bulges != 0 || hasBulges_ != 0 ? 1 : 0;
  return kFcStatusOk;
}

void FcOtherEdge::WriteDxf(FcFiler& filer) const {
  filer.WriteInt(92, kDxfEdgePath);
  filer.WriteInt(93, static_cast<std::int32_t>(edges_.size()));
  for (const auto& edge : edges_) edge->WriteDxf(filer);
  filer.WriteInt(97, 0);
}

int FcOtherEdge::ReadDxf(FcFiler& filer) {
  RemoveAll();
  std::int32_t count = 0;
  const int header = ReadHatchInt(filer, 93, count);
  if (header != kFcStatusOk) return header;
  FcResBuf group;
  std::int32_t read = 0;
  bool unknownEdge = false;
  for (;;) {
    if (!filer.ReadGroup(group)) return kFcStatusEnd;
    if (group.type != 72) break;
    ++read;
    std::unique_ptr<FcHatchEdge> edge = NewHatchEdge(group.intValue);
    if (!edge) {
      // Its groups are not known, so the loop has a gap where it stood.
      unknownEdge = true;
      if (!SkipEdgeGroups(filer)) return kFcStatusEnd;
      continue;
    }
    const int result = edge->ReadDxf(filer);
    if (result != kFcStatusOk) return result;
    AppendFlattened(std::move(edge));
  }
  filer.UnreadGroup();
  if (unknownEdge) {
    filer.CountRepair("HATCH");
    return kHatchLoopLeftOut;
  }
  if (read == count) return kFcStatusOk;
  std::vector<FcPoint2d> points;
  return CountBeliedBy(filer, AppendPoints(kClosedCheckTolerance, points));
}

void FcOtherEdge::WriteDwg(FcFilerDwg& filer) const {
  filer.WriteBitLong(static_cast<std::int32_t>(edges_.size()));
  for (const auto& edge : edges_) {
    filer.WriteRawByte(edge->GetType());
    edge->WriteDwg(filer);
  }
}

int FcOtherEdge::ReadDwg(FcFilerDwg& filer) {
  RemoveAll();
  std::int32_t count = 0;
  if (!filer.ReadBitLong(count) || count < 0) return kFcStatusReadError;
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint8_t type = 0;
    if (!filer.ReadRawChar(type)) return kFcStatusReadError;
    std::unique_ptr<FcHatchEdge> edge = NewHatchEdge(type);
    if (!edge) continue;
    if (edge->ReadDwg(filer) != kFcStatusOk) return kFcStatusReadError;
    if (type != kHatchSplineEdge) AppendFlattened(std::move(edge));
  }
  return kFcStatusOk;
}

void FcHatchEdgeList::WriteDxf(FcFiler& filer) const {
  filer.WriteInt(91, static_cast<std::int32_t>(loops_.size()));
  for (const auto& loop : loops_) loop->WriteDxf(filer);
}

int FcHatchEdgeList::ReadDxf(FcFiler& filer) {
  RemoveAll();
  std::int32_t count = 0;
  const int header = ReadHatchInt(filer, 91, count);
  if (header != kFcStatusOk) return header;
  FcResBuf group;
  std::int32_t read = 0;
  for (;;) {
    if (!ReadPastBoundaryObjects(filer, group)) return kFcStatusEnd;
    if (group.type != 92) break;
    ++read;
    std::unique_ptr<FcHatchEdge> loop = NewLoop(group.intValue);
    const int result = loop->ReadDxf(filer);
    if (result == kHatchLoopLeftOut) continue;
    if (result != kFcStatusOk) return result;
    Append(std::move(loop));
  }
  filer.UnreadGroup();
  if (read != count) filer.CountRepair("HATCH");
  // Loops were given, and none of them is whole.
  return read > 0 && loops_.empty() ? kFcStatusReadError : kFcStatusOk;
}

void FcHatchEdgeList::WriteDwg(FcFilerDwg& filer) const {
  filer.WriteBitLong(static_cast<std::int32_t>(loops_.size()));
  for (const auto& loop : loops_) {
    filer.WriteBitLong(loop->GetType());
    loop->WriteDwg(filer);
    filer.WriteBitLong(0);
  }
}

int FcHatchEdgeList::ReadDwg(FcFilerDwg& filer, bool& pixelSize) {
  RemoveAll();
  std::int32_t count = 0;
  if (!filer.ReadBitLong(count) || count < 0) return -2;
  int handles = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t flags = 0;
    if (!filer.ReadBitLong(flags)) return -2;
    if ((flags & kPathPixelSize) != 0) pixelSize = true;
    std::unique_ptr<FcHatchEdge> loop = NewLoop(flags);
    std::int32_t boundaryObjects = 0;
    if (loop->ReadDwg(filer) != kFcStatusOk || !filer.ReadBitLong(boundaryObjects) || boundaryObjects < 0) return -2;
    if (boundaryObjects > std::numeric_limits<int>::max() - handles) return -2;
    handles += boundaryObjects;
    Append(std::move(loop));
  }
  return handles;
}
