/*
 * Marks image definitions in a dictionary tree, using a list of pending dictionaries instead of
 * recursion, so deep nesting cannot exhaust the call stack.
 */
#include "entities/blocks/image_def_marks.h"

#include <unordered_set>
#include <vector>

#include "database/dictionary.h"
#include "entities/blocks/raster_image.h"

void MarkImageDefs(FcDictionary& dictionary) {
  std::unordered_set<const FcDictionary*> seen{&dictionary};
  std::vector<FcDictionary*> pending{&dictionary};
  while (!pending.empty()) {
    FcDictionary* current = pending.back();
    pending.pop_back();
    for (int i = 0; i < current->GetEntryCount(); ++i) {
      FcObject* object = current->GetEntry(i).object;
      if (auto* definition = dynamic_cast<FcRasterImageDef*>(object)) definition->SetWriteMark(true);
      auto* nested = dynamic_cast<FcDictionary*>(object);
      // The insertion fails for a dictionary already seen, the root included, which ends loops.
      if (nested != nullptr && seen.insert(nested).second) pending.push_back(nested);
    }
  }
}
