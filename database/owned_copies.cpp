#include "database/owned_copies.h"

#include "database/dictionary.h"

std::unique_ptr<FcDictionary> CopyOfExtDictionary(const FcObject& object) {
  const FcDictionary* dictionary = object.GetExtDictionary();
  if (dictionary == nullptr) return nullptr;
  return std::unique_ptr<FcDictionary>(static_cast<FcDictionary*>(dictionary->CloneWhole()));
}

void GiveWholeExtDictionary(const FcObject& object, FcObject& copy) {
  std::unique_ptr<FcDictionary> dictionary = CopyOfExtDictionary(object);
  if (dictionary != nullptr) copy.SetExtDictionary(dictionary.release());
}
