#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/finite_or.h"
#include "core/geometry_basics.h"
#include "core/resbuf.h"
#include "core/resbuf_text.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/entity_dxf.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/record_points.h"
#include "database/undo_snapshot_files.h"
#include "entities/dimensions/annotation_style.h"
#include "entities/dimensions/leader.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

// Values from files may be anything; what is not finite reads as the
// fallback, so that no drawing works with NaN.
FcPoint2d FinitePoint(double x, double y, const FcPoint2d& fallback) {
  return std::isfinite(x) && std::isfinite(y) ? FcPoint2d{x, y} : fallback;
}

std::int16_t Flag(const FcResBuf& group) { return group.intValue != 0 ? 1 : 0; }

// The annotation type of a leader that has no annotation.
constexpr std::int16_t kAnnotationNone = 3;

bool ReadFiniteDwgPoint3(FcFilerDwg& filer, FcPoint2d& point) {
  FcPoint2d read;
  if (!ReadDwgPoint3(filer, read)) return false;
  point = FinitePoint(read.x, read.y, {});
  return true;
}

bool SkipBitDoubles(FcFilerDwg& filer, int count) {
  double ignored = 0.0;
  for (int i = 0; i < count; ++i) {
    if (!filer.ReadBitDouble(ignored)) return false;
  }
  return true;
}

// The text or block reference the leader names, while it is still in the
// leader's block: a file must not name what it does not hold. An undo
// snapshot keeps the tie to a text a step took away, which Undo of that
// step puts back.
FcHandle WrittenAnnotation(const FcLeader& leader) {
  const FcHandle handle = leader.GetAnnotationHandle();
  if (SavingGraphSnapshot()) return handle;
  const FcBlock* block = leader.GetBlock();
  if (handle == 0 || block == nullptr || block->GetEntities().FindByHandle(handle) == nullptr) return 0;
  return handle;
}

}  // namespace

int FcLeader::WriteDxf(FcFiler& filer) {
  const FcDimStyle* style = ResolveDimStyle();
  if (style == nullptr) return kFcStatusOk;
  FcEntity::WriteDxf(filer);
  filer.WriteString(100, kSubclassMarker);
  filer.WriteString(3, style->GetName());
  filer.WriteInt(71, arrowhead_);
  filer.WriteInt(72, pathType_);
  filer.WriteInt(73, creationFlag_);
  filer.WriteInt(74, hookDirection_);
  filer.WriteInt(75, hookLine_);
  filer.WriteReal(41, annotationWidth_);
  filer.WriteReal(40, annotationHeight_);
  filer.WriteInt(77, colorField_);
  filer.WriteInt(76, GetVertexCount());
  for (const FcPoint2d& vertex : vertices_) WriteDxfPoint3(filer, 10, vertex);
  if (const FcHandle annotation = WrittenAnnotation(*this); annotation != 0) filer.WriteHandle(340, annotation);
  WriteDxfPoint3(filer, 211, horizontalDirection_);
  WriteDxfPoint3(filer, 212, blockOffset_);
  WriteDxfPoint3(filer, 213, annotationOffset_);
  return kFcStatusOk;
}

int FcLeader::ReadLeaderGroup(FcFiler& filer, const FcResBuf& group) {
  switch (group.type) {
    case 3:
      style_.BindByName(filer, TextOf(group));
      break;
    case 10: AppendVertex(FinitePoint(group.x, group.y, {})); break;
    case 40: annotationHeight_ = FiniteOr(group.realValue, 0.0); break;
    case 41: annotationWidth_ = FiniteOr(group.realValue, 0.0); break;
    case 71: arrowhead_ = Flag(group); break;
    case 72: pathType_ = Flag(group); break;
    case 73: creationFlag_ = static_cast<std::int16_t>(group.intValue); break;
    case 74: hookDirection_ = Flag(group); break;
    case 75: hookLine_ = Flag(group); break;
    // Only room: the vertices themselves count. A file cannot make the
    // reader reserve more than it will plausibly fill.
    case 76:
      if (group.intValue > 0) GrowVertices(std::min<std::size_t>(static_cast<std::size_t>(group.intValue), kMaxAnnouncedVertices));
      break;
    case 77: colorField_ = static_cast<std::int16_t>(group.intValue); break;
    case 211: horizontalDirection_ = FinitePoint(group.x, group.y, {1.0, 0.0}); break;
    case 212: blockOffset_ = FinitePoint(group.x, group.y, {}); break;
    case 213: annotationOffset_ = FinitePoint(group.x, group.y, {}); break;
    case 340:
      annotationHandle_ = group.handle;
      break;
    default: break;
  }
  return kFcStatusOk;
}

