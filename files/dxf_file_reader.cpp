#include "files/dxf_file_reader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/code_pages.h"
#include "core/paths.h"
#include "core/resbuf.h"
#include "core/resbuf_text.h"
#include "database/app_id.h"
#include "database/block.h"
#include "database/block_markers.h"
#include "database/dictionary.h"
#include "database/dim_style.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/header_vars.h"
#include "database/layer_join.h"
#include "database/linetype_styles.h"
#include "database/object_extensions.h"
#include "database/object_factory.h"
#include "database/section_end.h"
#include "database/symbol_list.h"
#include "database/system_var.h"
#include "entities/blocks/insert.h"
#include "entities/polylines/polyline.h"
#include "files/drawing_handles.h"
#include "files/text_code_page_on_read.h"
#include "filers/dxf_values.h"
#include "filers/file_object.h"
#include "filers/filer.h"
#include "platform/frame_link.h"

namespace {

thread_local std::size_t readAheadSteps = 0;

// Default records that had to be made during this read; the handles they
// took may lie among the file's own, so they are given new ones at the end.
struct CreatedAfterReading {
  bool byLayer = false;
  bool byBlock = false;
  bool continuous = false;
  bool modelSpace = false;
  bool paperSpace = false;
  bool renumberAppIds = false;
  bool groupDictionary = false;
};

constexpr std::string_view kModelSpace = "*Model_Space";
constexpr std::string_view kPaperSpace = "*Paper_Space";
// The fewest bytes an entity record takes: a point with its group 0 and
// two coordinates.
constexpr std::int64_t kSmallestDxfEntity = 24;

bool IsGroup0(const FcResBuf& group, std::string_view name) {
  return group.type == 0 && EqualsNoCase(TextOf(group), name);
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// Passes over everything up to group 0 "SECTION" and its name, or "EOF".
// Data that ends where a section could start lacks only its EOF: the name
// is "EOF" then, and eofMissing is set. Records passed over, which stand
// in no section, are counted by name in skipped (when given).
bool ReadSectionStart(FcFiler& filer, std::string& name, bool& eofMissing, FcSkippedRecords* skipped = nullptr) {
  eofMissing = false;
  FcResBuf group;
  while (filer.SkipToNextRecord() == 0 && filer.ReadGroup(group)) {
    if (IsGroup0(group, "EOF")) {
      name = "EOF";
      return true;
    }
    if (group.type == 0 && skipped != nullptr && !IsGroup0(group, "SECTION") && !IsGroup0(group, "ENDSEC")) {
      ++(*skipped)[UpperAscii(TextOf(group))];
    }
    if (!IsGroup0(group, "SECTION")) continue;
    if (!filer.ReadGroup(group) || group.type != 2 || TextOf(group).empty()) return false;
    name = TextOf(group);
    return true;
  }
  if (!filer.DataEndedBeforeGroup()) return false;
  name = "EOF";
  eofMissing = true;
  return true;
}

// Reads up to and including group 0 with the name; false when the data
// ends first. Only the records' names are read: what they hold is passed
// over unread, so that a value no record could keep ends nothing here.
bool SkipPast(FcFiler& filer, std::string_view endName) {
  FcResBuf group;
  while (filer.SkipToNextRecord() == 0 && filer.ReadGroup(group)) {
    if (IsGroup0(group, endName)) return true;
  }
  return false;
}

// Passes over the rest of a table up to its ENDTAB, or to where a writer
// that left the ENDTAB out goes on; false when the data ends first.
bool SkipTable(FcFiler& filer) {
  FcResBuf group;
  while (filer.SkipToNextRecord() == 0 && filer.ReadGroup(group)) {
    if (IsGroup0(group, "ENDTAB") || EndsTableWithoutEndtab(filer, TextOf(group))) return true;
  }
  return false;
}

// "TABLE" with its name, or "ENDSEC".
bool ReadTableStart(FcFiler& filer, std::string& name) {
  FcResBuf group;
  if (!filer.ReadGroup(group) || group.type != 0) return false;
  if (IsGroup0(group, "ENDSEC") || EndsSectionWithoutEndsec(filer, TextOf(group))) {
    name = "ENDSEC";
    return true;
  }
  if (!IsGroup0(group, "TABLE")) return false;
  if (!filer.ReadGroup(group) || group.type != 2 || TextOf(group).empty()) return false;
  name = TextOf(group);
  return true;
}

// The value of the variable, of the group code, in the HEADER section that
// starts at the filer's position, which the filer returns to; empty when
// the section has none. Some writers pad the value with blanks, which name
// no other release or code page.
std::string PeekHeaderText(FcFiler& filer, std::string_view variable, int code) {
  filer.SetMark();
  std::string value;
  FcResBuf group;
  while (filer.ReadGroup(group) && group.type != 0) {
    if (group.type != 9 || !EqualsNoCase(TextOf(group), variable)) continue;
    if (filer.ReadGroup(group) && group.type == code) value = TrimDxfBlanks(TextOf(group));
    break;
  }
  filer.SeekToMark();
  return value;
}

bool IsReadableRelease(std::string_view release) {
  return EqualsNoCase(release, "AC1012") || EqualsNoCase(release, "AC1014") || EqualsNoCase(release, "AC1015");
}

// A record the reader makes before the whole file is read takes its handle
// at the end (AssignMissingHandles): one taken now may be a handle that a
// later part of the file uses. The handle its making drew goes back to the
// seed, or each such record would leave the drawing a handle short of the
// file's seed.
template <typename Record>
Record* NumberedAtEnd(FcGraph& graph, Record* record) {
  if (record == nullptr) return record;
  if (record->GetHandle() != 0 && record->GetHandle() + 1 == graph.GetHandleSeed()) --graph.GetHandleSeed();
  record->SetHandle(0);
  return record;
}

// The current layer and text style point into their tables; a table read
// replaces every record, so the pointers must be set again at once.
void RebindCurrentLayer(FcGraph& graph) {
  FcLayerList& layers = graph.GetLayerList();
  if (layers.GetCount() == 0) graph.FindOrCreateLayerWhileReading("0");
  if (layers.GetCount() == 0) return;
  const std::string wanted = graph.GetSysVars().clayer.str();
  graph.SetCurrentLayer(layers.FindByName(wanted) != nullptr ? wanted : layers.GetAt(0)->GetName());
}

void RebindCurrentTextStyle(FcGraph& graph) {
  FcTextStyleList& styles = graph.GetTextStyleList();
  // Every drawing holds "standard", as one read from DWG does: a table
  // without it would gain it on the next DWG save and open.
  if (styles.Find("standard") == nullptr) NumberedAtEnd(graph, graph.FindOrCreateTextStyle("standard"));
  if (styles.GetCount() == 0) return;
  const std::string wanted = graph.GetSysVars().textstyle.str();
  graph.SetCurrentTextStyle(styles.Find(wanted) != nullptr ? wanted : styles.GetAt(0)->GetName());
}

// A name that matches no linetype would stay the variable's while new
// entities take another one: ByLayer is current then, as for a DWG file.
void BindCurrentLinetype(FcGraph& graph) {
  const std::string wanted = graph.GetSysVars().celtype.str();
  const bool known = EqualsNoCase(wanted, "ByLayer") || EqualsNoCase(wanted, "ByBlock") ||
                     graph.GetLinetypeList().FindByName(wanted) != nullptr;
  graph.SetCurrentLinetype(known ? wanted : "ByLayer");
}

// Named views are kept, but no drawing depends on them: a table the view
// reader refuses is passed over, its views left out and counted as
// repaired, and the drawing opens. Its own handle is kept even then, so
// that the file written again names it the same.
bool ReadViewTable(FcViewList& views, FcFiler& filer) {
  const FcFiler::Place start = filer.GetPlace();
  if (views.ReadDxf(filer) == kFcStatusOk) return true;
  views.RemoveAll();
  filer.ForgetTwinNumbersOf("VIEW");
  filer.SeekToPlace(start);
  filer.CountRepair("VIEW");
  views.FcObject::ReadDxf(filer);
  return SkipTable(filer);
}

FcLineType* EnsureLinetype(FcGraph& graph, std::string_view name, bool& created) {
  if (FcLineType* found = graph.GetLinetypeList().FindByName(name)) return found;
  FcLineType* made = graph.GetOrCreateLinetype(name);
  created = made != nullptr;
  return made;
}

// Layers name their linetypes, which must be known when they are read: a
// file that gives its layers without a linetype table before them gets the
// linetypes every drawing holds.
void MakeStandardLinetypes(FcGraph& graph) {
  for (const std::string_view name : {"ByLayer", "ByBlock", "Continuous"}) {
    bool created = false;
    FcLineType* linetype = EnsureLinetype(graph, name, created);
    if (!created) continue;
    NumberedAtEnd(graph, linetype);
    if (name == "Continuous") linetype->SetDescription("Solid Line");
  }
}

// The header names the current records as the file spells them: a record
// the reader gave a name of its own, its name clashing with one before
// it, stays the current one under that name.
void FollowRenamedRecord(const FcFiler& filer, const std::string& recordName, FcFixedText& current) {
  const std::string name(filer.NameOfRecordAsSpelt(recordName, current.str()));
  current = name;
}

// Some tables must be read before others that name their records,
// whatever order the file gives them in: extended data names its
// application by name, and the tables before the application table
// (linetypes, layers, styles and more) hold some; layers name their
// linetypes; a block record's markers stand on a layer. Such a table is
// read where the file gives it when the reader meets it first, or read
// ahead when a table naming its records comes before it, then passed over
// where it stands. Only the records' names are read on the way, so that no
// repair is told twice.
class FcTablesReadAhead {
 public:
  explicit FcTablesReadAhead(const FcFiler& filer) : sectionStart_(filer.GetPlace()) {}

  // Reads every table of that name wherever it stands in the section, in
  // file order (a file may split one into several), and returns to where
  // the filer was. False when a table is there but cannot be read.
  bool Read(FcFiler& filer, std::string_view table, const std::function<int(FcFiler&)>& read) {
    const FcFiler::Place back = filer.GetPlace();
    filer.SeekToPlace(sectionStart_);
    bool readable = true;
    // An index, not a reference: reading a table may read another ahead.
    const std::size_t at = PartsAt(table);
    FcResBuf group;
    while (readable && filer.SkipToNextRecord() == 0 && filer.ReadGroup(group)) {
      if (IsGroup0(group, "ENDSEC") || IsGroup0(group, "SECTION") || IsGroup0(group, "EOF")) break;
      if (!IsGroup0(group, "TABLE") || !filer.ReadGroup(group) || group.type != 2) continue;
      if (!EqualsNoCase(TextOf(group), table)) continue;
      readable = read(filer) == kFcStatusOk;
      tables_[at].ends.push_back(filer.GetPlace());
    }
    filer.SeekToPlace(back);
    return readable;
  }

  // Whether the named table was read ahead: the filer then stands past the
  // end of the first of its parts not yet passed over.
  bool PassOver(FcFiler& filer, std::string_view table) {
    PartsRead* parts = Find(table);
    if (parts == nullptr || parts->passedOver == parts->ends.size()) return false;
    ++readAheadSteps;
    filer.SeekToPlace(parts->ends[parts->passedOver++]);
    return true;
  }

 private:
  // The ends of a table's parts in file order; those before passedOver
  // are behind the reader. A table given in many parts is passed over part
  // by part without moving or looking through the places of the others.
  struct PartsRead {
    std::string table;
    std::vector<FcFiler::Place> ends;
    std::size_t passedOver = 0;
  };

  PartsRead* Find(std::string_view table) {
    for (PartsRead& parts : tables_) {
      ++readAheadSteps;
      if (EqualsNoCase(parts.table, table)) return &parts;
    }
    return nullptr;
  }

  std::size_t PartsAt(std::string_view table) {
    if (const PartsRead* parts = Find(table)) return static_cast<std::size_t>(parts - tables_.data());
    tables_.push_back({std::string(table), {}, 0});
    return tables_.size() - 1;
  }

  FcFiler::Place sectionStart_;
  std::vector<PartsRead> tables_;
};

// The tables whose records others name, each read once, where it stands
// or ahead of the first table that needs it.
class FcNamedTables {
 public:
  FcNamedTables(FcGraph& graph, const FcFiler& filer)
      : graph_(graph),
        ahead_(filer),
        wantedLayer_(graph.GetSysVars().clayer.str()),
        wantedTextStyle_(graph.GetSysVars().textstyle.str()),
        wantedDimStyle_(graph.GetSysVars().dimstyle.str()) {}

  bool ReadApplicationsAhead(FcFiler& filer) {
    return ahead_.Read(filer, "APPID", [this](FcFiler& tables) { return ReadApplications(tables); });
  }

  // All the application tables of a file are read as one, so that a record
  // of a later table alike but for case to one of an earlier table stays
  // its twin instead of going over it.
  int ReadApplications(FcFiler& filer) { return graph_.GetAppIdList().ReadDxfTable(filer, applicationsFromTables_); }

  bool PassOver(FcFiler& filer, std::string_view table) { return ahead_.PassOver(filer, table); }

  // A table whose records others name is read whole, every part of it,
  // when the reader meets its first part, then passed over part by part:
  // a table standing between two parts may name a record of the later one.
  bool ReadWhole(FcFiler& filer, std::string_view table, const std::function<int(FcFiler&)>& read) {
    return ahead_.Read(filer, table, read) && ahead_.PassOver(filer, table);
  }

  int ReadLinetypes(FcFiler& filer) {
    linetypesRead_ = true;
    const int result = graph_.GetLinetypeList().ReadDxf(filer);
    FollowRenamedRecord(filer, "LTYPE", graph_.GetSysVars().celtype);
    return result;
  }

  int ReadLayers(FcFiler& filer) {
    if (!linetypesRead_ && !ahead_.Read(filer, "LTYPE", [this](FcFiler& tables) { return ReadLinetypes(tables); })) {
      return kFcStatusReadError;
    }
    if (!linetypesRead_) MakeStandardLinetypes(graph_);
    linetypesRead_ = true;
    layersRead_ = true;
    const int result = graph_.GetLayerList().ReadDxf(filer);
    graph_.GetSysVars().clayer = wantedLayer_;
    FollowRenamedRecord(filer, "LAYER", graph_.GetSysVars().clayer);
    RebindCurrentLayer(graph_);
    return result;
  }

  int ReadBlockRecords(FcFiler& filer) {
    if (!layersRead_ && !ahead_.Read(filer, "LAYER", [this](FcFiler& tables) { return ReadLayers(tables); })) {
      return kFcStatusReadError;
    }
    blockRecordsRead_ = true;
    return graph_.GetBlockList().ReadDxfBlockRecords(filer);
  }

  // Model and paper space stand first once every part of the block
  // records is read: a part may bring a space another part lacks.
  bool EndBlockRecords() { return !blockRecordsRead_ || graph_.GetBlockList().PutSpacesFirst(); }

  const std::string& WantedTextStyle() const { return wantedTextStyle_; }
  const std::string& WantedDimStyle() const { return wantedDimStyle_; }

 private:
  FcGraph& graph_;
  FcTablesReadAhead ahead_;
  std::unordered_set<const FcAppID*> applicationsFromTables_;
  // A table given in parts binds the current record after each part: each
  // looks for the header's name, not for what a part without it settled on.
  const std::string wantedLayer_;
  const std::string wantedTextStyle_;
  const std::string wantedDimStyle_;
  bool linetypesRead_ = false;
  bool layersRead_ = false;
  bool blockRecordsRead_ = false;
};

int ReadViewports(FcNamedTables&, FcGraph& graph, FcFiler& filer) { return graph.GetViewportList().ReadDxf(filer); }

int ReadViews(FcNamedTables&, FcGraph& graph, FcFiler& filer) {
  return ReadViewTable(graph.GetViewList(), filer) ? kFcStatusOk : kFcStatusEnd;
}

int ReadLinetypes(FcNamedTables& named, FcGraph&, FcFiler& filer) { return named.ReadLinetypes(filer); }

int ReadLayers(FcNamedTables& named, FcGraph&, FcFiler& filer) { return named.ReadLayers(filer); }

int ReadTextStyles(FcNamedTables& named, FcGraph& graph, FcFiler& filer) {
  const int result = graph.GetTextStyleList().ReadDxf(filer);
  graph.GetSysVars().textstyle = named.WantedTextStyle();
  FollowRenamedRecord(filer, "STYLE", graph.GetSysVars().textstyle);
  RebindCurrentTextStyle(graph);
  return result;
}

int ReadCoordinateSystems(FcNamedTables&, FcGraph& graph, FcFiler& filer) { return graph.GetUcsList().ReadDxf(filer); }

int ReadApplications(FcNamedTables& named, FcGraph&, FcFiler& filer) { return named.ReadApplications(filer); }

int ReadDimensionStyles(FcNamedTables& named, FcGraph& graph, FcFiler& filer) {
  const int result = graph.GetDimStyleList().ReadDxf(filer);
  graph.GetSysVars().dimstyle = named.WantedDimStyle();
  FollowRenamedRecord(filer, "DIMSTYLE", graph.GetSysVars().dimstyle);
  return result;
}

int ReadBlockRecords(FcNamedTables& named, FcGraph&, FcFiler& filer) { return named.ReadBlockRecords(filer); }

struct KnownTable {
  std::string_view name;
  int (*read)(FcNamedTables&, FcGraph&, FcFiler&);
  // Whether records of other tables name its records while they are read.
  bool named = false;
};

// The tables the reader reads, in the order the drawing writes them.
constexpr KnownTable kKnownTables[] = {
    {"VPORT", ReadViewports},     {"LTYPE", ReadLinetypes, true},    {"LAYER", ReadLayers, true},
    {"STYLE", ReadTextStyles},    {"VIEW", ReadViews},               {"UCS", ReadCoordinateSystems},
    {"APPID", ReadApplications},  {"DIMSTYLE", ReadDimensionStyles}, {"BLOCK_RECORD", ReadBlockRecords},
};

bool ReadDxfTables(FcGraph& graph, FcFiler& filer) {
  FcNamedTables named(graph, filer);
  if (!named.ReadApplicationsAhead(filer)) return false;
  for (;;) {
    std::string name;
    if (!ReadTableStart(filer, name)) return false;
    if (name == "ENDSEC") return named.EndBlockRecords();
    if (named.PassOver(filer, name)) continue;
    const auto known = std::find_if(std::begin(kKnownTables), std::end(kKnownTables),
                                    [&name](const KnownTable& table) { return EqualsNoCase(table.name, name); });
    if (known == std::end(kKnownTables)) {
      if (!SkipTable(filer)) return false;
      continue;
    }
    if (known->named) {
      const auto read = [&named, &graph, known](FcFiler& tables) { return known->read(named, graph, tables); };
      if (!named.ReadWhole(filer, known->name, read)) return false;
      continue;
    }
    if (known->read(named, graph, filer) != kFcStatusOk) return false;
  }
}

FcBlock* EnsureSpaceBlock(FcGraph& graph, std::string_view name, std::uint8_t kind, bool& created) {
  FcBlockList& blocks = graph.GetBlockList();
  if (FcBlock* found = blocks.FindByName(name)) return found;
  auto* block = new FcBlock;
  blocks.Add(block);
  block->SetName(name);
  block->SetKind(kind);
  created = true;
  return block;
}

// True when the entry had to be made.
bool EnsureNamedDictionary(FcGraph& graph, std::string_view name) {
  if (graph.GetNamedObjects().GetAt(name) != nullptr) return false;
  auto* dictionary = new FcDictionary;
  if (graph.AddNamedObject(name, dictionary)) return true;
  delete dictionary;
  return false;
}

// Handles are never 0; a file without a header leaves the seed there.
void KeepSeedAboveZero(FcGraph& graph) {
  if (graph.GetHandleSeed() == 0) graph.GetHandleSeed() = 1;
}

// What the rest of the program relies on and the file may lack. Runs
// before the blocks and entities are read and at the end; each step acts
// only when its record is missing. The named-object dictionary's entries
// are made only at the end: before that, the OBJECTS section may still
// bring them.
void CreateMissingDefaults(FcGraph& graph, CreatedAfterReading& created, bool atEnd) {
  KeepSeedAboveZero(graph);
  EnsureLinetype(graph, "ByLayer", created.byLayer);
  EnsureLinetype(graph, "ByBlock", created.byBlock);
  bool continuousCreated = false;
  FcLineType* continuous = EnsureLinetype(graph, "Continuous", continuousCreated);
  if (continuousCreated) {
    continuous->SetDescription("Solid Line");
    created.continuous = true;
  }
  graph.FindOrCreateLayerWhileReading("0");
  RebindCurrentTextStyle(graph);

  bool modelCreated = false;
  FcBlock* modelSpace = EnsureSpaceBlock(graph, kModelSpace, kBlockKindModelSpace, modelCreated);
  if (modelCreated) {
    created.modelSpace = true;
    created.renumberAppIds = true;
  }
  EnsureSpaceBlock(graph, kPaperSpace, kBlockKindPaperSpace, created.paperSpace);

  if (graph.GetDimStyleList().GetCount() == 0) {
    if (FcDimStyle* iso25 = NumberedAtEnd(graph, graph.NewDimStyle("ISO-25"))) iso25->SetIso25Defaults();
  }
  if (graph.GetAppIdList().GetCount() == 0) NumberedAtEnd(graph, graph.AddAppId("ACAD"));
  if (atEnd) {
    created.groupDictionary = EnsureNamedDictionary(graph, "ACAD_GROUP");
    EnsureNamedDictionary(graph, "ACAD_MLINESTYLE");
  }

  RebindCurrentLayer(graph);
  BindCurrentLinetype(graph);
  graph.SetCurrentDimStyle(graph.GetSysVars().dimstyle.str());

  graph.SetCurrentBlock(modelSpace);
  graph.SetCurrentEntitySet(&modelSpace->GetEntities());
  modelSpace->GetEntities().SetGrowthStep(kFcModelSpaceGrowth);
}

// The records every drawing holds that the file's own tables and
// dictionaries lacked, made by the reader, are told to the user as
// repairs. A file may leave out a whole table or section, which is no
// fault: a table or dictionary the file gave has its handle, and a record
// made while reading has none until AssignMissingHandles.
void CountMadeDefaults(FcGraph& graph, const CreatedAfterReading& created, FcFiler& filer) {
  const FcLayer* zero = graph.GetLayerList().FindByName("0");
  if (graph.GetLayerList().GetHandle() != 0 && zero != nullptr && zero->GetHandle() == 0) filer.CountRepair("LAYER");
  const FcTextStyle* standard = graph.GetTextStyleList().Find("standard");
  if (graph.GetTextStyleList().GetHandle() != 0 && standard != nullptr && standard->GetHandle() == 0) {
    filer.CountRepair("STYLE");
  }
  if (graph.GetLinetypeList().GetHandle() != 0) {
    for (const bool made : {created.byLayer, created.byBlock, created.continuous}) {
      if (made) filer.CountRepair("LTYPE");
    }
  }
  if (graph.GetBlockList().GetHandle() != 0 && created.modelSpace) filer.CountRepair("BLOCK_RECORD");
  if (graph.GetNamedObjects().GetHandle() != 0 && created.groupDictionary) filer.CountRepair("DICTIONARY");
}

void GiveHandleWhenMissing(FcGraph& graph, FcObject& object) {
  if (object.GetHandle() == 0 || IsStandInHandle(object.GetHandle())) graph.TakeHandle(object);
}

// An entity that had no handle, or one taken before the file's handles
// were all known, takes one now.
void GiveEntityNewHandle(FcGraph& graph, FcEntity& entity) {
  RenumberOnLayer(entity, TakeHandle(graph.GetHandleSeed()));
}

void GiveEntityHandleWhenMissing(FcGraph& graph, FcEntity& entity) {
  if (entity.GetHandle() == 0) GiveEntityNewHandle(graph, entity);
  entity.RefreshLayerHandle();
}

// What the walk that gives the read entities their handles gathers for the
// steps after it: each walk over a large drawing misses the processor's
// cache at nearly every entity, so one walk serves them all.
struct WalkedEntities {
  FcHandleCensus handles;
  // In the order of the drawing, which the points' handles follow.
  std::vector<FcPolyline*> awaitingFit;
};

template <typename Table>
void GiveRecordsHandles(FcGraph& graph, Table& table) {
  for (int i = 0; i < table.GetCount(); ++i) GiveHandleWhenMissing(graph, *table.GetAt(i));
}

// Layers hold their linetype by handle: one that held a stand-in follows
// the linetype to its own handle.
void GiveLinetypesHandles(FcGraph& graph) {
  FcLinetypeList& linetypes = graph.GetLinetypeList();
  std::unordered_map<FcHandle, const FcLineType*> standIns;
  for (int i = 0; i < linetypes.GetCount(); ++i) {
    FcLineType& linetype = *linetypes.GetAt(i);
    if (IsStandInHandle(linetype.GetHandle())) standIns.emplace(linetype.GetHandle(), &linetype);
    GiveHandleWhenMissing(graph, linetype);
  }
  if (standIns.empty()) return;
  FcLayerList& layers = graph.GetLayerList();
  for (int i = 0; i < layers.GetCount(); ++i) {
    const auto held = standIns.find(layers.GetAt(i)->GetLinetypeHandle());
    if (held != standIns.end()) layers.GetAt(i)->SetLinetype(held->second);
  }
}

void AssignMissingHandles(FcGraph& graph, FcFiler& filer, const CreatedAfterReading& created, WalkedEntities& walked) {
  KeepSeedAboveZero(graph);
  FcBlockList& blocks = graph.GetBlockList();
  for (FcObject* control :
       {static_cast<FcObject*>(&blocks), static_cast<FcObject*>(&graph.GetLayerList()),
        static_cast<FcObject*>(&graph.GetLinetypeList()), static_cast<FcObject*>(&graph.GetTextStyleList()),
        static_cast<FcObject*>(&graph.GetDimStyleList()), static_cast<FcObject*>(&graph.GetViewportList()),
        static_cast<FcObject*>(&graph.GetUcsList()), static_cast<FcObject*>(&graph.GetAppIdList()),
        static_cast<FcObject*>(&graph.GetViewList()), static_cast<FcObject*>(&graph.GetNamedObjects())}) {
    GiveHandleWhenMissing(graph, *control);
  }
  const std::pair<bool, std::string_view> spaces[] = {{created.modelSpace, kModelSpace},
                                                      {created.paperSpace, kPaperSpace}};
  for (const auto& [made, name] : spaces) {
    FcBlock* block = made ? blocks.FindByName(name) : nullptr;
    if (block == nullptr) continue;
    graph.TakeHandle(*block);
    // The block's BLOCK and ENDBLK records took handles when it was made.
    for (FcEntity* marker : {static_cast<FcEntity*>(block->GetBegin()), static_cast<FcEntity*>(block->GetEnd())}) {
      if (marker != nullptr) GiveEntityNewHandle(graph, *marker);
    }
  }
  const std::pair<bool, std::string_view> linetypes[] = {
      {created.byLayer, "ByLayer"}, {created.byBlock, "ByBlock"}, {created.continuous, "Continuous"}};
  for (const auto& [made, name] : linetypes) {
    if (!made) continue;
    if (FcLineType* record = graph.GetLinetypeList().FindByName(name)) graph.TakeHandle(*record);
  }
  GiveHandleWhenMissing(graph, graph.GetViewportList().GetActive());
  FcAppIDList& appIds = graph.GetAppIdList();
  if (created.renumberAppIds) {
    for (int i = 0; i < appIds.GetCount(); ++i) graph.TakeHandle(*appIds.GetAt(i));
  }
  // Records that stood in while the file was read, or that a file gave no
  // handle, must not share handle 0.
  GiveRecordsHandles(graph, graph.GetLayerList());
  GiveLinetypesHandles(graph);
  GiveRecordsHandles(graph, graph.GetTextStyleList());
  GiveRecordsHandles(graph, graph.GetDimStyleList());
  GiveRecordsHandles(graph, graph.GetUcsList());
  GiveRecordsHandles(graph, graph.GetViewList());
  GiveRecordsHandles(graph, appIds);
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    FcBlock* block = blocks.GetAt(i);
    GiveHandleWhenMissing(graph, *block);
    // A block record that no BLOCK record followed has bare markers: they
    // are bound as a new block's are, or a DWG file of the drawing could not
    // read them back.
    const FcBlockBegin* begin = block->GetBegin();
    if (begin != nullptr && begin->GetHandle() == 0 && begin->GetLayer() == nullptr) block->CreateBeginEnd();
    for (FcEntity* marker : {static_cast<FcEntity*>(block->GetBegin()), static_cast<FcEntity*>(block->GetEnd())}) {
      if (marker != nullptr) GiveEntityHandleWhenMissing(graph, *marker);
    }
  }
  CountHandleHoldersBesideEntities(graph, walked.handles);
  // An entity that took the handle of a table record, a block's marker or
  // an object leaves the references to that handle meaning either of
  // them: the handle stays shared and the file is refused. Simple programs
  // write entities without handles, and scripts that copy an entity keep
  // its handle in the copy: an entity whose handle an entity before it
  // took gets a new one, counted as a repair, and what names the handle
  // finds the first.
  const FcHandleCensus records = walked.handles;
  CountEntityVisits(blocks.GetCount());
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    // The layers and styles made for names the tables lacked took their
    // handles above, after their entities joined them.
    for (FcEntity* entity : blocks.GetAt(i)->GetEntities()) {
      if (walked.handles.Holds(entity->GetHandle()) && !records.Holds(entity->GetHandle())) {
        GiveEntityNewHandle(graph, *entity);
        filer.CountRepair(entity->GetRecordName());
      }
      GiveEntityHandleWhenMissing(graph, *entity);
      entity->RefreshRecordHandles();
      walked.handles.Count(*entity);
      if (FcPolyline* polyline = AwaitingFit(entity)) walked.awaitingFit.push_back(polyline);
    }
  }
}

