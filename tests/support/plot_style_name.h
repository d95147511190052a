#pragma once

#include <string>

#include "database/dictionary.h"
#include "database/entity.h"
#include "database/graph.h"

// The name of the entity's plot style in the drawing's plot-style
// dictionary, "-" by layer, in the words of the library script's
// "plot_styles".
inline std::string PlotStyleName(const FcGraph& graph, const FcEntity& entity) {
  if (entity.GetPlotStyleKind() != FcPlotStyleKind::kByHandle) return "-";
  const auto* styles = dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt("ACAD_PLOTSTYLENAME"));
  const FcDictionaryEntry* entry = styles != nullptr ? styles->FindEntryByHandle(entity.GetPlotStyleHandle()) : nullptr;
  return entry != nullptr ? entry->name : "missing";
}
