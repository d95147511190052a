#pragma once

#include <array>
#include <atomic>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/data_array.h"
#include "core/handle.h"
#include "core/point2d.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/record_handle_index.h"
#include "database/object.h"
#include "database/order_list.h"
#include "database/record_name_index.h"

class FcBlockBegin;
class FcBlockEnd;
class FcBlockList;
class FcGraph;
class FcLayer;
class FcSortEntsTable;

// Kinds of block: what the DWG entity record writes as the entity mode of
// the block's entities.
inline constexpr std::uint8_t kBlockKindOther = 0;
inline constexpr std::uint8_t kBlockKindPaperSpace = 1;
inline constexpr std::uint8_t kBlockKindModelSpace = 2;

// Flags of a block (its begin entity's DXF 70).
inline constexpr std::int32_t kBlockAnonymous = 1;
inline constexpr std::int32_t kBlockHasAttributeDefs = 2;
inline constexpr std::int32_t kBlockExternal = 4;
inline constexpr std::int32_t kBlockOverlaid = 8;
inline constexpr std::int32_t kBlockXrefDependent = 16;

// The kinds whose entities draw a block: block references and dimensions.
inline constexpr bool KindDrawsABlock(EntityKind kind) { return kind == kEntityInsert || kind == kEntityDimension; }

// One block record: the begin entity that carries its name, base point and
// flags, its entities, its end entity, and the handles of the references
// that use it. The block owns its entities and both markers; the markers
// belong to the block but are not members of its entity set.
class FcBlock : public FcObject {
 public:
  static constexpr DwgObjectType kDwgType = 49;

  FcBlock();
  ~FcBlock() override;
  static FcObject* Create();

  // Entities of the block; model space and paper space go to the ENTITIES
  // section instead.
  int WriteDxf(FcFiler& filer) override;
  // The definition in the BLOCKS section: 0, 1 when the BLOCK record fails,
  // 2 when the entities or the ENDBLK record fail.
  int ReadDxf(FcFiler& filer) override;
  int WriteDwg(FcFilerDwg& filer) override;
  int ReadDwg(FcFilerDwg& filer) override;
  int WriteDxfOwned(FcFiler& filer) override;
  bool ResolveOwner(FcObject* candidate) override;
  // The number of entities.
  int GetCount() const override;

  // One BLOCK_RECORD entry of the TABLES section: 0, 1 when the record is
  // malformed or has no name, 2 when a marker cannot be made or extended
  // data fails.
  int ReadDxfRecord(FcFiler& filer);

  // Makes the begin and end entities, each with the drawing's next handle
  // (begin first) and the current layer.
  void CreateBeginEnd();
  // False, leaving the entity out, when it may not join the block
  // (MayHold).
  bool AddEntity(FcEntity* entity);
  // False when the entity draws a block that reaches this one, which would
  // then contain itself: the check of every entity that draws a block
  // about to join this one (FcBlockList::AcceptLink). An entity not yet
  // bound to the drawing (a copy made for the clipboard or kept by an undo
  // step) is checked by the handle of the block it names.
  bool MayHold(const FcEntity& entity);
  // Tells the table that the entity of this block now draws the block it
  // names, which it takes whether or not that closes a cycle: each way an
  // entity comes to draw a block that no MayHold asked for ends here.
  void NoteDrawn(const FcEntity& entity);
  void RemoveEntity(FcEntity* entity);
  // Deletes every entity, each leaving its layer's list of members: a
  // layer that only they used can then be purged.
  void DeleteEntities();
  // Deletes every entity and takes the markers off their layers' lists too:
  // the block is about to go, and a layer listing what it held would never
  // be empty enough to purge.
  void EmptyForRemoval();
  // Makes this block a copy of a block of another drawing.
  void CopyFrom(const FcBlock& source, bool keepHandles);
  // Lets every entity mark what it references, and the entities of every
  // block its references and dimensions lead into, however deep, each block
  // once until the marks are cleared (FcBlockList::ClearReferenceMarks).
  void MarkReferences();
  // The next MarkReferences walks the entities again.
  void ClearEntityMarks() { entitiesMarked_ = false; }
  // Builds the blocks of the block's dimensions again, the first entity
  // included.
  void RebuildDimensions();

