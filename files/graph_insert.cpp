#include "files/graph_insert.h"

#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "database/dim_style.h"
#include "core/paths.h"
#include "database/app_id.h"
#include "database/block.h"
#include "database/block_cycles.h"
#include "database/dictionary.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/graph_references.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/linetype_styles.h"
#include "database/object.h"
#include "database/ucs.h"
#include "entities/blocks/insert.h"
#include "entities/blocks/raster_image.h"
#include "database/text_style.h"
#include "files/copied_xdata_handles.h"
#include "files/drawing_file.h"
#include "database/shown_text.h"

namespace {

constexpr std::string_view kModelSpaceName = "*Model_Space";
constexpr std::string_view kPaperSpacePrefix = "*Paper_Space";
constexpr std::string_view kImageDictionary = "ACAD_IMAGE_DICT";
constexpr std::string_view kPlotStyleDictionary = "ACAD_PLOTSTYLENAME";

bool IsSpaceName(std::string_view name) {
  return EqualsNoCase(name, kModelSpaceName) ||
         (name.size() >= kPaperSpacePrefix.size() && EqualsNoCase(name.substr(0, kPaperSpacePrefix.size()), kPaperSpacePrefix));
}

// The record copies took the other drawing's extended data, whose
// applications live in the other drawing's APPID table and die with it:
// the data is copied again with the applications registered here. Then the
// record gets this drawing's next handle.
void AdoptCopiedRecord(FcGraph& graph, FcObject& copy, const FcObject& source) {
  copy.FcObject::CopyFromOtherGraph(source, graph);
  graph.TakeHandle(copy);
}

// The handle of this drawing's plot style with the name that the other
// drawing's handle has there; the fallback when either is missing.
FcHandle MatchingPlotStyle(const FcGraph& graph, const FcGraph& other, FcHandle theirs, FcHandle fallback) {
  const auto* theirNames = dynamic_cast<const FcDictionary*>(other.GetNamedObjects().GetAt(kPlotStyleDictionary));
  const auto* ownNames = dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt(kPlotStyleDictionary));
  if (theirs == 0 || theirNames == nullptr || ownNames == nullptr) return fallback;
  const FcDictionaryEntry* entry = theirNames->FindEntryByHandle(theirs);
  const FcObject* own = entry != nullptr ? ownNames->GetAt(entry->name) : nullptr;
  return own != nullptr ? own->GetHandle() : fallback;
}

bool InUse(const FcTextStyle& style) { return !style.IsUnreferenced(); }
bool InUse(const FcLineType& linetype) { return !linetype.IsUnreferenced(); }
bool InUse(const FcDimStyle& style) { return !style.IsUnreferenced(); }
bool InUse(const FcLayer& layer) { return layer.GetEntityCount() > 0; }
bool InUse(const FcUCS&) { return true; }
bool InUse(const FcAppID&) { return true; }

// Copies every record of the other drawing's table (those in use for
// kInUse) that this drawing's table lacks, and for kTheirsWins into the
// record that stands for it (ownRecord finds that one: by name, a shape
// file by its font): makeRecord appends an empty record (null
// when it cannot), fill copies the other's record into one. A new record
// takes this drawing's applications and next handle, an existing one its
// applications and keeps its handle.
template <typename Table, typename Lookup, typename MakeRecord, typename Fill>
FcCopiedRecords MergeRecords(FcGraph& graph, const Table& theirs, FcMergeScope scope, FcNameClash clash,
                             Lookup ownRecord, MakeRecord makeRecord, Fill fill) {
  FcCopiedRecords copied;
  for (int i = 0; i < theirs.GetCount(); ++i) {
    const auto& source = *theirs.GetAt(i);
    if (scope == FcMergeScope::kInUse && !InUse(source)) continue;
    if (auto* own = ownRecord(source)) {
      if (clash == FcNameClash::kOwnWins) continue;
      const FcHandle handle = own->GetHandle();
      fill(*own, source);
      own->FcObject::CopyFromOtherGraph(source, graph);
      own->SetHandle(handle);
      copied.push_back(own);
      continue;
    }
    auto* copy = makeRecord();
    if (copy == nullptr) continue;
    fill(*copy, source);
    AdoptCopiedRecord(graph, *copy, source);
    copied.push_back(copy);
  }
  return copied;
}

