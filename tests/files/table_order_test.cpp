#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "files/drawing_file.h"
#include "files/dxf_file_reader.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/dxf_table_text.h"

// Every table the reader knows, whole or in two parts, each placed before
// and after the other tables, in ASCII and in binary DXF. The records of
// one table name records of others: layers their linetypes, a dimension
// style its text style and its arrowhead's block, records their extended
// data's application, a block's entities their layer. The part after the
// first holds the records named. Every such file opens as the file in the
// usual order does, record by record, binding by binding and handle by
// handle, and tells nothing as repaired.

namespace {

void FillNamingTables(FcGraph& graph) {
  FcAppID* application = graph.AddAppId("KOVRA_TEST");
  FcLineType* dashed = graph.GetOrCreateLinetype("Dashed");
  dashed->SetPattern("A,.5,-.25");
  FcLineType* dotted = graph.GetOrCreateLinetype("Dotted");
  dotted->SetPattern("A,0,-.25");
  graph.FindOrCreateLayer("Walls")->SetLinetypeHandle(dashed->GetHandle());
  graph.FindOrCreateLayer("Edges")->SetLinetypeHandle(dotted->GetHandle());
  FcLayer* notes = graph.FindOrCreateLayer("Notes");
  notes->SetLinetypeHandle(dashed->GetHandle());
  notes->GetXdata().GetForApp(application)->SetChain(BuildResBufList(1000, "held", 0));
  graph.FindOrCreateTextStyle("Notes");
  FcTextStyle* titles = graph.FindOrCreateTextStyle("Titles");
  graph.TakeHandle(*graph.GetViewList().AddNamed("Front"));
  graph.MoveUcsOrigin(2, 3);
  if (FcUCS* ucs = graph.SaveNamedUcs("Turned")) graph.TakeHandle(*ucs);
  FcBlock* door = DefineTestBlock(graph, "Door", [](FcGraph& inside) {
    inside.SetCurrentLayer("Edges");
    AddTestLine(inside, {0, 0}, {1, 1});
  });
  FcDimStyle* plans = graph.NewDimStyle("Plans");
  plans->dimtxsty = "Titles";
  plans->dimtxstyHandle = titles->GetHandle();
  plans->dimblk = "Door";
  plans->dimblkHandle = door->GetHandle();
  graph.SetCurrentLayer("Walls");
  graph.SetCurrentTextStyle("Notes");
  graph.SetCurrentDimStyle("Plans");
  graph.GetSysVars().celtype = "Dotted";
  AddTestLine(graph, {0, 0}, {10, 5});
}

// The file's TABLES section taken apart: what stands before its first
// table and after its last, and its tables in file order.
struct TablesOfFile {
  std::string before;
  std::string after;
  std::vector<std::string> names;
  std::vector<FileTable> tables;
};

TablesOfFile TablesOf(const DxfGroupText& groups, FcFileKind kind) {
  TablesOfFile file;
  std::size_t start = groups.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
    if (!IsTextGroup0(groups[i], "TABLE")) continue;
    std::size_t first = 0;
    std::size_t last = 0;
    const std::string name = groups[i + 1].second;
    file.tables.push_back(TableIn(groups, name, first, last));
    file.names.push_back(name);
    start = std::min(start, first);
    end = std::max(end, last);
    i = last - 1;
  }
  const auto from = groups.begin();
  file.before = Encoded(DxfGroupText(from, from + static_cast<std::ptrdiff_t>(start)), kind);
  if (kind == FcFileKind::kBinaryDxf) file.before.insert(0, BinaryDxfSentinel());
  file.after = Encoded(DxfGroupText(from + static_cast<std::ptrdiff_t>(end), groups.end()), kind);
  return file;
}

// One part of a table: its records from first up to (not with) last.
struct TablePart {
  std::size_t table;
  std::size_t first;
  std::size_t last;
};

