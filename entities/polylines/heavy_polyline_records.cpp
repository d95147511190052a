/*
 * Reads and writes the parts around a heavy polyline's vertices: head groups, the vertex handles
 * of the DWG record, and the SEQEND with its extended data. DXF reading goes group by group, and a
 * group that belongs to the next reader is put back. DWG reading seeks the SEQEND by handle and
 * goes through a temporary FcSeqend. Handles read through the DXF functions push the drawing's
 * seed up, so that handles taken from it later do not repeat them.
 */
#include "entities/polylines/heavy_polyline_records.h"

#include <memory>
#include <utility>

#include "core/resbuf.h"
#include "database/block_markers.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "database/layer.h"
#include "entities/polylines/seqend_xdata.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

FcHandle NextSeedHandle(FcGraph* graph) { return graph != nullptr ? TakeHandle(graph->GetHandleSeed()) : 0; }

void RaiseSeedPast(FcGraph* graph, FcHandle handle) {
  if (graph != nullptr) RaiseHandleSeed(graph->GetHandleSeed(), handle);
}

FcHandle ClaimedRecordHandle(FcFilerDwg& filer, FcHandle handle, std::string_view kind) {
  // The first record to claim a handle keeps it. A later claimant gets a seed handle, or 0 when
  // the filer has no graph.
  if (filer.ClaimObject(handle)) return handle;
  filer.CountRepair(std::string(kind));
  return NextSeedHandle(filer.GetGraph());
}

std::string_view LayerNameOf(const FcEntity& entity) {
  return entity.GetLayer() != nullptr ? std::string_view(entity.GetLayer()->GetName()) : entity.GetLayerName().str();
}

bool IsHeadGroup(int code) { return code == 5 || FcEntity::IsCommonGroup(code); }

int ReadHeadGroup(FcEntity& polyline, FcFiler& filer, const FcResBuf& group) {
  if (group.type != 5) return polyline.ReadCommonGroup(filer, group);
  polyline.SetHandle(group.handle);
  RaiseSeedPast(filer.GetGraph(), group.handle);
  return kFcStatusOk;
}

int ReadDxfSeqendRecord(FcFiler& filer, FcHandle& seqend, FcSeqendXdata& xdata) {
  xdata.Clear();
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    if (group.type == 0) {
      filer.UnreadGroup();
      return kFcStatusOk;
    }
    // The 1001 group is put back because the block reads it itself as its start. Each 1001 met
    // here begins another block, so several applications' data add up in file order.
    if (group.type == 1001) {
      filer.UnreadGroup();
      auto block = std::make_unique<FcExtendData>();
      if (!block->ReadDxf(filer)) return kFcStatusReadError;
      xdata.Take().Add(std::move(block));
      continue;
    }
    // Groups other than 0, 5 and 1001 are read and dropped.
    if (group.type == 5) {
      seqend = group.handle;
      RaiseSeedPast(filer.GetGraph(), group.handle);
    }
  }
  return kFcStatusEnd;
}

void EndDxfVerticesWithoutSeqend(FcFiler& filer) {
  filer.UnreadGroup();
  filer.CountRepair("POLYLINE");
}

void WriteDxfSeqendRecord(FcFiler& filer, const FcEntity& polyline, FcHandle seqend, const FcSeqendXdata& xdata) {
  filer.WriteString(0, "SEQEND");
  filer.WriteHandle(5, seqend);
  filer.WriteHandle(330, polyline.GetHandle());
  filer.WriteString(100, "AcDbEntity");
  filer.WriteString(8, LayerNameOf(polyline));
  if (xdata.Get() != nullptr) xdata.Get()->WriteDxf(filer);
}

// A wrong reference code fails the read as a missing handle does. The handles read before the
// failure are already stored, so the outputs count only on success.
int ReadDwgVertexHandles(FcFilerDwg& filer, FcHandle self, FcHandle& first, FcHandle& last, FcHandle& seqend) {
  std::uint8_t code = 0;
  if (!filer.ReadHandleRef(first, self, &code) || code != 4) return kFcStatusReadError;
  if (!filer.ReadHandleRef(last, self, &code) || code != 4) return kFcStatusReadError;
  if (!filer.ReadHandleRef(seqend, self, &code) || code != 3) return kFcStatusReadError;
  return kFcStatusOk;
}

// The order must match ReadDwgVertexHandles, which tells the three apart by position and code.
void WriteDwgVertexHandles(FcFilerDwg& filer, FcHandle first, FcHandle last, FcHandle seqend) {
  filer.WriteHandleRef(4, 0, first);
  filer.WriteHandleRef(4, 0, last);
  filer.WriteHandleRef(3, 0, seqend);
}

void WriteDwgSeqendRecord(FcFilerDwg& filer, const FcEntity& polyline, FcHandle seqend, const FcSeqendXdata& xdata) {
  FcSeqend record;
  record.CopyProperties(&polyline);
  record.SetHandle(seqend);
  if (xdata.Get() != nullptr) record.GetXdata().Copy(*xdata.Get());
  record.WriteDwg(filer, 0, 0, 0, 0, 0);
  // The temporary record dies on return, so its layer must not go on listing it.
  if (record.GetLayer() != nullptr) record.GetLayer()->RemoveEntityHandle(&record);
}

void ReadDwgSeqendXdata(FcFilerDwg& filer, FcHandle seqend, FcSeqendXdata& xdata) {
  xdata.Clear();
  std::int64_t size = 0;
  std::int16_t type = 0;
  // Handle 0 means no SEQEND, and the offset of 0 then ends the search at the test below.
  const std::int64_t offset = seqend != 0 ? filer.SeekObject(seqend, size, type) : 0;
  if (offset <= 0 || type != FcSeqend::kDwgType) return;
  FcSeqend record;
  record.SetHandle(seqend);
  FcHandle previous = 0;
  FcHandle next = 0;
  FcHandle extra[3] = {};
  const int result = record.ReadDwg(filer, size, offset, previous, next, extra[0], extra[1], extra[2]);
  // This comes before the result is looked at, since a failed read may already have set the layer.
  if (record.GetLayer() != nullptr) record.GetLayer()->RemoveEntityHandle(&record);
  const FcExtendDataList& read = std::as_const(record).GetXdata();
  // Take() is called only for a good read with data, so in the other cases xdata stays as Clear()
  // left it.
  if (result == kFcStatusOk && read.GetCount() > 0) xdata.Take().Copy(read);
}
