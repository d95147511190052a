#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class FcBlock;
class FcGraph;
class FcObject;

// What one whole-drawing undo replaced when it read its snapshot into the
// drawing: every block with its entities, the named objects and the
// records of every table, as the drawing held them since the undo before.
// The copies undo items keep (entities, blocks and their markers) may
// point into these, and any of those items may run after the snapshot:
// the records live as long as a hold on them (FcRecordsHold) does.
class FcRetiredRecords {
 public:
  FcRetiredRecords();
  ~FcRetiredRecords();
  FcRetiredRecords(const FcRetiredRecords&) = delete;
  FcRetiredRecords& operator=(const FcRetiredRecords&) = delete;

  void Keep(std::unique_ptr<FcBlock> block);
  void Keep(std::unique_ptr<FcObject> record);
  // Blocks and records kept.
  std::size_t GetCount() const { return blocks_.size() + records_.size(); }

 private:
  // Deleted first: their entities still reach the records.
  std::vector<std::unique_ptr<FcBlock>> blocks_;
  std::vector<std::unique_ptr<FcObject>> records_;
};

// Taken by whatever keeps a copy that points into the drawing's records
// (PresentRecordsHold): once a whole-drawing undo replaces those records,
// they are deleted with the last hold on them.
using FcRecordsHold = std::shared_ptr<const FcRetiredRecords>;

// A hold on the records the drawing holds now.
FcRecordsHold PresentRecordsHold(const FcGraph& graph);

// While it lives, emptying the drawing's contents on this thread (as
// reading a file into it does) retires them instead of deleting them.
class FcRetireReplacedContents {
 public:
  explicit FcRetireReplacedContents(const FcGraph& graph);
  ~FcRetireReplacedContents();
  FcRetireReplacedContents(const FcRetireReplacedContents&) = delete;
  FcRetireReplacedContents& operator=(const FcRetireReplacedContents&) = delete;

 private:
  const FcGraph* previous_;
};

// Marks the drawing's emptying of its contents on this thread: while it
// lives, the tables, the block table and the dictionaries hand what they
// drop to RetiredRecordsSink().
class FcEmptyingContents {
 public:
  explicit FcEmptyingContents(const FcGraph& graph);
  ~FcEmptyingContents();
  FcEmptyingContents(const FcEmptyingContents&) = delete;
  FcEmptyingContents& operator=(const FcEmptyingContents&) = delete;

 private:
  FcRetiredRecords* previous_;
};

// Where a table emptied now hands its records; null when they are to be
// deleted.
FcRetiredRecords* RetiredRecordsSink();

// The drawing also holds what it retired since it last settled, for the
// undo step still running may use it: once the step is over, only the
// holds of the items keep it.
void SettleRetiredRecords(const FcGraph& graph);
// The drawing goes: it holds nothing any more.
void ReleaseRetiredRecords(const FcGraph& graph);
// Blocks and records retired from the drawing that are not yet deleted,
// for tests that they are freed once nothing can reach them.
std::size_t RetiredRecordCount(const FcGraph& graph);
