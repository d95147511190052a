#pragma once

// What a drawing's save must keep of its records, line by line, and the
// checks that every record names the drawing's own applications and that
// a saved file opens again with the same records.

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/block.h"
#include "database/dictionary.h"
#include "database/dim_style.h"
#include "database/entity.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/owned_objects.h"
#include "database/text_style.h"
#include "files/drawing_file.h"
#include "fuzz/fuzz_session.h"
#include "fuzz/record_names.h"

namespace undo_script {

// The object's handle, the applications its extended data names with the
// number of values of each, and the entries of its extension dictionary,
// each with what it names in turn.
inline std::string ObjectLine(const FcObject& object) {
  std::string line = std::to_string(object.GetHandle());
  const FcExtendDataList& xdata = object.GetXdata();
  for (int i = 0; i < xdata.GetCount(); ++i) {
    const FcExtendData& block = *xdata.GetAt(i);
    int values = 0;
    for (const FcResBuf* item = block.head; item != nullptr; item = item->next) ++values;
    line += " " + (block.application != nullptr ? block.application->GetName() : std::string("?")) + "/" +
            std::to_string(values);
  }
  if (const FcDictionary* owned = object.GetExtDictionary()) {
    line += " {";
    for (int i = 0; i < owned->GetEntryCount(); ++i) {
      const FcDictionaryEntry& entry = owned->GetEntry(i);
      line += " " + entry.name + "=" + (entry.object != nullptr ? ObjectLine(*entry.object) : std::string("-"));
    }
    line += " }";
  }
  return line;
}

template <typename Table>
void AddTableLines(std::vector<std::string>& lines, const char* kind, const Table& table) {
  for (int i = 0; i < table.GetCount(); ++i)
    lines.push_back(kind + (" " + record_names::NameOf(*table.GetAt(i))) + " " + ObjectLine(*table.GetAt(i)));
}

// Every table record, block record and entity, and every entry of the
// named objects, one line each.
inline std::vector<std::string> RecordLines(const FcGraph& graph) {
  std::vector<std::string> lines;
  AddTableLines(lines, "layer", graph.GetLayerList());
  AddTableLines(lines, "linetype", graph.GetLinetypeList());
  AddTableLines(lines, "style", graph.GetTextStyleList());
  AddTableLines(lines, "dimstyle", graph.GetDimStyleList());
  AddTableLines(lines, "application", graph.GetAppIdList());
  const FcBlockList& blocks = graph.GetBlockList();
  for (int b = 0; b < blocks.GetBlockCount(); ++b) {
    const FcBlock& block = *blocks.GetAt(b);
    lines.push_back("block " + block.GetName() + " " + ObjectLine(block));
    for (const FcEntity* entity : block.GetEntities()) lines.push_back("  entity " + ObjectLine(*entity));
  }
  const FcDictionary& named = graph.GetNamedObjects();
  for (int i = 0; i < named.GetEntryCount(); ++i) {
    const FcDictionaryEntry& entry = named.GetEntry(i);
    lines.push_back("named " + entry.name + " " + (entry.object != nullptr ? ObjectLine(*entry.object) : "-"));
  }
  return lines;
}

template <typename Table, typename Visit>
void VisitTable(const Table& table, Visit& visit) {
  for (int i = 0; i < table.GetCount(); ++i) ForEachOwnedObject(*table.GetAt(i), visit);
}

// Every block of extended data of every record, block record, entity and
// named object, and of what each owns, names the record of the drawing's
// APPID table: one of the records a whole-drawing undo replaced is
// deleted with the last undo step that may reach it.
inline void CheckApplications(const FcGraph& graph, const std::string& after) {
  auto visit = [&](const FcObject& object) {
    const FcExtendDataList& xdata = object.GetXdata();
    for (int i = 0; i < xdata.GetCount(); ++i) {
      const FcAppID* application = xdata.GetAt(i)->application;
      if (application != nullptr && graph.GetAppIdList().FindRecordByHandle(application->GetHandle()) != application)
        Fail("extended data names an application the drawing lacks after " + after);
    }
  };
  VisitTable(graph.GetLayerList(), visit);
  VisitTable(graph.GetLinetypeList(), visit);
  VisitTable(graph.GetTextStyleList(), visit);
  VisitTable(graph.GetDimStyleList(), visit);
  VisitTable(graph.GetAppIdList(), visit);
  const FcBlockList& blocks = graph.GetBlockList();
  for (int b = 0; b < blocks.GetBlockCount(); ++b) {
    ForEachOwnedObject(*blocks.GetAt(b), visit);
    for (const FcEntity* entity : blocks.GetAt(b)->GetEntities()) ForEachOwnedObject(*entity, visit);
  }
  ForEachOwnedObject(graph.GetNamedObjects(), visit);
}

// The drawing saves as the kind and opens again with the same records.
inline void CheckSavedRecords(FcGraph& graph, FcFileKind kind, const char* extension, const std::string& after) {
  FcGraph again;
  SaveAndOpenAgain(graph, kind, extension, after, again);
  // A DWG file keeps the linetypes ByBlock and ByLayer in an order of its
  // own: the records count, not where they stand.
  std::vector<std::string> saved = RecordLines(graph);
  std::vector<std::string> opened = RecordLines(again);
  std::sort(saved.begin(), saved.end());
  std::sort(opened.begin(), opened.end());
  std::vector<std::string> lost;
  std::set_difference(saved.begin(), saved.end(), opened.begin(), opened.end(), std::back_inserter(lost));
  std::vector<std::string> gained;
  std::set_difference(opened.begin(), opened.end(), saved.begin(), saved.end(), std::back_inserter(gained));
  if (!lost.empty() || !gained.empty())
    Fail(std::string("the ") + extension + " saved after " + after + " opens without " +
         (lost.empty() ? "-" : lost.front()) + " and with " + (gained.empty() ? "-" : gained.front()));
}

}  // namespace undo_script
