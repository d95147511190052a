/*
 * Carries what entities of different kinds share: choosing the pen, copying within and between
 * drawings, belonging to a layer and a block, and the common part of DXF and DWG records. A record
 * is read in stages, where the common data comes first and the hooks of the kind (ReadDwgData,
 * ReadDwgHandles or a group callback) take the rest. Layer and linetype are held both as a pointer
 * and as a handle, and the two have to be changed together. Linetype, linetype scale, lineweight
 * and plot style sit in a separate part that the setters leave alone while everything is at its
 * default. Records decoded ahead on other threads stop short of joining the layer's member list,
 * which FinishDecodedAhead makes up for.
 */
#include "database/entity.h"

#include <cstdint>
#include <string>
#include <utility>

#include "core/resbuf.h"
#include "core/resbuf_text.h"
#include "core/value_format.h"
#include "database/block.h"
#include "database/entity_sets.h"
#include "database/extended_data.h"
#include "database/file_named_records.h"
#include "database/ext_dictionary_dwg.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/linetype_name.h"
#include "database/lineweight_index.h"
#include "database/object_dxf_groups.h"
#include "database/shown_text.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "platform/frame_link.h"

namespace {

// DWG linetype flags of the common entity data.
constexpr std::uint8_t kLinetypeFlagByLayer = 0;
constexpr std::uint8_t kLinetypeFlagByBlock = 1;
constexpr std::uint8_t kLinetypeFlagContinuous = 2;
// The only flag after which a linetype handle follows in the handle section; the other three need
// no more than their two bits.
constexpr std::uint8_t kLinetypeFlagRecord = 3;

// Case is ignored, so a record spelled CONTINUOUS also gets the short flag and costs no handle.
bool IsContinuousName(std::string_view name) { return EqualsNoCase(name, "Continuous"); }

// WriteDwg stores this flag and adds a linetype handle only for kLinetypeFlagRecord, so flag and
// handle section have to agree. Unlike UseOf it does not look at the kind of a record: one that
// stands for ByLayer goes out as a record with its handle.
std::uint8_t LinetypeFlags(const FcLineType* linetype) {
  if (linetype == nullptr) return kLinetypeFlagByLayer;
  if (linetype == LinetypeByBlock()) return kLinetypeFlagByBlock;
  return IsContinuousName(LinetypeNameOf(linetype)) ? kLinetypeFlagContinuous : kLinetypeFlagRecord;
}

// What an entity's linetype stands for in the pen set-up.
enum class LinetypeUse { kByLayer, kByBlock, kRecord };

// Null and the ByBlock marker are sorted out before GetKind is called, since neither points to a
// linetype. A drawing may also hold real records for ByLayer and ByBlock, which count the same as
// null and the marker.
LinetypeUse UseOf(const FcLineType* linetype) {
  if (linetype == nullptr) return LinetypeUse::kByLayer;
  if (linetype == LinetypeByBlock()) return LinetypeUse::kByBlock;
  if (linetype->GetKind() == FcLineType::kKindByLayer) return LinetypeUse::kByLayer;
  if (linetype->GetKind() == FcLineType::kKindByBlock) return LinetypeUse::kByBlock;
  return LinetypeUse::kRecord;
}

// Takes the lowest four bits first and puts each digit in front of the last: 0x2F gives "F", then
// "2F". The loop runs at least once, so handle 0 reads "0" and not an empty text.
std::string HexHandle(FcHandle handle) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[handle & 0xF]);
    handle >>= 4;
  } while (handle != 0);
  return text;
}

// Graphic data of a record: an RL byte count (four RC, least significant
// first) and that many bytes.
bool SkipDwgGraphicData(FcFilerDwg& filer) {
  std::uint32_t count = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    std::uint8_t byte = 0;
    if (!filer.ReadRawChar(byte)) return false;
    count |= static_cast<std::uint32_t>(byte) << shift;
  }
  // Widened before the multiplication, as a count of 0x20000000 bytes or more would overflow 32
  // bits when turned into bits. The bytes 10 01 00 00 give a count of 0x110, so 272 bytes or 2176
  // bits are passed over.
  return filer.SkipBits(static_cast<std::uint64_t>(count) * 8u);
}

// The part of a record's common data that its handle section depends on,
// up to the no-links bit; the same in the full reader and the link
// follower.
struct DwgRecordStart {
  // The kind of block that owns the entity; 0 means that the owner's handle is stored in the
  // handle section.
  std::uint8_t entityMode = 0;
  std::int32_t reactors = 0;
  // Read only before release 2000, where 0 announces a linetype handle. Later records leave it at
  // 1 and use the linetype flags instead.
  std::uint8_t linetypeByLayer = 1;
  // Non-zero when the neighbours have the handles just below and just above, in which case no link
  // handles are stored.
  std::uint8_t noLinks = 0;
  // The length of the data in bits, counted from the object type on; the handle section starts
  // right after it.
  std::uint32_t dataBits = 0;
};

// From the RL data size (release 2000) to the no-links bit. The reactor
// count is bounded by the record's size, since each reactor takes a byte.
bool ReadDwgRecordStart(FcFilerDwg& filer, FcHandle handle, std::int64_t recordSize,
                        DwgRecordStart& start, FcObject* xdataOwner, std::int64_t recordEnd) {
  const bool release2000 = filer.GetVersion() >= FcFilerDwg::kVersion2000;
  if (release2000 && !filer.ReadRawLong(start.dataBits)) return false;
  FcHandle own = 0;
  // A record that names another handle is refused, since the object map then led to the wrong
  // place.
  if (!filer.ReadHandleRef(own, 0) || own != handle) return false;
  // The full reader passes the entity, which keeps the extended data. The link follower passes
  // null and only steps over it, so recordEnd does not matter there.
  if (xdataOwner != nullptr) {
    if (xdataOwner->ReadDwgXdata(filer, recordEnd) != kFcStatusOk) return false;
  } else if (!filer.SkipExtendedData()) {
    return false;
  }
  std::uint8_t graphic = 0;
  if (!filer.ReadBit(graphic)) return false;
  if (graphic != 0 && !SkipDwgGraphicData(filer)) return false;
  // Earlier releases keep the data size here, behind the graphic data, and not at the start.
  if (!release2000 && !filer.ReadRawLong(start.dataBits)) return false;
  if (!filer.ReadBitPair(start.entityMode) || !filer.ReadBitLong(start.reactors)) return false;
  if (start.reactors < 0 || start.reactors > recordSize) return false;
  if (!release2000 && !filer.ReadBit(start.linetypeByLayer)) return false;
  return filer.ReadBit(start.noLinks);
}