  FcSortEntsTable* GetSortEntsTable() const;
  // Appends the handle to the draw-order table when the block has one,
  // so that the entity draws after every other.
  void AddToSortEntsTable(FcHandle handle);
  // Only model and paper space keep a draw-order table.
  void SetSortEntsTable(FcSortEntsTable* table);
  // Gives the draw-order table its own state over every entity of the
  // block, each where it draws, unless it is in it already: an entity can
  // then be moved by its place in the table.
  void SettleSortEntsTable();
  // Whether SettleSortEntsTable would leave the table as it is: there is
  // none, or it is in that state already.
  bool SortEntsTableSettled() const;
  void CleanSortEntsTable();

  // The name, base point and flags live in the begin entity; an empty name
  // and no flags while there is none.
  const std::string& GetName() const;
  void SetName(std::string_view name);
  FcPoint2d GetBasePoint() const;
  void SetBasePoint(const FcPoint2d& point);
  std::int32_t GetFlags() const;
  void SetFlags(std::int32_t flags);
  // The description lives in the begin entity too.
  const std::string& GetDescription() const;
  void SetDescription(std::string_view description);

  FcBlockBegin* GetBegin() const { return begin_.get(); }
  FcBlockEnd* GetEnd() const { return end_.get(); }
  FcEntitySets& GetEntities() { return entities_; }
  const FcEntitySets& GetEntities() const { return entities_; }
  CDataArray<FcHandle>& GetReferences() { return references_; }
  const CDataArray<FcHandle>& GetReferences() const { return references_; }
  FcHandle GetLayoutHandle() const { return layoutHandle_; }
  void SetLayoutHandle(FcHandle handle) { layoutHandle_ = handle; }
  std::uint8_t GetKind() const { return kind_; }
  // Whether this is model space or a paper space, by its name.
  bool IsSpaceBlock() const;
  void SetKind(std::uint8_t kind) { kind_ = kind; }
  bool IsDefined() const { return defined_; }
  void SetDefined(bool defined) { defined_ = defined; }
  bool IsUnreferenced() const { return unreferenced_; }
  void SetUnreferenced(bool unreferenced) { unreferenced_ = unreferenced; }
  // Set once more than one entity or dimension style may draw the block:
  // files name one block from several dimensions, and a block reference
  // may name any block. Never cleared, so that Undo bringing a sharer back
  // finds it set: a dimension about to build such a block again takes a
  // new block of its own instead, and the others keep their picture.
  bool IsShared() const { return shared_; }
  void MarkShared() { shared_ = true; }

  // What ByBlock entities of the block are drawn with: while a reference
  // draws it, what the drawing thread's FcByBlockScope for it says, else
  // the block's own values (colour 256 and no linetype unless set).
  std::int16_t GetByBlockColor() const;
  void SetByBlockColor(std::int16_t color) { byBlockColor_ = color; }
  FcLineType* GetByBlockLinetype() const;
  // The ByBlock marker in the field is never overwritten.
  void SetByBlockLinetype(FcLineType* linetype);

  // The drawing of the table that holds the block, or null.
  FcGraph* GetGraph() const;
  FcBlockList* GetTable() const;

  // True when drawing this block would reach it again through the block
  // references in it (directly or through other blocks). A caller that is
  // about to add a reference to `target` into this block asks
  // ReachesBlock(target) first.
  bool ReachesBlock(const FcBlock* target) const;
  // The block the entity draws: the block of this block's table that it
  // names or is bound to, or for a block of no table the one it is bound
  // to; null for none.
  FcBlock* BlockDrawnBy(const FcEntity& entity) const;

 private:
  // Makes the begin and end entities that are missing; false when one
  // cannot be made.
  bool EnsureMarkers();
  // The begin and end markers, either null when missing.
  std::array<FcEntity*, 2> Markers() const;
  // EnsureMarkers, each marker also given a handle when it has none.
  bool EnsureMarkersForWriting();
  // The markers attached to the block, given the current layer and kept out
  // of the entity set; false when one cannot be made.
  bool AttachMarkers();
  // The begin flags, with "has attribute definitions" recomputed from the
  // entities (not for model and paper space).
  std::int32_t FlagsForWriting() const;
  int ReadDwgMarkers(FcFilerDwg& filer, FcHandle beginHandle, FcHandle endHandle);
  // The block table gives the handles of model space and paper space: a
  // record of theirs, or of their begin marker, under another name is
  // damaged, and the space takes its own name again. True when it did.
  bool TakeSpaceNameAgain();
  // Tells the table when the name differs from the old one but for case.
  void NoteRenamedFrom(std::string_view old);
  // Tells the table, which finds the block by handle.
  void NoteHandleChanged(FcHandle old) override;
  FcHandle TakeNextHandle();

