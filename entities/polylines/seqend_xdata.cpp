/*
 * Keeps the extended data list behind an owning pointer that stays null until Take makes one. Both
 * copy routes clear the target first, so copying from a source without a list leaves null rather
 * than an empty list.
 */
#include "entities/polylines/seqend_xdata.h"

#include "database/extended_data.h"
#include "database/undo_rebind.h"

FcSeqendXdata::FcSeqendXdata() = default;

FcSeqendXdata::~FcSeqendXdata() = default;

FcSeqendXdata::FcSeqendXdata(const FcSeqendXdata& other) { *this = other; }

FcSeqendXdata& FcSeqendXdata::operator=(const FcSeqendXdata& other) {
  // Without this check Clear would destroy the list about to be copied.
  if (&other == this) return *this;
  Clear();
  if (other.list_ != nullptr) Take().Copy(*other.list_);
  return *this;
}

FcExtendDataList& FcSeqendXdata::Take() {
  if (list_ == nullptr) list_ = std::make_unique<FcExtendDataList>();
  return *list_;
}

void FcSeqendXdata::CopyFromOtherGraph(const FcSeqendXdata& other, FcGraph& target) {
  if (&other == this) return;
  Clear();
  if (other.list_ != nullptr) Take().CopyFromOtherGraph(*other.list_, target);
}

void FcSeqendXdata::RebindApplications(FcGraph& graph) const {
  if (list_ != nullptr) RebindXdataApplications(graph, *list_);
}
