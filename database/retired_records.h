#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class FcBlock;
class FcGraph;
class FcObject;

// What a whole-drawing undo replaces when it reads its snapshot into the
// drawing: every block with its entities, the named objects and the
// records of every table. The copies other undo items keep (entities,
// blocks and their markers) point into these, and any of those items may
// run after the snapshot: the records stay alive until the drawing's undo
// list forgets every item, or the drawing goes.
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

// Deletes what the drawing's whole-drawing undos retired.
void ReleaseRetiredRecords(const FcGraph& graph);
// What the drawing's store holds, for tests that it is freed when no undo
// item can reach it any more.
std::size_t RetiredRecordCount(const FcGraph& graph);
