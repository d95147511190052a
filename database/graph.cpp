/*
 * Fills a drawing with its default contents and keeps its tables, dictionaries, current settings
 * and entity lists in step. InitDefaults empties the drawing, restarts the handles and refills it
 * in an order where later steps look up what earlier ones made. New objects are numbered from the
 * handle seed in the system variables. The current layer, linetype and styles are held both as a
 * record and as a name in those variables, and the Make...Current methods write the two together.
 * An entity joining or leaving the drawing goes through the current entity set, its layer and the
 * current block's draw-order table. The functions at the end tell a thread which drawing it works
 * on.
 */
#include "database/graph.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "core/resbuf.h"
#include "database/layer_join.h"
#include "database/layout.h"
#include "database/linetype_name.h"
#include "database/mline_style.h"
#include "database/object_extensions.h"
#include "database/object_factory.h"
#include "database/retired_records.h"
#include "database/sort_ents_table.h"
#include "platform/thread_slot.h"

namespace {

constexpr std::string_view kVariableDictionaryName = "AcDbVariableDictionary";
constexpr std::string_view kDrawOrderCtl = "DrawOrderCtl";
// GetSysVar hands out data() as a C string, so this has to stay a view of a whole null-terminated
// literal.
constexpr std::string_view kDrawOrderCtlDefault = "3";

// A function-local static is built on first use, so a query can be installed even while the
// statics of other files are still being initialized.
std::mutex& ActiveGraphQueryMutex() {
  static std::mutex mutex;
  return mutex;
}

FcActiveGraphQuery& ActiveGraphQuery() {
  static FcActiveGraphQuery query;
  return query;
}

FcDictionary* AsDictionary(FcObject* object) { return dynamic_cast<FcDictionary*>(object); }

}  // namespace

bool SameTableName(const FcGraph* graph, std::string_view a, std::string_view b) {
  return EqualsNoCaseMultibyte(a, b, graph != nullptr ? graph->GetNamesCodePage() : kDefaultCodePage);
}

// The view is made before the members declared after view_ exist, so MakeGraphView may keep the
// reference but must not read tables or settings through it.
FcGraph::FcGraph() : view_(MakeGraphView(*this)) {
  InitDefaults();
  // The undo list gets its owner last, after the default layer and text style have already been
  // reported to it through NoteMade.
  undoList_.SetOwner(this);
}

// The view goes first: its primitives point into the linetype table. The
// preview set holds no entities of its own.
FcGraph::~FcGraph() {
  // Members are destroyed in reverse order of declaration, and view_ is declared ahead of the
  // linetype table, so without this reset the view would outlive the records it points to.
  view_.reset();
  delete dimStylePreview_;
}

void FcGraph::BuildLookupIndexes() const {
  layers_.BuildIndexes();
  linetypes_.BuildIndexes();
  textStyles_.BuildIndexes();
  dimStyles_.BuildIndexes();
  blocks_.BuildIndexes();
  appIds_.BuildIndexes();
}

// The :: picks the free function; without it this member would hide the function of the same name.
void FcGraph::TakeHandle(FcObject& object) {
  object.SetHandle(::TakeHandle(sysVars_.handseed));
}

// The raw pointers to current and marker records are nulled in the same pass that deletes the
// records. The setters InitDefaults runs afterwards depend on it: SetCurrentTextStyle, for one,
// tests currentTextStyle_ for null before it falls back on the first style.
void FcGraph::ClearContents() {
  // Entities go first: they still reach their layers and linetypes.
  previousSelection_.RemoveAll(false);
  // The drawing owns the preview set. It is nulled after the delete because the destructor deletes
  // it too.
  delete dimStylePreview_;
  dimStylePreview_ = nullptr;
  currentBlock_ = nullptr;
  currentEntitySet_ = nullptr;
  // Lives until the function returns, so it spans each RemoveAll below and the dropping of the
  // extensions.
  const FcEmptyingContents emptying(*this);
  blocks_.RemoveAll();
  namedObjects_.RemoveAll();
  layers_.RemoveAll();
  currentLayer_ = nullptr;
  linetypes_.RemoveAll();
  currentLinetype_ = nullptr;
  textStyles_.RemoveAll();
  currentTextStyle_ = nullptr;
  dimStyles_.RemoveAll();
  byLayerLinetype_ = nullptr;
  byBlockLinetype_ = nullptr;
  appIds_.RemoveAll();
  views_.RemoveAll();
  namedUcs_.RemoveAll();
  classes_.Clear();
  // These objects outlast the contents, and what a file gave them goes
  // with the contents: kept, its extended data would name application
  // records just deleted, and its extension dictionaries handles of a
  // file no longer read.
  for (FcObject* lasting :
       {static_cast<FcObject*>(this), static_cast<FcObject*>(&blocks_), static_cast<FcObject*>(&layers_),
        static_cast<FcObject*>(&linetypes_), static_cast<FcObject*>(&textStyles_),
        static_cast<FcObject*>(&dimStyles_), static_cast<FcObject*>(&namedUcs_), static_cast<FcObject*>(&appIds_),
        static_cast<FcObject*>(&views_), static_cast<FcObject*>(&viewHeaders_), static_cast<FcObject*>(&viewports_),
        static_cast<FcObject*>(&viewports_.GetActive()), static_cast<FcObject*>(&namedObjects_)}) {
    DropExtensions(*lasting);
  }
}