// An entry of an extension dictionary that names a record the read passed
// over names nothing, and no save writes it: it goes, as the DWG reader
// drops it, so that the drawing opened is the one its save opens as.
void DropUnresolvedExtensionEntries(FcObject& owner) {
  if (FcDictionary* owned = owner.GetExtDictionary()) owned->RemoveUnresolved(true);
}

void DropUnresolvedTableEntries(FcGraph& graph) {
  FcSymbolList* const tables[] = {&graph.GetLayerList(),    &graph.GetLinetypeList(), &graph.GetTextStyleList(),
                                  &graph.GetDimStyleList(), &graph.GetUcsList(),      &graph.GetViewList()};
  for (FcSymbolList* table : tables) {
    DropUnresolvedExtensionEntries(*table);
    for (int i = 0; i < table->GetCount(); ++i) DropUnresolvedExtensionEntries(*table->GetRecordAt(i));
  }
  FcAppIDList& applications = graph.GetAppIdList();
  DropUnresolvedExtensionEntries(applications);
  for (int i = 0; i < applications.GetCount(); ++i) DropUnresolvedExtensionEntries(*applications.GetAt(i));
}

thread_local std::size_t ownersAsked = 0;

// The block table, its blocks and those of their entities that an object
// of the OBJECTS section may belong to, in the order the block table asks
// them. Only an object with an extension dictionary takes one, and few
// entities have one: asking each entity of a large drawing for each object
// cost more than reading the entities. Where every entity has one, asking
// each of them for each object cost the square of the entities: an object
// is offered only to the owners whose extension dictionary, or a
// dictionary within it, has an entry of its handle, in the same order.
class BlockTableOwners {
 public:
  explicit BlockTableOwners(FcBlockList& blocks) {
    CountEntityVisits(blocks.GetCount());
    owners_.push_back(&blocks);
    for (int i = 0; i < blocks.GetBlockCount(); ++i) {
      FcBlock* block = blocks.GetAt(i);
      owners_.push_back(block);
      const FcEntitySets& entities = block->GetEntities();
      for (int k = entities.GetCount() - 1; k >= 0; --k) {
        FcEntity* entity = entities.GetAt(k);
        if (entity->GetExtDictionaryHandle() != 0 || entity->GetExtDictionary() != nullptr) owners_.push_back(entity);
      }
    }
    for (std::size_t at = 0; at < owners_.size(); ++at) {
      Note(owners_[at]->GetExtDictionaryHandle(), at);
      if (const FcDictionary* dictionary = owners_[at]->GetExtDictionary()) NoteEntries(*dictionary, at);
    }
  }

