/*
 * Rebuilds the block of lines, points, arrowheads and text that shows a dimension. BeginRebuild
 * checks the input, puts the dimension's overrides on the style and leaves an empty block bound;
 * the Add methods then fill it with sizes and colours read from that style, and EndRebuild takes
 * the overrides off. New entities go through AddToBlock, which owns them from then on. AddText
 * only composes the contents; AddPlacedText puts them into the block once they have a place and a
 * size.
 */
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <utility>

#include "core/geometry_basics.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/text_style.h"
#include "entities/dimensions/dimension.h"
#include "entities/dimensions/dimension_arrowheads.h"
#include "entities/dimensions/dimension_geometry.h"
#include "entities/dimensions/dimension_text.h"
#include "entities/shapes/line.h"
#include "entities/text/mtext.h"
#include "entities/shapes/point_entity.h"

namespace {

// The colour index range: 0 is ByBlock, 256 is ByLayer. Callers skip SetColor for other values, so
// the entity keeps its default colour.
bool IsColor(std::int16_t color) { return color >= 0 && color <= 256; }

bool IsAngular(std::uint8_t type) {
  // The low three bits hold the kind and the higher ones are flags: a type of 34 (32 + 2) is
  // judged as 2.
  const int kind = type & 7;
  return kind == kDimTypeAngular2Line || kind == kDimTypeAngular3Point;
}

// Deletes an entity that is in no block, taking it off its layer's member
// list first.
void DiscardEntity(FcEntity* entity) {
  if (entity == nullptr) return;
  if (entity->GetLayer() != nullptr) entity->GetLayer()->RemoveEntityHandle(entity);
  delete entity;
}

// Deletes the block's entities.
void EmptyBlock(FcBlock& block) {
  FcEntitySets& entities = block.GetEntities();
  // Runs from the last to the first, so that a removal does not shift the entities still to be
  // visited.
  for (int i = entities.GetCount() - 1; i >= 0; --i) {
    FcEntity* entity = entities.GetAt(i);
    block.RemoveEntity(entity);
    DiscardEntity(entity);
  }
}

}  // namespace

FcGraph* FcDimension::GetRebuildGraph() const {
  return placementGraph_ != nullptr ? placementGraph_ : OwnerGraphOf(*this);
}

// On true an empty block is bound and the overrides are set, so the Add methods may run. The
// checks come before the old block is emptied, because after that its picture could not be kept.
bool FcDimension::BeginRebuild() {
  FcGraph* graph = GetRebuildGraph();
  if (graph == nullptr) return false;
  // A point that is not finite would spread into every line of the block:
  // the old block stays.
  for (const FcPoint2d& p : {p10_, p13_, p14_, p15_, p16_, textMidpoint_}) {
    if (!IsFinitePoint(p)) return false;
  }
  if (!std::isfinite(rotation_) || !std::isfinite(oblique_) || !std::isfinite(textRotation_) ||
      !std::isfinite(horizontalDirection_)) {
    return false;
  }
  FcLayer* defPoints = graph->FindOrCreateLayer(kDefPointsLayer);
  if (defPoints == nullptr) return false;
  // Done for a layer that already existed as well, so the definition points stay off the plot.
  defPoints->SetPlottable(false);
  FcDimStyle* style = ResolveDimStyle();
  if (style == nullptr) return false;
  // Overrides left from an earlier use go first; otherwise a dimension without "ACAD" data would
  // draw with them.
  style->SetOverrides(nullptr);
  if (const FcExtendData* overrides = std::as_const(*this).GetXdata().FindByAppName("ACAD")) style->SetOverrides(overrides->head);
  FcBlock* block = GetDimBlock();
  if (block != nullptr && !block->IsShared()) {
    EmptyBlock(*block);
    return true;
  }
  // What else draws a shared block keeps its picture: this dimension
  // builds a block of its own, and keeps drawing the shared one when none
  // can be made. The block is the step's that rebuilds: its Undo takes it
  // out even where a whole-drawing undo in between read the shared block
  // again from a file, which does not say that it was shared.
  FcBlock* own = graph->GetBlockList().AddAnonymousBlock();
  if (own != nullptr) graph->GetUndoList().NoteMade(FcMadeRecordKind::kBlock, own->GetHandle());
  // A shared block stays bound when no new one could be made. Without any old block, null is
  // bound.
  if (own != nullptr || block == nullptr) BindBlock(own);
  // The rebuild ends here with false, so the overrides set above must not stay on the style.
  if (own == nullptr) style->SetOverrides(nullptr);
  return own != nullptr;
}

void FcDimension::EndRebuild() {
  if (style_ != nullptr) style_->SetOverrides(nullptr);
}