// The order of the steps matters. The dictionaries come before layer 0 because MakeLayer reads the
// first plot style, Continuous before it because layer 0 takes its handle, and ACAD_LAYOUT before
// the spaces because AddLayout files the layouts there. A wrong order raises no error; it leaves a
// zero handle or a missing layout.
void FcGraph::InitDefaults() {
  static std::once_flag factoriesRegistered;
  // The factories are shared by all drawings while InitDefaults runs for each one, possibly on
  // several threads; they have to be registered before the first CreateObject.
  std::call_once(factoriesRegistered, RegisterDatabaseObjects);

  // A reader calls this on a drawing that may hold contents already; the
  // new contents must not mix with them, and the handles start again at 1.
  ClearContents();
  skippedRecords_.clear();
  repairedValues_.clear();
  readCutShort_ = false;
  sysVars_.handseed = 1;

  blocks_.SetGraph(this);
  dimStyles_.SetGraph(this);
  for (FcSymbolList* table : {static_cast<FcSymbolList*>(&layers_), static_cast<FcSymbolList*>(&linetypes_),
                              static_cast<FcSymbolList*>(&textStyles_), static_cast<FcSymbolList*>(&dimStyles_),
                              static_cast<FcSymbolList*>(&namedUcs_), static_cast<FcSymbolList*>(&views_)}) {
    table->SetNamesGraph(this);
  }
  // The block table takes the first handle and the tables of the loop follow in list order, so
  // reordering the list renumbers the tables of a new drawing.
  TakeHandle(blocks_);
  for (FcObject* table : {static_cast<FcObject*>(&layers_), static_cast<FcObject*>(&linetypes_),
                          static_cast<FcObject*>(&textStyles_), static_cast<FcObject*>(&dimStyles_),
                          static_cast<FcObject*>(&viewports_), static_cast<FcObject*>(&namedUcs_),
                          static_cast<FcObject*>(&appIds_), static_cast<FcObject*>(&views_),
                          static_cast<FcObject*>(&viewHeaders_)}) {
    TakeHandle(*table);
    table->SetOwner(this);
  }

  // The class list is filled before the dictionaries are made, since CreateObject and
  // GetCustomClassType look record names up in it.
  classes_.AddMissingDefaults();
  TakeHandle(namedObjects_);
  // The named-object dictionary is the root of the object tree and has no owner, whereas the
  // tables above name the drawing as theirs.
  namedObjects_.SetOwner(nullptr);
  AddAppId("ACAD");

  byLayerLinetype_ = GetOrCreateLinetype("ByLayer");
  byBlockLinetype_ = GetOrCreateLinetype("ByBlock");
  FcLineType* continuous = GetOrCreateLinetype("Continuous");
  if (continuous != nullptr) continuous->SetDescription("Solid Line");
  SetCurrentLinetype("ByLayer");

  InitDefaultDictionaries();

  FcLayer* layerZero = FindOrCreateLayer("0");
  SetCurrentLayer("0");
  // The current linetype is ByLayer here, held as null, so MakeLayer had no record to offer; layer
  // 0 gets Continuous by its handle instead.
  if (layerZero != nullptr) layerZero->SetLinetypeHandle(continuous != nullptr ? continuous->GetHandle() : 0);

  if (FcTextStyle* standard = FindOrCreateTextStyle("standard")) SetCurrentTextStyle(standard->GetName());
  if (FcDimStyle* iso25 = NewDimStyle("ISO-25")) {
    // The values have to be in the style before it becomes current, because MakeDimStyleCurrent
    // copies them into the dimension variables.
    iso25->SetIso25Defaults();
    SetCurrentDimStyle(iso25->GetName());
  }

  InitDefaultSpaces();
  TakeHandle(viewports_.GetActive());
}