  bool Adopt(FcObject* object) {
    const auto found = awaitedBy_.find(object->GetHandle());
    if (found == awaitedBy_.end()) return false;
    for (const std::size_t at : found->second) {
      ++ownersAsked;
      if (!owners_[at]->FcObject::ResolveOwner(object)) continue;
      // Noting the dictionary's entries may add to this very list, so the
      // walk over it ends here.
      if (const auto* dictionary = dynamic_cast<const FcDictionary*>(object)) NoteEntries(*dictionary, at);
      return true;
    }
    return false;
  }

  void DropUnresolvedEntries() const {
    for (FcObject* owner : owners_) DropUnresolvedExtensionEntries(*owner);
  }

 private:
  // The owner at the place in owners_ may take the object of the handle;
  // a handle an entry holds already is noted as well, for a second record
  // of it is offered on as before.
  void Note(FcHandle handle, std::size_t at) {
    if (handle == 0) return;
    std::vector<std::size_t>& owners = awaitedBy_[handle];
    const auto place = std::lower_bound(owners.begin(), owners.end(), at);
    if (place == owners.end() || *place != at) owners.insert(place, at);
  }
  void NoteEntries(const FcDictionary& dictionary, std::size_t at) {
    for (int i = 0; i < dictionary.GetEntryCount(); ++i) {
      const FcDictionaryEntry& entry = dictionary.GetEntry(i);
      Note(entry.handle, at);
      if (const auto* nested = dynamic_cast<const FcDictionary*>(entry.object)) NoteEntries(*nested, at);
    }
  }

