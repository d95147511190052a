/*
 * Shows a block wherever it is referenced by sending the block's own entities through one matrix
 * per array cell; only exploding makes real copies. Drawing, boundary search, object snap and
 * exploding fetch the block through GetBlockRecord, walk it with ForEachCell and place it with
 * CellMatrix, so they agree on which cells exist and where. Drawing passes context layer, depth,
 * transform and copy number down in the sink's nesting state, and snap works out the same numbers
 * again to find the copy that was picked. The file readers fill the plain fields first and turn
 * them into plan view last.
 */
#include "entities/blocks/insert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

#include "core/extrusion_plane.h"
#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "core/resbuf.h"
#include "core/value_format.h"
#include "database/block.h"
#include "database/by_block_scope.h"
#include "database/entity_dxf.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/owned_copies.h"
#include "database/shown_text.h"
#include "entities/blocks/nesting_guard.h"
#include "entities/entity_clone.h"
#include "entities/entity_listing.h"
#include "entities/entity_math.h"
#include "entities/geom_segment_ops.h"
#include "entities/point_segment.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "platform/frame_link.h"

namespace {

using NestingGuard = FcNestingGuard<FcInsert>;

// What the outermost reference being drawn on this thread may still draw.
class DrawAllowance {
 public:
  // A block of more entities than the allowance still draws whole once:
  // only copies are cut short.
  static void Start(std::int64_t blockEntities) {
    left_ = std::max(kMaxInsertDraws, blockEntities);
    // Both values belong to one outermost draw, so a reference cut short earlier neither silences
    // nor starves the next one.
    told_ = false;
  }
  // False, once telling the user so, when nothing more may be drawn.
  static bool Take() {
    // One unit goes for each entity at every depth, a nested reference itself included, so small
    // blocks nested in large arrays are bounded by their product and not by each level alone.
    if (left_ > 0) {
      --left_;
      return true;
    }
    TellCut();
    return false;
  }
  // Tells the user, once for the outermost reference, that it is shown
  // only in part.
  static void TellCut() {
    if (!told_) PrintMessage(kInsertTooLargeMessage);
    told_ = true;
  }

 private:
  // Kept per thread, not passed down, because nested references are reached through the entities'
  // general Draw, which takes nothing but the sink.
  static thread_local std::int64_t left_;
  static thread_local bool told_;
};

thread_local std::int64_t DrawAllowance::left_ = kMaxInsertDraws;
thread_local bool DrawAllowance::told_ = false;

bool IsLayerZero(const FcLayer* layer) { return layer != nullptr && layer->GetName() == "0"; }

// The layer whose on/off state a block entity is drawn with.
const FcLayer* GoverningLayer(const FcEntity& entity, const FcLayer* contextLayer) {
  // An entity on layer "0" follows the layer of the reference that shows it: with a reference on
  // layer "Walls", the entity is governed by "Walls", while one on "Doors" stays with "Doors".
  // Without a context layer, layer "0" governs itself. The result is null when the entity has no
  // layer.
  const FcLayer* layer = entity.GetLayer();
  return IsLayerZero(layer) && contextLayer != nullptr ? contextLayer : layer;
}

// ByBlock may be given by the shared marker or by a linetype record of that kind, so both are
// tested.
bool IsByBlockLinetype(const FcLineType* linetype) {
  return linetype == LinetypeByBlock() ||
         (linetype != nullptr && linetype->GetKind() == FcLineType::kKindByBlock);
}

// Calls visit(row, column) for each drawn cell, rows first.
template <typename Visit>
void ForEachCell(const FcInsert& insert, Visit visit) {
  // DrawnCellCount also answers 1 for an array over the cell limit. Without this branch such an
  // array would run through all its rows and columns below.
  if (insert.DrawnCellCount() == 1) {
    visit(0, 0);
    return;
  }
  for (int row = 0; row < insert.GetRows(); ++row) {
    for (int column = 0; column < insert.GetColumns(); ++column) visit(row, column);
  }
}

// The number the primitives of a nested copy carry: the number of the copy
// it is drawn in, the reference that draws it and its cell mixed into one
// word, so that the copies of one block entity that several references or
// cells draw are told apart. The outermost reference numbers its cells
// plainly.
int NestedCopyNumber(int parent, FcHandle reference, int cell) {
  // The parts go in one after the other, each followed by a multiplication and a shift, so
  // exchanging parent, handle and cell gives another number. The int values pass through 32-bit
  // unsigned first, as a negative number would otherwise fill the upper half with sign bits.
  std::uint64_t mixed = static_cast<std::uint32_t>(parent);
  for (const std::uint64_t part :
       {static_cast<std::uint64_t>(reference), static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell))}) {
    mixed = (mixed ^ part) * 0x9E3779B97F4A7C15ULL;
    mixed ^= mixed >> 29;
  }
  // Folding the upper half into the lower keeps the bits of both in the 32 that remain. The result
  // may be negative or happen to equal a plain cell index, so callers can't tell from the value
  // alone which kind of number they hold.
  return static_cast<int>(static_cast<std::uint32_t>(mixed ^ (mixed >> 32)));
}

// A snap question about one block entity in the copy whose number its
// primitive carries.
struct CopySnapQuery {
  int mode;
  FcPoint2d pickPoint;
  FcHandle subEntity;
  int subIndex;
  int copy;
  GeomSegmentList& segments;
};

