#pragma once

#include <functional>
#include <string>

#include "database/block.h"
#include "database/entity.h"
#include "database/graph.h"

// A line for each entity of model space and of the named blocks, each
// block's in their order: the block's name, the entity's record name and
// the entity's value, as the library script prints them.
inline std::string EntityLines(const FcGraph& graph, const std::function<std::string(const FcEntity&)>& value) {
  std::string text;
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* block = blocks.GetAt(i);
    if (block->GetName().starts_with('*') && block->GetName() != "*Model_Space") continue;
    for (const FcEntity* entity : block->GetEntities()) {
      text += block->GetName() + " " + entity->GetRecordName() + " " + value(*entity) + "\n";
    }
  }
  return text;
}