  std::vector<FcObject*> owners_;
  // The owners, by their place in owners_, that may take the object of a
  // handle.
  std::unordered_map<FcHandle, std::vector<std::size_t>> awaitedBy_;
};

// An object read in the OBJECTS section goes to the first dictionary or
// table that waits for it.
bool PlaceObject(FcGraph& graph, BlockTableOwners& blockTable, FcObject* object) {
  if (graph.GetNamedObjects().LinkObject(object)) return true;
  if (blockTable.Adopt(object)) return true;
  FcObject* const tables[] = {&graph.GetLayerList(),    &graph.GetLinetypeList(), &graph.GetTextStyleList(),
                              &graph.GetDimStyleList(), &graph.GetUcsList(),      &graph.GetAppIdList(),
                              &graph.GetViewList()};
  return std::any_of(std::begin(tables), std::end(tables),
                     [object](FcObject* table) { return table->ResolveOwner(object); });
}

// Entities and block records belong to their blocks and to the block
// table: in this section one is damage, which a dictionary naming it would
// hold as a thing of no kind it may keep (no undo record could keep it,
// and other readers refuse the entry).
bool BelongsInObjects(const FcObject& object) {
  return object.AsEntity() == nullptr && dynamic_cast<const FcBlock*>(&object) == nullptr;
}