double FcDimension::ArrowSize() const { return ArrowheadSize(*style_); }

// The sign of DIMGAP has no effect here: -0.09 at scale 2 gives a gap of 0.18.
double FcDimension::TextGap() const { return std::fabs(SaneDimSize(style_->GetDimgap() * style_->GetDimScale())); }

// Takes ownership of the entity: it ends up in the block or is deleted. A handle or layer the
// caller has set is kept; a missing layer becomes the dimension's, or the current one when the
// dimension has none.
void FcDimension::AddToBlock(FcEntity* entity) {
  FcBlock* block = GetDimBlock();
  FcGraph* graph = GetRebuildGraph();
  if (entity == nullptr || block == nullptr || graph == nullptr) {
    DiscardEntity(entity);
    return;
  }
  if (entity->GetHandle() == 0) graph->TakeHandle(*entity);
  if (entity->GetLayer() == nullptr) {
    FcLayer* layer = GetLayer() != nullptr ? GetLayer() : graph->GetCurrentLayer();
    if (layer != nullptr) entity->SetLayer(layer);
  }
  // Refused when it would make the block contain itself (an arrow block
  // that reaches this dimension).
  if (!block->AddEntity(entity)) DiscardEntity(entity);
}

void FcDimension::AddDefPoint(std::int16_t color, const FcPoint2d& point) {
  if (!IsFinitePoint(point)) return;
  auto* defPoint = new (std::nothrow) FcPointEnt;
  if (defPoint == nullptr) return;
  defPoint->SetLocation(point);
  if (IsColor(color)) defPoint->SetColor(color);
  if (FcGraph* graph = GetRebuildGraph()) {
    // The layer lists its members by handle: the handle comes first.
    graph->TakeHandle(*defPoint);
    // The layer is looked up, not created, since BeginRebuild has made it. If it were gone,
    // AddToBlock would give the point a layer.
    if (FcLayer* layer = graph->GetLayerList().FindByName(kDefPointsLayer)) defPoint->SetLayer(layer);
  }
  AddToBlock(defPoint);
}

FcLine* FcDimension::AddBlockLine(const FcPoint2d& start, const FcPoint2d& end, std::int16_t color) {
  if (!IsFinitePoint(start) || !IsFinitePoint(end)) return nullptr;
  auto* line = new (std::nothrow) FcLine;
  if (line == nullptr) return nullptr;
  line->SetStartPoint(start);
  line->SetEndPoint(end);
  if (IsColor(color)) line->SetColor(color);
  line->SetLinetype(LinetypeByBlock());
  if (GetLinetypeScale() > 0.0) line->SetLinetypeScale(GetLinetypeScale());
  AddToBlock(line);
  return line;
}

// Draws from DIMEXO past the origin to DIMEXE past the dimension line. With origin (0, 0),
// dimension line point (0, 10), offset 0.5 and extension 1 the line runs from (0, 0.5) to (0, 11).
// The definition point is added even when the line is suppressed or has no length.
void FcDimension::AddExtensionLine(const FcPoint2d& onDimLine, const FcPoint2d& defPoint, bool suppress) {
  AddDefPoint(kColorByBlock, defPoint);
  if (suppress || IsSamePoint(onDimLine, defPoint)) return;
  double a = std::atan2(onDimLine.y - defPoint.y, onDimLine.x - defPoint.x);
  NormalizeAngle(a);
  const double scale = style_->GetDimScale();
  double ext = SaneDimSize(style_->GetDimexe() * scale);
  double off = SaneDimSize(style_->GetDimexo() * scale);
  if ((GetDimType() & 7) == kDimTypeRotated) {
    // How far the extension line slants from the square to the dimension line, folded below into 0
    // to 90 degrees. At rotation 0 a line at 60 degrees gives -30, normalised 330, folded 30, and
    // an extension of 1 becomes 1 / cos 30 = 1.155.
    double d = a - (kHalfPi + GetRotation());
    NormalizeAngle(d);
    if (d > kHalfPi && d < 3.0 * kHalfPi) {
      d -= kPi;
    } else if (d >= 3.0 * kHalfPi) {
      d = kTwoPi - d;
    }
    // A slant to either side of the square keeps the set lengths square
    // to the dimension line.
    d = std::fabs(d);
    // A square line keeps its lengths, and a cosine of zero would stretch them without bound.
    if (d > 1e-7 && std::cos(d) > 0.0) {
      ext /= std::cos(d);
      off /= std::cos(d);
    }
  }
  const FcPoint2d u{std::cos(a), std::sin(a)};
  AddBlockLine({defPoint.x + off * u.x, defPoint.y + off * u.y}, {onDimLine.x + ext * u.x, onDimLine.y + ext * u.y},
               style_->GetDimclre());
}