FcDictionary* FcGraph::AdoptNamedDictionary(std::string_view name, std::uint8_t ownerRefCode) {
  auto* dictionary = new FcDictionary;
  dictionary->SetOwnerRefCode(ownerRefCode);
  // On failure AdoptNamedObject has already deleted the dictionary, so the pointer is dead and
  // null is answered in its place.
  return AdoptNamedObject(name, dictionary) ? dictionary : nullptr;
}

// Accepts null: AddNamedObject refuses it and deleting null does nothing, so the result of a
// factory can be passed in unchecked.
bool FcGraph::AdoptNamedObject(std::string_view name, FcObject* object) {
  if (AddNamedObject(name, object)) return true;
  delete object;
  return false;
}

void FcGraph::InitDefaultDictionaries() {
  AdoptNamedDictionary("ACAD_GROUP", FcDictionary::kRelativeOwnerCode);
  AdoptNamedDictionary("ACAD_LAYOUT", FcDictionary::kAbsoluteOwnerCode);
  if (FcDictionary* mlineStyles = AdoptNamedDictionary("ACAD_MLINESTYLE", FcDictionary::kRelativeOwnerCode)) {
    auto* standard = new FcMLineStyle;
    standard->SetStandard();
    // This style goes in by SetAt directly and not through AddNamedObject, which would have
    // numbered it, so its handle is taken by hand.
    TakeHandle(*standard);
    mlineStyles->SetAt(standard->name.str(), standard);
  }
  AdoptNamedDictionary("ACAD_PLOTSETTINGS", FcDictionary::kAbsoluteOwnerCode);
  FcObject* plotStyles = CreateObject("ACDBDICTIONARYWDFLT");
  if (AdoptNamedObject("ACAD_PLOTSTYLENAME", plotStyles)) {
    FcObject* normal = CreateObject("ACDBPLACEHOLDER");
    FcDictionary* plotStyleDictionary = AsDictionary(plotStyles);
    if (plotStyleDictionary != nullptr && normal != nullptr) {
      // As the first entry, this is the style FirstPlotStyleHandle finds for new layers.
      plotStyleDictionary->SetAt("Normal", normal);
    } else {
      delete normal;
    }
  }
  AdoptNamedDictionary(kVariableDictionaryName, FcDictionary::kAbsoluteOwnerCode);
}

// Model space becomes the current space. Block and entity set have to change together, since
// AddToCurrentSpace puts an entity into the one and marks it with the other.
void FcGraph::InitDefaultSpaces() {
  FcBlock* modelSpace = AddSpaceBlock("*Model_Space", kBlockKindModelSpace);
  currentBlock_ = modelSpace;
  if (modelSpace != nullptr) {
    currentEntitySet_ = &modelSpace->GetEntities();
    currentEntitySet_->SetGrowthStep(kFcModelSpaceGrowth);
  }
  FcBlock* paperSpace = AddSpaceBlock("*Paper_Space", kBlockKindPaperSpace);
  AddLayout("Model", modelSpace);
  AddLayout("Layout1", paperSpace);
}

// The block list owns the block from Add on. No handle is taken here, and AddLayout reads the
// block's handle later, so it counts on Add having given one.
FcBlock* FcGraph::AddSpaceBlock(std::string_view name, std::uint8_t kind) {
  auto* block = new FcBlock;
  blocks_.Add(block);
  block->SetName(name);
  block->SetKind(kind);
  return block;
}

// Ties layout and block together by handle in both directions. When the layout, the ACAD_LAYOUT
// dictionary or the block is missing, the layout is deleted and neither side is changed.
void FcGraph::AddLayout(std::string_view name, FcBlock* space) {
  auto* layout = dynamic_cast<FcLayout*>(CreateObject("LAYOUT"));
  FcDictionary* layouts = AsDictionary(namedObjects_.GetAt("ACAD_LAYOUT"));
  if (layout == nullptr || layouts == nullptr || space == nullptr) {
    delete layout;
    return;
  }
  layout->layoutName = name;
  layout->blockRecord = space->GetHandle();
  space->SetLayoutHandle(layout->GetHandle());
  layouts->SetAt(name, layout);
}

FcDictionary* FcGraph::GetVariableDictionary() const {
  return AsDictionary(namedObjects_.GetAt(kVariableDictionaryName));
}