void CountSkipped(FcSkippedRecords* skipped, std::string_view name) {
  if (skipped != nullptr) ++(*skipped)[UpperAscii(name)];
}

// The named-object dictionary, which comes first. Records before it that
// no dictionary can hold yet are passed over and counted; a section of
// none (some writers give it empty) or one whose first dictionary its
// reader refuses keeps the drawing: the root stays empty, the refusal
// counted as a repair, and the objects only the root would hold are left
// out. False only when the data ends or is broken.
bool ReadRootDictionary(FcDictionary& root, FcFiler& filer, FcSkippedRecords* skipped) {
  FcResBuf group;
  for (;;) {
    if (!filer.ReadGroup(group) || group.type != 0) return false;
    if (IsGroup0(group, "ENDSEC") || EndsSectionWithoutEndsec(filer, TextOf(group))) {
      filer.UnreadGroup();
      return true;
    }
    if (IsGroup0(group, "DICTIONARY")) break;
    CountSkipped(skipped, TextOf(group));
    if (filer.SkipToNextEntity() != 0) return false;
  }
  const FcFiler::Place start = filer.GetPlace();
  if (root.ReadDxf(filer) == kFcStatusOk) {
    root.KeepKnownEntries();
    return true;
  }
  root.RemoveAll();
  DropExtensions(root);
  filer.CountRepair("DICTIONARY");
  filer.SeekToPlace(start);
  return filer.SkipToNextEntity() == 0;
}

