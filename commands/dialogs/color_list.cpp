/*
 * Builds the entries of the colour drop-down and finds the colour its "Others..." entry starts
 * from. One range test decides both the "Color n" text and the extra entry, so the two stay in
 * step.
 */
#include "commands/dialogs/color_list.h"

#include "commands/dialogs/table_lists.h"
#include "core/value_format.h"
#include "database/draw_sink.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"

namespace {

bool HasOwnEntry(int color) { return color >= 8 && color <= 255; }

}  // namespace

std::string ColorListText(int color) {
  if (HasOwnEntry(color)) return "Color " + IntToString(color);
  return ColorIndexToText(static_cast<short>(color));
}

std::vector<ColorListEntry> ColorListEntries(int color) {
  std::vector<ColorListEntry> entries;
  for (const int named : {int{kColorByLayer}, int{kColorByBlock}, 1, 2, 3, 4, 5, 6, 7}) {
    entries.push_back({ColorListText(named), named});
  }
  // Colour 30 adds "Color 30" after the nine fixed entries; colour 3 adds nothing, being listed
  // already.
  if (HasOwnEntry(color)) entries.push_back({ColorListText(color), color});
  entries.push_back({ColorIndexToText(kColorListOthers), kColorListOthers});
  return entries;
}

short OthersStartColor(const FcGraph& graph, const std::string& shownLayer) {
  const FcLayer* layer = LayerOfShownName(graph, shownLayer);
  // A name that matches no layer falls back to the current layer, and a drawing without one to the
  // default colour.
  if (layer == nullptr) layer = graph.GetCurrentLayer();
  return layer != nullptr ? layer->GetColor() : FcLayer::kDefaultColor;
}
