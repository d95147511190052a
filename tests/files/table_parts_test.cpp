#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/block.h"
#include "database/graph.h"
#include "database/view.h"
#include "files/drawing_file.h"
#include "files/dxf_file_reader.h"
#include "tests/support/draw_order_pairs.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/dxf_table_text.h"

// Every table the reader knows, given as other writers give it: its head
// with or without its handle and its subclass marker, and its records in
// one, two or three parts, the current record in each part in turn, in
// ASCII and in binary DXF. Each such file opens and saves as the file of
// one part under a full head does, record by record: no record is made or
// lost, none takes another handle, and the data of every head and record
// stays. A head that gives no handle takes one of its own, the one handle
// the file did not give.

namespace {

// Every table holds three records or more, the current one not first
// where the table has one, and the data of an application on its head and
// on one of its records.
void FillTables(FcGraph& graph) {
  FcAppID* tagged = graph.AddAppId("KOVRA_TEST");
  graph.AddAppId("SECOND");
  FcLineType* dashed = graph.GetOrCreateLinetype("Dashed");
  dashed->SetDescription("__ __ __");
  dashed->SetPattern("A,.5,-.25");
  graph.GetOrCreateLinetype("Dotted")->SetPattern("A,0,-.25");
  for (const char* name : {"Walls", "Edges", "Notes"}) graph.FindOrCreateLayer(name)->SetLinetypeHandle(dashed->GetHandle());
  graph.FindOrCreateTextStyle("Notes");
  graph.FindOrCreateTextStyle("Titles");
  graph.NewDimStyle("Plans");
  graph.NewDimStyle("Sections");
  for (const char* name : {"Front", "Side", "Top"}) graph.TakeHandle(*graph.GetViewList().AddNamed(name));
  for (const char* name : {"Turned", "Moved", "Lifted"}) {
    graph.MoveUcsOrigin(2, 3);
    graph.RotateUcs(0.5);
    if (FcUCS* ucs = graph.SaveNamedUcs(name)) graph.TakeHandle(*ucs);
  }
  for (const char* name : {"Door", "Window"}) graph.GetBlockList().AddNew()->SetName(name);
  graph.SetCurrentLayer("Walls");
  graph.SetCurrentTextStyle("Notes");
  graph.SetCurrentDimStyle("Plans");
  graph.GetSysVars().celtype = "Dashed";
  AddTestLine(graph, {0, 0}, {10, 5});

  int number = 0;
  const auto tag = [&](FcObject& object) {
    object.GetXdata().GetForApp(tagged)->SetChain(BuildResBufList(1000, "held", 1070, ++number, 0));
  };
  for (FcObject* table :
       {static_cast<FcObject*>(&graph.GetViewportList()), static_cast<FcObject*>(&graph.GetLinetypeList()),
        static_cast<FcObject*>(&graph.GetLayerList()), static_cast<FcObject*>(&graph.GetTextStyleList()),
        static_cast<FcObject*>(&graph.GetViewList()), static_cast<FcObject*>(&graph.GetUcsList()),
        static_cast<FcObject*>(&graph.GetAppIdList()), static_cast<FcObject*>(&graph.GetDimStyleList()),
        static_cast<FcObject*>(&graph.GetBlockList())}) {
    tag(*table);
  }
  tag(graph.GetViewportList().GetActive());
  tag(*dashed);
  tag(*graph.GetLayerList().FindByName("Edges"));
  tag(*graph.GetTextStyleList().Find("Titles"));
  tag(*graph.GetViewList().FindByName("Side"));
  tag(*graph.GetUcsList().GetAt(1));
  tag(*graph.GetAppIdList().GetAt(graph.GetAppIdList().GetCount() - 1));
  tag(*graph.GetDimStyleList().GetAt(graph.GetDimStyleList().GetCount() - 1));
  tag(*graph.GetBlockList().FindByName("Door"));
}

// The record a table's current one is, by the name the file spells.
std::optional<std::string> CurrentRecordOf(std::string_view table, const FcGraph& graph) {
  const FcSystemVar& variables = graph.GetSysVars();
  const std::map<std::string_view, std::string> current = {
      {"VPORT", "*Active"},           {"LTYPE", variables.celtype.str()},       {"LAYER", variables.clayer.str()},
      {"STYLE", variables.textstyle.str()}, {"DIMSTYLE", variables.dimstyle.str()}, {"BLOCK_RECORD", "*Model_Space"}};
  const auto found = current.find(table);
  if (found == current.end()) return std::nullopt;
  return found->second;
}

struct HeadCase {
  const char* name;
  HeadForm form;
};

constexpr HeadCase kHeadForms[] = {{"full head", HeadForm::kFull},
                                   {"head without handle", HeadForm::kWithoutHandle},
                                   {"head without marker", HeadForm::kWithoutMarker},
                                   {"bare head", HeadForm::kBare}};

// Where each part after the first starts, in a table of count records cut
// into parts, the record at pivot falling in the part inPart: the records
// before it go as evenly as they can to the parts before, those after it
// to the parts after. A part may be left with no record.
std::vector<std::size_t> PartStarts(std::size_t count, int parts, std::size_t pivot, int inPart) {
  std::vector<std::size_t> starts;
  for (int i = 1; i < inPart; ++i) {
    starts.push_back(pivot * static_cast<std::size_t>(i) / static_cast<std::size_t>(inPart - 1));
  }
  const std::size_t after = count - pivot - 1;
  const int partsAfter = parts - inPart;
  for (int i = 0; i < partsAfter; ++i) {
    starts.push_back(pivot + 1 + after * static_cast<std::size_t>(i) / static_cast<std::size_t>(partsAfter));
  }
  return starts;
}

// The file around one of its tables, each piece encoded once: what comes
// before and after the table, and each of its records.
struct TableInFile {
  FileTable table;
  std::string before;
  std::string after;
  std::vector<std::string> records;
};

TableInFile TableInFileOf(const DxfGroupText& groups, std::string_view name, FcFileKind kind) {
  TableInFile file;
  std::size_t first = 0;
  std::size_t last = 0;
  file.table = TableIn(groups, name, first, last);
  const auto from = groups.begin();
  file.before = Encoded(DxfGroupText(from, from + static_cast<std::ptrdiff_t>(first)), kind);
  if (kind == FcFileKind::kBinaryDxf) file.before.insert(0, BinaryDxfSentinel());
  file.after = Encoded(DxfGroupText(from + static_cast<std::ptrdiff_t>(last), groups.end()), kind);
  for (const DxfGroupText& record : file.table.records) file.records.push_back(Encoded(record, kind));
  return file;
}

// The file with the table in the parts that start at the places given,
// each under a head of the form.
std::vector<char> WithTableInParts(const TableInFile& file, HeadForm form, const std::vector<std::size_t>& starts,
                                   FcFileKind kind) {
  std::string bytes = file.before;
  std::size_t from = 0;
  for (std::size_t part = 0; part <= starts.size(); ++part) {
    const std::size_t to = part < starts.size() ? starts[part] : file.records.size();
    bytes += Encoded(PartHead(file.table.head, form, to - from, part == 0), kind);
    for (std::size_t i = from; i < to; ++i) bytes += file.records[i];
    bytes += Encoded({{"0", "ENDTAB"}}, kind);
    from = to;
  }
  bytes += file.after;
  return std::vector<char>(bytes.begin(), bytes.end());
}

// The handle the saved text gives the table of the name.
std::string TableHandleIn(const std::string& text, std::string_view name) {
  const std::string head = "TABLE\r\n 2\r\n" + std::string(name) + "\r\n 5\r\n";
  const std::size_t at = text.find(head);
  if (at == std::string::npos) return {};
  const std::size_t value = at + head.size();
  return text.substr(value, text.find('\r', value) - value);
}

bool IsHandleCode(int code) {
  return code == 5 || code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 1005;
}

// The saved text with each group that names the handle the table took
// naming the one it had in the file of one part instead.
std::string WithTableHandle(const std::string& text, const std::string& taken, const std::string& canonical) {
  std::string replaced;
  replaced.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t codeEnd = text.find("\r\n", at);
    const std::size_t valueEnd = codeEnd == std::string::npos ? codeEnd : text.find("\r\n", codeEnd + 2);
    if (valueEnd == std::string::npos) return replaced + text.substr(at);
    const std::string_view value(text.data() + codeEnd + 2, valueEnd - codeEnd - 2);
    const bool names = value == taken && IsHandleCode(std::stoi(text.substr(at, codeEnd - at)));
    replaced.append(text, at, codeEnd + 2 - at);
    replaced += names ? std::string_view(canonical) : value;
    replaced += "\r\n";
    at = valueEnd + 2;
  }
  return replaced;
}

