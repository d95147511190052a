#include <algorithm>

#include "core/resbuf.h"
#include "filers/filer.h"

namespace {

bool NamesAnotherRecord(int code) {
  return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481 || code == 1005;
}

}  // namespace

void FcFiler::NoteHandleNamed(const FcResBuf& node) {
  switch (node.type) {
    case 0:
      pastSubclassMarker_ = false;
      return;
    case 100:
      pastSubclassMarker_ = true;
      return;
    case 5:
    case 105:
      // Asked of every record: most follow one of their own kind, and the
      // name is copied only when it changes.
      if (handleRecord_ != currentRecord_) handleRecord_ = currentRecord_;
      return;
    default:
      break;
  }
  if (!NamesAnotherRecord(node.type) || node.handle == 0) return;
  if (node.type == 330 && !pastSubclassMarker_) return;
  // A table's head lists its own records, wherever they stand in it.
  if (node.type == 340 && currentRecord_ == "TABLE") return;
  namedHandles_.insert(node.handle);
}

void FcFiler::KeepRecordHandleOfItsOwn(FcHandle& handle) {
  if (handle == 0 || IsStandInHandle(handle) || recordHandles_.insert(handle).second) return;
  recordHandlesGivenUp_.push_back(handle);
  CountRepair(handleRecord_);
  handle = TakeStandInHandle();
}

bool FcFiler::NamesHandleGivenUp() const {
  return std::any_of(recordHandlesGivenUp_.begin(), recordHandlesGivenUp_.end(),
                     [this](FcHandle handle) { return namedHandles_.contains(handle); });
}
