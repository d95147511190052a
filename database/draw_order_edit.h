#pragma once

#include <cstdint>
#include <vector>

#include "core/handle.h"

class FcSortEntsTable;

// What a step that adds or removes entities changed in a draw-order table:
// the handles each of its two arrays lost and gained, each with its place,
// instead of the whole table from before. Undo and Redo give the table
// back pair for pair from the state the step left it in, or the one it
// found it in.
class FcDrawOrderEdit {
 public:
  // The handles that take before to after, in the order the arrays hold
  // them; the two are in the same state.
  FcDrawOrderEdit(const FcSortEntsTable& before, const FcSortEntsTable& after);

  // False, changing nothing, when the table is not the one the step left
  // (Undo) or found (Redo).
  bool Undo(FcSortEntsTable& table) const;
  bool Redo(FcSortEntsTable& table) const;

 private:
  // One handle that left the array or joined it, at its place in the
  // array from before the step: a handle that joined goes before the
  // handle from before at that place.
  struct Change {
    FcHandle handle = 0;
    std::int32_t at = 0;
    bool joined = false;
  };
  // The changes of one array, in the order of the array, and its lengths.
  struct ArrayEdit {
    std::vector<Change> changes;
    std::int32_t before = 0;
    std::int32_t after = 0;
  };

  static ArrayEdit Between(const std::vector<FcHandle>& before, const std::vector<FcHandle>& after);
  // The array edited forwards (before to after) or back; false when the
  // array does not hold what the edit takes out of it.
  static bool Apply(const ArrayEdit& edit, bool forwards, std::vector<FcHandle>& array);
  bool Run(FcSortEntsTable& table, bool forwards) const;

  ArrayEdit entities_;
  ArrayEdit sorts_;
  // The state the step found the table in and left it in: a table read
  // back by a whole-drawing undo in between takes it again.
  bool ownOrder_ = true;
};