// Owner (entity mode 0) and reactors, discarded, then the extension
// dictionary's handle.
bool ReadDwgOwnerHandles(FcFilerDwg& filer, FcHandle handle, const DwgRecordStart& start, FcHandle& dictionary) {
  FcHandle ignored = 0;
  // The handles follow one another in a fixed order, so even those that are discarded must be read
  // to arrive at the dictionary's.
  if (start.entityMode == 0 && !filer.ReadHandleRef(ignored, handle)) return false;
  for (std::int32_t i = 0; i < start.reactors; ++i) {
    if (!filer.ReadHandleRef(ignored, handle)) return false;
  }
  return filer.ReadHandleRef(dictionary, handle);
}

// Without stored links nothing is read from the filer and the neighbours are worked out: handle
// 0x50 has 0x4F before it and 0x51 after it. WriteDwg sets the bit for exactly this case.
bool ReadDwgLinkHandles(FcFilerDwg& filer, FcHandle handle, const DwgRecordStart& start,
                        FcHandle& previous, FcHandle& next) {
  if (start.noLinks != 0) {
    previous = handle - 1;
    next = handle + 1;
    return true;
  }
  return filer.ReadHandleRef(previous, handle) && filer.ReadHandleRef(next, handle);
}

// Every entity starts on it and every record read starts from it again.
const FcSharedName& LayerZeroName() {
  // Entities are also constructed on the decoding threads; a local static is initialised once even
  // when several threads get here together.
  static const FcSharedName name("0");
  return name;
}

}  // namespace

// Gives the group that ended the record's part back to the filer, so that the next reader meets it
// again. At the end of the input or after an error there is no such group, and nothing is given
// back.
int ReadRecordGroups(FcObject& object, FcFiler& filer, FcGroupReaderRef own) {
  FcResBuf group;
  const int result = ReadRecordGroups(object, filer, group, own);
  if (result == kFcStatusOk) filer.UnreadGroup();
  return result;
}

// Passes the groups to own until a 0 or 100 turns up, which is already consumed and stays in group
// for the caller. A result from own other than kFcStatusOk ends the reading at once and is
// returned; kFcStatusEnd means that the input ran out before a closing group.
int ReadRecordGroups(FcObject& object, FcFiler& filer, FcResBuf& group, FcGroupReaderRef own) {
  // Later releases end some records with an object embedded after group
  // 101 (the text of a multi-line attribute); its groups are not the
  // record's own and would overwrite its fields.
  bool embedded = false;
  while (filer.ReadGroup(group)) {
    if (group.type == 0 || group.type == 100) return kFcStatusOk;
    if (group.type == 1001) {
      // ReadXdata reads the 1001 group itself, so it is put back first. As this test comes before
      // the one for embedded objects, extended data behind a group 101 is still taken.
      filer.UnreadGroup();
      if (object.ReadXdata(filer) != kFcStatusOk) return kFcStatusReadError;
      continue;
    }
    // Once set it holds until the next 0 or 100 ends the loop, so that nothing in between reaches
    // own.
    embedded = embedded || group.type == 101;
    if (embedded) continue;
    const int result = own(group);
    if (result != kFcStatusOk) return result;
  }
  return kFcStatusEnd;
}

// An address with all bits set, used as a marker. It may be stored and compared but never
// followed, so code that wants the record behind a linetype pointer has to rule it out first.
FcLineType* LinetypeByBlock() { return reinterpret_cast<FcLineType*>(~std::uintptr_t{0}); }

// Works out colour, linetype and scale from the entity, its layer and its block. False means that
// the entity is not to be drawn; the pen is then left as it was, since every such test comes
// before the first assignment.
bool ResolvePen(const FcEntity& entity, const FcPenContext& context, FcPen& pen) {
  if (entity.IsInvisible()) return false;
  FcLayer* layer = entity.GetLayer() != nullptr ? entity.GetLayer() : context.currentLayer;
  if (layer == nullptr) return false;
  FcLayer* governing = layer;
  // Inside a block reference, entities on layer "0" follow the context layer: with that layer
  // frozen they vanish, and by-layer values come from it. Entities on other layers keep to their
  // own.
  if (layer->GetName() == "0" && context.contextLayer != nullptr) governing = context.contextLayer;
  if (governing->IsFrozen()) return false;
  if (context.highPrecision && !governing->IsPlottable()) return false;

  const FcBlock* block = entity.GetBlock();
  pen.color = entity.GetColor();
  if (pen.color == kColorByLayer) {
    pen.color = governing->GetColor();
  } else if (pen.color == kColorByBlock) {
    // A block whose by-block colour is itself by layer sets nothing. An entity coloured 0 in a
    // block set to 3 is drawn in 3; in a block set to 256 it takes the governing layer's colour.
    const bool blockSets = block != nullptr && block->GetByBlockColor() != kColorByLayer;
    pen.color = blockSets ? block->GetByBlockColor() : governing->GetColor();
  }

  switch (UseOf(entity.GetLinetype())) {
    case LinetypeUse::kRecord:
      pen.linetype = entity.GetLinetype();
      break;
    case LinetypeUse::kByBlock:
      // The block's field may hold the ByBlock marker itself; that is not a
      // linetype to draw with.
      if (block != nullptr && !IsLinetypeMarker(block->GetByBlockLinetype())) {
        pen.linetype = block->GetByBlockLinetype();
        break;
      }
      pen.linetype = governing->GetLinetype();
      break;
    case LinetypeUse::kByLayer:
      pen.linetype = governing->GetLinetype();
      break;
  }
  // The two scales multiply: 0.5 on the entity and 2.0 on the drawing give 1.0.
  pen.linetypeScale = entity.GetLinetypeScale() * context.drawingLinetypeScale;
  return true;
}

