/*
 * Gives a multiline text its style binding, copying, grips, listing and output. Draw, Explode and
 * GetBoundarySegments lay nothing out themselves: they hand RenderMText a request that differs
 * only in the output it asks for. The style is held as a pointer with its handle beside it, and
 * GetStyle checks the pointer against the drawing's list before using it, so code that needs the
 * style should go through it. The grips are worked out from the attachment, the reference width
 * and the size of the last layout, in text coordinates that TextToDrawing turns into drawing
 * coordinates.
 */
#include "entities/text/mtext.h"

#include <cmath>
#include <new>
#include <string_view>

#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "core/point_ops.h"
#include "database/graph.h"
#include "database/shown_text.h"
#include "database/text_style.h"
#include "entities/entity_clone.h"
#include "entities/entity_listing.h"
#include "entities/geom_segment_ops.h"
#include "entities/text/mtext_layout.h"
#include "entities/point_segment.h"
#include "entities/text/text_style_lookup.h"
#include "platform/frame_link.h"

namespace {

// Indexed by the attachment less 1, so the order must stay that of MTextAttachment: 5 gives
// "Middle center".
const char* const kAttachmentNames[] = {"top left",      "Top center",  "Top right",
                                        "Middle left",   "Middle center", "Middle right",
                                        "Bottom left",   "Bottom center", "Bottom right"};

// The setter and the file readers store the attachment unchecked, so this must come before it is
// used as an index or split into column and row.
bool IsValidAttachment(int attachment) { return attachment >= 1 && attachment <= 9; }

// The width of the grip box: the reference width, or the laid-out width of
// a text that has none and so does not wrap; its grips would otherwise lie
// on one line through the insertion point, with no corner to drag.
double GripWidth(const FcMText& text) {
  return text.GetReferenceWidth() > 0.0 ? text.GetReferenceWidth() : text.GetLaidOutWidth();
}

// Turns first and shifts afterwards: (2, 0) at a quarter turn with the origin (5, 5) gives (5, 7).
FcPoint2d TextToWorld(const FcPoint2d& local, const FcPoint2d& origin, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {origin.x + local.x * c - local.y * s, origin.y + local.x * s + local.y * c};
}

}  // namespace

FcMText::FcMText() {
  SetRecordName(kRecordName);
  SetKind(kEntityMText);
  SetDwgType(kDwgType);
}

// The default constructor runs first, so the record name, kind and DWG type are set before Copy
// takes the fields. The new text holds only the style's handle until GetStyle binds it.
FcMText::FcMText(const FcMText& other) : FcMText() { Copy(&other); }

FcObject* FcMText::Create() { return new (std::nothrow) FcMText; }

// Pointer and handle change together, so that GetStyle can find the style by its handle once the
// pointer no longer serves.
void FcMText::SetStyle(FcTextStyle* style) {
  if (style == nullptr) return;
  style_ = style;
  styleHandle_ = style->GetHandle();
}

void FcMText::SetContents(const char* contents) { contents_ = contents != nullptr ? contents : ""; }

// A refused width leaves the old one in place. MoveGripPoints relies on this when a corner is
// dragged exactly onto the opposite edge.
void FcMText::SetReferenceWidth(double width) {
  if (width > 0.0) referenceWidth_ = width;
}

void FcMText::SetHeight(double height) {
  if (height >= 0.0) height_ = height;
}

void FcMText::SetLineSpacingFactor(double factor) {
  if (factor >= 0.25 && factor <= 4.0) lineSpacingFactor_ = factor;
}

void FcMText::SetXDirection(const FcPoint2d& direction) { xDirection_ = UnitVectorOr(direction, {1.0, 0.0}); }

double FcMText::GetDirectionAngle() const {
  double angle = std::atan2(xDirection_.y, xDirection_.x);
  NormalizeAngle(angle);
  return angle;
}

