/*
 * Turns the arrow name given for a dimension style into a block of the drawing, made on demand,
 * and answers with the block's own spelling.
 */
#include "entities/dimensions/dimension_arrow_choice.h"

#include "database/block.h"
#include "database/graph.h"
#include "database/object.h"
#include "entities/dimensions/arrowhead_blocks.h"

namespace {

FcBlock* NoArrowBlock(FcGraph& graph) {
  FcBlockList& blocks = graph.GetBlockList();
  if (FcBlock* existing = blocks.FindByName(kNoArrowName)) return existing;
  FcBlock* block = blocks.AddNew();
  if (block == nullptr) return nullptr;
  block->SetName(kNoArrowName);
  // A block found above returns earlier, so just a new one is noted for undo.
  graph.GetUndoList().NoteMade(FcMadeRecordKind::kBlock, block->GetHandle());
  return block;
}

}  // namespace

std::optional<std::string> PrepareDimArrow(FcGraph& graph, std::string_view name) {
  if (name.empty() || name == ".") return std::string();
  // Tested before any lookup, since the search by name below would accept such a block.
  if (name.front() == '*') return std::nullopt;
  FcBlock* block = EqualsNoCase(name, kNoArrowName) ? NoArrowBlock(graph) : CreateArrowheadBlock(graph, name);
  if (block == nullptr) block = graph.GetBlockList().FindByName(name);
  if (block == nullptr) return std::nullopt;
  return block->GetName();
}