// The name stands in wherever layer_ is still null, as in List and CopyFromOtherGraph, so it has
// to be usable from the start.
FcEntity::FcEntity() : layerName_(LayerZeroName()) { SetRecordName("ENTITY"); }

FcEntity::~FcEntity() = default;

FcEntity* FcEntity::FindObjectByHandle(FcHandle) { return nullptr; }

// Only sets the pen and adds no primitives. A null sink just asks whether the entity would be
// drawn; the context is then a default one without a current layer, so an entity without a layer
// of its own gives false.
bool FcEntity::Draw(FcDrawSink* sink) {
  FcPen pen;
  if (!ResolvePen(*this, sink != nullptr ? sink->GetPenContext() : FcPenContext{}, pen)) return false;
  if (sink != nullptr) sink->SetPen(pen);
  return true;
}

// Only a linetype that was stored with a record's handle is marked as in use. The marker test has
// to come first, because the last line follows the pointer.
void FcEntity::MarkReferences() {
  if (IsLinetypeMarker(GetLinetype()) || GetLinetypeHandle() == 0) return;
  GetLinetype()->SetUnreferenced(false);
}

void FcEntity::Copy(const FcEntity* other) {
  if (other == nullptr) return;
  FcObject::Copy(*other);
  // The other entity may be a recorded copy whose layer and linetype have
  // since been deleted (or replaced with a reloaded drawing): its pointers
  // are never followed, only its handles.
  FcGraph* graph = OwnerGraphOf(*this);
  layerHandle_ = other->layerHandle_;
  // Set directly and not through SetLayer, so the member lists of the layers are not touched. If
  // the handle is no longer in the drawing, layer_ becomes null while the handle is kept.
  layer_ = graph != nullptr ? graph->GetLayerList().FindByHandle(layerHandle_) : nullptr;
  const FcHandle linetypeHandle = other->GetLinetypeHandle();
  FcLineType* linetype = nullptr;
  // Comparing the pointer with the marker is allowed even when the record it pointed to is gone.
  if (other->GetLinetype() == LinetypeByBlock()) {
    linetype = LinetypeByBlock();
  } else if (graph != nullptr) {
    linetype = graph->GetLinetypeList().FindByHandle(linetypeHandle);
  }
  // Where the look-up found no record the pointer is null and the entity draws by layer, but the
  // handle it had is still remembered.
  SetLinetypeParts(linetype, linetypeHandle, other->GetLinetypeScale());
  CopyLineweightAndPlotStyle(*other);
  color_ = other->color_;
  paperSpace_ = other->paperSpace_;
  entitiesFollow_ = other->entitiesFollow_;
  invisible_ = other->invisible_;
}

// Handles of one drawing mean nothing in another, so layer and linetype are looked up by name in
// the target and take the handles found there. A layer the target lacks is replaced by its current
// layer, a linetype it lacks by ByLayer.
void FcEntity::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  if (other == nullptr) return;
  FcObject::CopyFromOtherGraph(*other, target);
  const std::string_view layerName =
      other->layer_ != nullptr ? std::string_view(other->layer_->GetName()) : other->layerName_.str();
  layer_ = target.GetLayerList().FindByName(layerName);
  if (layer_ == nullptr) layer_ = target.GetCurrentLayer();
  layerHandle_ = layer_ != nullptr ? layer_->GetHandle() : 0;

  FcLineType* linetype = nullptr;
  FcHandle linetypeHandle = 0;
  if (other->GetLinetype() == LinetypeByBlock()) {
    linetype = LinetypeByBlock();
  } else if (other->GetLinetype() != nullptr && other->GetLinetypeHandle() != 0) {
    linetype = target.GetLinetypeList().FindByName(LinetypeNameOf(other->GetLinetype()));
    linetypeHandle = linetype != nullptr ? linetype->GetHandle() : 0;
  }
  SetLinetypeParts(linetype, linetypeHandle, other->GetLinetypeScale());
  SetLineweight(other->GetLineweight());
  const FcPlotStyleKind plotStyleKind = other->GetPlotStyleKind();
  const FcGraph* source = OwnerGraphOf(*other);
  // A plot style handle has to be translated to the target as well. Without a source drawing it is
  // passed as 0, which SetPlotStyle turns into by layer.
  SetPlotStyle(plotStyleKind, plotStyleKind == FcPlotStyleKind::kByHandle && source != nullptr
                                  ? target.PlotStyleLike(*source, other->GetPlotStyleHandle())
                                  : 0);
  color_ = other->color_;
  paperSpace_ = other->paperSpace_;
  entitiesFollow_ = other->entitiesFollow_;
  invisible_ = other->invisible_;
}

// Null when Clone gives nothing. The extended data is a step of its own because it may hold
// coordinates that have to follow the matrix.
FcEntity* FcEntity::TransformedClone(const FcMatrix2d& matrix) const {
  FcEntity* clone = Clone();
  if (clone == nullptr) return nullptr;
  clone->Transform(matrix);
  clone->TransformExtendedData(matrix);
  return clone;
}

void FcEntity::TransformExtendedData(const FcMatrix2d& matrix) {
  // The count is asked through the const overload, so that an entity without extended data never
  // reaches the one that hands it out for change.
  if (std::as_const(*this).GetXdata().GetCount() > 0) GetXdata().Transform(matrix);
}

void FcEntity::List() {
  const FcGraph* graph = OwnerGraphOf(*this);
  const std::string layerName = layer_ != nullptr ? layer_->GetName() : layerName_.str();
  PrintMessage("  " + GetRecordName() + "     Layer: " + ShownText(graph, layerName));
  const FcLineType* linetype = GetLinetype();
  // Colour, linetype and scale are listed only when the entity sets a colour or linetype of its
  // own.
  if (color_ != kColorByLayer || linetype != nullptr) {
    PrintMessage("  Color: " + ColorIndexToText(color_) +
                 "     Linetype: " + ShownText(graph, LinetypeNameOf(linetype)));
    // Without a drawing, the precision of freshly constructed system variables is used.
    const int precision = graph != nullptr ? graph->GetSysVars().luprec : FcSystemVar().luprec;
    PrintMessage("  Linetype scale : " + FormatDecimal(precision, GetLinetypeScale()));
  }
  PrintMessage("  Handle: " + HexHandle(GetHandle()));
}

