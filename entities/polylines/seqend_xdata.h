#pragma once

#include <memory>

class FcExtendDataList;
class FcGraph;

// The extended data a file gave the SEQEND record that closes a heavy
// polyline's vertices, written on that record again by every save: it is
// the SEQEND's own, not the polyline's. Few SEQENDs carry any, and a
// polyline whose SEQEND has none holds no list.
class FcSeqendXdata {
 public:
  FcSeqendXdata();
  ~FcSeqendXdata();
  FcSeqendXdata(const FcSeqendXdata& other);
  FcSeqendXdata& operator=(const FcSeqendXdata& other);

  // Null when the SEQEND has none.
  const FcExtendDataList* Get() const { return list_.get(); }
  // The list, made when there is none.
  FcExtendDataList& Take();
  void Clear() { list_.reset(); }
  // A copy into another drawing names that drawing's applications.
  void CopyFromOtherGraph(const FcSeqendXdata& other, FcGraph& target);
  // An undo step's copy may name applications the drawing has since
  // dropped or made again: each block names the drawing's own.
  void RebindApplications(FcGraph& graph) const;

 private:
  std::unique_ptr<FcExtendDataList> list_;
};