// The named blocks the other drawing's style draws its arrows with that
// this drawing lacks, copied before the style binds its arrows by name: the
// blocks' merge comes after the styles', which the copied dimensions need.
void CopyArrowBlocks(FcGraph& graph, const FcGraph& other, const FcDimStyle& source) {
  FcBlockList& blocks = graph.GetBlockList();
  for (const FcFixedText* name : {&source.dimblk, &source.dimblk1, &source.dimblk2, &source.dimldrblk}) {
    const std::string& arrow = name->str();
    if (arrow.empty() || arrow.starts_with('*') || blocks.FindByName(arrow) != nullptr) continue;
    const FcBlock* theirs = other.GetBlockList().FindByName(arrow);
    if (theirs == nullptr) continue;
    FcBlock* block = blocks.AddNew();
    if (block != nullptr) block->CopyFrom(*theirs, false);
  }
}

// The layer takes the other's settings, with its linetype and plot style
// bound again by name in this drawing.
void CopyLayer(FcGraph& graph, const FcGraph& other, const FcLayer& source, FcLayer& layer) {
  const FcHandle ownPlotStyle = layer.GetPlotStyle();
  layer.CopyFrom(source);
  if (layer.GetLinetypeHandle() != 0) {
    const FcLineType* theirLinetype = other.GetLinetypeList().FindByHandle(layer.GetLinetypeHandle());
    layer.SetLinetype(theirLinetype != nullptr ? graph.GetLinetypeList().FindByName(theirLinetype->GetName())
                                               : nullptr);
  }
  // SetPlotStyle keeps a handle that this drawing's plot styles hold, and
  // the other drawing's handle may be one of them by chance; the layer is
  // detached for the moment so that the matching one is taken.
  layer.SetGraph(nullptr);
  layer.SetPlotStyle(MatchingPlotStyle(graph, other, source.GetPlotStyle(), ownPlotStyle));
  layer.SetGraph(&graph);
}

// Step 3 of the insertion: a block named after a titled drawing, else an
// anonymous one. A title that names a space block would empty this
// drawing's own model or paper space, and one that names an anonymous
// block (a dimension's) would empty that, so such a drawing is taken as
// untitled. The title is a file name, in UTF-8; the block keeps it in this
// drawing's code page, as a name typed for it would be.
FcBlock* ReceivingBlock(FcGraph& graph, const FcGraph& other) {
  const FcSystemVar& vars = other.GetSysVars();
  if (vars.dwgtitled != 0 && !vars.dwgname.str().empty()) {
    const std::string title = StoredText(graph, PathFileTitle(vars.dwgname.str()));
    if (!title.empty() && !title.starts_with('*')) return GetEmptyBlock(graph, title);
  }
  return graph.GetBlockList().AddAnonymousBlock();
}

// Block names match without regard to case.
struct NameOrder {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return LessNoCase(a, b); }
};

// The other drawing's anonymous blocks by their names there, and the blocks
// of other names that took them here.
using AnonymousRenames = std::map<std::string, FcBlock*, NameOrder>;

// The other drawing's blocks that its dimensions show and no reference
// names: the copies of the dimensions build blocks of their own.
std::unordered_set<const FcBlock*> DimensionOnlyBlocks(const FcGraph& other) {
  std::unordered_set<const FcBlock*> shown;
  std::unordered_set<const FcBlock*> referenced;
  const FcBlockList& blocks = other.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    for (const FcEntity* entity : blocks.GetAt(i)->GetEntities()) {
      const FcBlock* block = entity->GetReferencedBlock();
      if (block == nullptr) continue;
      (entity->GetKind() == kEntityDimension ? shown : referenced).insert(block);
    }
  }
  std::erase_if(shown, [&](const FcBlock* block) { return referenced.contains(block); });
  return shown;
}

