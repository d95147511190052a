#include "database/owned_copies.h"

#include "database/class_list.h"
#include "database/dictionary.h"
#include "database/graph.h"

namespace {

// The copy and everything under it take handles of the target, and the
// applications of their extended data are the target's.
void SettleInTarget(const FcObject& original, FcObject& copy, FcGraph& target) {
  target.TakeHandle(copy);
  // A kind of a custom class takes the number the target's classes give
  // it: the one of the drawing it came from (the clipboard's) names
  // another class there, and a DWG save's reader would lose the object.
  if (copy.GetDwgType() >= kFirstCustomDwgType) {
    target.GetClassList().AddKeptClass(copy.GetRecordName());
    const DwgObjectType type = target.GetCustomClassType(copy.GetRecordName());
    if (type > 0) copy.SetDwgType(type);
  }
  if (original.GetXdata().GetCount() > 0) copy.GetXdata().CopyFromOtherGraph(original.GetXdata(), target);
  FcDictionary* own = copy.GetExtDictionary();
  if (own != nullptr && original.GetExtDictionary() != nullptr) {
    SettleInTarget(*original.GetExtDictionary(), *own, target);
    copy.SetExtDictionaryHandle(own->GetHandle());
  }
  auto* dictionary = dynamic_cast<FcDictionary*>(&copy);
  const auto* source = dynamic_cast<const FcDictionary*>(&original);
  if (dictionary == nullptr || source == nullptr) return;
  for (int i = 0; i < dictionary->GetEntryCount(); ++i) {
    const FcDictionaryEntry& entry = dictionary->GetEntry(i);
    const FcObject* from = source->GetAt(entry.name);
    if (entry.object != nullptr && from != nullptr) SettleInTarget(*from, *entry.object, target);
  }
  dictionary->NoteEntryHandles();
}

}  // namespace

std::unique_ptr<FcDictionary> CopyOfExtDictionary(const FcObject& object) {
  const FcDictionary* dictionary = object.GetExtDictionary();
  if (dictionary == nullptr) return nullptr;
  return std::unique_ptr<FcDictionary>(static_cast<FcDictionary*>(dictionary->CloneWhole()));
}

void GiveWholeExtDictionary(const FcObject& object, FcObject& copy) {
  std::unique_ptr<FcDictionary> dictionary = CopyOfExtDictionary(object);
  if (dictionary != nullptr) copy.SetExtDictionary(dictionary.release());
}

void GiveNewExtDictionary(const FcObject& original, FcObject& copy, FcGraph& target) {
  std::unique_ptr<FcDictionary> dictionary = CopyOfExtDictionary(original);
  if (dictionary == nullptr) return;
  SettleInTarget(*original.GetExtDictionary(), *dictionary, target);
  copy.SetExtDictionary(dictionary.release());
}