// Composes the text but adds nothing to the block; null means the dimension shows none. Width and
// box height are not set here, so the text has to be measured before its box is used.
std::unique_ptr<FcDimText> FcDimension::AddText() {
  if (HasNoText()) return nullptr;
  auto text = std::make_unique<FcDimText>();
  text->insertion = GetTextMidpoint();
  text->color = style_->GetDimClrt();
  FcGraph* graph = GetRebuildGraph();
  text->graph = graph;
  const FcTextStyle* textStyle = graph != nullptr ? graph->GetTextStyleList().FindByHandle(style_->GetDimTxSty()) : nullptr;
  if (textStyle == nullptr && graph != nullptr) textStyle = graph->GetCurrentTextStyle();
  if (textStyle != nullptr) text->style = textStyle->GetHandle();
  const double fixed = textStyle != nullptr ? textStyle->GetFixedHeight() : 0.0;
  // A fixed height of the text style goes before DIMTXT and is not scaled: fixed 2.5 stays 2.5 at
  // DIMSCALE 10, while a DIMTXT of 0.18 becomes 1.8.
  const double height = fixed != 0.0 ? fixed : style_->GetDimTxt() * style_->GetDimScale();
  text->height = height >= 0.0 ? SaneDimSize(height) : 0.0;
  // Spacing values out of range are passed over, so the defaults of FcDimText stand.
  if (lineSpacingStyle_ == 1 || lineSpacingStyle_ == 2) text->lineSpacingStyle = lineSpacingStyle_;
  if (lineSpacingFactor_ >= 0.25 && lineSpacingFactor_ <= 4.0) text->lineSpacingFactor = lineSpacingFactor_;
  // The alignment code comes first so that it governs the whole text, including tolerances that
  // are stacked beside the value.
  text->contents = "\\A" + std::to_string(style_->GetDimtolj()) + ";";
  const bool alternate = style_->GetDimalt() != 0 && !IsAngular(GetDimType());
  const std::string& override = GetTextOverride();
  // An override of just "<>" counts as none, so the alternate value follows by itself. In a longer
  // override it appears only where "[]" stands.
  if (override.empty() || (override.size() == 2 && override == "<>")) {
    text->contents += FormatMeasurement();
    if (alternate) text->contents += FormatAltMeasurement();
    return text;
  }
  bool measuredDone = false;
  bool alternateDone = false;
  // Only the first "<>" and the first "[]" are replaced. With the texts 5 and [127], "L=<> [] <>"
  // becomes "L=5 [127] <>". Without alternate units "[]" stays as typed.
  for (std::size_t i = 0; i < override.size(); ++i) {
    const bool pairFollows = i + 1 < override.size();
    if (!measuredDone && pairFollows && override[i] == '<' && override[i + 1] == '>') {
      text->contents += FormatMeasurement();
      measuredDone = true;
      ++i;
      continue;
    }
    if (alternate && !alternateDone && pairFollows && override[i] == '[' && override[i + 1] == ']') {
      text->contents += FormatAltMeasurement();
      alternateDone = true;
      ++i;
      continue;
    }
    text->contents += override[i];
  }
  return text;
}

std::string FcDimension::FormatMeasurement() const {
  const FcDimStyle& style = *style_;
  const bool noPost = style.GetDimpost().empty();
  const int kind = GetDimType() & 7;
  if (IsAngular(GetDimType())) {
    std::string text = style.FixAngularText(FormatDimAngle(style, GetMeasurement()));
    if (style.GetDimtol() != 0) text += style.FormatAngularTolerance();
    return style.ApplyPrefixSuffix(false, text);
  }
  std::string start;
  // The diameter or radius mark is a default: a style with its own DIMPOST gets none from here.
  if (noPost && kind == kDimTypeDiameter) start = "%%c";
  if (noPost && kind == kDimTypeRadius) start = "R";
  std::string value = style.FormatDistance(GetMeasurement());
  // The tolerance joins the value first, so that prefix and suffix enclose both.
  if (style.GetDimtol() != 0) value += style.FormatTolerance();
  return start + style.ApplyPrefixSuffix(false, value);
}