std::vector<char> FileOfParts(const TablesOfFile& file, const std::vector<TablePart>& parts, FcFileKind kind) {
  std::string bytes = file.before;
  for (const TablePart& part : parts) {
    const FileTable& table = file.tables[part.table];
    bytes += Encoded(PartHead(table.head, HeadForm::kFull, part.last - part.first, part.first == 0), kind);
    for (std::size_t i = part.first; i < part.last; ++i) bytes += Encoded(table.records[i], kind);
    bytes += Encoded({{"0", "ENDTAB"}}, kind);
  }
  bytes += file.after;
  return std::vector<char>(bytes.begin(), bytes.end());
}

// The other tables whole, in file order, with the table's parts at the
// places given among them: places[i] other tables stand before part i.
std::vector<TablePart> Arranged(const TablesOfFile& file, std::size_t table, const std::vector<TablePart>& ownParts,
                                const std::vector<std::size_t>& places) {
  std::vector<TablePart> parts;
  std::size_t others = 0;
  std::size_t next = 0;
  for (std::size_t t = 0; t <= file.tables.size(); ++t) {
    while (next < ownParts.size() && places[next] == others) parts.push_back(ownParts[next++]);
    if (t == file.tables.size()) break;
    if (t == table) continue;
    parts.push_back({t, 0, file.tables[t].records.size()});
    ++others;
  }
  return parts;
}

std::string PlacesText(const TablesOfFile& file, const std::vector<TablePart>& parts) {
  std::string text;
  for (const TablePart& part : parts) {
    text += file.names[part.table];
    if (part.first != 0 || part.last != file.tables[part.table].records.size()) {
      text += "[" + std::to_string(part.first) + "," + std::to_string(part.last) + ")";
    }
    text += " ";
  }
  return text;
}

TEST(TableOrderTest, EveryTableWholeOrInPartsAnywhereOpensAsInTheUsualOrder) {
  FcGraph drawing;
  FillNamingTables(drawing);
  const DxfGroupText groups = GroupsOfDxfText(AsciiDxfOf(drawing));
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(kind == FcFileKind::kAsciiDxf ? "ASCII" : "binary");
    const TablesOfFile file = TablesOf(groups, kind);
    std::vector<TablePart> usual;
    for (std::size_t t = 0; t < file.tables.size(); ++t) usual.push_back({t, 0, file.tables[t].records.size()});
    const std::optional<Reopened> expected = OpenAndSave(FileOfParts(file, usual, kind));
    ASSERT_TRUE(expected.has_value());
    ASSERT_TRUE(expected->repaired.empty());
    const std::size_t others = file.tables.size() - 1;
    for (const std::string_view name : DxfTableKinds()) {
      const auto found = std::find(file.names.begin(), file.names.end(), name);
      ASSERT_NE(found, file.names.end()) << name;
      const auto table = static_cast<std::size_t>(found - file.names.begin());
      const std::size_t count = file.tables[table].records.size();
      std::vector<std::vector<TablePart>> arrangements;
      for (std::size_t place = 0; place <= others; ++place) {
        arrangements.push_back(Arranged(file, table, {{table, 0, count}}, {place}));
      }
      // The records the other tables name were made last: they stand in
      // the second part. The first part of a table of one record is empty.
      const std::vector<TablePart> halves = {{table, 0, count / 2}, {table, count / 2, count}};
      for (const std::size_t first : {table, others}) {
        for (std::size_t second = first; second <= others; ++second) {
          arrangements.push_back(Arranged(file, table, halves, {first, second}));
        }
      }
      for (const std::vector<TablePart>& parts : arrangements) {
        SCOPED_TRACE(PlacesText(file, parts));
        const std::optional<Reopened> read = OpenAndSave(FileOfParts(file, parts, kind));
        if (!read) {
          ADD_FAILURE() << "does not open";
          continue;
        }
        EXPECT_EQ(FirstRecordApart(expected->text, read->text), "");
        EXPECT_EQ(read->seed, expected->seed);
        EXPECT_EQ(read->skipped, expected->skipped);
        EXPECT_TRUE(read->repaired.empty()) << "told as repaired: " << read->repaired.size() << " kinds, first "
                                            << read->repaired.begin()->first;
      }
    }
  }
}

}  // namespace