FcDictionary* FcGraph::VariableDictionaryForUse() {
  if (FcDictionary* found = GetVariableDictionary()) return found;
  return AdoptNamedDictionary(kVariableDictionaryName, FcDictionary::kAbsoluteOwnerCode);
}

// Finds an entry of any name but makes only DrawOrderCtl, filed under the constant's spelling:
// asking for "draworderctl" makes "DrawOrderCtl". Null for other missing names becomes
// kUnknownName in SetSysVar.
FcDictionaryVar* FcGraph::FindOrCreateDictionaryVar(std::string_view name, std::string_view initial) {
  FcDictionary* variables = VariableDictionaryForUse();
  if (variables == nullptr) return nullptr;
  if (auto* found = dynamic_cast<FcDictionaryVar*>(variables->GetAt(name))) return found;
  if (!EqualsNoCase(name, kDrawOrderCtl)) return nullptr;
  auto* created = new FcDictionaryVar;
  created->SetValue(initial);
  variables->SetAt(kDrawOrderCtl, created);
  // Reading the entry back shows whether the dictionary took the object. If not, it still belongs
  // to this function and has to be deleted.
  if (variables->GetAt(kDrawOrderCtl) != created) {
    delete created;
    return nullptr;
  }
  if (created->GetHandle() == 0) TakeHandle(*created);
  // An object made with new may have no type yet; for a custom class the number depends on this
  // drawing's class list.
  if (created->GetDwgType() <= 0) created->SetDwgType(GetCustomClassType(created->GetRecordName()));
  // The undo list knows the record by its handle, so the note has to come after the handle is
  // taken.
  undoList_.NoteMade(FcMadeRecordKind::kVariable, created->GetHandle());
  return created;
}

FcSysVarResult FcGraph::SetSysVar(std::string_view name, const FcResBuf& value) {
  // Any answer but kDone, not just an unknown name, sends the value on to the dictionary.
  // Variables there hold text, and a null text goes in as an empty one.
  if (sysVars_.SetVar(name, value) == FcSysVarResult::kDone) return FcSysVarResult::kDone;
  const std::string_view text = value.text != nullptr ? std::string_view(value.text) : std::string_view();
  FcDictionaryVar* variable = FindOrCreateDictionaryVar(name, text);
  if (variable == nullptr) return FcSysVarResult::kUnknownName;
  variable->SetValue(text);
  return FcSysVarResult::kDone;
}

// A look changes nothing: "DrawOrderCtl" missing reads as its default, and
// only a value set makes it, as an undo step can then take it back.
FcSysVarResult FcGraph::GetSysVar(std::string_view name, FcResBuf& value) {
  if (sysVars_.GetVar(name, value) == FcSysVarResult::kDone) return FcSysVarResult::kDone;
  const FcDictionary* variables = GetVariableDictionary();
  const auto* variable = variables != nullptr ? dynamic_cast<const FcDictionaryVar*>(variables->GetAt(name)) : nullptr;
  // An entry found gives its own value, a missing DrawOrderCtl gives "3", and any other missing
  // name is unknown.
  if (variable == nullptr && !EqualsNoCase(name, kDrawOrderCtl)) return FcSysVarResult::kUnknownName;
  value.type = kResTypeString;
  value.SetString(variable != nullptr ? variable->GetValue().c_str() : kDrawOrderCtlDefault.data());
  return FcSysVarResult::kDone;
}

// Numbers the entity even when it already has a handle, unlike AddNamedObject, so callers must not
// go on using the old number.
void FcGraph::AssignHandleAndType(FcEntity& entity) {
  TakeHandle(entity);
  if (entity.GetDwgType() <= 0) entity.SetDwgType(GetCustomClassType(entity.GetRecordName()));
}

// Pass made as true only for entities that no set holds, because AddNew does not look for a
// duplicate.
void FcGraph::AddToCurrentSpace(FcEntity& entity, bool made) {
  if (currentEntitySet_ != nullptr && made) currentEntitySet_->AddNew(&entity);
  if (currentEntitySet_ != nullptr && !made) currentEntitySet_->Add(&entity);
  entity.SetBlock(currentBlock_);
}

