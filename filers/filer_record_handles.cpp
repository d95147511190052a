#include <algorithm>

#include "filers/filer.h"

namespace {

bool NamesAnotherRecord(int code) {
  return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481 || code == 1005;
}

}  // namespace

void FcFiler::NoteHandleGroup(int code, FcHandle handle) {
  if (!NamesAnotherRecord(code)) return;
  if (code == 330 && !pastSubclassMarker_) return;
  // A table's head lists its own records, wherever they stand in it.
  if (code == 340 && currentRecord_ == "TABLE") return;
  namedHandles_.insert(handle);
}

void FcFiler::KeepRecordHandleOfItsOwn(FcHandle& handle, const std::string& recordName) {
  if (handle == 0 || IsStandInHandle(handle) || recordHandles_.insert(handle).second) return;
  recordHandlesGivenUp_.push_back(handle);
  CountRepair(recordName);
  handle = TakeStandInHandle();
}

bool FcFiler::NamesHandleGivenUp() const {
  return std::any_of(recordHandlesGivenUp_.begin(), recordHandlesGivenUp_.end(),
                     [this](FcHandle handle) { return namedHandles_.contains(handle); });
}
