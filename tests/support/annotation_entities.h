#pragma once

#include <string>

#include "core/point2d.h"
#include "database/block.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/dimensions/dimension.h"
#include "entities/text/mtext.h"

// An aligned dimension measuring first to second, its line through the
// third point, added to the current space.
inline FcDimAligned* AddAlignedDimension(FcGraph& graph, const FcPoint2d& first, const FcPoint2d& second,
                                         const FcPoint2d& line) {
  auto* dimension = new FcDimAligned;
  dimension->SetDefPoint13(first);
  dimension->SetDefPoint14(second);
  dimension->SetDefPoint10(line);
  graph.AddEntity(dimension, false);
  return dimension;
}

// A paragraph one unit high at the point, in the style when one is given,
// added to the current space.
inline FcMText* AddParagraph(FcGraph& graph, const std::string& contents, const FcPoint2d& at,
                             FcTextStyle* style = nullptr) {
  auto* paragraph = new FcMText;
  if (style != nullptr) paragraph->SetStyle(style);
  paragraph->SetContents(contents);
  paragraph->SetInsertionPoint(at);
  paragraph->SetHeight(1.0);
  graph.AddEntity(paragraph, false);
  return paragraph;
}

// The block's only entity when it is a dimension whose own block holds
// what it draws; null otherwise.
inline const FcDimension* SoleBuiltDimension(const FcBlock& block) {
  if (block.GetEntities().GetCount() != 1) return nullptr;
  const auto* dimension = dynamic_cast<const FcDimension*>(block.GetEntities().GetAt(0));
  if (dimension == nullptr || dimension->GetDimBlock() == nullptr) return nullptr;
  return dimension->GetDimBlock()->GetEntities().GetCount() > 0 ? dimension : nullptr;
}
