#pragma once

#include <string>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/graph.h"
#include "entities/blocks/insert.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/shapes/line.h"

// Blocks that reference one another: B0 .. B(count - 1), each holding a
// line, and a reference from block `from` to block `to` for each link:
// a block reference, or a dimension that draws the block as its own.

using BlockLinks = std::vector<std::pair<int, int>>;

enum class LinkedBy { kReference, kDimension };

inline const char* LinkName(LinkedBy by) { return by == LinkedBy::kReference ? "reference" : "dimension"; }

inline FcEntity* NewLink(LinkedBy by) {
  if (by == LinkedBy::kReference) return new FcInsert;
  return new FcDimAligned;
}

// A link made outside the drawing that already names the block, as a copy
// for the clipboard or an undo step's does.
inline FcEntity* NewLinkTo(LinkedBy by, FcBlock& to) {
  if (by == LinkedBy::kReference) {
    auto* insert = new FcInsert;
    insert->SetBlockRecord(&to);
    return insert;
  }
  auto* dimension = new FcDimAligned;
  dimension->BindBlock(&to);
  return dimension;
}

// Binds the link to the block of that name once the link is in a block of
// the drawing.
inline void BindLink(FcGraph& graph, FcEntity& link, const std::string& to) {
  if (auto* insert = dynamic_cast<FcInsert*>(&link)) {
    insert->SetBlockName(to);
    return;
  }
  static_cast<FcDimension&>(link).BindBlock(graph.GetBlockList().FindByName(to));
}

inline std::string LinkedBlockName(int b) { return "B" + std::to_string(b); }

// The links of a chain of the depth: each block references the next, the
// last holds only its line. Deepest first, the chain runs from the last
// block down to B0, so that the table lists the deepest block first.
inline BlockLinks ChainLinks(int depth, bool deepestFirst) {
  BlockLinks links;
  for (int b = 0; b + 1 < depth; ++b) {
    links.emplace_back(deepestFirst ? depth - 1 - b : b, deepestFirst ? depth - 2 - b : b + 1);
  }
  return links;
}

// The top block of such a chain, which nothing else references.
inline int ChainTop(int depth, bool deepestFirst) { return deepestFirst ? depth - 1 : 0; }

// A reference is named only once it is in its block, which then cannot
// refuse it, so that links may make cycles. False when a block refused one.
inline bool AddLinkedBlocks(FcGraph& graph, int count, const BlockLinks& links, LinkedBy by = LinkedBy::kReference) {
  FcBlockList& blocks = graph.GetBlockList();
  for (int b = 0; b < count; ++b) {
    FcBlock* block = blocks.AddNew();
    block->SetName(LinkedBlockName(b));
    auto* line = new FcLine;
    line->SetEndPoint({1.0, 1.0 + b});
    graph.TakeHandle(*line);
    line->SetLayer(graph.GetCurrentLayer());
    block->AddEntity(line);
  }
  for (const auto& [from, to] : links) {
    FcEntity* link = NewLink(by);
    graph.TakeHandle(*link);
    link->SetLayer(graph.GetCurrentLayer());
    if (!blocks.FindByName(LinkedBlockName(from))->AddEntity(link)) return false;
    BindLink(graph, *link, LinkedBlockName(to));
  }
  return true;
}

// A model space link to the block.
inline void ReferenceFromModelSpace(FcGraph& graph, int b, LinkedBy by = LinkedBy::kReference) {
  FcEntity* link = NewLink(by);
  graph.AddEntity(link, false);
  BindLink(graph, *link, LinkedBlockName(b));
}