bool ReadObjects(FcGraph& graph, FcFiler& filer, FcSkippedRecords* skipped) {
  FcDictionary& root = graph.GetNamedObjects();
  // A second OBJECTS section starts the tree again instead of mixing in.
  root.RemoveAll();
  DropExtensions(root);
  if (!ReadRootDictionary(root, filer, skipped)) return false;
  BlockTableOwners blockTable(graph.GetBlockList());
  FcResBuf group;
  for (;;) {
    if (!filer.ReadGroup(group) || group.type != 0) return false;
    const std::string name(TextOf(group));
    if (EqualsNoCase(name, "ENDSEC") || EndsSectionWithoutEndsec(filer, name)) {
      root.RemoveUnresolved(true);
      blockTable.DropUnresolvedEntries();
      DropUnresolvedTableEntries(graph);
      return true;
    }
    // Made without a handle: the record brings its own, and a handle taken
    // from the seed for every record would only be thrown away.
    FcObject* object = CreateObjectByName(name);
    if (object == nullptr || !BelongsInObjects(*object)) {
      delete object;
      CountSkipped(skipped, name);
      if (filer.SkipToNextEntity() != 0) return false;
      continue;
    }
    if (object->GetDwgType() <= 0) object->SetDwgType(graph.GetCustomClassType(name));
    const FcFiler::Place recordStart = filer.GetPlace();
    if (object->ReadDxf(filer) != kFcStatusOk) {
      // A record that its own reader refuses is passed over like one of an
      // unknown kind: the entry that names it is dropped at the end, its
      // dictionary and the rest of the file are kept.
      delete object;
      CountSkipped(skipped, name);
      filer.SeekToPlace(recordStart);
      if (filer.SkipToNextEntity() != 0) return false;
      continue;
    }
    if (object->GetHandle() == 0) graph.TakeHandle(*object);
    if (!PlaceObject(graph, blockTable, object)) delete object;
  }
}

// Whether the entity reader makes an object for records of the name.
// Dimensions are made by their kind; one class stands for all of them.
bool HasEntityClass(const std::string& name, std::unordered_map<std::string, bool>& known) {
  const auto found = known.find(name);
  if (found != known.end()) return found->second;
  FcObject* object = CreateObjectByName(name == "DIMENSION" ? "FcDimRotate" : name);
  const bool isEntity = object != nullptr && object->AsEntity() != nullptr;
  delete object;
  known.emplace(name, isEntity);
  return isEntity;
}

// Counts the entity records between start and the filer's position that
// the entity reader passed over, those in paper space under the name the
// DWG reader gives them; the filer ends where it was.
void CountSkippedEntities(FcFiler& filer, std::int64_t start, FcSkippedRecords* skipped) {
  if (skipped == nullptr || !filer.HasSkippedRecords()) return;
  const std::int64_t end = filer.GetFile()->GetPosition();
  filer.Seek(start, FcSeekOrigin::kBegin);
  std::unordered_map<std::string, bool> known;
  // The vertices of a polyline are read with it.
  bool inPolyline = false;
  // The passed-over record being read, and whether it lies in paper space.
  std::string passedOver;
  bool inPaperSpace = false;
  const auto count = [&] {
    if (!passedOver.empty()) ++(*skipped)[inPaperSpace ? PaperSpaceRecordName(passedOver) : passedOver];
    passedOver.clear();
    inPaperSpace = false;
  };
  FcResBuf group;
  while (filer.GetFile()->GetPosition() < end) {
    // A value no record keeps (a real that is no finite number) stood in a
    // record left out: the walk goes on at the next one.
    const std::int64_t before = filer.GetFile()->GetPosition();
    if (!filer.ReadGroup(group)) {
      if (filer.SkipToNextEntity() != 0 || filer.GetFile()->GetPosition() <= before) break;
      continue;
    }
    if (group.type == 67 && !passedOver.empty()) inPaperSpace = group.intValue != 0;
    if (group.type != 0) continue;
    count();
    const std::string name = UpperAscii(TextOf(group));
    if (name == "BLOCK" || name == "ENDBLK" || name == "ENDSEC") continue;
    if (name == "VERTEX" && inPolyline) continue;
    inPolyline = name == "POLYLINE" || (name == "VERTEX" && inPolyline);
    if (!HasEntityClass(name, known)) passedOver = name;
  }
  count();
  filer.Seek(end, FcSeekOrigin::kBegin);
}

// Entities of the ENTITIES section belong to model space and to the layer
// they name, which is made when the tables lack it.
void BindModelSpaceEntities(FcGraph& graph, FcFiler& filer, FcBlock& modelSpace) {
  // Entities come in runs on one layer: the layer of the last name is
  // taken again without a search.
  std::string lastName;
  FcLayer* lastLayer = nullptr;
  CountEntityVisits(modelSpace.GetCount());
  for (FcEntity* entity : modelSpace.GetEntities()) {
    entity->SetBlockOfMember(&modelSpace);
    const std::string_view name = entity->GetLayerName().str();
    if (lastLayer == nullptr || name != lastName) {
      lastLayer = graph.FindOrCreateLayerWhileReading(filer.NameOfRecordAsSpelt("LAYER", name));
      lastName = name;
    }
    entity->SetLayer(lastLayer != nullptr ? lastLayer : graph.GetCurrentLayer());
  }
}

// The entities the section may hold, to give model space room for them
// before it fills: the header's handle seed lies past every handle the
// writer gave, and the bytes left bound a seed that leaps far ahead. 0
// when the file gives no seed.
int ExpectedEntities(const FcGraph& graph, const FcFile& file) {
  const std::int64_t mostByBytes = (file.GetLength() - file.GetPosition()) / kSmallestDxfEntity;
  const auto seed = static_cast<std::int64_t>(std::min<FcHandle>(graph.GetHandleSeed(), INT_MAX / 2));
  return static_cast<int>(std::clamp<std::int64_t>(std::min(seed, mostByBytes), 0, INT_MAX / 2));
}

// The entity reader ends at an ENDBLK as at the section's end: one that a
// writer left in the ENTITIES section, ending no block, is passed over and
// the entities after it read. False, the group that ended the reader left
// as it was, when it was no ENDBLK.
bool PassedOverStrayEndblk(FcFiler& filer) {
  filer.UnreadGroup();
  FcResBuf group;
  if (!filer.ReadGroup(group)) return false;
  if (IsGroup0(group, "ENDBLK")) return filer.SkipToNextEntity() == 0;
  if (!IsGroup0(group, "ENDSEC")) filer.UnreadGroup();
  return false;
}

FcDxfReadResult ReadEntitiesSection(FcGraph& graph, FcFiler& filer, CreatedAfterReading& created, FcSkippedRecords* skipped) {
  CreateMissingDefaults(graph, created, false);
  FcBlock* modelSpace = graph.GetCurrentBlock();
  const std::int64_t start = filer.GetFile()->GetPosition();
  // The open gives back what is left over.
  if (const int expected = ExpectedEntities(graph, *filer.GetFile()); expected > 0) {
    modelSpace->GetEntities().Reserve(expected);
  }
  for (;;) {
    if (modelSpace->GetEntities().ReadDxf(filer) != kFcStatusOk) return FcDxfReadResult::kNoEof;
    if (!PassedOverStrayEndblk(filer)) break;
    CountSkipped(skipped, "ENDBLK");
  }
  CountSkippedEntities(filer, start, skipped);
  BindModelSpaceEntities(graph, filer, *modelSpace);
  return FcDxfReadResult::kDone;
}

