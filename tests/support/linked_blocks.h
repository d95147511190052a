#pragma once

#include <string>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/graph.h"
#include "entities/blocks/insert.h"
#include "entities/shapes/line.h"

// Blocks that reference one another: B0 .. B(count - 1), each holding a
// line, and a reference from block `from` to block `to` for each link.

using BlockLinks = std::vector<std::pair<int, int>>;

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
inline bool AddLinkedBlocks(FcGraph& graph, int count, const BlockLinks& links) {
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
    auto* insert = new FcInsert;
    graph.TakeHandle(*insert);
    insert->SetLayer(graph.GetCurrentLayer());
    if (!blocks.FindByName(LinkedBlockName(from))->AddEntity(insert)) return false;
    insert->SetBlockName(LinkedBlockName(to));
  }
  return true;
}

// A model space reference to the block.
inline void ReferenceFromModelSpace(FcGraph& graph, int b) {
  auto* insert = new FcInsert;
  graph.AddEntity(insert, false);
  insert->SetBlockName(LinkedBlockName(b));
}
