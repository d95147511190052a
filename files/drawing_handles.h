#pragma once

#include <unordered_set>
#include <vector>

#include "core/handle.h"

class FcGraph;
class FcObject;

// The handles of a drawing's objects, counted one by one, to find one that
// two of them share; handle 0 stands for none. Handles are mostly dense,
// and one bit for each up to the largest is far smaller than any list of
// them; those beyond what a bitmap of bounded size holds are kept in a set
// instead.
class FcHandleCensus {
 public:
  // Counts the object and every object it owns through dictionaries: its
  // extension dictionary and, for a dictionary, each entry's object, with
  // what these own in turn. An object of those reached before is passed
  // over, for it must not count as a second one with its handle.
  void Count(const FcObject& object);
  // Whether an object counted before has the handle; never for 0.
  bool Holds(FcHandle handle) const;
  // Counts the objects of a dictionary tree, the root among them, each
  // once however many times the tree holds it.
  void CountTree(const FcObject& root);
  bool AllUnique() const;

 private:
  void CountHandle(const FcObject& object);

  std::vector<bool> seen_;
  std::unordered_set<FcHandle> beyond_;
  std::unordered_set<const FcObject*> reached_;
  bool unique_ = true;
};

// Whether every table, record, block, block marker and entity, and every
// object of the named-object dictionary's tree and of the extension
// dictionaries, has a handle no other has. A file that gives two of them
// one handle is damaged, and one written so would be refused when opened
// again.
bool HandlesAreUnique(const FcGraph& graph);
// Counts everything HandlesAreUnique looks at but the blocks' entities, as
// the file reader counts them before it gives the entities their handles.
void CountHandleHoldersBesideEntities(const FcGraph& graph, FcHandleCensus& census);