// The TABLES section of a file that puts it after its blocks or entities,
// read ahead of them: they hold their layers and linetypes by pointer,
// which a table read after them would pull away. The filer returns to
// where it was; tablesAt is where the section's tables start, -1 when the
// file has none there. False when the section cannot be read.
bool ReadLaterTables(FcGraph& graph, FcFiler& filer, std::int64_t& tablesAt) {
  const FcFiler::Place back = filer.GetPlace();
  tablesAt = -1;
  bool read = true;
  std::string name;
  bool eofMissing = false;
  while (SkipPast(filer, "ENDSEC") && ReadSectionStart(filer, name, eofMissing) && name != "EOF") {
    if (!EqualsNoCase(name, "TABLES")) continue;
    tablesAt = filer.GetFile()->GetPosition();
    read = ReadDxfTables(graph, filer);
    break;
  }
  filer.SeekToPlace(back);
  return read;
}

// The names of the blocks the BLOCKS section at the filer's position
// defines, in their order; the filer returns to where it was.
std::vector<std::string> DefinedBlockNames(FcFiler& filer) {
  const FcFiler::Place back = filer.GetPlace();
  std::vector<std::string> names;
  bool inBlock = false;
  FcResBuf group;
  while (filer.ReadGroup(group) && !IsGroup0(group, "ENDSEC")) {
    if (group.type == 0) {
      inBlock = IsGroup0(group, "BLOCK");
    } else if (inBlock && group.type == 2 && !TextOf(group).empty()) {
      names.emplace_back(TextOf(group));
      inBlock = false;
    }
  }
  filer.SeekToPlace(back);
  return names;
}

// Files written before release 13 have no block record table: each block
// the BLOCKS section defines gets its record, numbered at the end.
void MakeRecordsOfDefinedBlocks(FcGraph& graph, FcFiler& filer) {
  FcBlockList& blocks = graph.GetBlockList();
  for (const std::string& name : DefinedBlockNames(filer)) {
    if (blocks.FindByName(name) != nullptr) continue;
    FcBlock* block = blocks.AddNew();
    if (block == nullptr) continue;
    block->SetName(name);
    NumberedAtEnd(graph, block);
    for (FcEntity* marker : {static_cast<FcEntity*>(block->GetBegin()), static_cast<FcEntity*>(block->GetEnd())}) {
      RenumberOnLayer(*marker, 0);
    }
  }
}

FcDxfReadResult ReadBlocksSection(FcGraph& graph, FcFiler& filer, CreatedAfterReading& created, FcSkippedRecords* skipped) {
  const bool withoutRecordTable = graph.GetBlockList().GetBlockCount() == 0 || created.modelSpace;
  CreateMissingDefaults(graph, created, false);
  if (withoutRecordTable) MakeRecordsOfDefinedBlocks(graph, filer);
  const std::int64_t start = filer.GetFile()->GetPosition();
  if (graph.GetBlockList().ReadDxf(filer) != kFcStatusOk) return FcDxfReadResult::kSectionFailed;
  CountSkippedEntities(filer, start, skipped);
  return FcDxfReadResult::kDone;
}

// Binary files before release 13 give their group codes one byte: the
// first group, 0 "SECTION", then starts with a zero byte and a letter.
bool HasOneByteGroupCodes(FcFiler& filer) {
  const FcFile* file = filer.GetFile();
  if (filer.GetKind() != FcFileKind::kBinaryDxf || file->GetLength() - file->GetPosition() < 2) return false;
  const char* next = file->Data() + file->GetPosition();
  return next[0] == 0 && next[1] != 0;
}

// A text editor may put a UTF-8 byte order mark before the first group
// of a file it saved; no group starts with it.
void SkipByteOrderMark(FcFiler& filer) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  const FcFile* file = filer.GetFile();
  if (filer.GetKind() != FcFileKind::kAsciiDxf || file->GetLength() - file->GetPosition() < 3) return;
  if (std::string_view(file->Data() + file->GetPosition(), kMark.size()) == kMark) {
    filer.Seek(static_cast<std::int64_t>(kMark.size()), FcSeekOrigin::kCurrent);
  }
}

// Some writers put UTF-8 into a file whose header names another code page
// (or that has no header to name one): its texts are read as UTF-8, each
// letter the page lacks kept as its escape, rather than as the page's
// characters the bytes would spell. The whole file is looked at, so that
// one text of the page's own letters keeps the page for all.
bool TextsInUtf8(const FcFiler& filer) {
  const FcFile* file = filer.GetFile();
  if (filer.GetKind() != FcFileKind::kAsciiDxf) return false;
  const std::int64_t position = file->GetPosition();
  const char* start = file->Data() + (position - file->GetWindowStart());
  return IsUtf8WithLetters(std::string_view(start, static_cast<std::size_t>(file->GetLength() - position)));
}

// Blocks whose names differ only in case ("Door" and "DOOR") are one name
// to a look-up: each later one takes a name of its own, counted as a
// repair, and the references that spell its name as it was spelt follow
// it: block references, and the arrowheads that dimension styles and the
// header name by name. A dimension was bound to its block as it was read
// (BlockNamedInFile).
void GiveBlocksNamesOfTheirOwn(FcGraph& graph, FcFiler& filer) {
  FcBlockList& blocks = graph.GetBlockList();
  std::unordered_map<std::string, std::string> newNames;
  for (const auto& [block, old] : blocks.GiveRepeatedNamesUniqueOnes()) {
    filer.CountRepair("BLOCK_RECORD");
    // A name given twice as it stands is the first block's.
    const FcBlock* kept = blocks.FindByName(old);
    if (kept == nullptr || kept->GetName() != old) newNames.emplace(old, block->GetName());
  }
  if (newNames.empty()) return;
  CountEntityVisits(blocks.GetCount());
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    for (FcEntity* entity : blocks.GetAt(i)->GetEntities()) {
      auto* insert = dynamic_cast<FcInsert*>(entity);
      if (insert == nullptr) continue;
      const auto renamed = newNames.find(insert->GetBlockName());
      if (renamed != newNames.end()) insert->SetBlockName(renamed->second);
    }
  }
  const auto follow = [&newNames](FcFixedText& name) {
    const auto renamed = newNames.find(name.str());
    if (renamed != newNames.end()) name = renamed->second;
  };
  FcDimStyleList& styles = graph.GetDimStyleList();
  for (int i = 0; i < styles.GetCount(); ++i) {
    FcDimStyle& style = *styles.GetAt(i);
    for (FcFixedText* name : {&style.dimblk, &style.dimblk1, &style.dimblk2, &style.dimldrblk}) follow(*name);
  }
  FcSystemVar& vars = graph.GetSysVars();
  for (FcFixedText* name : {&vars.dimblk, &vars.dimblk1, &vars.dimblk2, &vars.dimldrblk}) follow(*name);
}

FcDxfReadResult FinishReading(FcGraph& graph, FcFiler& filer, WalkedEntities& walked) {
  if (!walked.handles.AllUnique() || filer.NamesHandleGivenUp()) return FcDxfReadResult::kHandleShared;
  BindLinetypeShapeStyles(graph, filer);
  graph.GetDimStyleList().ResolveBlockNames();
  // The current style's values, text style now resolved, are the
  // dimension variables.
  graph.SetCurrentDimStyle(graph.GetSysVars().dimstyle.str());
  graph.GetNamedObjects().RemoveUnresolved(true);
  FcSystemVar& vars = graph.GetSysVars();
  if (!filer.GetFilePath().empty()) {
    vars.SetDwgName(filer.GetFileName());
    vars.SetDwgPrefix(PathDirectory(filer.GetFilePath()));
  }
  vars.dwgtitled = 1;
  return FcDxfReadResult::kDone;
}

// A draw-order table comes after the entities it names, so it is rid of
// the handles of entities not read only once the file is read, as a DWG
// reader rids it after the block's entities.
void CleanSortEntsTables(FcGraph& graph) {
  FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) blocks.GetAt(i)->CleanSortEntsTable();
}

}  // namespace