// The records of the sub-entity when the entities placed by the matrix
// hold it; a dimension among them answers for the entities of its own
// block. True when the sub-entity was one of them.
bool AppendOwnCopySegments(const FcEntitySets& entities, const CopySnapQuery& query, const FcMatrix2d& matrix) {
  // Direct members are tried before anything is asked to look inside itself. Going from the end
  // prefers the entity added last.
  for (int i = entities.GetCount() - 1; i >= 0; --i) {
    FcEntity* entity = entities.GetAt(i);
    if (entity->GetHandle() != query.subEntity) continue;
    entity->GetSnapSegments(query.mode, query.pickPoint, query.subIndex, matrix, query.segments);
    return true;
  }
  for (int i = entities.GetCount() - 1; i >= 0; --i) {
    FcEntity* entity = entities.GetAt(i);
    // Nested references are left to AppendNestedCopySegments, which follows their numbering; asked
    // here, they would take the query's number for a cell of their own.
    if (dynamic_cast<const FcInsert*>(entity) != nullptr) continue;
    entity->GetBlockSnapSegments(query.mode, query.pickPoint, query.subEntity, query.subIndex, query.copy, matrix,
                                 query.segments);
  }
  // GetBlockSnapSegments does not report whether it added anything, so the answer is false and the
  // callers go on to search the nested references.
  return false;
}

bool AppendNestedCopySegments(const FcEntitySets& entities, const CopySnapQuery& query, int number,
                              const FcMatrix2d& matrix);

// Searches the cells the nested reference draws within the copy numbered
// parent for the copy the query names. True once it was found.
bool AppendReferenceCopySegments(const FcInsert& insert, const CopySnapQuery& query, int parent,
                                 const FcMatrix2d& matrix) {
  NestingGuard guard;
  FcBlock* block = insert.GetBlockRecord();
  if (guard.TooDeep() || block == nullptr) return false;
  bool found = false;
  ForEachCell(insert, [&](int row, int column) {
    if (found) return;
    // This must be computed exactly as DrawCells does, from the same parent number, handle and
    // cell index, or the number carried by a drawn primitive would match no copy here.
    const int number = NestedCopyNumber(parent, insert.GetHandle(), row * insert.GetColumns() + column);
    FcMatrix2d composed;
    // The cell matrix takes block coordinates to those of the holding block, and the given matrix
    // takes them on outward, so the cell matrix comes first.
    ComposeMatrices(composed, insert.CellMatrix(row, column), matrix);
    const FcEntitySets& entities = block->GetEntities();
    // A copy that has the right number but does not hold the sub-entity itself is still searched
    // deeper, with its number as the parent of the next level.
    found = (number == query.copy && AppendOwnCopySegments(entities, query, composed)) ||
            AppendNestedCopySegments(entities, query, number, composed);
  });
  return found;
}

// Searches the references among the entities of the copy numbered number.
bool AppendNestedCopySegments(const FcEntitySets& entities, const CopySnapQuery& query, int number,
                              const FcMatrix2d& matrix) {
  for (int i = entities.GetCount() - 1; i >= 0; --i) {
    const auto* nested = dynamic_cast<const FcInsert*>(entities.GetAt(i));
    if (nested != nullptr && AppendReferenceCopySegments(*nested, query, number, matrix)) return true;
  }
  return false;
}

}  // namespace

FcInsert::FcInsert() {
  SetRecordName(kRecordName);
  SetKind(kEntityInsert);
  SetDwgType(kDwgType);
}

// The default constructor runs first to set the record name and kind; Copy then takes over the
// fields and may change the DWG type to that of an array.
FcInsert::FcInsert(const FcInsert& other) : FcInsert() { Copy(&other); }

FcObject* FcInsert::Create() { return new (std::nothrow) FcInsert; }

FcGraph* FcInsert::BindingGraph() const { return OwnerGraphOf(*this); }

// Finds the block by handle when one is known and by name when the handle is 0, and remembers the
// record with its place in the table. The name is not compared again while the cached record is
// still in its place, so code that binds the reference to another block must clear block_ and
// blockIndex_, as SetBlockRecord does. Null means there is no graph or no such block, and callers
// have to expect it.
FcBlock* FcInsert::GetBlockRecord() const {
  FcGraph* graph = BindingGraph();
  if (graph == nullptr) return nullptr;
  const FcBlockList& table = graph->GetBlockList();
  // The cached pointer is only compared until the table confirms it is
  // still one of its records: a deleted block must never be followed.
  if (block_ != nullptr && blockIndex_ >= 0 && blockIndex_ < table.GetBlockCount() &&
      table.GetAt(blockIndex_) == block_ && (blockRecordHandle_ == 0 || block_->GetHandle() == blockRecordHandle_)) {
    return block_;
  }
  block_ = nullptr;
  blockIndex_ = -1;
  FcBlock* found = blockRecordHandle_ != 0 ? table.FindByHandle(blockRecordHandle_) : table.FindByName(blockName_.str());
  const int index = table.IndexOf(found);
  if (index < 0) return nullptr;
  block_ = found;
  blockIndex_ = index;
  return block_;
}

FcBlock* FcInsert::GetReferencedBlock() const { return GetBlockRecord(); }

// Searches the table it is given and leaves the cache alone, so it can be asked about a table
// other than that of the reference's own graph.
FcBlock* FcInsert::ReferencedBlockIn(const FcBlockList& table) const {
  return blockRecordHandle_ != 0 ? table.FindByHandle(blockRecordHandle_) : table.FindByName(blockName_.str());
}