// No real length is negative, so a caller can tell a kind without a length from one whose length
// happens to be 0; GetArea works the same way.
double FcEntity::GetLength() const { return -1.0; }

double FcEntity::GetArea() const { return -1.0; }

bool FcEntity::Explode(FcEntitySets&) { return false; }

// Moves the whole entity, whichever grips are named: the indices are only counted for the result.
// Even an empty list moves it and returns 0. A kind that can move a single grip needs its own
// version.
int FcEntity::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  FcMatrix2d translation;
  TranslationMatrix(offset.x, offset.y, translation);
  Transform(translation);
  return indices.count;
}

// Both stretch defaults go through the grip methods, so the indices passed to MoveStretchPoints
// refer to the points handed out here.
void FcEntity::GetStretchPoints(FcPoint2dArray& points) { GetGripPoints(points); }

int FcEntity::MoveStretchPoints(const CIntArray& indices, const FcPoint2d& offset) {
  return MoveGripPoints(indices, offset);
}

void FcEntity::WriteDwgData(FcFilerDwg&) {}

void FcEntity::WriteDwgHandles(FcFilerDwg&, FcHandle, FcHandle, FcHandle) {}

// ReadDwg returns this status and stops, so a kind that does not provide its own version cannot be
// read from DWG.
int FcEntity::ReadDwgData(FcFilerDwg&) { return kFcStatusNoDwgForm; }

// In contrast to the data this succeeds by default, since a kind may well have no handles beyond
// the common ones.
int FcEntity::ReadDwgHandles(FcFilerDwg&, FcHandle&, FcHandle&, FcHandle&) { return kFcStatusOk; }

void FcEntity::GetBoundarySegments(const FcMatrix2d&, GeomSegmentList&) {}

void FcEntity::GetTangentPoints(const FcPoint2d*, const FcPoint2d&, int, const FcMatrix2d&,
                                FcPoint2d&, int& mode) {
  // Mode 0 tells the caller that there is no tangent point; the point itself is not set.
  mode = 0;
}

void FcEntity::GetBlockSnapSegments(int, const FcPoint2d&, FcHandle, int, int, const FcMatrix2d&,
                                    GeomSegmentList&) {}

bool FcEntity::IntersectWithSegment(const FcPoint2d&, int, const FcMatrix2d&, const GeomSegment&,
                                    FcPoint2d&) {
  return false;
}

FcBlock* FcEntity::GetReferencedBlock() const { return nullptr; }

// Finds the block by handle in the table given and not through a pointer, so that the answer
// belongs to that table. Handle 0 means no block and is not looked up.
FcBlock* FcEntity::ReferencedBlockIn(const FcBlockList& table) const {
  const FcHandle handle = GetReferencedBlockHandle();
  return handle != 0 ? table.FindByHandle(handle) : nullptr;
}

void FcEntity::RebuildBlock() {}

void FcEntity::AdoptCopiedBlock(const FcEntity&, FcGraph&) {}

void FcEntity::RebindRecords(FcGraph&) {}

// The handle kept beside the pointer is a copy and goes stale when the record gets another one.
// The pointer itself must still be valid here.
void FcEntity::RefreshRecordHandles() {
  FcLineType* linetype = GetLinetype();
  if (IsLinetypeMarker(linetype)) return;
  SetLinetypeParts(linetype, linetype->GetHandle(), GetLinetypeScale());
}

void FcEntity::RefreshLayerHandle() {
  if (layer_ != nullptr) layerHandle_ = layer_->GetHandle();
}

// Moves the entity from the member list of its old layer to that of the new one. Returns the layer
// when it was set already, and null both after a change and for a null argument, which changes
// nothing. The fields must be set before AddEntityHandle, or its call back into this method would
// start the move again.
FcLayer* FcEntity::SetLayer(FcLayer* layer) {
  if (layer == nullptr) return nullptr;
  if (layer == layer_) return layer;
  if (layer_ != nullptr) layer_->RemoveEntityHandle(this);
  layer_ = layer;
  layerHandle_ = layer->GetHandle();
  // The layer appends the handle and hands the entity back to SetLayer,
  // which then finds the layer already set.
  layer->AddEntityHandle(this);
  return nullptr;
}

// Decoding ahead sets only the layer's pointer and handle, because the member list is shared
// between the threads. The entity joins the list here, so this has to run on the one thread that
// adds entities to the drawing.
void FcEntity::FinishDecodedAhead(FcGraph*) {
  if (layer_ != nullptr) layer_->AddEntityHandle(this);
}

// Null only clears the owner and leaves the entity list of the block as it is. Another block means
// leaving the old one's list first, then joining the list and the draw-order table of the new one;
// the same block again changes nothing.
void FcEntity::SetBlock(FcBlock* block) {
  if (block == nullptr) {
    SetOwner(nullptr);
    return;
  }
  FcBlock* previous = GetBlock();
  if (block == previous) return;
  if (previous != nullptr) previous->RemoveEntity(this);
  SetOwner(block);
  block->GetEntities().Add(this);
  block->AddToSortEntsTable(GetHandle());
}

// For an entity that is in the block's list already: adding it through SetBlock would enter it a
// second time. The block must not be null.
void FcEntity::SetBlockOfMember(FcBlock* block) {
  SetOwner(block);
  block->AddToSortEntsTable(GetHandle());
}

// The cast is unchecked, so an entity may be given nothing but a block or null as its owner.
FcBlock* FcEntity::GetBlock() const { return static_cast<FcBlock*>(GetOwner()); }

