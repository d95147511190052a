#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/handle.h"

class FcEntity;
class FcFiler;
class FcFilerDwg;
class FcGraph;
class FcSeqendXdata;
struct FcResBuf;

// What the 2D polyline and the 3D polylines and meshes share of the heavy
// form: a POLYLINE record, its VERTEX records, a SEQEND.

// Each record takes the handle of the source's record at its place: an
// undo copy of a polyline is the same polyline, whose VERTEX records keep
// their handles through Undo and Redo as the POLYLINE keeps its own.
// Nothing when the counts differ.
template <typename Vertex>
void TakeVertexHandles(const std::vector<Vertex>& source, std::vector<Vertex>& records) {
  if (source.size() != records.size()) return;
  for (std::size_t i = 0; i < records.size(); ++i) records[i].handle = source[i].handle;
}

// The next handle of the drawing's seed; 0 without a drawing.
FcHandle NextSeedHandle(FcGraph* graph);
// A handle read from a file keeps the seed above it.
void RaiseSeedPast(FcGraph* graph, FcHandle handle);
std::string_view LayerNameOf(const FcEntity& entity);
// The groups of a polyline's head that a record without subclass markers
// holds among its own: its handle and the common data, which other writers
// put after the polyline's own marker too.
bool IsHeadGroup(int code);
int ReadHeadGroup(FcEntity& polyline, FcFiler& filer, const FcResBuf& group);
// The handle a VERTEX or SEQEND record read from DWG keeps: its own, unless
// another polyline of a damaged file read the record already; then a new
// one of the seed, counted as a repair of the kind, for a save would write
// two records of one handle.
FcHandle ClaimedRecordHandle(FcFilerDwg& filer, FcHandle handle, std::string_view kind);

// The groups of a DXF SEQEND record up to the next group 0, which is put
// back; its handle goes to seqend, its extended data to xdata. 0, 1 at the
// end of the input, 2 for extended data that cannot be read.
int ReadDxfSeqendRecord(FcFiler& filer, FcHandle& seqend, FcSeqendXdata& xdata);
// A file that leaves out the SEQEND still says where the vertices end: at
// the next record, whose group 0 is put back to be read as its own. The
// open counts the repair.
void EndDxfVerticesWithoutSeqend(FcFiler& filer);
// The DXF SEQEND record that closes the polyline's vertices, with the
// extended data the SEQEND keeps.
void WriteDxfSeqendRecord(FcFiler& filer, const FcEntity& polyline, FcHandle seqend, const FcSeqendXdata& xdata);

// The handles of a heavy polyline's DWG record: first and last vertex
// (code 4) and the SEQEND (code 3). 0 or 2.
int ReadDwgVertexHandles(FcFilerDwg& filer, FcHandle self, FcHandle& first, FcHandle& last, FcHandle& seqend);
void WriteDwgVertexHandles(FcFilerDwg& filer, FcHandle first, FcHandle last, FcHandle seqend);
// The DWG SEQEND record after the vertices, with the polyline's
// properties and the SEQEND's own extended data.
void WriteDwgSeqendRecord(FcFilerDwg& filer, const FcEntity& polyline, FcHandle seqend, const FcSeqendXdata& xdata);
// The extended data of the DWG SEQEND record of the handle, when the file
// holds that record; a record that cannot be read gives none, and costs
// the polyline nothing else.
void ReadDwgSeqendXdata(FcFilerDwg& filer, FcHandle seqend, FcSeqendXdata& xdata);