  CDataArray<FcHandle> references_;
  std::unique_ptr<FcBlockBegin> begin_;
  std::unique_ptr<FcBlockEnd> end_;
  FcEntitySets entities_{kFcBlockSetGrowth};
  FcHandle layoutHandle_ = 0;
  std::uint8_t kind_ = kBlockKindOther;
  bool defined_ = false;
  bool unreferenced_ = false;
  bool entitiesMarked_ = false;
  bool shared_ = false;
  std::int16_t byBlockColor_ = kColorByLayer;
  FcLineType* byBlockLinetype_ = nullptr;
};

// The block table: the BLOCK control object of DWG, the BLOCK_RECORD table
// and the BLOCKS section of DXF. Record 0 is "*Model_Space" and record 1
// "*Paper_Space".
class FcBlockList : public FcObject {
 public:
  static constexpr DwgObjectType kDwgType = 48;

  FcBlockList();
  ~FcBlockList() override;

  // The BLOCKS section.
  int WriteDxf(FcFiler& filer) override;
  // After 0 "SECTION" and 2 "BLOCKS": 0; 1 when a BLOCK record fails; 2
  // for a block defined twice, without record or failing, or a stray group;
  // 3 when a record was not defined.
  int ReadDxf(FcFiler& filer) override;
  // The control object, then every block record.
  int WriteDwg(FcFilerDwg& filer) override;
  int ReadDwg(FcFilerDwg& filer) override;
  int WriteDxfOwned(FcFiler& filer) override;
  bool ResolveOwner(FcObject* candidate) override;
  // Two for each block plus every block's entities, counted by a walk
  // over every block: the number of blocks is GetBlockCount.
  int GetCount() const override;

  int WriteDxfBlockRecords(FcFiler& filer);
  // After 0 "TABLE" and 2 "BLOCK_RECORD": 0; 1 when malformed; 3 when a
  // block cannot be made; 4 when a record fails. A file may give the table
  // in parts: only the first takes the place of the blocks the drawing
  // held, and each later one adds its records.
  int ReadDxfBlockRecords(FcFiler& filer);
  // Once every part of the table is read: model space comes first and
  // paper space second, whatever order the parts gave; a table of paper
  // space alone gets model space before it. False when a block cannot be
  // made.
  bool PutSpacesFirst();

  int GetBlockCount() const { return records_.count; }
  FcBlock* GetAt(int index) const;
  // Through an index kept in step with appended and renamed blocks.
  FcBlock* FindByName(std::string_view name) const;
  // The first block with the handle, through an index kept in step with
  // added, removed and renumbered blocks (every handle setter tells the
  // table), so that neither a hit nor a miss passes over the table.
  FcBlock* FindByHandle(FcHandle handle) const;
  // The block's position in the table, or -1: through the name index, a
  // scan only for a block the index does not place.
  int IndexOf(const FcBlock* block) const;
  // Builds the name and handle indexes now, so that look-ups made on
  // several threads at once only read them.
  void BuildIndexes() const;
  // Appends the block (owned from now on) with the drawing's next handle
  // and its begin and end entities; nothing for null.
  void Add(FcBlock* block);
  FcBlock* AddNew();
  // A new block named "*D" with the smallest free number, flagged
  // anonymous.
  FcBlock* AddAnonymousBlock();
  bool RemoveByName(std::string_view name);
  bool RemoveByHandle(FcHandle handle);
  // Takes the block of the handle out of the table, whole, for an undo
  // record that may put it back; null when no block has the handle.
  std::unique_ptr<FcBlock> Detach(FcHandle handle);
  // Appends a block taken out, with its handle; under a free "*D" name
  // when another block took its name meanwhile. Nothing for null.
  void Reattach(std::unique_ptr<FcBlock> block);
  void RemoveAll();
  // Room for n more blocks, growing by half the count (at least 16), or by
  // that plus n when n is larger.
  bool Grow(int n);
  int GetCapacity() const { return records_.capacity; }
  // Keeps the name index in step with a block that took a new name, and
  // the order of links with what names it by that name; old is the name it
  // had.
  void NoteBlockRenamed(FcBlock& block, std::string_view old);
  // Keeps the handle index in step with a block whose handle was old, and
  // the order of links with what names it by its handle.
  void NoteBlockHandleChanged(FcBlock& block, FcHandle old);
  // Blocks visited to build the name index, for tests that guard against
  // look-ups that grow with the table.
  std::size_t GetNameIndexWork() const { return nameIndex_.GetBuildWork(); }
  // Blocks visited to build the handle index and handles looked up in it,
  // for the same tests.
  std::size_t GetHandleIndexWork() const { return handleIndex_.GetWork(); }
  // Blocks compared by IndexOf's scans, for the same tests.
  std::size_t GetPositionScanWork() const { return positionScanWork_.load(std::memory_order_relaxed); }
  // Names FreeName tried, for tests that guard against each new name
  // counting from 1.
  std::size_t GetFreeNameWork() const { return freeNameWork_; }
  // Deletes the external-reference blocks after a drawing was opened.
  void RemoveExternalBlocks();
  // Clears the marks of model and paper space, sets those of the others
  // and empties their reference lists; the block count.
  int ClearReferenceMarks();