FcHandle FcEntity::GetBlockHandle() const { return GetOwner() != nullptr ? GetOwner()->GetHandle() : 0; }

// Null and the marker have no record to ask for a handle and are stored with 0. The scale is
// passed on unchanged.
void FcEntity::SetLinetype(FcLineType* linetype) {
  SetLinetypeParts(linetype, IsLinetypeMarker(linetype) ? 0 : linetype->GetHandle(), GetLinetypeScale());
}

// While the entity has no rare part and all three values are defaults, nothing is stored. Once the
// part exists, defaults are written into it like any other value, or the old ones would remain.
void FcEntity::SetLinetypeParts(FcLineType* linetype, FcHandle handle, double scale) {
  if (RareOrNull() == nullptr && linetype == nullptr && handle == 0 && scale == 1.0) return;
  RareParts& rare = Rare();
  rare.linetype = linetype;
  rare.linetypeHandle = handle;
  rare.linetypeScale = scale;
}

std::int16_t FcEntity::GetLineweight() const {
  return RareOrNull() != nullptr ? RareOrNull()->lineweight : kLineweightByLayer;
}

void FcEntity::SetLineweight(std::int16_t lineweight) {
  if (RareOrNull() == nullptr && lineweight == kLineweightByLayer) return;
  Rare().lineweight = lineweight;
}

FcPlotStyleKind FcEntity::GetPlotStyleKind() const {
  return RareOrNull() != nullptr ? static_cast<FcPlotStyleKind>(RareOrNull()->plotStyleKind) : FcPlotStyleKind::kByLayer;
}

FcHandle FcEntity::GetPlotStyleHandle() const { return RareOrNull() != nullptr ? RareOrNull()->plotStyleHandle : 0; }

// Keeps kind and handle in step: a handle survives only with kByHandle, and kByHandle without a
// handle becomes by layer. WriteDwg relies on this, as its flags promise a handle for that kind.
void FcEntity::SetPlotStyle(FcPlotStyleKind kind, FcHandle handle) {
  if (kind != FcPlotStyleKind::kByHandle) handle = 0;
  if (kind == FcPlotStyleKind::kByHandle && handle == 0) kind = FcPlotStyleKind::kByLayer;
  if (RareOrNull() == nullptr && kind == FcPlotStyleKind::kByLayer) return;
  RareParts& rare = Rare();
  rare.plotStyleKind = static_cast<std::uint8_t>(kind);
  rare.plotStyleHandle = handle;
}

// The plot style handle is taken over as it is, so both entities have to belong to the same
// drawing.
void FcEntity::CopyLineweightAndPlotStyle(const FcEntity& other) {
  SetLineweight(other.GetLineweight());
  SetPlotStyle(other.GetPlotStyleKind(), other.GetPlotStyleHandle());
}

void FcEntity::CopyProperties(const FcEntity* other) {
  if (other == nullptr) return;
  // Unlike Copy this goes through SetLayer, so the entity changes member lists. An entity without
  // a layer to copy from leaves this one on its own. The pointers are shared, which needs both to
  // be in one drawing.
  if (other->layer_ != layer_) SetLayer(other->layer_);
  SetLinetypeParts(other->GetLinetype(), other->GetLinetypeHandle(), other->GetLinetypeScale());
  color_ = other->color_;
  invisible_ = other->invisible_;
}

int FcEntity::WriteDxf(FcFiler& filer) {
  filer.WriteString(0, GetRecordName());
  filer.WriteHandle(5, GetHandle());
  WriteExtDictionaryBracket(*this, filer);
  filer.WriteHandle(330, GetBlockHandle());
  filer.WriteString(100, "AcDbEntity");
  filer.WriteString(8, layer_ != nullptr ? std::string_view(layer_->GetName()) : "0");
  // From here on values equal to the default are left out, as a newly constructed entity already
  // has them when the record is read back.
  if (color_ != kColorByLayer) filer.WriteInt(62, color_);
  const FcLineType* linetype = GetLinetype();
  // No group 6 means ByLayer, whether the pointer or a record says it.
  // ByBlock is written as the table spells its record, which a read binds
  // the name to: an entity holding the marker then saves as one holding
  // the record, and a drawing read back from its own save (as a
  // whole-drawing undo reads its copy) saves as before.
  const FcGraph* graph = filer.GetGraph();
  const FcLineType* byBlock =
      graph != nullptr ? graph->GetLinetypeList().FirstOfKind(FcLineType::kKindByBlock) : nullptr;
  const std::string& linetypeName =
      LinetypeNameOf(linetype == LinetypeByBlock() && byBlock != nullptr ? byBlock : linetype);
  if (linetype != nullptr && !EqualsNoCase(linetypeName, "ByLayer")) filer.WriteString(6, linetypeName);
  if (GetLineweight() != kLineweightByLayer) filer.WriteInt(370, GetLineweight());
  if (GetLinetypeScale() != 1.0) filer.WriteReal(48, GetLinetypeScale());
  if (invisible_ != 0) filer.WriteInt(60, invisible_);
  // A plot style by block or by the dictionary's default has no group of
  // its own in a release 2000 file: it is read back by layer.
  if (GetPlotStyleKind() == FcPlotStyleKind::kByHandle) filer.WriteHandle(390, GetPlotStyleHandle());
  return kFcStatusOk;
}

// Leaves the filer at the group that ended the common part, ready for the reader of the next
// subclass.
int FcEntity::ReadDxf(FcFiler& filer) {
  FcResBuf group;
  const int result = ReadDxfCommon(filer, group);
  if (result == kFcStatusOk) filer.UnreadGroup();
  return result;
}