// The index of the table's current record, or of its first where it has
// none.
std::optional<std::size_t> PivotOf(const FileTable& table, const std::optional<std::string>& current) {
  if (!current) return 0;
  for (std::size_t i = 0; i < table.records.size(); ++i) {
    for (const auto& [code, value] : table.records[i]) {
      if (code == "2" && value == *current) return i;
    }
  }
  return std::nullopt;
}

TEST(TablePartsTest, EveryTableInPartsUnderAnyHeadOpensAsInOnePart) {
  FcGraph drawing;
  FillTables(drawing);
  const DxfGroupText canonical = GroupsOfDxfText(AsciiDxfOf(drawing));
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    const std::string encoding = kind == FcFileKind::kAsciiDxf ? "ASCII " : "binary ";
    for (const std::string_view table : DxfTableKinds()) {
      const TableInFile file = TableInFileOf(canonical, table, kind);
      ASSERT_FALSE(file.records.empty()) << table;
      const std::optional<std::string> current = CurrentRecordOf(table, drawing);
      const std::optional<std::size_t> pivot = PivotOf(file.table, current);
      ASSERT_TRUE(pivot.has_value()) << table << " holds no " << *current;
      const std::optional<Reopened> whole = OpenAndSave(WithTableInParts(file, HeadForm::kFull, {}, kind));
      ASSERT_TRUE(whole.has_value());
      const std::string wholeHandle = TableHandleIn(whole->text, table);
      for (const HeadCase& head : kHeadForms) {
        for (int parts = 1; parts <= 3; ++parts) {
          for (int inPart = 1; inPart <= parts; ++inPart) {
            SCOPED_TRACE(encoding + std::string(table) + ", " + head.name + ", " + std::to_string(parts) +
                         " parts, current or first record in part " + std::to_string(inPart));
            const std::vector<std::size_t> starts = PartStarts(file.records.size(), parts, *pivot, inPart);
            const std::optional<Reopened> read = OpenAndSave(WithTableInParts(file, head.form, starts, kind));
            if (!read) {
              ADD_FAILURE() << "does not open";
              continue;
            }
            EXPECT_EQ(read->skipped, whole->skipped);
            const bool handleGiven = GivesHandle(head.form);
            const std::string saved =
                handleGiven ? read->text : WithTableHandle(read->text, TableHandleIn(read->text, table), wholeHandle);
            EXPECT_EQ(FirstRecordApart(whole->text, saved), "");
            EXPECT_EQ(read->seed, whole->seed + (handleGiven ? 0 : 1));
          }
        }
      }
    }
  }
}

}  // namespace