// Gives the name only while the name is what binds the reference; once a handle does, the result
// is empty.
std::string_view FcInsert::GetReferencedBlockName() const {
  return blockRecordHandle_ == 0 ? std::string_view(blockName_.str()) : std::string_view();
}

void FcInsert::SetBlockName(std::string_view name) {
  FcGraph* graph = BindingGraph();
  // A name the table does not know gives null, which SetBlockRecord ignores, so the reference
  // keeps its present block.
  FcBlock* block = graph != nullptr ? graph->GetBlockList().FindByName(name) : nullptr;
  SetBlockRecord(block);
}

void FcInsert::SetBlockRecord(FcBlock* block) {
  if (block == nullptr) return;
  // A dimension whose block this is then builds itself a new one.
  block->MarkShared();
  // The name is kept beside the handle because a copy into another graph can be bound only by
  // name.
  blockName_ = block->GetName();
  blockRecordHandle_ = block->GetHandle();
  block_ = nullptr;
  blockIndex_ = -1;
  if (auto* holder = dynamic_cast<FcBlock*>(GetOwner())) holder->NoteDrawn(*this);
}

void FcInsert::SetXScale(double scale) {
  // A scale too close to zero is dropped and the former one stays, since it would flatten the
  // block to a line. The size is tested without the sign, so negative scales, which mirror the
  // block, pass.
  if (std::fabs(scale) > kInsertLeastScale) xScale_ = scale;
}

void FcInsert::SetYScale(double scale) {
  if (std::fabs(scale) > kInsertLeastScale) yScale_ = scale;
}

// Made on first need, so an ordinary reference carries no array parts. The setters below call it
// only for a value that differs from 1 or when the parts exist already.
FcInsert::ArrayParts& FcInsert::Array() {
  if (array_ == nullptr) array_ = std::make_unique<ArrayParts>();
  return *array_;
}

// Only the counts decide: a spacing other than 1 on a single cell does not make the reference an
// array record. WriteDwgData and ReadDwgData use this type to know whether array fields follow.
void FcInsert::TakeDwgTypeOfArray() { SetDwgType(GetRows() > 1 || GetColumns() > 1 ? kDwgTypeArray : kDwgType); }

void FcInsert::SetRows(int rows) {
  // A count below 1 is raised to 1, or ignored when there are no array parts, so rows and columns
  // stay usable as loop bounds and as divisors in the snap search.
  if (rows > 1 || array_ != nullptr) Array().rows = rows < 1 ? 1 : rows;
  TakeDwgTypeOfArray();
}

void FcInsert::SetColumns(int columns) {
  if (columns > 1 || array_ != nullptr) Array().columns = columns < 1 ? 1 : columns;
  TakeDwgTypeOfArray();
}

void FcInsert::SetRowSpacing(double spacing) {
  if (spacing != 1.0 || array_ != nullptr) Array().rowSpacing = spacing;
}

void FcInsert::SetColumnSpacing(double spacing) {
  if (spacing != 1.0 || array_ != nullptr) Array().columnSpacing = spacing;
}

std::int64_t FcInsert::DrawnCellCount() const {
  // Widened before multiplying: 50000 rows by 50000 columns make 2500000000 cells, more than a
  // 32-bit int holds. Above the limit a single cell is drawn in place of the array.
  const std::int64_t cells = static_cast<std::int64_t>(GetRows()) * GetColumns();
  return cells > kMaxInsertCells ? 1 : cells;
}

FcMatrix2d FcInsert::CellMatrix(int row, int column) const {
  // The spacing is turned with the block but not scaled by it. With a column spacing of 10 and a
  // rotation of a quarter turn, column 2 lies at (20, 0) before the turn and at (0, 20) after it.
  FcPoint2d offset{column * GetColumnSpacing(), row * GetRowSpacing()};
  RotateVector(rotation_, offset);
  const FcPoint2d origin{insertion_.x + offset.x, insertion_.y + offset.y};
  const FcBlock* block = GetBlockRecord();
  const FcPoint2d base = block != nullptr ? block->GetBasePoint() : FcPoint2d{};
  FcMatrix2d matrix;
  // The order matters: scaling first keeps the scales on the block's own axes, turning comes next,
  // and moving the base point to the cell's origin comes last, so that the base stays fixed until
  // then. With base (1, 1), both scales 2, no rotation and insertion (10, 5), the block point (2,
  // 1) goes to (3, 1) and then to (12, 5).
  ScaleXYAboutPointMatrix(base.x, base.y, xScale_, yScale_, matrix);
  FcMatrix2d step;
  RotationMatrix(base.x, base.y, rotation_, step);
  MultiplyMatrix(matrix, step);
  TranslationMatrix(origin.x - base.x, origin.y - base.y, step);
  MultiplyMatrix(matrix, step);
  return matrix;
}

