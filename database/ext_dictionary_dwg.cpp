#include "database/ext_dictionary_dwg.h"

#include <new>

#include "database/dictionary.h"

FcHandle ExtDictionaryHandleOf(const FcObject& object) {
  const FcDictionary* dictionary = object.GetExtDictionary();
  return dictionary != nullptr ? dictionary->GetHandle() : 0;
}

std::unique_ptr<FcDictionary> ReadDwgExtDictionary(FcFilerDwg& filer, FcHandle handle) {
  if (handle == 0) return nullptr;
  std::unique_ptr<FcDictionary> dictionary(new (std::nothrow) FcDictionary());
  if (dictionary == nullptr) return nullptr;
  dictionary->SetHandle(handle);
  if (dictionary->ReadDwg(filer) != kFcStatusOk) return nullptr;
  return dictionary;
}

void AttachDwgExtDictionary(FcObject& object, FcFilerDwg& filer) {
  if (object.GetExtDictionaryHandle() == 0) return;
  std::unique_ptr<FcDictionary> dictionary = ReadDwgExtDictionary(filer, object.GetExtDictionaryHandle());
  if (dictionary == nullptr) {
    object.SetExtDictionaryHandle(0);
    return;
  }
  object.SetExtDictionary(dictionary.release());
}