int FcLeader::ReadDxf(FcFiler& filer) {
  ClearVertices();
  // What a record that leaves out its annotation type and hook-line flag
  // means, as the same leader's DWG record shows: no annotation and no
  // hook line, not the hook line a new leader is made with.
  creationFlag_ = kAnnotationNone;
  hookLine_ = 0;
  annotationHandle_ = 0;
  std::int32_t announced = -1;
  std::int32_t given = 0;
  const int result =
      ReadEntityDxf(*this, filer, kSubclassMarker, [this, &filer, &announced, &given](const FcResBuf& group) {
        if (group.type == 76) announced = group.intValue;
        if (group.type == 10) ++given;
        return ReadLeaderGroup(filer, group);
      });
  if (result != kFcStatusOk) return result;
  // The vertices that follow tell their count: one they belie is counted as
  // a repair.
  if (announced >= 0 && announced != given) filer.CountRepair("LEADER");
  if (style_.style == nullptr && filer.GetGraph() != nullptr) SetDimStyle(filer.GetGraph()->GetCurrentDimStyle());
  return kFcStatusOk;
}

void FcLeader::WriteDwgData(FcFilerDwg& filer) {
  const bool hook = HookVertexRecreatable();
  filer.WriteBit(0);
  filer.WriteBitShort(creationFlag_);
  filer.WriteBitShort(pathType_);
  filer.WriteBitLong(GetVertexCount() - (hook ? 1 : 0));
  const int hookIndex = hook ? GetVertexCount() - 2 : -1;
  for (int i = 0; i < GetVertexCount(); ++i) {
    if (i != hookIndex) WriteDwgPoint3(filer, vertices_[static_cast<std::size_t>(i)], 0.0);
  }
  // The leader's plane has its origin at the first vertex.
  WriteDwgPoint3(filer, vertices_.empty() ? FcPoint2d{} : vertices_.front(), 0.0);
  WriteDwgPoint3(filer, {0.0, 0.0}, 1.0);
  WriteDwgPoint3(filer, horizontalDirection_, 0.0);
  WriteDwgPoint3(filer, blockOffset_, 0.0);
  WriteDwgPoint3(filer, annotationOffset_, 0.0);
  filer.WriteBitDouble(annotationHeight_);
  filer.WriteBitDouble(annotationWidth_);
  filer.WriteBit(static_cast<std::uint8_t>(hookDirection_ & 1));
  filer.WriteBit(static_cast<std::uint8_t>(arrowhead_ & 1));
  filer.WriteBitShort(colorField_);
  // A hook vertex that a reader would not put back where it was (a leader
  // of another program, or one scaled since) is kept as a vertex of a
  // leader without hook line, so that no reader moves or adds one. A hook
  // of no length (arrows of no size) is the last vertex itself, which a
  // reader puts back nowhere: it keeps its hook line.
  const bool hookLineKept = !HasHookVertex() || hook || HookIsLastVertex();
  filer.WriteBit(static_cast<std::uint8_t>(hookLineKept ? hookLine_ & 1 : 0));
  filer.WriteBit(0);
}