int FcInsert::WriteDxf(FcFiler& filer) {
  const FcBlock* block = GetBlockRecord();
  // Checked before anything is written, so a reference whose block can't be found leaves no
  // partial record in the file.
  if (block == nullptr) return kFcStatusEnd;
  FcEntity::WriteDxf(filer);
  filer.WriteString(100, kSubclassMarker);
  if (GetEntitiesFollow() != 0) filer.WriteInt(66, GetEntitiesFollow());
  // The name comes from the block record and not from blockName_, so a renamed block is written
  // under its present name.
  filer.WriteString(2, block->GetName());
  WriteDxfPoint(filer, 10, insertion_);
  if (xScale_ != 1.0) filer.WriteReal(41, xScale_);
  if (yScale_ != 1.0) filer.WriteReal(42, yScale_);
  if (rotation_ != 0.0) filer.WriteAngle(50, rotation_);
  const int columns = GetColumns();
  const int rows = GetRows();
  // Values equal to their defaults are left out, and each spacing is written only with its count,
  // as a single row or column has no use for one.
  if (columns > 1) filer.WriteInt(70, columns);
  if (rows > 1) filer.WriteInt(71, rows);
  if (columns > 1) filer.WriteReal(44, GetColumnSpacing());
  if (rows > 1) filer.WriteReal(45, GetRowSpacing());
  return kFcStatusOk;
}

int FcInsert::ReadDxf(FcFiler& filer) {
  // The extrusion and elevation are collected here and applied after the last group, because the
  // plane may be given after the point, rotation and scales it changes. Without such groups they
  // describe the plan view.
  double extrusion[3] = {0.0, 0.0, 1.0};
  double elevation = 0.0;
  const int result = ReadEntityDxf(
      *this, filer, kSubclassMarker, kArraySubclassMarker, [this, &extrusion, &elevation](const FcResBuf& group) {
        switch (group.type) {
          case 2:
            blockName_ = group.text != nullptr ? group.text : "";
            // A handle left from before would win over the name just read, so it is cleared and
            // the block is looked up by name.
            blockRecordHandle_ = 0;
            break;
          case 10:
            insertion_ = {group.x, group.y};
            elevation = group.z;
            break;
          case 41:
            SetXScale(group.realValue);
            break;
          case 42:
            SetYScale(group.realValue);
            break;
          case 44:
            SetColumnSpacing(group.realValue);
            break;
          case 45:
            SetRowSpacing(group.realValue);
            break;
          case 50:
            rotation_ = group.realValue;
            break;
          case 66:
            SetEntitiesFollow(static_cast<std::int16_t>(group.intValue));
            break;
          case 70:
            SetColumns(group.intValue);
            break;
          case 71:
            SetRows(group.intValue);
            break;
          case 210:
            TakeExtrusionGroup(group, extrusion);
            break;
          default:
            break;
        }
        return kFcStatusOk;
      });
  TakeFilePlane(extrusion, elevation);
  return result;
}

// Turns a placement given in the plane of an extrusion into one in plan view. It must run once,
// after all fields are read, since it converts them in place and a second call would convert them
// again.
void FcInsert::TakeFilePlane(const double (&extrusion)[3], double elevation) {
  FcMatrix2d plan;
  if (!PlanViewMatrix(extrusion, elevation, plan)) return;
  TransformPoint(plan, insertion_);
  PlanViewTurn turn;
  if (!PlanViewTurnOf(extrusion, rotation_, turn)) return;
  // The block's x axis takes the rotation and its y axis stays at right
  // angles to it, shortened as the plane's area is: the nearest a rotation
  // and two scales come to a block drawn in a tilted plane. The columns of
  // an array run along the block's x axis and its rows along its y axis.
  const double xSign = turn.mirrors ? -1.0 : 1.0;
  // TakeFilePlane reads rotation_ through PlanViewTurnOf before this line replaces it. A mirroring
  // plane becomes a change of sign on the x axis: with along 1, an x scale of 2 becomes -2 and a
  // column spacing of 10 becomes -10, which keeps the columns in step with the block.
  rotation_ = turn.angle;
  SetXScale(xSign * xScale_ * turn.along);
  SetYScale(yScale_ * turn.across);
  if (array_ == nullptr) return;
  array_->columnSpacing = xSign * array_->columnSpacing * turn.along;
  array_->rowSpacing *= turn.across;
}

FcEntity* FcInsert::FindObjectByHandle(FcHandle handle) {
  // The guard must live through the whole call, so that each reference entered below counts as one
  // level and blocks that lead back to themselves come to an end.
  NestingGuard guard;
  FcBlock* block = GetBlockRecord();
  if (guard.TooDeep() || block == nullptr) return nullptr;
  const FcEntitySets& entities = block->GetEntities();
  // The block's own entities are all compared before any of them is entered, so a direct member is
  // found ahead of one nested deeper.
  for (int i = entities.GetCount() - 1; i >= 0; --i) {
    if (entities.GetAt(i)->GetHandle() == handle) return entities.GetAt(i);
  }
  for (int i = entities.GetCount() - 1; i >= 0; --i) {
    if (FcEntity* found = entities.GetAt(i)->FindObjectByHandle(handle)) return found;
  }
  return nullptr;
}