// The handle comes first because the draw-order table stores it, and the layer, linetype, color
// and scale are set before DrawEntity so that the entity is drawn with them.
void FcGraph::AddEntity(FcEntity* entity, bool redraw) {
  if (entity == nullptr) return;
  AssignHandleAndType(*entity);
  JoinLayer(*entity, currentLayer_);
  entity->SetLinetype(currentLinetype_);
  // A CECOLOR outside ByBlock to ByLayer, or a CELTSCALE of zero or less, is passed over and the
  // entity keeps the value it came with.
  if (sysVars_.cecolor >= kColorByBlock && sysVars_.cecolor <= kColorByLayer) entity->SetColor(sysVars_.cecolor);
  if (sysVars_.celtscale > 0.0) entity->SetLinetypeScale(sysVars_.celtscale);
  AddToCurrentSpace(*entity, false);
  DrawEntity(entity);
  AddToDrawOrder(entity->GetHandle(), false);
  if (redraw) Redraw();
}

void FcGraph::AddEntityKeepLayer(FcEntity* entity) {
  if (entity == nullptr) return;
  JoinKeepingLayer(*entity, false);
}

void FcGraph::AddMadeEntitiesKeepLayer(const FcEntitySets& made) {
  if (currentEntitySet_ != nullptr) currentEntitySet_->Reserve(made.GetCount());
  // The set must hold no null entries: each one is dereferenced without the test
  // AddEntityKeepLayer makes.
  for (FcEntity* entity : made) JoinKeepingLayer(*entity, true);
}

// An entity with a layer joins that one, and one without joins the current layer. Its color,
// linetype and scale are left alone.
void FcGraph::JoinKeepingLayer(FcEntity& entity, bool made) {
  AssignHandleAndType(entity);
  JoinLayer(entity, entity.GetLayer() != nullptr ? entity.GetLayer() : currentLayer_);
  AddToCurrentSpace(entity, made);
  AddToDrawOrder(entity.GetHandle(), false);
}

// An existing table takes the handle whatever create says. Without a table, create decides between
// doing nothing and building what is missing: first the extension dictionary, if the block has
// none, then the table inside it.
void FcGraph::AddToDrawOrder(FcHandle handle, bool create) {
  if (currentBlock_ == nullptr) return;
  if (currentBlock_->GetSortEntsTable() != nullptr) {
    currentBlock_->AddToSortEntsTable(handle);
    return;
  }
  if (!create) return;
  FcDictionary* extension = currentBlock_->GetExtDictionary();
  if (extension == nullptr) {
    extension = new FcDictionary;
    TakeHandle(*extension);
    currentBlock_->SetExtDictionary(extension);
    // The block holds its extension dictionary both as a pointer and as a handle, and the two have
    // to be set together.
    currentBlock_->SetExtDictionaryHandle(extension->GetHandle());
  }
  auto* table = new FcSortEntsTable;
  TakeHandle(*table);
  table->SetDwgType(GetCustomClassType("SORTENTSTABLE"));
  extension->SetAt("ACAD_SORTENTS", table);
  if (extension->GetAt("ACAD_SORTENTS") != table) {
    delete table;
    return;
  }
  // Only this handle is added to the new table; entities already in the block are not entered
  // here.
  table->AddHandle(handle);
}

// The entity must still be alive with its layer and handle unchanged, as these are what its
// entries are found by. Only the current block's draw-order table is searched.
void FcGraph::DetachFromDrawing(FcEntity& entity) {
  if (FcLayer* layer = entity.GetLayer()) layer->RemoveEntityHandle(&entity);
  if (currentBlock_ != nullptr) {
    if (FcSortEntsTable* table = currentBlock_->GetSortEntsTable()) table->RemoveHandle(entity.GetHandle());
  }
  previousSelection_.Remove(&entity);
  RemoveFromDisplay(&entity);
}

// The result of Remove is not checked, so the entity is cut from its block, layer and display and
// handed back even when the current set did not hold it. RemoveEntityByHandle stops in that case.
FcEntity* FcGraph::RemoveEntity(FcEntity* entity) {
  if (entity == nullptr) return nullptr;
  if (currentEntitySet_ != nullptr) currentEntitySet_->Remove(entity);
  entity->SetBlock(nullptr);
  DetachFromDrawing(*entity);
  return entity;
}

FcEntity* FcGraph::RemoveEntityByHandle(FcHandle handle) {
  if (currentEntitySet_ == nullptr) return nullptr;
  FcEntity* entity = currentEntitySet_->RemoveByHandle(handle);
  if (entity == nullptr) return nullptr;
  entity->SetBlock(nullptr);
  DetachFromDrawing(*entity);
  return entity;
}

FcEntity* FcGraph::GetLastEntity() const {
  if (currentEntitySet_ == nullptr) return nullptr;
  // For a polyline at index 0, two vertices that are sub-entities and a SEQEND, indexes 3, 2 and 1
  // are passed over and the polyline is answered.
  for (int i = currentEntitySet_->GetCount() - 1; i >= 0; --i) {
    FcEntity* entity = currentEntitySet_->GetAt(i);
    if (entity != nullptr && entity->GetKind() != kEntitySeqend && !entity->IsSubEntity()) return entity;
  }
  return nullptr;
}

