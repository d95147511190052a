/*
 * Prints the properties of a text entity as message lines for a listing. List starts with the
 * lines common to entities, finds the style and stops there when none is found, then prints the
 * style, points, sizes, contents and angles in a fixed order.
 */
#include <cmath>
#include <string>

#include "core/value_format.h"
#include "database/graph.h"
#include "database/shown_text.h"
#include "database/text_style.h"
#include "entities/entity_listing.h"
#include "entities/text/text.h"
#include "platform/frame_link.h"

namespace {

// Tests the bits separately, so a text with both flags gives "Backward\tUpsidedown".
std::string GenerationText(std::int16_t flags) {
  if (flags == 0) return "Normal";
  std::string text;
  if ((flags & FcText::kBackward) != 0) text += "Backward\t";
  if ((flags & FcText::kUpsideDown) != 0) text += "Upsidedown";
  return text;
}

}  // namespace

void FcText::List() {
  FcEntity::List();
  const FcGraph* graph = OwnerGraphOf(*this);
  FcTextStyle* style = FindStyleForOutput(graph);
  if (style == nullptr) return;
  // Listing also changes the entity: the style found here becomes its bound style.
  style_ = style;
  PrintMessage("  Style = " + ShownText(graph, style->GetName()));
  PrintMessage("  Font file = " + DiskPath(graph, style->GetFontFile()));
  if (!style->GetBigFontFile().empty()) PrintMessage("  Big font file = " + DiskPath(graph, style->GetBigFontFile()));
  // A left baseline text shows only its start point, an aligned or fitted one shows both points,
  // and the others show only the align point.
  if (IsLeftBaseline() || IsAlignedOrFit()) {
    const FormattedPoint start = FormatPoint(insertion_, graph);
    PrintMessage("  Start point  X= " + start.x + "    Y= " + start.y);
  }
  if (!IsLeftBaseline()) {
    const FormattedPoint align = FormatPoint(alignment_, graph);
    PrintMessage("  align point  X= " + align.x + "    Y= " + align.y);
  }
  PrintMessage("  Height\t" + FormatDrawingDistance(height_, graph));
  ListContents();
  // UcsDirectionAngle takes two points, so the rotation becomes a point one unit ahead: rotation 0
  // at (2, 3) gives (3, 3).
  const FcPoint2d ahead{insertion_.x + std::cos(rotation_), insertion_.y + std::sin(rotation_)};
  PrintMessage("  Rotate angle\t" + FormatDrawingAngle(UcsDirectionAngle(insertion_, ahead, graph), graph));
  const int precision = graph != nullptr ? graph->GetSysVars().luprec : FcSystemVar().luprec;
  PrintMessage("  Width factor\t" + FormatDecimal(precision, widthFactor_));
  PrintMessage("  Oblique angle\t" + FormatDrawingAngle(obliqueAngle_, graph));
  ListBeforeGeneration();
  PrintMessage("  Generate\t" + GenerationText(generationFlags_));
}

void FcText::ListContents() { PrintMessage("  Text\t" + ShownContents(OwnerGraphOf(*this), text_)); }