// In radians. A direction of 30 degrees with ANGBASE at 90 gives -60, which becomes 300, and with
// ANGDIR 1 the result is 60. A text in no drawing is measured with the default variables.
double FcMText::GetRotationAngle() const {
  const FcGraph* graph = OwnerGraphOf(*this);
  const FcSystemVar defaults;
  const FcSystemVar& vars = graph != nullptr ? graph->GetSysVars() : defaults;
  double angle = GetDirectionAngle() - vars.angbase;
  if (angle < 0.0) angle += kTwoPi;
  if (vars.angdir == 1) angle = kTwoPi - angle;
  return angle;
}

FcTextStyle* FcMText::GetStyle() {
  FcGraph* graph = OwnerGraphOf(*this);
  if (graph == nullptr) return style_;
  const FcTextStyleList& styles = graph->GetTextStyleList();
  // The pointer counts only if the list gives back the same object for its handle; a style of
  // another drawing is therefore not kept.
  if (style_ != nullptr && styles.FindByHandle(style_->GetHandle()) == style_) return style_;
  style_ = styles.FindByHandle(styleHandle_);
  // Going through SetStyle also replaces the stored handle, so the fallback to the current style
  // lasts. Without a current style the old handle stays.
  if (style_ == nullptr) SetStyle(graph->GetCurrentTextStyle());
  return style_;
}

void FcMText::MarkReferences() {
  FcEntity::MarkReferences();
  // GetStyle binds first, so the style marked as in use is the one the text will be drawn with.
  if (FcTextStyle* style = GetStyle()) style->SetUnreferenced(false);
}

FcEntity* FcMText::Clone() const { return new (std::nothrow) FcMText(*this); }

// An entity of another type, or null, adds nothing beyond what the base class copies.
void FcMText::Copy(const FcEntity* other) {
  FcEntity::Copy(other);
  const auto* text = dynamic_cast<const FcMText*>(other);
  if (text == nullptr) return;
  CopyOwnFields(*text);
  // The other may be a recorded copy whose style and layer have since been
  // deleted: only its handle is taken, and the style is bound on first use.
  style_ = nullptr;
  styleHandle_ = text->styleHandle_;
}

void FcMText::RebindRecords(FcGraph& graph) {
  // SetStyle ignores null, so without this an old pointer would survive when no style is found.
  style_ = nullptr;
  SetStyle(StyleByHandleOrCurrent(&graph, styleHandle_));
}

void FcMText::RefreshRecordHandles() {
  FcEntity::RefreshRecordHandles();
  // The bound record decides: a handle that has changed is taken over from it before anyone looks
  // the style up by the old one.
  if (style_ != nullptr) styleHandle_ = style_->GetHandle();
}

FcEntity* FcMText::CloneFromOtherGraph(FcGraph& target) const { return CloneEntityIntoGraph(*this, target); }

void FcMText::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcEntity::CopyFromOtherGraph(other, target);
  const auto* text = dynamic_cast<const FcMText*>(other);
  if (text == nullptr) return;
  CopyOwnFields(*text);
  const FcGraph* sourceGraph = OwnerGraphOf(*text);
  // Within a drawing the source style is found by handle, since the pointer is null in a fresh
  // copy. A text outside any drawing has only its pointer to offer.
  const FcTextStyle* source =
      sourceGraph != nullptr ? sourceGraph->GetTextStyleList().FindByHandle(text->styleHandle_) : text->style_;
  SetStyle(StyleInOtherGraph(source, target));
}

// Leaves out the style, which each caller binds by its own rule, and the laid-out size, which
// belongs to the last layout and is 0 in a newly built copy.
void FcMText::CopyOwnFields(const FcMText& other) {
  insertion_ = other.insertion_;
  xDirection_ = other.xDirection_;
  height_ = other.height_;
  referenceWidth_ = other.referenceWidth_;
  attachment_ = other.attachment_;
  drawingDirection_ = other.drawingDirection_;
  reversedExtrusion_ = other.reversedExtrusion_;
  lineSpacingStyle_ = other.lineSpacingStyle_;
  lineSpacingFactor_ = other.lineSpacingFactor_;
  contents_ = other.contents_;
}

