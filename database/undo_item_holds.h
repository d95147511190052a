#pragma once

#include "database/retired_records.h"
#include "database/undo_list.h"

// How much of the drawing's records an item holds for its copies, for the
// kinds that need less than every state they were recorded or ran in.

// An item that keeps values, names and handles, never a copy that points
// into the drawing's records: it holds none of them.
class FcValueUndoItem : public FcUndoItem {
 public:
  void HoldPresentRecords(const FcGraph&) override {}
};

// An item each run of which exchanges every copy it keeps for fresh ones
// of the drawing's records: while it runs, it holds the records its last
// run took the copies from and those it runs in now; once the run has
// rebound the copies it gave back, only the latter.
class FcExchangeUndoItem : public FcUndoItem {
 public:
  void HoldPresentRecords(const FcGraph& graph) override;
  void ReleaseEarlierRecords() override { earlier_.reset(); }

 private:
  FcRecordsHold earlier_;
  FcRecordsHold latest_;
};

// An item whose copies are all taken before it joins the list, and whose
// runs make records again from those same copies without keeping any of
// the drawing's: it holds only the records it was recorded in.
class FcRecordedUndoItem : public FcUndoItem {
 public:
  void HoldPresentRecords(const FcGraph& graph) override;

 private:
  FcRecordsHold recorded_;
};
