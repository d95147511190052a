/*
 * Finds text styles by handle or name with the current style as the fallback, and replaces heights
 * and width factors that would not draw.
 */
#include "entities/text/text_style_lookup.h"

#include <cmath>

#include "core/code_pages.h"
#include "database/graph.h"
#include "database/text_style.h"

FcTextStyle* StyleByHandleOrCurrent(const FcGraph* graph, FcHandle handle) {
  if (graph == nullptr) return nullptr;
  FcTextStyle* style = graph->GetTextStyleList().FindByHandle(handle);
  return style != nullptr ? style : graph->GetCurrentTextStyle();
}

// A height that is not a number fails the first test too and is replaced. Height 0 with a fixed
// height of 2.5 gives 2.5; with a fixed height of 0 it gives the fallback.
double ReadableTextHeight(double height, const FcTextStyle* style, double fallback) {
  if (height > 0.0) return height;
  return style != nullptr && style->GetFixedHeight() > 0.0 ? style->GetFixedHeight() : fallback;
}

double ReadableWidthFactor(const FcTextStyle& style) {
  const double factor = style.GetWidthFactor();
  // A negative factor is finite and not 0, so it passes unchanged.
  return std::isfinite(factor) && factor != 0.0 ? factor : 1.0;
}

FcTextStyle* StyleInOtherGraph(const FcTextStyle* source, const FcGraph& target) {
  FcTextStyle* found = source != nullptr ? target.GetTextStyleList().Find(source->GetName()) : nullptr;
  return found != nullptr ? found : target.GetCurrentTextStyle();
}

int TextCodePageOf(const FcGraph* graph) {
  return graph != nullptr ? graph->GetSysVars().dwgcodepage : kDefaultCodePage;
}