bool FcInsert::Draw(FcDrawSink* sink) {
  if (sink == nullptr) return true;
  NestingGuard guard;
  if (guard.TooDeep()) return true;
  // The sink's state is saved here and put back on the later ways out, so the entities drawn after
  // this reference don't inherit its layer, depth or transform.
  const FcNestingState outer = sink->GetNesting();
  FcNestingState state = outer;
  // A nested reference on layer "0" keeps the context it was given, so the layer of an outer
  // reference reaches through several levels; any other reference puts its own layer in place.
  if (!(IsLayerZero(GetLayer()) && outer.contextLayer != nullptr)) state.contextLayer = GetLayer();
  sink->SetNesting(state);
  FcBlock* block = GetBlockRecord();
  // When the general entity part answers false, the contents are skipped too. True is returned all
  // the same, as on the other early exits.
  if (!FcEntity::Draw(sink) || block == nullptr) {
    sink->SetNesting(outer);
    return true;
  }
  // Only the outermost reference starts the allowance; a nested one starting it again would lift
  // the limit for everything around it.
  if (guard.Outermost()) DrawAllowance::Start(block->GetEntities().GetCount());
  if (outer.depth == 0) sink->OpenReferenceGroup(GetHandle());

  FcByBlockScope byBlock(*block);
  // A ByBlock reference passes on the colour its own block is drawn with
  // (a dimension's arrow takes the dimension's colour); at the top it
  // leaves its ByBlock entities to their layer.
  std::int16_t color = GetColor();
  if (color == kColorByBlock) color = GetBlock() != nullptr ? GetBlock()->GetByBlockColor() : kColorByLayer;
  if (color >= 0 && color <= kColorByLayer) byBlock.SetColor(color);
  // The linetype is settled in the manner of the colour. A reference that is itself ByBlock takes
  // the one its holding block is being drawn with if that is a real linetype, otherwise its
  // layer's; outside a block it passes on null.
  FcLineType* linetype = GetLinetype();
  if (IsByBlockLinetype(linetype)) {
    const FcBlock* owner = GetBlock();
    const FcLineType* ownerLinetype = owner != nullptr ? owner->GetByBlockLinetype() : nullptr;
    if (owner == nullptr) {
      linetype = nullptr;
    } else if (!IsLinetypeMarker(ownerLinetype) && ownerLinetype->GetKind() != FcLineType::kKindByLayer) {
      linetype = owner->GetByBlockLinetype();
    } else {
      linetype = GetLayer() != nullptr ? GetLayer()->GetLinetype() : nullptr;
    }
  }
  byBlock.SetLinetype(linetype);

  // Raised before the contents are drawn: at depth 1 DrawCells numbers the cells plainly, and
  // deeper references see that a group is already open.
  state.depth = outer.depth + 1;
  sink->SetNesting(state);
  DrawCells(*sink, *block, state);
  sink->SetNesting(outer);
  return true;
}

void FcInsert::DrawCells(FcDrawSink& sink, FcBlock& block, const FcNestingState& inner) const {
  // Object snap finds the copy a primitive belongs to by the number it
  // carries.
  const bool outermost = inner.depth == 1;
  const FcMatrix2d outerTransform = inner.transform;
  // The cell count falls below rows times columns only when the array is over the limit, and then
  // the user is told even if the one cell is drawn in full.
  if (DrawnCellCount() < static_cast<std::int64_t>(GetRows()) * GetColumns()) DrawAllowance::TellCut();
  ForEachCell(*this, [&](int row, int column) {
    FcNestingState cell = inner;
    const int index = row * GetColumns() + column;
    // In an outermost array of 3 columns, row 1 and column 2 give the plain number 5. Deeper down,
    // the index is mixed with the number of the surrounding copy, which
    // AppendReferenceCopySegments repeats.
    cell.cell = outermost ? index : NestedCopyNumber(inner.cell, GetHandle(), index);
    ComposeMatrices(cell.transform, CellMatrix(row, column), outerTransform);
    const FcEntitySets& entities = block.GetEntities();
    for (int i = 0; i < entities.GetCount(); ++i) {
      // This leaves the current cell only. The cells after it are still visited, but each ends at
      // its first entity, and the message is not repeated.
      if (!DrawAllowance::Take()) return;
      FcEntity* entity = entities.GetAt(i);
      // Set again for each entity, so that nothing an earlier one left in the sink's state reaches
      // the next.
      sink.SetNesting(cell);
      entity->Draw(&sink);
      const FcLayer* layer = GoverningLayer(*entity, cell.contextLayer);
      // An entity on a layer that is off is drawn first and then hidden under its handle; the
      // layer asked is the governing one, so layer "0" entities go off with the reference's layer.
      if (layer != nullptr && !layer->IsOn()) sink.HideBlockEntity(entity->GetHandle());
    }
  });
}

void FcInsert::MarkReferences() {
  FcEntity::MarkReferences();
  // The block that holds this reference walks into the referenced block
  // (FcBlock::MarkReferences), however deep.
  FcBlock* block = GetBlockRecord();
  if (block == nullptr) return;
  // Every dimension inserts its arrowheads' block, so one block may gather
  // tens of thousands of references: the list grows with its length, as
  // growing by the fixed step copied it once per step.
  CDataArray<FcHandle>& references = block->GetReferences();
  // A list of 10 references grows by 16 and one of 100 by 50, so the copying stays in proportion
  // to the number of references added.
  references.growBy = std::max(16, references.count / 2);
  references.Add(GetHandle());
  block->SetUnreferenced(false);
}

FcEntity* FcInsert::Clone() const { return new (std::nothrow) FcInsert(*this); }

void FcInsert::Copy(const FcEntity* other) {
  // The general part is copied from whatever entity is given; the fields of a reference follow
  // only if the other one is a reference too.
  FcEntity::Copy(other);
  const auto* insert = dynamic_cast<const FcInsert*>(other);
  if (insert == nullptr) return;
  CopyOwnFields(*insert);
  // Copied as it is, which holds within one graph. It is set before NoteDrawn, so the holding
  // block is told of a reference that already names its block.
  blockRecordHandle_ = insert->blockRecordHandle_;
  if (auto* holder = dynamic_cast<FcBlock*>(GetOwner())) holder->NoteDrawn(*this);
}