// On kFcStatusOk, group holds the 0 or 100 that ended the AcDbEntity part. kFcStatusNoSubclass
// asks the caller to read the record again without markers, with the filer back at the start. A
// first marker other than AcDbEntity gives kFcStatusEnd.
int FcEntity::ReadDxfCommon(FcFiler& filer, FcResBuf& group) {
  const FcFiler::Place start = filer.GetPlace();
  // The number of extended data blocks before reading, so that a second pass can drop just those
  // the first one added.
  const int blocksBefore = std::as_const(*this).GetXdata().GetCount();
  layerName_ = LayerZeroName();
  // Some writers give the common groups between the handle and the first
  // marker.
  const int common = ReadObjectDxfGroups(*this, filer, group, [this, &filer](const FcResBuf& head) {
    return IsCommonGroup(head.type) ? ReadCommonGroup(filer, head) : kFcStatusOk;
  });
  if (common == kFcStatusNoSubclass) {
    // The record is read again from its start by its group codes alone,
    // which takes its extended data once more.
    if (std::as_const(*this).GetXdata().GetCount() > blocksBefore) GetXdata().KeepFirst(blocksBefore);
    filer.SeekToPlace(start);
    return kFcStatusNoSubclass;
  }
  // An entity that names no handle before its markers takes one when the
  // whole file is read, as one without markers does.
  const bool withoutHandle = common == kFcStatusStructure && group.type == 100;
  if (common != kFcStatusOk && !withoutHandle) return kFcStatusEnd;
  if (!EqualsNoCase(TextOf(group), "AcDbEntity")) return kFcStatusEnd;
  return ReadRecordGroups(*this, filer, group, [this, &filer](const FcResBuf& own) {
    return ReadCommonGroup(filer, own);
  });
}

// Codes 284, 420, 430 and 440 are listed although ReadCommonGroup does nothing with them: a record
// without markers would otherwise hand them to the kind as its own.
bool FcEntity::IsCommonGroup(int code) {
  switch (code) {
    case 6:
    case 8:
    case 48:
    case 60:
    case 62:
    case 67:
    case 284:
    case 370:
    case 390:
    case 420:
    case 430:
    case 440:
      return true;
    default:
      return false;
  }
}

// Codes it does not know are passed over with kFcStatusOk, so an unfamiliar group never stops the
// reading of a record.
int FcEntity::ReadCommonGroup(FcFiler& filer, const FcResBuf& group) {
  switch (group.type) {
    case 6:
      SetLinetype(LinetypeNamedInFile(filer, TextOf(group)));
      break;
    case 8:
      SetLayerName(TextOf(group));
      break;
    case 48:
      SetLinetypeScale(group.realValue);
      break;
    case 60:
      invisible_ = group.intValue != 0 ? 1 : 0;
      break;
    case 62:
      color_ = static_cast<std::int16_t>(group.intValue);
      break;
    case 67:
      SetPaperSpace(group.intValue);
      break;
    case 370:
      // A value no lineweight has costs the entity its lineweight, not the
      // user the drawing: it is by layer.
      if (!IsLineweight(group.intValue)) filer.CountRepairOfLastGroup(GetRecordName());
      SetLineweight(IsLineweight(group.intValue) ? static_cast<std::int16_t>(group.intValue) : kLineweightByLayer);
      break;
    case 390:
      // A handle of 0 ends up as by layer in SetPlotStyle.
      SetPlotStyle(FcPlotStyleKind::kByHandle, group.handle);
      break;
    default:
      break;
  }
  return kFcStatusOk;
}

// Sorts the groups by code alone, as no marker says which subclass they belong to: common codes go
// to ReadCommonGroup, the rest to own. The 0 that starts the next record is put back; input that
// ends before it gives kFcStatusEnd.
int FcEntity::ReadDxfWithoutMarkers(FcFiler& filer, FcGroupReaderRef own) {
  layerName_ = LayerZeroName();
  bool inBracket = false;
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    const int code = group.type;
    if (code == 0) {
      filer.UnreadGroup();
      return kFcStatusOk;
    }
    int result = kFcStatusOk;
    if (code == 5) {
      SetHandle(group.handle);
      // Raises the drawing's seed past a handle read from the file, so that handles given out
      // later do not repeat it.
      if (FcGraph* graph = filer.GetGraph()) RaiseHandleSeed(graph->GetHandleSeed(), group.handle);
    } else if (code == 102) {
      // Group 102 both opens and closes a bracket, as in "{ACAD_REACTORS" and "}", so each one
      // flips the state. Handles inside belong to the reactors or the dictionary and must not
      // reach own.
      inBracket = !inBracket;
    } else if (code == 1001) {
      filer.UnreadGroup();
      if (ReadXdata(filer) != kFcStatusOk) return kFcStatusReadError;
    } else if (IsCommonGroup(code)) {
      result = ReadCommonGroup(filer, group);
    } else if (!inBracket && code != 330) {
      result = own(group);
    }
    if (result != kFcStatusOk) return result;
  }
  return kFcStatusEnd;
}

