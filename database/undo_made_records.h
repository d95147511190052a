#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/handle.h"
#include "database/retired_records.h"

class FcGraph;
class FcObject;
class FcUndoMadeBlock;

// The entities that Undo's look for what still draws the blocks a step
// made has visited on this thread: the work it did, for tests that bound
// it.
std::size_t DrawnBlockVisitsOnThisThread();

// The records a look-up makes when the drawing lacks them: the layer a
// dimension puts its definition points on, a text style asked for by
// name, the block of a built-in arrowhead, the entry of a drawing variable
// first set; and the linetype -Linetype creates.
enum class FcMadeRecordKind : std::uint8_t { kLayer, kLinetype, kTextStyle, kBlock, kVariable };

// The records one step made besides what it recorded itself. Undo takes
// them out of the drawing after the step's own change is undone, newest
// first, and keeps each whole, with its handle; Redo puts them back,
// oldest first, before the step's change is redone, so that what the step
// put on them finds them under the same handles. A record the drawing
// still uses (a layer with entities on it, layer 0) stays.
class FcUndoMadeRecords {
 public:
  FcUndoMadeRecords();
  ~FcUndoMadeRecords();
  FcUndoMadeRecords(const FcUndoMadeRecords&) = delete;
  FcUndoMadeRecords& operator=(const FcUndoMadeRecords&) = delete;

  void Note(FcMadeRecordKind kind, FcHandle handle);
  // The other's notes follow these; it keeps none.
  void Append(FcUndoMadeRecords& other);
  bool IsEmpty() const { return made_.empty(); }

  void TakeOut(FcGraph& graph);
  void PutBack(FcGraph& graph);

 private:
  struct Made {
    Made(FcMadeRecordKind kind, FcHandle handle);
    ~Made();
    Made(Made&&) noexcept;
    Made& operator=(Made&&) noexcept;

    FcMadeRecordKind kind;
    FcHandle handle;
    // What Undo took out, until Redo puts it back: a copy of a table
    // record or of a variable (with the name of its entry), or the block
    // with its entities.
    std::unique_ptr<FcObject> record;
    std::string name;
    std::unique_ptr<FcUndoMadeBlock> block;
  };

  // The records the kept copies point into (declared before them, it goes
  // after them).
  FcRecordsHold records_;
  std::vector<Made> made_;
};
