#pragma once

#include <memory>

class FcBlock;
class FcGraph;
class FcSortEntsTable;

// The draw-order table of the drawing's current space, or null.
FcSortEntsTable* CurrentDrawOrder(const FcGraph& graph);
// A private copy of the table; null for null.
std::unique_ptr<FcSortEntsTable> CopyOfDrawOrder(const FcSortEntsTable* table);
// Makes the table the block's draw order (the block owns it then); a block
// that keeps no draw order refuses it and the table is deleted. The table
// may have been kept across a whole-drawing undo: the block's extension
// dictionary, the table in it, names the drawing's own applications after.
void InstallDrawOrder(FcGraph& graph, FcBlock& block, std::unique_ptr<FcSortEntsTable> table);

// Holds the table still while it lives (FcSortEntsTable::Hold); nothing
// for null.
class FcDrawOrderHold {
 public:
  explicit FcDrawOrderHold(FcSortEntsTable* table);
  ~FcDrawOrderHold();
  FcDrawOrderHold(const FcDrawOrderHold&) = delete;
  FcDrawOrderHold& operator=(const FcDrawOrderHold&) = delete;

 private:
  FcSortEntsTable* table_;
};
