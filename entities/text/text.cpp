#include "entities/text/text.h"

#include <cmath>
#include <new>
#include <utility>

#include "core/code_pages.h"
#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "database/graph.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "entities/entity_clone.h"
#include "entities/geom_segment_ops.h"
#include "entities/point_segment.h"
#include "entities/text/text_style_lookup.h"

namespace {

FcPoint2d Along(const FcPoint2d& point, double angle, double distance) {
  return {point.x + distance * std::cos(angle), point.y + distance * std::sin(angle)};
}

// The style when it is still a record of the drawing's table.
bool IsStyleOf(const FcGraph* graph, const FcTextStyle* style) {
  return graph == nullptr || graph->GetTextStyleList().FindByHandle(style->GetHandle()) == style;
}

}  // namespace

FcText::FcText() : FcText(kRecordName, kEntityText, kDwgType) {}

FcText::FcText(const char* recordName, EntityKind kind, DwgObjectType dwgType) {
  SetRecordName(recordName);
  SetKind(kind);
  SetDwgType(dwgType);
}

FcText::FcText(const FcText& other) : FcText() { Copy(&other); }

FcObject* FcText::Create() { return new (std::nothrow) FcText; }

void FcText::SetText(std::string_view text, int codePage) {
  text_ = text.substr(0, WholeCharactersLength(text, kMaxText, codePage));
}

void FcText::SetHeight(double height) {
  if (height > 0.0) height_ = height;
}

void FcText::SetWidthFactor(double factor) {
  if (factor > 0.0) widthFactor_ = factor;
}

void FcText::SetStyle(FcTextStyle* style) {
  if (style == nullptr) return;
  style_ = style;
  styleName_ = style->GetName();
  styleHandle_ = style->GetHandle();
}

FcTextStyle* FcText::GetStyle() { return BindStyle(OwnerGraphOf(*this), true); }

FcTextStyle* FcText::BindStyle(FcGraph* graph, bool fallBackToCurrent) {
  if (style_ != nullptr && IsStyleOf(graph, style_)) return style_;
  style_ = nullptr;
  if (graph == nullptr) return nullptr;
  const FcTextStyleList& styles = graph->GetTextStyleList();
  if (FcTextStyle* byName = styles.Find(styleName_.str())) {
    style_ = byName;
    styleHandle_ = byName->GetHandle();
    return style_;
  }
  if (FcTextStyle* byHandle = styles.FindByHandle(styleHandle_)) {
    style_ = byHandle;
    styleName_ = byHandle->GetName();
    return style_;
  }
  if (!fallBackToCurrent) return nullptr;
  SetStyle(graph->GetCurrentTextStyle());
  return style_;
}

FcTextStyle* FcText::FindStyleForOutput(const FcGraph* graph) const {
  if (style_ != nullptr && IsStyleOf(graph, style_)) return style_;
  if (graph == nullptr) return nullptr;
  const FcTextStyleList& styles = graph->GetTextStyleList();
  if (FcTextStyle* byHandle = styles.FindByHandle(styleHandle_)) return byHandle;
  if (FcTextStyle* byName = styles.Find(styleName_.str())) return byName;
  return graph->GetCurrentTextStyle();
}

bool FcText::IsUpsideDown(const FcTextStyle* style) const {
  if (generationFlags_ != 0) return (generationFlags_ & kUpsideDown) != 0;
  return style != nullptr && (style->GetGenerationFlags() & kUpsideDown) != 0;
}

bool FcText::IsBackward(const FcTextStyle* style) const {
  if (generationFlags_ != 0) return (generationFlags_ & kBackward) != 0;
  return style != nullptr && (style->GetGenerationFlags() & kBackward) != 0;
}

void FcText::MarkReferences() {
  FcEntity::MarkReferences();
  if (FcTextStyle* style = BindStyle(OwnerGraphOf(*this), false)) style->SetUnreferenced(false);
}

FcEntity* FcText::Clone() const { return new (std::nothrow) FcText(*this); }

void FcText::Copy(const FcEntity* other) {
  FcEntity::Copy(other);
  const auto* text = dynamic_cast<const FcText*>(other);
  if (text == nullptr) return;
  CopyOwnFields(*text);
  style_ = text->style_;
  styleHandle_ = text->styleHandle_;
  styleName_ = text->styleName_;
}

FcEntity* FcText::CloneFromOtherGraph(FcGraph& target) const { return CloneEntityIntoGraph(*this, target); }

void FcText::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcEntity::CopyFromOtherGraph(other, target);
  const auto* text = dynamic_cast<const FcText*>(other);
  if (text == nullptr) return;
  CopyOwnFields(*text);
  style_ = nullptr;
  SetStyle(StyleInOtherGraph(text->FindStyleForOutput(OwnerGraphOf(*text)), target));
}

// A text that a file gave only a style name (or none, which names the
// standard style) has no handle to go by: it keeps the style it is drawn
// with rather than taking the current one.
void FcText::RebindRecords(FcGraph& graph) {
  style_ = nullptr;
  SetStyle(FindStyleForOutput(&graph));
}

void FcText::RefreshRecordHandles() {
  FcEntity::RefreshRecordHandles();
  if (style_ != nullptr) styleHandle_ = style_->GetHandle();
}