  FcGraph* GetGraph() const { return graph_; }
  void SetGraph(FcGraph* graph) { graph_ = graph; }
  // The code page the block names are folded in: the drawing's, or the
  // Western one for a table of no drawing.
  int GetNamesCodePage() const;
  FcHandle GetModelSpaceHandle() const { return modelSpaceHandle_; }
  FcHandle GetPaperSpaceHandle() const { return paperSpaceHandle_; }

  // Deletes the block references that make a block contain itself, with
  // the sub-entities and SEQEND that follow them.
  void RemoveSelfReferences();
  // Blocks and references visited by RemoveSelfReferences, for tests that
  // hold the search to one walk over the table.
  std::size_t GetCycleSearchWork() const { return cycleSearchWork_; }

  // The one check of a link, an entity of the holder that draws the other
  // block: false when that block reaches the holder, which would then
  // contain itself. The table keeps its blocks in an order where every
  // link leads forward, built in one walk when first needed; a link that
  // already leads forward is taken at once, and one that leads back is
  // searched only among the blocks it reaches that stand before its
  // holder, which then move after it. A link that cannot be refused
  // (mayRefuse false) and closes a cycle leaves the order to be built
  // again, and while cycles remain each check walks what the block
  // reaches.
  bool AcceptLink(FcBlock& holder, FcBlock& drawn, bool mayRefuse);
  // While the order stands, takes the link of the holder's entity, which
  // cannot be refused, and keeps what the entity names: a block that
  // arrives later, or takes that name or handle, is drawn by it from then
  // on.
  void NoteLink(FcBlock& holder, const FcEntity& entity);
  // Whether links made without the check are looked at: only while the
  // order stands.
  bool KeepsLinkOrder() const { return linkOrder_ == LinkOrder::kKept; }
  // The blocks in the order kept, first to last; empty while none is kept.
  std::vector<const FcBlock*> GetKeptLinkOrder() const;
  // Entities looked at and places moved by AcceptLink, for tests that hold
  // a check to what it newly reaches.
  std::size_t GetLinkCheckWork() const { return linkCheckWork_ + linkPlaces_.GetWork(); }

  // A file may hold two records of one name (two paper spaces, say, or
  // "Door" and "DOOR", which a look-up takes for one); the DXF form cannot,
  // so every record after the first of a name takes the name followed by
  // the smallest number that makes it unique. Each block renamed, with the
  // name it had.
  std::vector<std::pair<FcBlock*, std::string>> GiveRepeatedNamesUniqueOnes();