// Unlike FindOrCreateLayer and FindOrCreateTextStyle, this does not refuse an empty name and
// reports nothing to the undo list.
FcLineType* FcGraph::GetOrCreateLinetype(std::string_view name) {
  if (FcLineType* found = linetypes_.FindByName(name)) return found;
  FcLineType* created = linetypes_.AddNew();
  if (created == nullptr) return nullptr;
  TakeHandle(*created);
  created->SetName(name);
  return created;
}

FcHandle FcGraph::FirstPlotStyleHandle() const {
  const FcDictionary* plotStyles = AsDictionary(namedObjects_.GetAt("ACAD_PLOTSTYLENAME"));
  if (plotStyles == nullptr || plotStyles->GetEntryCount() == 0) return 0;
  const FcDictionaryEntry& first = plotStyles->GetEntry(0);
  // An entry can carry a handle without an object; the object's own handle is preferred when there
  // is one.
  return first.object != nullptr ? first.object->GetHandle() : first.handle;
}

// Goes from handle to name in the other drawing and from name to handle in this one. If "Normal"
// is 2A there and 1F here, 2A gives 1F.
FcHandle FcGraph::PlotStyleLike(const FcGraph& other, FcHandle handle) const {
  const FcDictionary* theirs = AsDictionary(other.namedObjects_.GetAt("ACAD_PLOTSTYLENAME"));
  const FcDictionary* ours = AsDictionary(namedObjects_.GetAt("ACAD_PLOTSTYLENAME"));
  const FcDictionaryEntry* entry = theirs != nullptr ? theirs->FindEntryByHandle(handle) : nullptr;
  const FcObject* style = entry != nullptr && ours != nullptr ? ours->GetAt(entry->name) : nullptr;
  return style != nullptr ? style->GetHandle() : 0;
}

void FcGraph::RebindLinetypeRecords() {
  byLayerLinetype_ = linetypes_.FirstOfKind(FcLineType::kKindByLayer);
  byBlockLinetype_ = linetypes_.FirstOfKind(FcLineType::kKindByBlock);
}

FcLayer* FcGraph::CreateLayer() {
  FcLayer* layer = MakeLayer();
  if (layer != nullptr) TakeHandle(*layer);
  return layer;
}

FcLayer* FcGraph::MakeLayer() {
  FcLayer* layer = layers_.AddNew();
  if (layer == nullptr) return nullptr;
  layer->SetGraph(this);
  // Continuous is held as no handle, as the readers hold it: a file read
  // may renumber a Continuous record it had to make, and a layer made
  // meanwhile must not keep the old number.
  if (!EqualsNoCase(LinetypeNameOf(currentLinetype_), "Continuous")) layer->SetLinetype(currentLinetype_);
  layer->SetPlotStyle(FirstPlotStyleHandle());
  return layer;
}

FcLayer* FcGraph::FindOrCreateLayer(std::string_view name) { return FindOrMakeLayer(name, true); }

FcLayer* FcGraph::FindOrCreateLayerWhileReading(std::string_view name) { return FindOrMakeLayer(name, false); }

FcLayer* FcGraph::FindOrMakeLayer(std::string_view name, bool numbered) {
  if (name.empty()) return nullptr;
  FcLayer* layer = layers_.FindByName(name);
  if (layer == nullptr) {
    layer = numbered ? CreateLayer() : MakeLayer();
    if (layer == nullptr) return nullptr;
    layer->SetName(name);
    // Layers made while reading are not noted, since the note needs a handle and they have none
    // yet.
    if (numbered) undoList_.NoteMade(FcMadeRecordKind::kLayer, layer->GetHandle());
  }
  // Runs for a layer that was found as well as for a new one, so a DefPoints layer set to plot is
  // switched back at each call.
  if (IsDefPointsName(name)) layer->SetPlottable(false);
  return layer;
}

// Null changes nothing, so the setters can pass in a failed look-up and the layer that was current
// stays so.
void FcGraph::MakeLayerCurrent(FcLayer* layer) {
  if (layer == nullptr) return;
  currentLayer_ = layer;
  sysVars_.clayer = layer->GetName();
}

FcLayer* FcGraph::SetCurrentLayer(std::string_view name) {
  MakeLayerCurrent(layers_.FindByName(name));
  return currentLayer_;
}

