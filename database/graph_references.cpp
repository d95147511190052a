#include "database/graph_references.h"

#include <unordered_set>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/block.h"
#include "database/block_markers.h"
#include "database/dim_style.h"
#include "database/entity_sets.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "database/undo_list.h"
#include "database/linetype_styles.h"

namespace {

// The saved file no longer holds the records the opening passed over, so
// nothing in it would tell a later save why the block stayed; this
// application's extended data on the block record tells it.
constexpr std::string_view kKeptBlockApplication = "KOVRA_KEEP";

bool IsSpaceBlockName(const std::string& name) {
  constexpr std::string_view kPaperSpacePrefix = "*Paper_Space";
  if (EqualsNoCase(name, "*Model_Space")) return true;
  return name.size() >= kPaperSpacePrefix.size() &&
         EqualsNoCase(std::string_view(name).substr(0, kPaperSpacePrefix.size()), kPaperSpacePrefix);
}

bool IsKeptBlock(const FcBlock& block) {
  return block.GetXdata().FindByAppName(kKeptBlockApplication) != nullptr;
}

void KeepBlock(FcGraph& graph, FcBlock& block) {
  FcAppID* application = graph.GetAppIdList().FindByName(kKeptBlockApplication);
  if (application == nullptr) application = graph.AddAppId(kKeptBlockApplication);
  if (FcExtendData* data = block.GetXdata().GetForApp(application))
    data->SetChain(BuildResBufList(1000, "records passed over on reading may use this block", 0));
}

// An anonymous block not kept before, which a purge may take.
bool IsUnkeptAnonymousBlock(const FcBlock* block) {
  return block != nullptr && (block->GetFlags() & kBlockAnonymous) != 0 && !IsKeptBlock(*block) &&
         !IsSpaceBlockName(block->GetName());
}

// An anonymous block that nothing marked as drawing it, not kept before.
bool IsUnusedAnonymousBlock(const FcBlock* block) {
  return IsUnkeptAnonymousBlock(block) && block->IsUnreferenced();
}

}  // namespace

bool IsKeptForSkippedRecords(const FcBlock& block) {
  return (block.GetFlags() & kBlockAnonymous) != 0 && IsKeptBlock(block);
}

void MarkReferences(FcGraph& graph, FcBlock* block) {
  FcBlockList& blocks = graph.GetBlockList();
  blocks.ClearReferenceMarks();
  graph.GetLinetypeList().ClearReferenceMarks();
  graph.GetTextStyleList().ClearReferenceMarks();
  graph.GetDimStyleList().ClearReferenceMarks();
  MarkLinetypeShapeStyles(graph);
  if (block != nullptr) {
    // The block may be one outside the table.
    block->ClearEntityMarks();
    block->MarkReferences();
    return;
  }
  CountEntityVisits(blocks.GetCount());
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    if (FcBlock* each = blocks.GetAt(i)) each->MarkReferences();
  }
}

void PurgeBlock(FcGraph& graph, FcBlock* block) {
  if (block == nullptr || !block->IsUnreferenced()) return;
  const std::string name = block->GetName();
  if (IsSpaceBlockName(name)) return;
  block->EmptyForRemoval();
  graph.GetBlockList().RemoveByName(name);
}

void PurgeAnonymousBlocks(FcGraph& graph) {
  // Block references and dimensions passed over on reading are not there
  // to mark the blocks they use.
  const bool recordsSkipped = graph.HasSkippedRecords();
  // Nothing may draw a block now that an undo step puts back what draws it.
  const std::unordered_set<FcHandle> undoBlocks = graph.GetUndoList().KeptBlocks();
  FcBlockList& blocks = graph.GetBlockList();
  for (int i = blocks.GetBlockCount() - 1; i >= 0; --i) {
    FcBlock* block = blocks.GetAt(i);
    if (!IsUnusedAnonymousBlock(block) || undoBlocks.contains(block->GetHandle())) continue;
    if (recordsSkipped) {
      KeepBlock(graph, *block);
      continue;
    }
    PurgeBlock(graph, block);
  }
}

void KeepBlocksOfSkippedRecords(FcGraph& graph) {
  if (!graph.HasSkippedRecords()) return;
  FcBlockList& blocks = graph.GetBlockList();
  // The marks come from a walk over every entity, which in a large drawing
  // misses the processor's cache at each: a drawing with no anonymous block
  // to keep is spared it.
  bool anyToKeep = false;
  for (int i = 0; i < blocks.GetBlockCount() && !anyToKeep; ++i) anyToKeep = IsUnkeptAnonymousBlock(blocks.GetAt(i));
  if (!anyToKeep) return;
  MarkReferences(graph, nullptr);
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    FcBlock* block = blocks.GetAt(i);
    if (IsUnusedAnonymousBlock(block)) KeepBlock(graph, *block);
  }
}

FcSharedBlockMarks::FcSharedBlockMarks(const FcGraph& graph) {
  const FcBlockList& blocks = graph.GetBlockList();
  const FcDimStyleList& styles = graph.GetDimStyleList();
  for (int i = 0; i < styles.GetCount(); ++i) {
    const FcDimStyle& style = *styles.GetAt(i);
    for (const FcHandle handle :
         {style.dimblkHandle, style.dimblk1Handle, style.dimblk2Handle, style.dimldrblkHandle}) {
      if (handle != 0) Note(blocks.FindByHandle(handle));
    }
  }
}

void FcSharedBlockMarks::Note(FcBlock* block) {
  // The arrow blocks are drawn by thousands: once marked, they are not
  // looked up again.
  if (block == nullptr || block->IsShared()) return;
  if (!drawn_.insert(block).second) block->MarkShared();
}