void FcMText::Transform(const FcMatrix2d& matrix) {
  TransformPoint(matrix, insertion_);
  // The factor 100 drops out again, because SetXDirection stores a unit vector.
  SetXDirection(TransformVector(matrix, {100.0 * xDirection_.x, 100.0 * xDirection_.y}));
  // With a = 2, e = 3 and b = d = 0, a height of 2.5 becomes 7.5 and a width of 10 becomes 20. The
  // lengths stay positive under a mirroring matrix, and a width of 0 stays 0.
  height_ *= std::hypot(matrix.b, matrix.e);
  referenceWidth_ *= std::hypot(matrix.a, matrix.d);
}

void FcMText::List() {
  FcEntity::List();
  const FcGraph* graph = OwnerGraphOf(*this);
  const FcTextStyle* style = GetStyle();
  PrintMessage("  Style = " + (style != nullptr ? ShownText(graph, style->GetName()) : std::string()));
  const FormattedPoint location = FormatPoint(insertion_, graph);
  PrintMessage("  Location X= " + location.x + "    Y= " + location.y);
  PrintMessage("  Width\t" + FormatDrawingDistance(referenceWidth_, graph));
  PrintMessage("  Height\t" + FormatDrawingDistance(height_, graph));
  PrintMessage("  Rotation\t" + FormatDrawingAngle(GetRotationAngle(), graph));
  if (IsValidAttachment(attachment_)) {
    PrintMessage(std::string("  Attachment point\t") + kAttachmentNames[attachment_ - 1]);
  }
  PrintMessage("  Text\t" + ShownContents(graph, contents_));
}

// Column and row run from 0 to 2 and shift the box by half its size each. Middle center with a box
// 10 by 4 has left -5 and top 2, giving (-5, -2), (-5, 2), (5, 2), (5, -2). Top left gives only
// (0, -4), (10, 0), (10, -4). An invalid attachment gives no corners.
int FcMText::GripCorners(std::array<FcPoint2d, 4>& corners) const {
  if (!IsValidAttachment(attachment_)) return 0;
  const int column = (attachment_ - 1) % 3;
  const int row = (attachment_ - 1) / 3;
  const double w = GripWidth(*this);
  const double h = laidOutHeight_;
  const double left = -0.5 * w * column;
  const double top = 0.5 * h * row;
  // (right, top) of each corner in grip order.
  const bool topRow = row == 0;
  // The left side starts at the top for the top row and at the bottom for the others.
  // MoveGripPoints depends on this order.
  const bool order[4][2] = {{false, topRow}, {false, !topRow}, {true, true}, {true, false}};
  int count = 0;
  for (const auto& corner : order) {
    const bool right = corner[0];
    const bool upper = corner[1];
    const bool onColumn = (column == 0 && !right) || (column == 2 && right);
    const bool onRow = (row == 0 && upper) || (row == 2 && !upper);
    if (onColumn && onRow) continue;
    corners[count++] = {left + (right ? w : 0.0), upper ? top : top - h};
  }
  return count;
}

FcPoint2d FcMText::TextToDrawing(const FcPoint2d& local) const {
  // The flip comes before the turn, so the mirror line is the text's own base line at any angle.
  return TextToWorld({local.x, reversedExtrusion_ ? -local.y : local.y}, insertion_, GetDirectionAngle());
}

void FcMText::GetGripPoints(FcPoint2dArray& points) {
  points.Add(insertion_);
  std::array<FcPoint2d, 4> corners;
  const int count = GripCorners(corners);
  // Corner i becomes grip i + 1, which MoveGripPoints undoes with dragged - 1.
  for (int i = 0; i < count; ++i) points.Add(TextToDrawing(corners[i]));
}