// Copies the other drawing's blocks but the spaces and the dimensions'. A
// named block the drawing has already stays its own; an anonymous one is
// an unnamed part of the other drawing, which the drawing's block of that
// name (a dimension's, an earlier paste's) does not stand for: it keeps
// its name only while that name is free, else it takes a free anonymous
// one.
AnonymousRenames CopyBlocks(FcGraph& graph, const FcGraph& other, FcMergeScope scope,
                            std::vector<FcBlockCopy>& copies) {
  AnonymousRenames renames;
  FcBlockList& blocks = graph.GetBlockList();
  const FcBlockList& theirs = other.GetBlockList();
  const std::unordered_set<const FcBlock*> dimensionBlocks = DimensionOnlyBlocks(other);
  for (int i = 0; i < theirs.GetBlockCount(); ++i) {
    const FcBlock& source = *theirs.GetAt(i);
    if (IsSpaceName(source.GetName())) continue;
    if (scope == FcMergeScope::kInUse && source.IsUnreferenced()) continue;
    const bool anonymous = (source.GetFlags() & kBlockAnonymous) != 0 || source.GetName().starts_with('*');
    if (anonymous && dimensionBlocks.contains(&source)) continue;
    // The records the other drawing passed over do not come along: a
    // block it keeps for them alone would be one nothing here draws.
    if (IsKeptForSkippedRecords(source)) continue;
    const bool clash = blocks.FindByName(source.GetName()) != nullptr;
    if (clash && !anonymous) continue;
    FcBlock* block = clash ? blocks.AddAnonymousBlock() : blocks.AddNew();
    if (block == nullptr) continue;
    const std::string name = block->GetName();
    block->CopyFrom(source, false);
    copies.push_back({&source, block, 0});
    if (!anonymous) continue;
    if (clash) block->SetName(name);
    renames[source.GetName()] = block;
  }
  return renames;
}

// The copied references to the other drawing's anonymous blocks take the
// blocks they became, and the copied dimensions, which come without
// blocks, build theirs in this drawing with its styles.
void FinishCopiedBlock(FcBlock& block, const AnonymousRenames& renames) {
  for (FcEntity* entity : block.GetEntities()) {
    auto* reference = dynamic_cast<FcInsert*>(entity);
    if (reference == nullptr) continue;
    const auto renamed = renames.find(reference->GetBlockName());
    if (renamed != renames.end()) reference->SetBlockRecord(renamed->second);
  }
  block.RebuildDimensions();
}

// Every block from the index on: those the copy made.
void FinishCopiedBlocks(FcGraph& graph, int first, const AnonymousRenames& renames) {
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = blocks.GetBlockCount() - 1; i >= first; --i) FinishCopiedBlock(*blocks.GetAt(i), renames);
}

}  // namespace

FcBlock* GetEmptyBlock(FcGraph& graph, std::string_view name) {
  FcBlockList& blocks = graph.GetBlockList();
  if (FcBlock* block = blocks.FindByName(name)) {
    block->DeleteEntities();
    return block;
  }
  FcBlock* block = blocks.AddNew();
  if (block != nullptr) block->SetName(name);
  return block;
}

FcCopiedRecords MergeTextStyles(FcGraph& graph, const FcGraph& other, FcMergeScope scope, FcNameClash clash) {
  FcTextStyleList& styles = graph.GetTextStyleList();
  return MergeRecords(
      graph, other.GetTextStyleList(), scope, clash, [&](const FcTextStyle& source) { return styles.FindLike(source); },
      [&] { return styles.CreateStyle(); },
      [](FcTextStyle& style, const FcTextStyle& source) { style.CopyFrom(source); });
}