std::size_t ReadAheadStepsOnThisThread() { return readAheadSteps; }

std::vector<std::string_view> DxfTableKinds() {
  std::vector<std::string_view> names;
  for (const KnownTable& table : kKnownTables) names.push_back(table.name);
  return names;
}

void EmptyGraphForReading(FcGraph& graph) {
  // A new drawing's contents first: that empties the entities and leaves
  // every current-record pointer valid.
  graph.InitDefaults();
  graph.SetCurrentBlock(nullptr);
  graph.SetCurrentEntitySet(nullptr);
  graph.GetBlockList().RemoveAll();
  graph.GetNamedObjects().RemoveAll();
  graph.GetLinetypeList().RemoveAll();
  graph.GetLayerList().RemoveAll();
  if (FcLayer* zero = graph.FindOrCreateLayer("0")) zero->SetHandle(0);
  graph.SetCurrentLayer("0");
  graph.GetTextStyleList().RemoveAll();
  if (FcTextStyle* standard = graph.FindOrCreateTextStyle("standard")) standard->SetHandle(0);
  graph.SetCurrentTextStyle("standard");
  graph.GetDimStyleList().RemoveAll();
  graph.GetViewList().RemoveAll();
  graph.GetAppIdList().RemoveAll();
  for (FcObject* control :
       {static_cast<FcObject*>(&graph.GetBlockList()), static_cast<FcObject*>(&graph.GetLayerList()),
        static_cast<FcObject*>(&graph.GetLinetypeList()), static_cast<FcObject*>(&graph.GetTextStyleList()),
        static_cast<FcObject*>(&graph.GetDimStyleList()), static_cast<FcObject*>(&graph.GetViewportList()),
        static_cast<FcObject*>(&graph.GetViewportList().GetActive()), static_cast<FcObject*>(&graph.GetUcsList()),
        static_cast<FcObject*>(&graph.GetAppIdList()), static_cast<FcObject*>(&graph.GetViewList()),
        static_cast<FcObject*>(&graph.GetViewHeaderCtrl()), static_cast<FcObject*>(&graph.GetNamedObjects())}) {
    control->SetHandle(0);
  }
  graph.GetHandleSeed() = 0;
  // The DWG header names its records afresh; a header before it named
  // another file's.
  graph.GetSysVars().HeaderHandles = {};
}

FcDxfReadResult ReadDxf(FcGraph& graph, FcFiler& filer, FcSkippedRecords* skippedByKind) {
  // Counted whether the caller asks or not: the drawing keeps the count.
  FcSkippedRecords counted;
  FcSkippedRecords* skipped = &counted;
  if (HasOneByteGroupCodes(filer)) {
    PrintMessage(kDxfOtherReleaseMessage);
    return FcDxfReadResult::kOtherRelease;
  }
  SkipByteOrderMark(filer);
  EmptyGraphForReading(graph);
  const bool textsInUtf8 = TextsInUtf8(filer);
  TranscodeTextsFromHere(graph, filer, textsInUtf8);
  CreatedAfterReading created;
  bool sectionRead = false;
  bool entitiesMade = false;
  bool tablesRead = false;
  std::int64_t tablesReadAhead = -1;
  for (;;) {
    std::string name;
    bool eofMissing = false;
    if (!ReadSectionStart(filer, name, eofMissing, skipped)) return FcDxfReadResult::kNoEof;
    // Everything up to the end of the data was read; some writers stop
    // there.
    if (eofMissing) filer.CountRepair("EOF");
    if (!EqualsNoCase(name, "EOF")) sectionRead = true;
    if (EqualsNoCase(name, "HEADER")) {
      const std::string release = PeekHeaderText(filer, "$ACADVER", 1);
      // The header's own names and texts are in its code page, which may
      // come after them.
      const std::string codePage = PeekHeaderText(filer, "$DWGCODEPAGE", 3);
      if (!codePage.empty()) {
        graph.GetSysVars().SetCodePage(CodePageFromName(codePage));
        TranscodeTextsFromHere(graph, filer, textsInUtf8);
      }
      if (ReadDxfHeader(graph.GetSysVars(), filer) != 0) return FcDxfReadResult::kHeaderFailed;
      TranscodeTextsFromHere(graph, filer, textsInUtf8);
      // A header that names no release (simple writers give a few
      // variables, or none) leaves it to the records, read as those of a
      // file without a header are.
      if (!release.empty() && !IsReadableRelease(release)) {
        PrintMessage(kDxfOtherReleaseMessage);
        return FcDxfReadResult::kOtherRelease;
      }
    } else if (EqualsNoCase(name, "CLASSES")) {
      if (graph.GetClassList().ReadDxf(filer) != 0) return FcDxfReadResult::kSectionFailed;
    } else if (EqualsNoCase(name, "TABLES")) {
      if (filer.GetFile()->GetPosition() == tablesReadAhead) {
        if (!SkipPast(filer, "ENDSEC")) return FcDxfReadResult::kSkipFailed;
        continue;
      }
      // Blocks and entities hold their layers and linetypes by pointer: a
      // second table read after them would pull those records away.
      if (entitiesMade || !ReadDxfTables(graph, filer)) return FcDxfReadResult::kSectionFailed;
      tablesRead = true;
    } else if (EqualsNoCase(name, "BLOCKS") || EqualsNoCase(name, "ENTITIES")) {
      if (!tablesRead && !entitiesMade && !ReadLaterTables(graph, filer, tablesReadAhead)) {
        return FcDxfReadResult::kSectionFailed;
      }
      entitiesMade = true;
      const bool blocks = EqualsNoCase(name, "BLOCKS");
      const FcDxfReadResult result = blocks ? ReadBlocksSection(graph, filer, created, skipped)
                                : ReadEntitiesSection(graph, filer, created, skipped);
      if (result != FcDxfReadResult::kDone) return result;
    } else if (EqualsNoCase(name, "OBJECTS")) {
      if (!ReadObjects(graph, filer, skipped)) return FcDxfReadResult::kSectionFailed;
    } else if (EqualsNoCase(name, "EOF")) {
      // A file of sections but no ENTITIES (a header, a library of blocks)
      // is a drawing with nothing in model space; one of no section at all
      // is no drawing.
      if (!sectionRead) return FcDxfReadResult::kNoSections;
      CreateMissingDefaults(graph, created, true);
      CountMadeDefaults(graph, created, filer);
      WalkedEntities walked;
      AssignMissingHandles(graph, filer, created, walked);
      GiveBlocksNamesOfTheirOwn(graph, filer);
      const FcDxfReadResult result = FinishReading(graph, filer, walked);
      if (result != FcDxfReadResult::kDone) return result;
      // Once every handle of the file is known, so that no fit point takes
      // one of them.
      for (FcPolyline* polyline : walked.awaitingFit) polyline->EnsureFit(&graph);
      // The entity readers count what they pass over by itself, such as
      // entities of paper space, in the filer.
      for (const auto& [kind, count] : filer.GetSkippedByKind()) counted[kind] += count;
      CleanSortEntsTables(graph);
      if (skippedByKind != nullptr) *skippedByKind = counted;
      graph.SetSkippedRecords(std::move(counted));
      graph.SetRepairedValues(filer.GetRepairedByKind());
      TakeTextCodePageOnRead(graph);
      return FcDxfReadResult::kDone;
    } else if (!SkipPast(filer, "ENDSEC")) {
      return FcDxfReadResult::kSkipFailed;
    }
  }
}

std::size_t ObjectOwnersAskedOnThisThread() { return ownersAsked; }