// Top left at (0, 0) with a box 10 by 4: dragging grip 2 from (10, 0) by (3, 1) gives (13, 1),
// which lies 13 from the left edge, so the reference width becomes 13. The result is the number of
// indices passed in, even when nothing changes.
int FcMText::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  if (indices.count == 0) return 0;
  // The corners follow the insertion point, so any others selected with it need no move of their
  // own.
  if (indices.Find(0) >= 0) {
    insertion_.x += offset.x;
    insertion_.y += offset.y;
    return indices.count;
  }
  std::array<FcPoint2d, 4> corners;
  const int count = GripCorners(corners);
  int dragged = indices[0];
  // Grip 1 of a top left text lies on the edge that stays, so a right-hand corner selected with it
  // is preferred, grip 2 before grip 3.
  if (attachment_ == kMTextTopLeft && indices.Find(2) >= 0) dragged = 2;
  if (attachment_ == kMTextTopLeft && indices.Find(2) < 0 && indices.Find(3) >= 0) dragged = 3;
  if (dragged < 1 || dragged > count) return indices.count;
  const FcPoint2d corner = corners[dragged - 1];
  const int column = (attachment_ - 1) % 3;
  const double width = GripWidth(*this);
  const double left = -0.5 * width * column;
  const bool draggedRight = corner.x > left;
  // The edge that stays: the left one for left columns, the right one for
  // right columns, the one across from the dragged corner in the centre.
  const bool keepRight = column == 2 || (column == 1 && !draggedRight);
  // In a centre column 10 wide, left is -5: dragging the right corner keeps the edge at -5,
  // dragging the left one keeps the edge at 5.
  const double edgeX = keepRight ? left + width : left;
  // A corner on the edge that stays has no width to give.
  if (corner.x == edgeX) return indices.count;
  FcPoint2d moved = TextToDrawing(corner);
  moved.x += offset.x;
  moved.y += offset.y;
  // Measured in the drawing, where the offset is given, so it holds for turned text; movement
  // along the edge does not change the width.
  SetReferenceWidth(PointLineDistance(moved, TextToDrawing({edgeX, 0.0}), TextToDrawing({edgeX, 1.0})));
  return indices.count;
}

void FcMText::GetSnapSegments(int, const FcPoint2d&, int, const FcMatrix2d& matrix, GeomSegmentList& segments) {
  AppendPointSegment(segments, insertion_, kOsnapInsert, matrix);
}

bool FcMText::Draw(FcDrawSink* sink) {
  if (sink == nullptr) return true;
  MTextRenderRequest request;
  request.sink = sink;
  RenderMText(*this, request);
  return true;
}

// Errs towards true: an escaped backslash followed by "f" counts as well. "\P" alone or a single
// "%" does not.
bool FcMText::MaySwitchFonts() const {
  // A code that only decodes to a backslash ("\U+", "\M+", "%%") may
  // start a switch too.
  for (std::size_t at = contents_.find_first_of("\\%"); at != std::string::npos;
       at = contents_.find_first_of("\\%", at + 1)) {
    const char next = at + 1 < contents_.size() ? contents_[at + 1] : '\0';
    // The '\0' standing for the end of the contents matches neither test, so a trailing backslash
    // or "%" is no switch.
    if (contents_[at] == '%' ? next == '%' : std::string_view("FfUuMm").find(next) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

bool FcMText::Explode(FcEntitySets& target) {
  MTextRenderRequest request;
  request.explodeSet = &target;
  RenderMText(*this, request);
  return true;
}

void FcMText::GetBoundarySegments(const FcMatrix2d& matrix, GeomSegmentList& segments) {
  if (contents_.empty()) return;
  std::array<FcPoint2d, 4> box{};
  std::array<FcPoint2d, 4> grown{};
  MTextRenderRequest request;
  request.box = &box;
  request.grownBox = &grown;
  RenderMText(*this, request);
  // The modulo joins the last corner to the first and closes the outline; the first edge that
  // cannot be appended ends the work.
  for (int i = 0; i < 4; ++i) {
    if (!AppendLineSegment(segments, box[i], box[(i + 1) % 4], kLineExtentSegment, kSnapTagBoundary, matrix)) return;
  }
}