FcCopiedRecords MergeLinetypes(FcGraph& graph, const FcGraph& other, FcMergeScope scope, FcNameClash clash) {
  FcLinetypeList& linetypes = graph.GetLinetypeList();
  return MergeRecords(
      graph, other.GetLinetypeList(), scope, clash,
      [&](const auto& source) { return linetypes.FindByName(source.GetName()); }, [&] { return linetypes.AddNew(); },
      [&](FcLineType& linetype, const FcLineType& source) {
        linetype.CopyFrom(source);
        // Texts and shapes name the other drawing's styles, merged before.
        const FcTextStyleList& styles = graph.GetTextStyleList();
        BindShapeStyles(linetype, styles, [&](FcHandle theirs) -> const FcTextStyle* {
          const FcTextStyle* style = other.GetTextStyleList().FindByHandle(theirs);
          return style != nullptr ? styles.FindLike(*style) : nullptr;
        });
      });
}

FcCopiedRecords MergeLayers(FcGraph& graph, const FcGraph& other, FcMergeScope scope, FcNameClash clash) {
  return MergeRecords(
      graph, other.GetLayerList(), scope, clash,
      [&](const auto& source) { return graph.GetLayerList().FindByName(source.GetName()); },
      [&] { return graph.CreateLayer(); },
      [&](FcLayer& layer, const FcLayer& source) { CopyLayer(graph, other, source, layer); });
}

FcCopiedRecords MergeDimStyles(FcGraph& graph, const FcGraph& other, FcMergeScope scope, FcNameClash clash) {
  FcDimStyleList& styles = graph.GetDimStyleList();
  return MergeRecords(
      graph, other.GetDimStyleList(), scope, clash, [&](const auto& source) { return styles.Find(source.GetName()); },
      [&] { return styles.AddNew(); },
      [&](FcDimStyle& style, const FcDimStyle& source) {
        CopyArrowBlocks(graph, other, source);
        style.CopyVariables(source);
        style.SetName(source.GetName());
      });
}

FcCopiedRecords MergeUcs(FcGraph& graph, const FcGraph& other) {
  FcUCSList& named = graph.GetUcsList();
  return MergeRecords(
      graph, other.GetUcsList(), FcMergeScope::kAll, FcNameClash::kOwnWins,
      [&](const auto& source) { return named.FindByName(source.GetName()); }, [&] { return named.AddNew(); },
      [](FcUCS& ucs, const FcUCS& source) { ucs.CopyFrom(source); });
}

FcCopiedRecords MergeAppIds(FcGraph& graph, const FcGraph& other) {
  FcAppIDList& applications = graph.GetAppIdList();
  return MergeRecords(
      graph, other.GetAppIdList(), FcMergeScope::kAll, FcNameClash::kOwnWins,
      [&](const auto& source) { return applications.FindByName(source.GetName()); },
      [&] { return applications.AddNew(); },
      [](FcAppID& application, const FcAppID& source) {
        application.SetName(source.GetName());
        application.SetFlags(source.GetFlags());
      });
}

void MergeImageDefs(FcGraph& graph, const FcGraph& other, FcMergeScope scope) {
  const auto* theirs = dynamic_cast<const FcDictionary*>(other.GetNamedObjects().GetAt(kImageDictionary));
  if (theirs == nullptr) return;
  auto* own = dynamic_cast<FcDictionary*>(graph.GetNamedObjects().GetAt(kImageDictionary));
  if (own == nullptr) {
    own = new (std::nothrow) FcDictionary();
    if (own == nullptr) return;
    if (!graph.AddNamedObject(kImageDictionary, own)) {
      delete own;
      return;
    }
  }
  for (int i = 0; i < theirs->GetEntryCount(); ++i) {
    const FcDictionaryEntry& entry = theirs->GetEntry(i);
    const auto* source = dynamic_cast<const FcRasterImageDef*>(entry.object);
    if (source == nullptr || own->GetAt(entry.name) != nullptr) continue;
    if (scope == FcMergeScope::kInUse && source->GetWriteMark()) continue;
    auto* definition = new (std::nothrow) FcRasterImageDef();
    if (definition == nullptr) continue;
    definition->CopyFrom(*source);
    AdoptCopiedRecord(graph, *definition, *source);
    const int classIndex = graph.GetClassList().IndexOf(source->GetRecordName());
    definition->SetDwgType(static_cast<DwgObjectType>(classIndex >= 0 ? 500 + classIndex : 0));
    definition->Load(&graph);
    definition->SetLoaded(source->GetLoaded() != 0);
    own->SetAt(entry.name, definition);
    // The dictionary refuses a name too long for an entry and then does
    // not own the definition.
    if (own->GetAt(entry.name) != definition) delete definition;
  }
}