// Writes the release 2000 layout. Nothing in the record names its fields, so their order and
// widths must stay those that ReadDwgRecordStart, ReadDwgCommonData and ReadDwgCommonHandles
// expect.
int FcEntity::WriteDwg(FcFilerDwg& filer, FcHandle previous, FcHandle next, FcHandle extra1,
                       FcHandle extra2, FcHandle extra3) {
  const FcHandle handle = GetHandle();
  const FcBlock* block = GetBlock();
  const std::uint8_t entityMode = block != nullptr ? block->GetKind() : kBlockKindOther;
  const bool noLinks = previous == handle - 1 && next == handle + 1;
  const std::uint8_t linetypeFlags = LinetypeFlags(GetLinetype());
  const auto plotStyleFlags = static_cast<std::uint8_t>(GetPlotStyleKind());

  BeginDwgObject(filer);
  // No graphic data follows.
  filer.WriteBit(0);
  // Two-bit values go out high bit first: mode 2 is written as 1 and then 0.
  filer.WriteBit(entityMode >> 1);
  filer.WriteBit(entityMode & 1);
  // The reactor count is 0, which is why the handle section below has no reactor handles.
  filer.WriteBitLong(0);
  filer.WriteBit(noLinks ? 1 : 0);
  filer.WriteBitShort(color_);
  filer.WriteBitDouble(GetLinetypeScale());
  filer.WriteBit(linetypeFlags >> 1);
  filer.WriteBit(linetypeFlags & 1);
  filer.WriteBit(plotStyleFlags >> 1);
  filer.WriteBit(plotStyleFlags & 1);
  filer.WriteBitShort(invisible_);
  filer.WriteRawByte(static_cast<std::uint8_t>(DwgIndexOfLineweight(GetLineweight())));
  WriteDwgData(filer);
  // Has to be taken after the last data bit and before the first handle: ReadDwgLinks uses this
  // size to jump straight to the handles.
  filer.SetDataBitSize(filer.GetBitsWritten());

  if (entityMode == kBlockKindOther) {
    // An FcDwgOwnerOverride in force names another owner than the entity's block; 0 means that
    // there is none.
    const FcHandle override = filer.GetOwnerOverride();
    const FcHandle blockHandle = GetBlockHandle();
    filer.WriteHandleRef(6, handle, override != 0 ? override : blockHandle);
  }
  filer.WriteHandleRef(3, 0, ExtDictionaryHandleOf(*this));
  if (!noLinks) {
    filer.WriteHandleRef(4, 0, previous);
    filer.WriteHandleRef(4, 0, next);
  }
  // The layer may have got another handle since it was set, and the file must name the present
  // one.
  RefreshLayerHandle();
  filer.WriteHandleRef(5, 0, layerHandle_);
  if (linetypeFlags == kLinetypeFlagRecord) filer.WriteHandleRef(5, 0, GetLinetype()->GetHandle());
  if (GetPlotStyleKind() == FcPlotStyleKind::kByHandle) filer.WriteHandleRef(5, 0, GetPlotStyleHandle());
  WriteDwgHandles(filer, extra1, extra2, extra3);
  EndDwgObject(filer);
  return kFcStatusOk;
}

// Carries what the data part announced over the kind's own data to ReadDwgCommonHandles, which
// needs it to know which handles are stored.
struct FcEntity::DwgCommon {
  DwgRecordStart start;
  std::uint8_t linetypeFlags = 0;
  std::uint8_t plotStyleFlags = 0;
};

// The entity's handle must be set beforehand, as the record is checked against it. Common data,
// own data, common handles and own handles follow in the order of the file, so a kind that reads
// too much or too little in its data shifts everything behind it.
int FcEntity::ReadDwg(FcFilerDwg& filer, std::int64_t size, std::int64_t offset,
                      FcHandle& previous, FcHandle& next, FcHandle& extra1, FcHandle& extra2,
                      FcHandle& extra3) {
  DwgCommon common;
  if (ReadDwgCommonData(filer, size, offset, common) != kFcStatusOk) return kFcStatusReadError;
  const int dataResult = ReadDwgData(filer);
  if (dataResult != kFcStatusOk) return dataResult;
  if (ReadDwgCommonHandles(filer, common, previous, next) != kFcStatusOk) return kFcStatusReadError;
  // Cleared first, so that a kind which sets none of them does not hand back leftovers.
  extra1 = 0;
  extra2 = 0;
  extra3 = 0;
  const int handlesResult = ReadDwgHandles(filer, extra1, extra2, extra3);
  if (handlesResult != kFcStatusOk) return handlesResult;
  const FcDwgRecordPlace place{offset, size};
  return ReadDwgObjectEnd(filer, place) ? kFcStatusOk : kFcStatusReadError;
}

int FcEntity::ReadDwgCommonData(FcFilerDwg& filer, std::int64_t size, std::int64_t offset,
                                DwgCommon& common) {
  DwgRecordStart& start = common.start;
  if (!ReadDwgRecordStart(filer, GetHandle(), size, start, this, offset + size)) {
    return kFcStatusReadError;
  }
  paperSpace_ = start.entityMode == kBlockKindPaperSpace ? 1 : 0;
  std::int16_t color = 0;
  double scale = 0.0;
  if (!filer.ReadBitShort(color) || !filer.ReadBitDouble(scale)) return kFcStatusReadError;
  const bool release2000 = filer.GetVersion() >= FcFilerDwg::kVersion2000;
  if (release2000 &&
      (!filer.ReadBitPair(common.linetypeFlags) || !filer.ReadBitPair(common.plotStyleFlags))) {
    return kFcStatusReadError;
  }
  std::int16_t invisible = 0;
  if (!filer.ReadBitShort(invisible)) return kFcStatusReadError;
  // Releases before 2000 have no lineweights: their entities are by layer.
  std::uint8_t lineweightIndex = 0;
  if (release2000 && !filer.ReadRawChar(lineweightIndex)) return kFcStatusReadError;
  // Assigned only after the last read has succeeded, so a record cut short does not leave these
  // properties half changed.
  color_ = color;
  SetLinetypeScale(scale);
  SetLineweight(release2000 ? LineweightFromDwgIndex(lineweightIndex) : kLineweightByLayer);
  SetInvisible(invisible);
  return kFcStatusOk;
}