FcLayer* FcGraph::SetCurrentLayerByHandle(FcHandle handle) {
  FcLayer* layer = layers_.FindByHandle(handle);
  // An unknown handle moves to the first layer even when another is current, whereas
  // SetCurrentLayer keeps the current one for an unknown name.
  if (layer == nullptr && layers_.GetCount() > 0) layer = layers_.GetAt(0);
  MakeLayerCurrent(layer);
  return currentLayer_;
}

// The name is passed separately because ByLayer is a null pointer, which has no name to read.
void FcGraph::MakeLinetypeCurrent(FcLineType* linetype, std::string_view name) {
  currentLinetype_ = linetype;
  sysVars_.celtype = name;
}

FcLineType* FcGraph::SetCurrentLinetype(std::string_view name) {
  // The table holds records named ByLayer and ByBlock too. Testing the names first keeps those
  // records from becoming current in place of the markers.
  if (EqualsNoCase(name, "ByLayer")) {
    MakeLinetypeCurrent(nullptr, "ByLayer");
  } else if (EqualsNoCase(name, "ByBlock")) {
    MakeLinetypeCurrent(LinetypeByBlock(), "ByBlock");
  } else if (FcLineType* record = linetypes_.FindByName(name)) {
    MakeLinetypeCurrent(record, record->GetName());
  }
  return currentLinetype_;
}

FcLineType* FcGraph::SetCurrentLinetypeByHandle(FcHandle handle) {
  FcLineType* record = linetypes_.FindByHandle(handle);
  if (record == nullptr) return currentLinetype_;
  // Goes by the kind of the record, so a handle of the table's ByLayer or ByBlock record ends in
  // the same marker as its name does.
  if (record->GetKind() == FcLineType::kKindByLayer) {
    MakeLinetypeCurrent(nullptr, "ByLayer");
  } else if (record->GetKind() == FcLineType::kKindByBlock) {
    MakeLinetypeCurrent(LinetypeByBlock(), "ByBlock");
  } else {
    MakeLinetypeCurrent(record, record->GetName());
  }
  return currentLinetype_;
}

FcTextStyle* FcGraph::NewTextStyle() {
  FcTextStyle* style = textStyles_.CreateStyle();
  if (style != nullptr) TakeHandle(*style);
  return style;
}

FcTextStyle* FcGraph::FindOrCreateTextStyle(std::string_view name) {
  if (name.empty()) return nullptr;
  if (FcTextStyle* found = textStyles_.Find(name)) return found;
  FcTextStyle* created = NewTextStyle();
  if (created == nullptr) return nullptr;
  created->SetName(name);
  undoList_.NoteMade(FcMadeRecordKind::kTextStyle, created->GetHandle());
  return created;
}

void FcGraph::MakeTextStyleCurrent(FcTextStyle* style) {
  if (style == nullptr) return;
  currentTextStyle_ = style;
  sysVars_.SetTextStyleName(style->GetName());
}

FcTextStyle* FcGraph::SetCurrentTextStyle(std::string_view name) {
  FcTextStyle* style = textStyles_.Find(name);
  if (style == nullptr && currentTextStyle_ == nullptr && textStyles_.GetCount() > 0) style = textStyles_.GetAt(0);
  MakeTextStyleCurrent(style);
  return currentTextStyle_;
}

void FcGraph::SetCurrentTextStyleByHandle(FcHandle handle) { MakeTextStyleCurrent(textStyles_.FindByHandle(handle)); }

// Does not look for an existing style of the name; a caller that wants no duplicates has to check
// first.
FcDimStyle* FcGraph::NewDimStyle(std::string_view name) {
  FcDimStyle* style = dimStyles_.AddNew();
  if (style == nullptr) return nullptr;
  style->SetName(name);
  TakeHandle(*style);
  return style;
}

// The dimension variables are overwritten even when the style is already current, so values
// changed there since are lost.
void FcGraph::MakeDimStyleCurrent(FcDimStyle* style) {
  if (style == nullptr) return;
  dimStyles_.SetCurrent(style);
  sysVars_.SetDimStyleName(style->GetName());
  SetDimVarsFromStyle(sysVars_, *style);
}

FcDimStyle* FcGraph::SetCurrentDimStyle(std::string_view name) {
  FcDimStyle* style = dimStyles_.Find(name);
  if (style == nullptr && GetCurrentDimStyle() == nullptr && dimStyles_.GetCount() > 0) style = dimStyles_.GetAt(0);
  MakeDimStyleCurrent(style);
  return GetCurrentDimStyle();
}