FcEntity* FcInsert::CloneFromOtherGraph(FcGraph& target) const { return CloneEntityIntoGraph(*this, target); }

void FcInsert::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcEntity::CopyFromOtherGraph(other, target);
  const auto* insert = dynamic_cast<const FcInsert*>(other);
  if (insert == nullptr) return;
  CopyOwnFields(*insert);
  // A handle means nothing in another graph, so the block is looked up there by name. If it is not
  // there yet the handle becomes 0, and GetBlockRecord goes on looking by name, finding the block
  // once it has been added.
  const FcBlock* block = target.GetBlockList().FindByName(blockName_.str());
  blockRecordHandle_ = block != nullptr ? block->GetHandle() : 0;
}

// Copies all that holds in any graph and leaves blockRecordHandle_ to the caller, as Copy and
// CopyFromOtherGraph treat it differently. The array parts are duplicated, not shared, and the
// cache is cleared because it may point to a record of another block.
void FcInsert::CopyOwnFields(const FcInsert& other) {
  insertion_ = other.insertion_;
  xScale_ = other.xScale_;
  yScale_ = other.yScale_;
  rotation_ = other.rotation_;
  array_ = other.array_ != nullptr ? std::make_unique<ArrayParts>(*other.array_) : nullptr;
  TakeDwgTypeOfArray();
  blockName_ = other.blockName_;
  block_ = nullptr;
  blockIndex_ = -1;
}

void FcInsert::Transform(const FcMatrix2d& matrix) {
  TransformPoint(matrix, insertion_);
  const bool mirrors = IsMirroringMatrix(matrix);
  // The lengths the matrix gives to the drawing's unit x and y vectors, by which the two scales
  // grow.
  const double xLength = std::sqrt(matrix.a * matrix.a + matrix.d * matrix.d);
  const double yLength = std::sqrt(matrix.b * matrix.b + matrix.e * matrix.e);
  double x = std::fabs(xScale_) * xLength;
  // A mirror turns the sign of the x scale, so mirroring twice restores it; the y scale keeps its
  // sign.
  if ((xScale_ < 0.0) != mirrors) x = -x;
  xScale_ = x;
  yScale_ = std::copysign(std::fabs(yScale_) * yLength, yScale_);
  const FcPoint2d direction = TransformVector(matrix, {100.0 * std::cos(rotation_), 100.0 * std::sin(rotation_)});
  double rotation = std::atan2(direction.y, direction.x);
  // The half turn makes up for the flipped x scale. Mirroring x to -x with rotation 0 and scale 1
  // gives the direction (-100, 0), an angle of pi; adding pi makes a full turn, the same as 0, and
  // the x scale is -1. Without it the block would be mirrored and also turned upside down.
  if (mirrors) rotation += kPi;
  NormalizeAngle(rotation);
  rotation_ = rotation;
}

void FcInsert::List() {
  FcEntity::List();
  const FcGraph* graph = OwnerGraphOf(*this);
  const int decimals = graph != nullptr ? graph->GetSysVars().luprec : 4;
  const FormattedPoint at = FormatPoint(insertion_, graph);
  PrintMessage("  Block name: " + ShownText(graph, blockName_.str()));
  PrintMessage("  Insert point: X= " + at.x + "    Y= " + at.y);
  PrintMessage("  X Scale: " + FormatDecimal(decimals, xScale_));
  PrintMessage("  Y Scale: " + FormatDecimal(decimals, yScale_));
  PrintMessage("  Rotate angle: " + FormatDrawingAngle(rotation_, graph));
}

bool FcInsert::Explode(FcEntitySets& target) {
  // Compared with their signs, so a block mirrored by scales of -1 and 1 is refused as well.
  if (xScale_ != yScale_) {
    PrintMessage("Can't explode the block that the X scale don't equal Y scale.");
    return false;
  }
  // Drawing falls back to one cell here, but exploding must not, as it would hand back a single
  // copy in place of the array.
  if (static_cast<std::int64_t>(GetRows()) * GetColumns() > kMaxInsertCells) {
    PrintMessage("Can't explode the block array: it has too many copies.");
    return false;
  }
  FcBlock* block = GetBlockRecord();
  if (block == nullptr) return false;
  bool produced = false;
  ForEachCell(*this, [&](int row, int column) {
    const FcMatrix2d matrix = CellMatrix(row, column);
    for (const FcEntity* entity : block->GetEntities()) {
      // The pieces go one level down: a nested reference is cloned like the other entities and not
      // taken apart. A clone that could not be made is skipped, and the result is true if at least
      // one piece was added.
      FcEntity* clone = entity->TransformedClone(matrix);
      if (clone == nullptr) continue;
      // The layer lists the piece once it enters the drawing under a handle
      // of its own; listed now, it would stand there under its source's.
      if (FcLayer* layer = entity->GetLayer()) clone->SetLayer(layer);
      if (FcGraph* graph = block->GetGraph()) GiveNewExtDictionary(*entity, *clone, *graph);
      target.AddNew(clone);
      produced = true;
    }
  });
  return produced;
}

void FcInsert::GetGripPoints(FcPoint2dArray& points) { points.Add(insertion_); }

// The insertion point is the only grip, so the offset is applied once, whichever and however many
// indices are given.
int FcInsert::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  insertion_.x += offset.x;
  insertion_.y += offset.y;
  return indices.count;
}