 private:
  // Appends with the table as owner, keeping the block's handle.
  void AppendRecord(FcBlock* block);
  // The block whose BLOCK record of the name comes next in a DXF file: the
  // first record of that name not yet defined, spelt the same where one
  // is; null when every record of the name has its block.
  FcBlock* RecordAwaitingBlock(std::string_view name) const;
  // A BLOCK that no block record announced gets one, numbered at the end
  // of reading as a record the file lacked; null when memory runs out.
  FcBlock* AddRecordForBlock(std::string_view name);
  // A block of an empty name cannot be saved as DXF, which finds blocks by
  // their names: a DWG record without a name is damaged, and its block
  // takes "Unnamed" with the smallest number that makes the name unique,
  // counted as repaired.
  void NameUnnamedBlocks(FcFilerDwg& filer);
  // The prefix with the smallest number no block's name has.
  std::string FreeName(std::string_view prefix) const;
  // "*D" with the smallest number no block's name has.
  std::string FreeAnonymousName() const;
  // Takes the record out of the table (the last one moves into its place).
  FcBlock* TakeOutAt(int index);
  void DeleteAt(int index);
  void SwapRecords(int a, int b);
  // Puts the block of that name at the index with the kind, making one
  // when there is none.
  bool FixSpaceBlock(int index, std::string_view name, std::uint8_t kind);
  // Reads one ordinary block by the handle of its record into the block,
  // left null where the block is passed over; false only when memory runs
  // out.
  bool ReadDwgBlock(FcFilerDwg& filer, FcHandle handle, std::unique_ptr<FcBlock>& block);
  // Reads model space or paper space at the index, or makes it again under
  // the name when the map lacks its record, or paper space's fails to
  // read; false when model space's record does not read.
  bool ReadDwgSpace(FcFilerDwg& filer, int index, std::string_view name);
  // Puts a new block of the handle and the kind in place of the one at
  // the index, which is deleted with what it listed on layers; null when
  // memory runs out.
  FcBlock* ReplaceWithEmptySpace(int index, FcHandle handle);
  // Builds the order of links from every block's entities; it stands
  // unless they hold a cycle.
  void BuildLinkOrder();
  // Forgets the order, to be built again at the next check: whenever a
  // change may leave a link the order did not see, or its records go.
  void DropLinkOrder();
  // The block's place in the order kept now, -1 for none. The table keeps
  // the places, not the blocks: a block retired by a whole-drawing undo,
  // taken out, or of another drawing has none here, and none can move
  // another block's place.
  int LinkPlaceOf(const FcBlock& block) const;
  // Gives the block a new place right after the one given; the new place.
  int PlaceLinkAfter(FcBlock& block, int place);
  // Takes the block's place out of the order, if it has one there.
  void ClearLinkPlace(const FcBlock& block);
  // Keeps the handle or name by which the holder's entity names a block,
  // whether or not the table has that block.
  void NoteDrawer(FcBlock& holder, const FcEntity& entity);
  // Takes the links to the block of every holder that names it by its
  // handle or name: it came, or took either, after they named it.
  void LinkItsDrawers(FcBlock& block);
  // Each builds its index unless it is valid.
  void BuildNameIndex() const;
  void BuildHandleIndex() const;

  FcGraph* graph_ = nullptr;
  // Owned.
  CDataArray<FcBlock*> records_;
  mutable RecordNameIndex nameIndex_;
  // The twin being named apart, which the name index follows as such.
  int twinAt_ = -1;
  mutable RecordHandleIndex handleIndex_;
  // Per prefix, the number FreeName starts from: every name of the prefix
  // with a smaller number is taken. Each dimension a file brings makes a
  // block of the next free "*D" name, and counting from 1 for each made
  // their open cost the square of their number. Adding blocks takes no
  // name; a removal or a block that gives up its name may, and forgets
  // them all.
  mutable std::unordered_map<std::string, int> freeNameFrom_;
  mutable std::size_t freeNameWork_ = 0;
  // Drops the name index and the numbers FreeName starts from.
  void InvalidateNames() const;
  // Counted by every thread that binds references while a drawing draws.
  mutable std::atomic<std::size_t> positionScanWork_{0};
  std::size_t cycleSearchWork_ = 0;
  // kToBuild until first needed, and after a change no check saw;
  // kCyclic while the blocks hold a cycle.
  enum class LinkOrder { kToBuild, kKept, kCyclic };
  LinkOrder linkOrder_ = LinkOrder::kToBuild;
  FcOrderList linkPlaces_;
  // The place of each block in the order.
  std::unordered_map<const FcBlock*, int> linkPlaceOf_;
  // The blocks whose entities name a block by each handle, and by each
  // folded name where they keep no handle, while the order stands. A
  // holder that has left since has no place, and one that no longer names
  // the block only adds a link the order need not have.
  std::unordered_map<FcHandle, std::unordered_set<FcBlock*>> drawersByHandle_;
  std::unordered_map<std::string, std::unordered_set<FcBlock*>> drawersByName_;
  std::size_t linkCheckWork_ = 0;
  FcHandle modelSpaceHandle_ = 0;
  FcHandle paperSpaceHandle_ = 0;
};