int FcEntity::ReadDwgCommonHandles(FcFilerDwg& filer, const DwgCommon& common, FcHandle& previous,
                                   FcHandle& next) {
  // Clears what an earlier read may have left, since handles absent from this record set nothing.
  layerHandle_ = 0;
  SetLinetype(nullptr);
  SetPlotStyle(FcPlotStyleKind::kByLayer, 0);
  FcLineType* linetype = nullptr;
  const FcHandle handle = GetHandle();
  const DwgRecordStart& start = common.start;
  FcGraph* graph = filer.GetGraph();
  FcHandle dictionary = 0;
  if (graph == nullptr || !ReadDwgOwnerHandles(filer, handle, start, dictionary)) return kFcStatusReadError;
  // Read by the chain that adds the entity, which may seek: the record is
  // not done, and a record decoded ahead has no object map to seek in.
  SetExtDictionaryHandle(dictionary);

  FcHandle layerHandle = 0;
  FcHandle linetypeHandle = 0;
  // The order depends on the release: before 2000 layer and linetype come ahead of the links, from
  // 2000 on the links come first.
  if (filer.GetVersion() < FcFilerDwg::kVersion2000) {
    if (!filer.ReadHandleRef(layerHandle, handle)) return kFcStatusReadError;
    if (start.linetypeByLayer == 0) {
      if (!filer.ReadHandleRef(linetypeHandle, handle)) return kFcStatusReadError;
      linetype = graph->GetLinetypeList().FindByHandle(linetypeHandle);
    }
    if (!ReadDwgLinkHandles(filer, handle, start, previous, next)) return kFcStatusReadError;
  } else {
    if (!ReadDwgLinkHandles(filer, handle, start, previous, next)) return kFcStatusReadError;
    if (!filer.ReadHandleRef(layerHandle, handle)) return kFcStatusReadError;
    switch (common.linetypeFlags) {
      case kLinetypeFlagByBlock:
        linetype = LinetypeByBlock();
        break;
      case kLinetypeFlagContinuous:
        // A drawing without such a record gives null, so the entity falls back to ByLayer; the
        // look-up by handle below does the same.
        linetype = graph->GetLinetypeList().FindByName("Continuous");
        break;
      case kLinetypeFlagRecord:
        if (!filer.ReadHandleRef(linetypeHandle, handle)) return kFcStatusReadError;
        linetype = graph->GetLinetypeList().FindByHandle(linetypeHandle);
        break;
      default:
        break;
    }
    FcHandle plotStyle = 0;
    const auto plotStyleKind = static_cast<FcPlotStyleKind>(common.plotStyleFlags);
    if (plotStyleKind == FcPlotStyleKind::kByHandle && !filer.ReadHandleRef(plotStyle, handle)) {
      return kFcStatusReadError;
    }
    SetPlotStyle(plotStyleKind, plotStyle);
  }
  // Stores the handle of the record found and not the one read, so pointer and handle cannot
  // disagree.
  SetLinetype(linetype);

  FcLayer* layer = layerHandle != 0 ? graph->GetLayerList().FindByHandle(layerHandle) : nullptr;
  // An entity whose layer the file lacks stays, on layer 0, and the user is
  // told. Decoded ahead it is left to the reader that counts repairs.
  if (layer == nullptr && !filer.IsDecodingAhead()) {
    layer = graph->GetLayerList().FindByName("0");
    if (layer != nullptr) filer.CountRepair(GetRecordName());
  }
  // Reached while decoding ahead when the layer is missing: the failure leaves the record to the
  // chain reader, which then puts the entity on layer "0" and counts the repair.
  if (layer == nullptr) return kFcStatusReadError;
  // Other threads may be decoding entities of the same layer, so its member list is not touched
  // here; FinishDecodedAhead adds the entity later.
  if (filer.IsDecodingAhead()) {
    layer_ = layer;
    layerHandle_ = layer->GetHandle();
    return kFcStatusOk;
  }
  // Joins the layer's member list once, however the entity came here.
  SetLayer(layer);
  return kFcStatusOk;
}

// Reads only the neighbours of a record, without building an entity, so that a chain can be
// followed past it.
int FcEntity::ReadDwgLinks(FcFilerDwg& filer, FcHandle handle, FcHandle& previous, FcHandle& next) {
  const std::int64_t offset = filer.FindObjectOffset(handle);
  if (offset <= 0 || filer.Seek(offset, FcSeekOrigin::kBegin) != offset) return kFcStatusReadError;
  std::int32_t size = 0;
  if (!filer.ReadModularShort(size)) return kFcStatusReadError;
  // The data size counts from here, in front of the object type, so this is the place to come back
  // to before skipping.
  filer.SaveBitPosition();
  std::int16_t type = 0;
  if (!filer.ReadBitShort(type)) return kFcStatusReadError;
  DwgRecordStart start;
  if (!ReadDwgRecordStart(filer, handle, size, start, nullptr, 0)) return kFcStatusReadError;
  // Adjacent handles settle it without going to the handle section.
  if (start.noLinks != 0) {
    previous = handle - 1;
    next = handle + 1;
    return kFcStatusOk;
  }
  filer.RestoreBitPosition();
  FcHandle passedOver = 0;
  // Lands on the first handle whatever the kind of entity, since its own data is skipped unread.
  if (!filer.SkipBits(start.dataBits) || !ReadDwgOwnerHandles(filer, handle, start, passedOver)) {
    return kFcStatusReadError;
  }
  if (filer.GetVersion() < FcFilerDwg::kVersion2000) {
    FcHandle ignored = 0;
    // Before release 2000 the layer's handle, and the linetype's if there is one, stand between
    // the dictionary and the links.
    if (!filer.ReadHandleRef(ignored, handle)) return kFcStatusReadError;
    if (start.linetypeByLayer == 0 && !filer.ReadHandleRef(ignored, handle)) return kFcStatusReadError;
  }
  return ReadDwgLinkHandles(filer, handle, start, previous, next) ? kFcStatusOk : kFcStatusReadError;
}

// Holds for the lifetime of the object, which the filer must outlive. The previous owner is
// restored at the end, so overrides can be nested.
FcDwgOwnerOverride::FcDwgOwnerOverride(FcFilerDwg& filer, FcHandle owner)
    : filer_(filer), previousOwner_(filer.GetOwnerOverride()) {
  filer.SetOwnerOverride(owner);
}

FcDwgOwnerOverride::~FcDwgOwnerOverride() { filer_.SetOwnerOverride(previousOwner_); }

// Asks the block first, then the layer, and falls back to the current drawing for an entity that
// has neither yet. The result may be null, which callers here check for.
FcGraph* OwnerGraphOf(const FcEntity& entity) {
  if (const FcBlock* block = entity.GetBlock(); block != nullptr && block->GetGraph() != nullptr) {
    return block->GetGraph();
  }
  if (const FcLayer* layer = entity.GetLayer(); layer != nullptr && layer->GetGraph() != nullptr) {
    return layer->GetGraph();
  }
  return CurrentGraph();
}

// A kind with no records of its own behind it reports that there is no such form, here and when
// reading.
int FcEntity::WriteDwgSubRecords(FcFilerDwg&) { return kFcStatusNoDwgForm; }

int FcEntity::ReadDwgSubRecords(FcFilerDwg&, FcHandle, FcHandle) { return kFcStatusNoDwgForm; }