int FcLeader::ReadDwgData(FcFilerDwg& filer) {
  std::uint8_t bit = 0;
  std::int16_t shortValue = 0;
  std::int16_t annotationType = 0;
  std::int16_t pathType = 0;
  std::int32_t count = 0;
  if (!filer.ReadBit(bit) || !filer.ReadBitShort(annotationType) || !filer.ReadBitShort(pathType) ||
      !filer.ReadBitLong(count) || count < 0) {
    return kFcStatusReadError;
  }
  ClearVertices();
  // Each point takes at least six bits: a count the record cannot hold
  // ends in a failed read, never in a large allocation.
  for (std::int32_t i = 0; i < count; ++i) {
    FcPoint2d vertex;
    if (!ReadFiniteDwgPoint3(filer, vertex)) return kFcStatusReadError;
    AppendVertex(vertex);
  }
  // The plane's origin and its extrusion go; release 13 keeps no
  // annotation offset, and releases before 2000 end with the gap.
  FcPoint2d annotationOffset, horizontal, blockOffset, ignored;
  if (!ReadFiniteDwgPoint3(filer, ignored) || !ReadFiniteDwgPoint3(filer, ignored) ||
      !ReadFiniteDwgPoint3(filer, horizontal) || !ReadFiniteDwgPoint3(filer, blockOffset)) {
    return kFcStatusReadError;
  }
  const std::int32_t version = filer.GetVersion();
  if (version >= FcFilerDwg::kVersionR14 && !ReadFiniteDwgPoint3(filer, annotationOffset)) return kFcStatusReadError;
  double height = 0.0;
  double width = 0.0;
  std::uint8_t hookDirection = 0;
  std::uint8_t arrowhead = 0;
  if (!SkipBitDoubles(filer, version < FcFilerDwg::kVersion2000 ? 1 : 0) || !filer.ReadBitDouble(height) ||
      !filer.ReadBitDouble(width) || !filer.ReadBit(hookDirection) || !filer.ReadBit(arrowhead)) {
    return kFcStatusReadError;
  }
  if (version < FcFilerDwg::kVersion2000) {
    if (!filer.ReadBitShort(shortValue) || !SkipBitDoubles(filer, 1) || !filer.ReadBit(bit) || !filer.ReadBit(bit) ||
        !filer.ReadBitShort(shortValue)) {
      return kFcStatusReadError;
    }
  }
  std::int16_t color = 0;
  std::uint8_t hookLine = 0;
  if (!filer.ReadBitShort(color) || !filer.ReadBit(hookLine) || !filer.ReadBit(bit)) return kFcStatusReadError;
  creationFlag_ = annotationType;
  pathType_ = pathType != 0 ? 1 : 0;
  hookLine_ = hookLine & 1;
  colorField_ = color;
  annotationOffset_ = annotationOffset;
  horizontalDirection_ = horizontal;
  blockOffset_ = blockOffset;
  annotationHeight_ = FiniteOr(height, 0.0);
  annotationWidth_ = FiniteOr(width, 0.0);
  hookDirection_ = hookDirection & 1;
  arrowhead_ = arrowhead & 1;
  return kFcStatusOk;
}

void FcLeader::WriteDwgHandles(FcFilerDwg& filer, FcHandle, FcHandle, FcHandle) {
  filer.WriteHandleRef(5, 0, WrittenAnnotation(*this));
  if (style_.handle == 0) ResolveDimStyle();
  filer.WriteHandleRef(5, 0, style_.handle);
}

int FcLeader::ReadDwgHandles(FcFilerDwg& filer, FcHandle&, FcHandle&, FcHandle&) {
  FcHandle annotation = 0;
  FcHandle style = 0;
  if (!filer.ReadHandleRef(annotation, GetHandle()) || !filer.ReadHandleRef(style, GetHandle())) {
    return kFcStatusReadError;
  }
  if (!style_.BindByHandle(filer.GetGraph(), style)) return kFcStatusReadError;
  annotationHandle_ = annotation;
  RecreateHookVertex();
  return kFcStatusOk;
}

std::optional<FcPoint2d> FcLeader::RecreatedHookPoint() {
  FcDimStyle* style = ResolveDimStyle();
  if (style == nullptr || vertices_.empty()) return std::nullopt;
  double size = 0.0;
  {
    FcStyleOverrideScope overrides(style, *this);
    size = style->GetDimAsz() * style->GetDimScale();
  }
  if (!std::isfinite(size)) return std::nullopt;
  const double angle = std::atan2(horizontalDirection_.y, horizontalDirection_.x) + (hookDirection_ == 0 ? kPi : 0.0);
  const FcPoint2d& last = vertices_.back();
  return FcPoint2d{last.x + size * std::cos(angle), last.y + size * std::sin(angle)};
}

bool FcLeader::HookVertexRecreatable() {
  if (!HasHookVertex()) return false;
  const std::optional<FcPoint2d> hook = RecreatedHookPoint();
  if (!hook || IsDifferentPoint(*hook, vertices_[vertices_.size() - 2])) return false;
  // The reader puts back a hook on the last vertex only when the record
  // holds that vertex alone.
  return vertices_.size() == 2 || IsDifferentPoint(*hook, vertices_.back());
}

bool FcLeader::HookIsLastVertex() {
  const std::optional<FcPoint2d> hook = RecreatedHookPoint();
  return hook && !IsDifferentPoint(*hook, vertices_.back());
}

void FcLeader::RecreateHookVertex() {
  if (hookLine_ != 1 || pathType_ != 0) return;
  const std::optional<FcPoint2d> hook = RecreatedHookPoint();
  if (!hook) return;
  if (vertices_.size() > 1 && !IsDifferentPoint(*hook, vertices_.back())) return;
  GrowVertices(1);
  vertices_.insert(vertices_.end() - 1, *hook);
}