void FcInsert::WriteDwgData(FcFilerDwg& filer) {
  filer.WriteBitDouble(insertion_.x);
  filer.WriteBitDouble(insertion_.y);
  // The elevation is written as 0 and, further down, the extrusion as (0, 0, 1), because the
  // placement is held in plan view.
  filer.WriteBitDouble(0.0);
  // Two bits tell which scales follow. Scales 1 and 1 need no number; 1 and 3 give the bits 0 1
  // and then y and z against a default of 1; 2 and 2 give 1 0 and a single number; 2 and 3 give 0
  // 0, x in full, and y and z against a default of 2. ReadDwgData takes them apart as pair values
  // 3, 1, 2 and 0.
  if (xScale_ == 1.0 && yScale_ == 1.0) {
    filer.WriteBit(1);
    filer.WriteBit(1);
  } else if (xScale_ == 1.0) {
    filer.WriteBit(0);
    filer.WriteBit(1);
    filer.WriteDefaultDouble(1.0, yScale_);
    filer.WriteDefaultDouble(1.0, 1.0);
  } else if (xScale_ == yScale_) {
    filer.WriteBit(1);
    filer.WriteBit(0);
    filer.WriteRawDouble(xScale_);
  } else {
    filer.WriteBit(0);
    filer.WriteBit(0);
    filer.WriteRawDouble(xScale_);
    filer.WriteDefaultDouble(xScale_, yScale_);
    filer.WriteDefaultDouble(xScale_, 1.0);
  }
  filer.WriteBitDouble(rotation_);
  filer.WriteBitDouble(0.0);
  filer.WriteBitDouble(0.0);
  filer.WriteBitDouble(1.0);
  filer.WriteBit(GetEntitiesFollow() != 0 ? 1 : 0);
  if (GetDwgType() != kDwgTypeArray) return;
  // The record's counts are 16-bit.
  constexpr int kMaxCount = std::numeric_limits<std::int16_t>::max();
  // Limited before the cast: 40000 columns are written as 32767, while the cast alone would make
  // them -25536.
  filer.WriteBitShort(static_cast<std::int16_t>(std::min(GetColumns(), kMaxCount)));
  filer.WriteBitShort(static_cast<std::int16_t>(std::min(GetRows(), kMaxCount)));
  filer.WriteBitDouble(GetColumnSpacing());
  filer.WriteBitDouble(GetRowSpacing());
}

void FcInsert::WriteDwgHandles(FcFilerDwg& filer, FcHandle firstAttribute, FcHandle lastAttribute,
                               FcHandle seqend) {
  const FcBlock* block = GetBlockRecord();
  // A reference bound by name gets its handle here, since the record identifies the block by
  // handle alone. If the block is not found, the stored handle is written unchanged.
  if (block != nullptr) blockRecordHandle_ = block->GetHandle();
  filer.WriteHandleRef(5, 0, blockRecordHandle_);
  // The attribute handles are present only with the follow flag that WriteDwgData wrote, and
  // ReadDwgHandles expects them in this order.
  if (GetEntitiesFollow() == 0) return;
  filer.WriteHandleRef(4, 0, firstAttribute);
  filer.WriteHandleRef(4, 0, lastAttribute);
  filer.WriteHandleRef(3, 0, seqend);
}

int FcInsert::ReadDwgData(FcFilerDwg& filer) {
  // Everything is read into locals first, so a record that breaks off leaves the reference as it
  // was.
  FcPoint2d insertion;
  double z = 0.0;
  double xScale = 1.0;
  double yScale = 1.0;
  // The z scale is read only to move the filer past it, as the placement has no use for one; z
  // itself serves as the elevation.
  double zScale = 1.0;
  bool ok = filer.ReadBitDouble(insertion.x) && filer.ReadBitDouble(insertion.y) && filer.ReadBitDouble(z);
  if (ok && filer.GetVersion() >= FcFilerDwg::kVersion2000) {
    std::uint8_t pair = 0;
    // The value 3 matches none of the branches and leaves all scales at 1. Versions before this
    // layout store the three scales one by one.
    ok = filer.ReadBitPair(pair);
    if (ok && pair == 0) {
      ok = filer.ReadRawDouble(xScale) && filer.ReadDefaultDouble(xScale, yScale) &&
           filer.ReadDefaultDouble(xScale, zScale);
    } else if (ok && pair == 1) {
      ok = filer.ReadDefaultDouble(1.0, yScale) && filer.ReadDefaultDouble(1.0, zScale);
    } else if (ok && pair == 2) {
      ok = filer.ReadRawDouble(xScale);
      yScale = xScale;
    }
  } else if (ok) {
    ok = filer.ReadBitDouble(xScale) && filer.ReadBitDouble(yScale) && filer.ReadBitDouble(zScale);
  }
  double rotation = 0.0;
  double extrusion[3] = {};
  std::uint8_t follow = 0;
  if (!ok || !filer.ReadBitDouble(rotation) || !filer.Read3BitDouble(extrusion) || !filer.ReadBit(follow)) {
    return kFcStatusReadError;
  }
  std::int16_t columns = 1;
  std::int16_t rows = 1;
  double columnSpacing = 1.0;
  double rowSpacing = 1.0;
  // The type is asked before the setters run, because SetColumns and SetRows change it to suit the
  // counts.
  if (GetDwgType() == kDwgTypeArray && (!filer.ReadBitShort(columns) || !filer.ReadBitShort(rows) ||
                                        !filer.ReadBitDouble(columnSpacing) || !filer.ReadBitDouble(rowSpacing))) {
    return kFcStatusReadError;
  }
  insertion_ = insertion;
  SetXScale(xScale);
  SetYScale(yScale);
  rotation_ = rotation;
  // Has to be set before ReadDwgHandles, which goes by it to decide whether attribute handles
  // follow.
  SetEntitiesFollow(follow);
  SetColumns(columns);
  SetRows(rows);
  SetColumnSpacing(columnSpacing);
  SetRowSpacing(rowSpacing);
  // Comes last because it converts the insertion point, rotation, scales and spacings set above.
  TakeFilePlane(extrusion, z);
  return kFcStatusOk;
}

