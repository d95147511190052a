/*
 * Strips an object of its extended data and its extension dictionary, which is retired when a sink
 * is set and otherwise deleted on return.
 */
#include "database/object_extensions.h"

#include <memory>
#include <utility>

#include "database/dictionary.h"
#include "database/object.h"
#include "database/retired_records.h"

void DropExtensions(FcObject& object) {
  // The const form only looks; the other would make a list for an object that has none.
  if (std::as_const(object).GetXdata().GetCount() > 0) object.GetXdata().RemoveAll();
  std::unique_ptr<FcDictionary> dictionary = object.TakeExtDictionary();
  if (dictionary == nullptr) return;
  if (FcRetiredRecords* retired = RetiredRecordsSink()) retired->Keep(std::move(dictionary));
}
