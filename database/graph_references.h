#pragma once

#include <unordered_set>

class FcBlock;
class FcGraph;

// The reference marks of the block, linetype, text-style and dimension-style
// tables: every record is first marked unreferenced (except the records the
// tables always keep), then the entities clear the marks of what they use:
// only the given block's entities, or with null every entity of every block.
void MarkReferences(FcGraph& graph, FcBlock* block);

// Deletes the block unless it is model or paper space or its unreferenced
// mark is clear. The marks must be fresh (MarkReferences).
void PurgeBlock(FcGraph& graph, FcBlock* block);

// Purges every anonymous block whose unreferenced mark is set, from the last
// block of the table to the first. Savers run MarkReferences first. While
// the drawing holds records skipped on reading, which may reference any of
// them, each such block is kept instead and marked as kept in its extended
// data, so that every later save, of this drawing or of the file saved from
// it, keeps it too.
void PurgeAnonymousBlocks(FcGraph& graph);

// For a drawing just read that passed over records: marks kept, as
// PurgeAnonymousBlocks would, every anonymous block that nothing read
// draws, so that the application the mark names takes its handle as the
// drawing opens. Marked by the first save, a drawing saved unchanged took
// a handle its reopening did not.
void KeepBlocksOfSkippedRecords(FcGraph& graph);

// Whether the block is an anonymous one kept for the records its drawing
// passed over on reading, which nothing the drawing holds draws.
bool IsKeptForSkippedRecords(const FcBlock& block);

// Marks shared (FcBlock::MarkShared) every block that two or more of the
// drawing's entities, of any block, and dimension styles' arrows draw. For
// a drawing just read: this program gives each dimension a block of its
// own, but files may name one from several. The open notes what each
// entity draws in the one walk it makes after reading.
class FcSharedBlockMarks {
 public:
  // Notes the blocks the drawing's dimension styles draw as arrows.
  explicit FcSharedBlockMarks(const FcGraph& graph);

  // Notes a block an entity draws (none for null); drawn a second time, it
  // is marked shared.
  void Note(FcBlock* block);

 private:
  std::unordered_set<const FcBlock*> drawn_;
};