FcDimStyle* FcGraph::SetCurrentDimStyleByHandle(FcHandle handle) {
  MakeDimStyleCurrent(dimStyles_.FindByHandle(handle));
  return GetCurrentDimStyle();
}

FcAppID* FcGraph::AddAppId(std::string_view name) {
  FcAppID* app = AddAppIdWhileReading(name);
  if (app != nullptr) TakeHandle(*app);
  return app;
}

FcAppID* FcGraph::AddAppIdWhileReading(std::string_view name) {
  FcAppID* app = appIds_.AddNew();
  if (app != nullptr) app->SetName(name);
  return app;
}

int FcGraph::CountNamedBlocks() const {
  int count = 0;
  for (int i = 0; i < blocks_.GetBlockCount(); ++i) {
    const FcBlock* block = blocks_.GetAt(i);
    // The flag alone decides, not the name: a block whose name starts with an asterisk is counted
    // unless it is flagged anonymous.
    if (block != nullptr && (block->GetFlags() & kBlockAnonymous) == 0) ++count;
  }
  return count;
}

FcObject* FcGraph::CreateObject(std::string_view name) {
  return CreateObjectForGraph(name, classes_, sysVars_.handseed);
}

// Ownership differs by case. The table types answer a member of this drawing, which a caller must
// not delete; other types go to the factory.
FcObject* FcGraph::CreateObjectByDwgType(int dwgType) {
  switch (dwgType) {
    case FcBlockList::kDwgType:
      return &blocks_;
    case FcLayerList::kDwgType:
      return &layers_;
    case FcTextStyleList::kDwgType:
      return &textStyles_;
    case FcLinetypeList::kDwgType:
      return &linetypes_;
    case FcDimStyleList::kDwgType:
      return &dimStyles_;
    case FcUCSList::kDwgType:
      return &namedUcs_;
    case FcAppIDList::kDwgType:
      return &appIds_;
    default:
      return ::CreateObjectByDwgType(classes_, dwgType);
  }
}

bool FcGraph::GetCustomClassName(int index, std::string& name) const {
  return ::GetCustomClassName(classes_, index, name);
}

DwgObjectType FcGraph::GetCustomClassType(std::string_view recordName) const {
  return ::GetCustomClassType(classes_, recordName);
}

bool FcGraph::AddNamedObject(std::string_view name, FcObject* object) {
  if (object == nullptr || name.empty()) return false;
  namedObjects_.SetAt(name, object);
  if (namedObjects_.GetAt(name) != object) return false;
  // Handle and type are given only after the dictionary has taken the object, so a refused one
  // uses up no handle.
  if (object->GetHandle() == 0) TakeHandle(*object);
  if (object->GetDwgType() <= 0) object->SetDwgType(GetCustomClassType(object->GetRecordName()));
  return true;
}

void SetActiveGraphQuery(FcActiveGraphQuery query) {
  const std::lock_guard lock(ActiveGraphQueryMutex());
  ActiveGraphQuery() = std::move(query);
}

FcGraph* CurrentGraph() {
  // The thread's own drawing is answered without a lock or a query.
  if (FcGraph* own = CurrentThreadSlot().graph) return own;
  FcActiveGraphQuery query;
  {
    const std::lock_guard lock(ActiveGraphQueryMutex());
    // The query is copied and then called outside the lock, since one that installed another query
    // would otherwise deadlock on this mutex.
    query = ActiveGraphQuery();
  }
  if (!query) return nullptr;
  FcGraph* active = nullptr;
  // A non-zero answer gives null, whatever the query wrote to active.
  return query(&active) == 0 ? active : nullptr;
}

// Each scope remembers the drawing before it, so scopes can nest as long as they end in reverse
// order on the thread that opened them.
FcCurrentGraphScope::FcCurrentGraphScope(FcGraph& graph) : previous_(CurrentThreadSlot().graph) {
  CurrentThreadSlot().graph = &graph;
}

FcCurrentGraphScope::~FcCurrentGraphScope() { CurrentThreadSlot().graph = previous_; }

const char* CopyPackedString(const char* packed, std::string& text) {
  if (packed == nullptr) {
    text.clear();
    return nullptr;
  }
  const std::size_t length = std::strlen(packed);
  text.assign(packed, length);
  // For "A", null, "BC", null, the first call copies "A" and answers packed + 2, where the second
  // call finds "BC". After the last string the result points past its null, so the caller has to
  // know where the list ends.
  return packed + length + 1;
}