void MergeBlocks(FcGraph& graph, const FcGraph& other, FcMergeScope scope) {
  const int oldCount = graph.GetBlockList().GetBlockCount();
  std::vector<FcBlockCopy> copies;
  const AnonymousRenames renames = CopyBlocks(graph, other, scope, copies);
  TranslateCopiedXdataHandles(graph, other, copies);
  FinishCopiedBlocks(graph, oldCount, renames);
}

void AddCopiedRecords(FcCopiedRecords& records, const FcCopiedRecords& more) {
  records.insert(records.end(), more.begin(), more.end());
}

FcBlock* InsertDrawing(FcGraph& graph, const FcGraph& other, int* refused) {
  if (&graph == &other) return nullptr;
  // Linetypes come before layers, so that a merged layer finds a merged
  // linetype by name.
  FcCopiedRecords records = MergeTextStyles(graph, other);
  AddCopiedRecords(records, MergeLinetypes(graph, other));
  AddCopiedRecords(records, MergeLayers(graph, other));
  AddCopiedRecords(records, MergeDimStyles(graph, other));
  AddCopiedRecords(records, MergeUcs(graph, other));
  MergeImageDefs(graph, other);
  const int oldCount = graph.GetBlockList().GetBlockCount();
  std::vector<FcBlockCopy> copies;
  const AnonymousRenames renames = CopyBlocks(graph, other, FcMergeScope::kAll, copies);

  FcBlock* block = ReceivingBlock(graph, other);
  if (block == nullptr) {
    TranslateCopiedXdataHandles(graph, other, copies, records);
    FinishCopiedBlocks(graph, oldCount, renames);
    return nullptr;
  }
  const std::string name = block->GetName();
  const bool anonymous = (block->GetFlags() & kBlockAnonymous) != 0;
  if (const FcBlock* modelSpace = other.GetBlockList().FindByName(kModelSpaceName)) {
    copies.push_back({modelSpace, block, block->GetEntities().GetCount()});
    block->CopyFrom(*modelSpace, false);
  }
  TranslateCopiedXdataHandles(graph, other, copies, records);
  block->SetName(name);
  block->SetBasePoint(other.GetSysVars().insbase);
  if (anonymous) block->SetFlags(kBlockAnonymous);
  FinishCopiedBlocks(graph, oldCount, renames);
  // A block of this drawing that receives the drawing again is older than
  // the merged ones.
  if (graph.GetBlockList().IndexOf(block) < oldCount) FinishCopiedBlock(*block, renames);
  // A drawing named like one of this drawing's blocks may refer to that
  // name, directly or through a block of this drawing: its reference now
  // leads back to the receiving block. That reference goes, not the
  // drawing's own one that closes the loop: blocks the drawing had keep
  // their entities.
  const int removed = RemoveReferencesToItself(*block);
  if (refused != nullptr) *refused = removed;
  return block;
}

std::unique_ptr<FcGraph> NewDrawingToInsert(const FcGraph& graph) {
  auto other = std::make_unique<FcGraph>();
  other->SetTextCodePageOnRead(graph.GetSysVars().dwgcodepage);
  return other;
}

FcOpenResult InsertDrawingFile(FcGraph& graph, const std::string& path, FcBlock*& block, std::uint8_t* skipped) {
  block = nullptr;
  std::unique_ptr<FcGraph> other = NewDrawingToInsert(graph);
  const FcOpenResult result = OpenDrawing(*other, path, false, skipped);
  if (result != FcOpenResult::kDone) return result;
  block = InsertDrawing(graph, *other);
  return result;
}
