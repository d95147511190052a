/*
 * Turns the extension dictionary handle kept from an object's DWG record into a dictionary the
 * object owns. AttachDwgExtDictionary passes the handle to ReadDwgExtDictionary, which has it
 * claimed in the filer before the record is parsed. Failure at any step comes back as null, and
 * the object's handle is then zeroed.
 */
#include "database/ext_dictionary_dwg.h"

#include <new>

#include "database/dictionary.h"
#include "filers/filer_dwg.h"

FcHandle ExtDictionaryHandleOf(const FcObject& object) {
  const FcDictionary* dictionary = object.GetExtDictionary();
  return dictionary != nullptr ? dictionary->GetHandle() : 0;
}

namespace {

std::unique_ptr<FcDictionary> ReadClaimedDictionary(FcFilerDwg& filer, FcHandle handle) {
  // Taken before the claim, so that a failed read gives back this handle together with any claimed
  // while the dictionary was being read.
  const std::size_t claims = filer.GetClaimCount();
  if (!filer.ClaimObject(handle)) return nullptr;
  std::unique_ptr<FcDictionary> dictionary(new (std::nothrow) FcDictionary());
  if (dictionary != nullptr) {
    dictionary->SetHandle(handle);
    if (dictionary->ReadDwg(filer) == kFcStatusOk) return dictionary;
  }
  filer.ReleaseClaimsSince(claims);
  return nullptr;
}

}  // namespace

std::unique_ptr<FcDictionary> ReadDwgExtDictionary(FcFilerDwg& filer, FcHandle handle, const FcObject& owner) {
  if (handle == 0) return nullptr;
  std::unique_ptr<FcDictionary> dictionary =
      handle != owner.GetHandle() ? ReadClaimedDictionary(filer, handle) : nullptr;
  // Self-reference, refused claim, failed allocation and unreadable record all end here as one
  // repair.
  if (dictionary == nullptr) filer.CountRepair(owner.GetRecordName());
  return dictionary;
}

void AttachDwgExtDictionary(FcObject& object, FcFilerDwg& filer) {
  if (object.GetExtDictionaryHandle() == 0) return;
  std::unique_ptr<FcDictionary> dictionary = ReadDwgExtDictionary(filer, object.GetExtDictionaryHandle(), object);
  if (dictionary == nullptr) {
    object.SetExtDictionaryHandle(0);
    return;
  }
  object.SetExtDictionary(dictionary.release());
}
