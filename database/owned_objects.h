#pragma once

#include "database/dictionary.h"
#include "database/object.h"

// Visits the object and everything it owns: its extension dictionary, a
// dictionary's entries, and what each of those owns in turn.
template <typename Visit>
void ForEachOwnedObject(const FcObject& object, Visit& visit) {
  visit(object);
  if (const FcDictionary* owned = object.GetExtDictionary()) ForEachOwnedObject(*owned, visit);
  const auto* dictionary = dynamic_cast<const FcDictionary*>(&object);
  if (dictionary == nullptr) return;
  for (int i = 0; i < dictionary->GetEntryCount(); ++i) {
    if (const FcObject* entry = dictionary->GetEntry(i).object) ForEachOwnedObject(*entry, visit);
  }
}