std::string FcDimension::FormatAltMeasurement() const {
  const FcDimStyle& style = *style_;
  if (style.GetDimalt() == 0) return "";
  std::string text;
  const std::string post = style.GetDimpost();
  // A DIMPOST ending in "\X" moves the alternate value to a line of its own, by a paragraph break.
  if (post.size() >= 2 && post.compare(post.size() - 2, 2, "\\X") == 0) text = "\\P";
  // Beside a stacked tolerance the brackets are drawn larger. A DIMTFAC of 0.5 gives 0.5 x 2.4 =
  // 1.2, hence "{\H1.200000x;[}"; the braces confine the new height to the bracket.
  const bool tall = style.GetDimfrac() != 2 && style.GetDimtol() != 0;
  // Large enough: SaneDimSize keeps the value within 1e12, which prints in at most 21 characters
  // with its sign.
  char factor[64];
  std::snprintf(factor, sizeof factor, "%.6f", SaneDimSize(style.GetDimtfac() * 2.4));
  text += tall ? std::string("{\\H") + factor + "x;[}" : "[";
  const int kind = GetDimType() & 7;
  if (style.GetDimpost().empty() && kind == kDimTypeDiameter) text += "%%c";
  if (style.GetDimpost().empty() && kind == kDimTypeRadius) text += "R";
  std::string value = style.FormatAltDistance(GetMeasurement());
  if (style.GetDimtol() != 0) value += style.FormatAltTolerance();
  text += style.ApplyPrefixSuffix(true, value);
  text += tall ? std::string("{\\H") + factor + "x;]}" : "]";
  return text;
}

void FcDimension::AddArrowhead(int end, const FcPoint2d& tip, double angle) {
  if (!IsFinitePoint(tip) || !std::isfinite(angle)) return;
  FcGraph* graph = GetRebuildGraph();
  if (graph == nullptr) return;
  FcEntity* arrow = MakeArrowhead(*graph, *style_, end, ArrowheadKind::kDimension, tip, angle);
  // MakeArrowhead puts the arrow on the current layer, but it belongs on the dimension's. A null
  // arrow passes through AddToBlock without effect.
  if (arrow != nullptr && GetLayer() != nullptr) arrow->SetLayer(GetLayer());
  AddToBlock(arrow);
}

// The angle runs from p1 to p2 and the arrows point outwards: at angle 0 the first points along
// 180 degrees and the second along 0. DIMSD1 and DIMSD2 each drop the arrow at their end.
void FcDimension::AddArrowheads(const FcPoint2d& p1, const FcPoint2d& p2, double angle) {
  if (style_->GetDimsd1() == 0) AddArrowhead(1, p1, angle + kPi);
  if (style_->GetDimsd2() == 0) AddArrowhead(2, p2, angle);
}

// The arrows stand outside and point inwards, each with a stub behind it. At p1 = (0, 0), angle 0
// and size 2 the arrow covers x from 0 to -2 and the stub runs from -2 to -4.
void FcDimension::AddOutsideArrowheads(const FcPoint2d& p1, const FcPoint2d& p2, double angle) {
  if (style_->dimsoxd != 0) return;
  const double size = ArrowSize();
  const FcPoint2d u{std::cos(angle), std::sin(angle)};
  if (style_->GetDimsd1() == 0) {
    AddArrowhead(1, p1, angle);
    if (!IsTickArrow(*style_, 1)) AddBlockLine(p1 - size * u, p1 - 2.0 * size * u, style_->GetDimClrd());
  }
  if (style_->GetDimsd2() == 0) {
    AddArrowhead(2, p2, angle + kPi);
    if (!IsTickArrow(*style_, 2)) AddBlockLine(p2 + size * u, p2 + 2.0 * size * u, style_->GetDimClrd());
  }
}

// The text must be measured and placed by now. The index wraps from 3 to 0, which closes the
// frame.
void FcDimension::AddTextFrame(const FcDimText& text, double gap) {
  FcPoint2d corners[4];
  DimTextBox(text, gap, corners);
  for (int i = 0; i < 4; ++i) AddBlockLine(corners[i], corners[(i + 1) % 4], style_->GetDimClrt());
}

void FcDimension::AddPlacedText(const FcDimText& text) {
  if (!IsFinitePoint(text.insertion) || !std::isfinite(text.direction)) return;
  auto* mtext = new (std::nothrow) FcMText;
  if (mtext == nullptr) return;
  // The insertion point is the middle of the text, as SetDimTextLines attaches it middle centre.
  mtext->SetInsertionPoint(text.insertion);
  mtext->SetXDirection({std::cos(text.direction), std::sin(text.direction)});
  SetDimTextLines(text, *mtext);
  mtext->SetLaidOutSize(text.width, text.boxHeight);
  if (IsColor(text.color)) mtext->SetColor(text.color);
  FcGraph* graph = GetRebuildGraph();
  if (FcTextStyle* style = graph != nullptr ? graph->GetTextStyleList().FindByHandle(text.style) : nullptr) {
    mtext->SetStyle(style);
  }
  AddToBlock(mtext);
}