void FcText::CopyOwnFields(const FcText& other) {
  insertion_ = other.insertion_;
  text_ = other.text_;
  height_ = other.height_;
  rotation_ = other.rotation_;
  widthFactor_ = other.widthFactor_;
  obliqueAngle_ = other.obliqueAngle_;
  generationFlags_ = other.generationFlags_;
  horizontal_ = other.horizontal_;
  vertical_ = other.vertical_;
  alignment_ = other.alignment_;
}

void FcText::Transform(const FcMatrix2d& matrix) {
  // The determinant, so that a mirror about any line is seen, not only
  // about lines parallel to the axes. A mirror moves the text by its box
  // as it was before, unless MIRRTEXT turns it over.
  const bool mirror = matrix.a * matrix.e - matrix.b * matrix.d < 0.0;
  const FcGraph* graph = OwnerGraphOf(*this);
  const bool mirrorText = graph == nullptr || graph->GetSysVars().mirrtext != 0;
  const std::array<FcPoint2d, 4> box = mirror && !mirrorText ? GetBox() : std::array<FcPoint2d, 4>{};
  TransformPoint(matrix, insertion_);
  TransformPoint(matrix, alignment_);
  // Up is across the text's own line, which a scale different in X and Y
  // stretches otherwise than the drawing's Y axis when the text is turned.
  const FcPoint2d up = TransformVector(matrix, {-height_ * std::sin(rotation_), height_ * std::cos(rotation_)});
  const double across = height_ > 0.0 ? std::hypot(up.x, up.y) / height_ : 0.0;
  height_ = std::hypot(up.x, up.y);
  const FcPoint2d direction = TransformVector(matrix, {100.0 * std::cos(rotation_), 100.0 * std::sin(rotation_)});
  rotation_ = std::atan2(direction.y, direction.x);
  // A scale that differs along the line and across it, as a block
  // reference's X and Y scales give its attributes, stretches the letters
  // as it stretches the rest of the block.
  const double along = std::hypot(direction.x, direction.y) / 100.0;
  if (across > 0.0 && along > 0.0 && std::fabs(along / across - 1.0) > 1e-9) widthFactor_ *= along / across;
  NormalizeAngle(rotation_);
  if (!mirror) return;
  // A text turned upside down is its upright self mirrored about its
  // justification point, which is where the mirror puts it.
  if (mirrorText) {
    ToggleUpsideDown(FindStyleForOutput(graph));
    return;
  }
  const FcPoint2d width = TransformVector(matrix, {box[3].x - box[0].x, box[3].y - box[0].y});
  if (horizontal_ == kTextCenter || horizontal_ == kTextMiddle) {
    rotation_ += kPi;
  } else if (IsAlignedOrFit()) {
    std::swap(insertion_, alignment_);
    rotation_ = std::atan2(alignment_.y - insertion_.y, alignment_.x - insertion_.x);
  } else {
    // The anchor goes to the far end of the box: beyond its end for a left
    // text, back before its start for a right one. A left text with a
    // vertical justification is anchored at its alignment point, which
    // therefore moves the way the insertion point does.
    const double w = std::hypot(width.x, width.y);
    insertion_ = Along(insertion_, rotation_, w);
    const double along = horizontal_ == kTextLeft ? rotation_ : rotation_ + kPi;
    rotation_ += kPi;
    alignment_ = Along(alignment_, along, w);
  }
  NormalizeAngle(rotation_);
}

void FcText::ToggleUpsideDown(const FcTextStyle* style) {
  const std::int16_t styleFlags = style != nullptr ? style->GetGenerationFlags() : 0;
  const std::int16_t flags = generationFlags_ != 0 ? generationFlags_ : styleFlags;
  generationFlags_ = static_cast<std::int16_t>(flags ^ kUpsideDown);
  if (generationFlags_ != 0 || styleFlags == 0) return;
  // No flags of its own would take the style's: the same picture is the
  // text turned half round, backward and upside down, an aligned one
  // running from its other end.
  generationFlags_ = kBackward | kUpsideDown;
  rotation_ += kPi;
  NormalizeAngle(rotation_);
  if (IsAlignedOrFit()) std::swap(insertion_, alignment_);
}

void FcText::GetGripPoints(FcPoint2dArray& points) {
  if (IsLeftBaseline() || IsAlignedOrFit()) points.Add(insertion_);
  if (!IsLeftBaseline()) points.Add(alignment_);
}

int FcText::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  if (!IsAlignedOrFit()) return FcEntity::MoveGripPoints(indices, offset);
  for (int i = 0; i < indices.count; ++i) {
    FcPoint2d& point = indices[i] == 0 ? insertion_ : alignment_;
    point.x += offset.x;
    point.y += offset.y;
  }
  if (IsDifferentPoint(insertion_, alignment_)) {
    rotation_ = std::atan2(alignment_.y - insertion_.y, alignment_.x - insertion_.x);
    NormalizeAngle(rotation_);
  }
  return indices.count;
}

void FcText::GetBoundarySegments(const FcMatrix2d& matrix, GeomSegmentList& segments) {
  const std::array<FcPoint2d, 4> box = GetBox();
  for (int i = 0; i < 4; ++i) {
    if (!AppendLineSegment(segments, box[i], box[(i + 1) % 4], kLineExtentSegment, kSnapTagBoundary, matrix)) return;
  }
}

void FcText::GetSnapSegments(int, const FcPoint2d&, int, const FcMatrix2d& matrix, GeomSegmentList& segments) {
  AppendPointSegment(segments, GetPlacementPoint(), kOsnapInsert, matrix);
}