int FcInsert::ReadDwgHandles(FcFilerDwg& filer, FcHandle& firstAttribute, FcHandle& lastAttribute,
                             FcHandle& seqend) {
  // The cached record belongs to the former binding and is dropped even if the handles then fail
  // to read.
  block_ = nullptr;
  blockIndex_ = -1;
  FcHandle handle = 0;
  if (!filer.ReadHandleRef(handle, GetHandle()) || handle == 0) return kFcStatusReadError;
  blockRecordHandle_ = handle;
  if (FcGraph* graph = filer.GetGraph()) {
    // If the block is not in the list yet, the name stays as it was and the handle alone finds the
    // block later.
    if (const FcBlock* block = graph->GetBlockList().FindByHandle(handle)) blockName_ = block->GetName();
  }
  if (GetEntitiesFollow() == 0) return kFcStatusOk;
  if (!filer.ReadHandleRef(firstAttribute, GetHandle()) || !filer.ReadHandleRef(lastAttribute, GetHandle()) ||
      !filer.ReadHandleRef(seqend, GetHandle())) {
    return kFcStatusReadError;
  }
  return kFcStatusOk;
}

void FcInsert::GetBoundarySegments(const FcMatrix2d& matrix, GeomSegmentList& segments) {
  // The search starts with the reference's own layer as the context for its layer "0" entities.
  AppendShownBoundarySegments(matrix, GetLayer(), segments);
}

void FcInsert::AppendShownBoundarySegments(const FcMatrix2d& matrix, const FcLayer* contextLayer,
                                           GeomSegmentList& segments) {
  NestingGuard guard;
  FcBlock* block = GetBlockRecord();
  if (guard.TooDeep() || block == nullptr) return;
  ForEachCell(*this, [&](int row, int column) {
    FcMatrix2d composed;
    ComposeMatrices(composed, CellMatrix(row, column), matrix);
    for (FcEntity* entity : block->GetEntities()) {
      // What the reference does not show bounds nothing.
      const FcLayer* layer = GoverningLayer(*entity, contextLayer);
      if (entity->IsInvisible() || (layer != nullptr && (layer->IsFrozen() || !layer->IsOn()))) continue;
      // A nested reference is not asked through GetBoundarySegments, which would start over with
      // its own layer; the layer found here carries the outer context on when that one is layer
      // "0".
      if (auto* nested = dynamic_cast<FcInsert*>(entity)) {
        nested->AppendShownBoundarySegments(composed, layer, segments);
      } else {
        entity->GetBoundarySegments(composed, segments);
      }
    }
  });
}

void FcInsert::GetSnapSegments(int, const FcPoint2d&, int, const FcMatrix2d& matrix, GeomSegmentList& segments) {
  // The reference itself offers just its insertion point, whatever the mode, pick point or index.
  AppendPointSegment(segments, insertion_, kOsnapInsert, matrix);
}

void FcInsert::GetBlockSnapSegments(int mode, const FcPoint2d& pickPoint, FcHandle subEntity, int subIndex,
                                    int cellNumber, const FcMatrix2d& matrix, GeomSegmentList& segments) {
  NestingGuard guard;
  FcBlock* block = GetBlockRecord();
  if (guard.TooDeep() || block == nullptr) return;
  const CopySnapQuery query{mode, pickPoint, subEntity, subIndex, cellNumber, segments};
  const FcEntitySets& entities = block->GetEntities();
  // The number is first read as a plain cell index: with 3 columns and 2 rows, 5 is row 1, column
  // 2, and 6 falls outside. Negative numbers need their own test, as -1 / 3 is 0 and would pass
  // for row 0. When only one cell is drawn, 0 is the only valid index.
  const int row = cellNumber / GetColumns();
  const bool ownCell = cellNumber >= 0 && row < GetRows() && (DrawnCellCount() > 1 || cellNumber == 0);
  if (ownCell) {
    FcMatrix2d composed;
    ComposeMatrices(composed, CellMatrix(row, cellNumber % GetColumns()), matrix);
    // If the cell does not hold the sub-entity, the number may still be a mixed one that happens
    // to be small, so the search goes on below.
    if (AppendOwnCopySegments(entities, query, composed)) return;
  }
  // A nested copy's number does not tell the cell of this reference it was
  // drawn in.
  bool found = false;
  ForEachCell(*this, [&](int cellRow, int column) {
    if (found) return;
    FcMatrix2d composed;
    ComposeMatrices(composed, CellMatrix(cellRow, column), matrix);
    // The plain cell index serves as the parent number, as it did when the outermost reference was
    // drawn. The first copy found ends the search, so one pick does not gather the records of
    // several copies.
    found = AppendNestedCopySegments(entities, query, cellRow * GetColumns() + column, composed);
  });
}
