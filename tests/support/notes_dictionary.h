#pragma once

#include <utility>

#include "core/handle.h"
#include "database/dictionary.h"
#include "database/graph.h"

// Gives the object an extension dictionary holding one dictionary of its
// own, as other programs' notes arrive; the handles of both.
inline std::pair<FcHandle, FcHandle> GiveNotesDictionary(FcGraph& graph, FcObject& owner) {
  auto* dictionary = new FcDictionary;
  graph.TakeHandle(*dictionary);
  auto* notes = new FcDictionary;
  graph.TakeHandle(*notes);
  dictionary->SetAt("KOVRA_NOTES", notes);
  owner.SetExtDictionary(dictionary);
  return {dictionary->GetHandle(), notes->GetHandle()};
}
