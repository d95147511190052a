#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/dictionary.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "database/ucs.h"
#include "files/drawing_file.h"
#include "filers/dwg_sections.h"
#include "filers/filer_dwg.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/library_reading.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace {

// Lends an owner the handle of another object as its extension dictionary
// and writes no record of its own: in the file the owner then names
// whatever record carries that handle, as a damaged file may.
class BorrowedHandle final : public FcDictionary {
 public:
  explicit BorrowedHandle(FcHandle handle) { SetHandle(handle); }
  int WriteDwg(FcFilerDwg&) override { return kFcStatusOk; }
};

using Find = std::function<FcObject*(FcGraph&)>;

FcObject* Walls(FcGraph& graph) { return graph.GetLayerList().FindByName("Walls"); }
FcDictionary* WallsDictionary(FcGraph& graph) { return Walls(graph)->GetExtDictionary(); }

// The handles that the object map of a saved DWG file lists more than once;
// the writer writes a record for every object the drawing holds.
std::vector<FcHandle> RepeatedHandles(const std::string& path) {
  FcFilerDwg filer;
  filer.AttachFile(std::make_unique<FcFile>(ReadFileBytes(path)), FcFileKind::kDwg);
  FcDwgSections sections;
  if (ReadDwgVersion(filer, sections) != FcDwgVersionResult::kRead || !ReadSectionLocators(filer, sections) ||
      !ReadObjectMap(filer, sections)) {
    ADD_FAILURE() << "no object map in " << path;
    return {};
  }
  std::vector<FcHandle> repeated;
  const std::vector<FcObjectMapEntry>& entries = filer.GetObjectMap().Entries();
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].handle == entries[i - 1].handle) repeated.push_back(entries[i].handle);
  }
  return repeated;
}

struct OwnerCase {
  const char* name;
  Find owner;
  // The handle the owner's record names as its dictionary.
  std::function<FcHandle(FcGraph&)> target;
  // Whether the owner, read before the target's other holder, keeps it.
  bool ownerKeeps;
  FcSkippedRecords repaired;
};

// A damaged file names one dictionary (or another object the drawing
// holds) as the extension dictionary of a second owner. Read, the object
// stays with the owner read first, the other drops the handle and the drop
// is counted; no two objects share a handle, so the drawing saves as DWG
// and DXF and both open to the same drawing.
TEST(SharedExtensionDictionaryTest, ObjectNamedByTwoOwnersIsReadForTheFirstAlone) {
  FcGraph base;
  FillTestDrawing(base);
  auto* own = new FcDictionary;
  base.TakeHandle(*own);
  auto* notes = new FcDictionary;
  base.TakeHandle(*notes);
  own->SetAt("KOVRA_NOTES", notes);
  Walls(base)->SetExtDictionary(own);
  const FcHandle wallsDictionary = own->GetHandle();
  const FcHandle namedObjects = base.GetNamedObjects().GetHandle();
  const FcHandle line = AddTestLine(base, {0, 0}, {4, 3})->GetHandle();

  const Find ucs = [](FcGraph& g) -> FcObject* { return g.GetUcsList().FindByName("Turned"); };
  const Find linetype = [](FcGraph& g) -> FcObject* { return g.GetLinetypeList().FindByName("Dashed"); };
  const Find textStyle = [](FcGraph& g) -> FcObject* { return g.GetTextStyleList().Find("Notes"); };
  const Find theLine = [line](FcGraph& g) -> FcObject* { return g.GetCurrentEntitySet()->FindByHandle(line); };
  const auto groups = [](FcGraph& g) { return g.GetNamedObjects().GetAt("ACAD_GROUP")->GetHandle(); };
  const OwnerCase cases[] = {
      {"a UCS names the layer's dictionary",
       ucs,
       [](FcGraph& g) { return WallsDictionary(g)->GetHandle(); },
       false,
       {{"UCS", 1}}},
      {"a line names the layer's dictionary",
       theLine,
       [](FcGraph& g) { return WallsDictionary(g)->GetHandle(); },
       false,
       {{"LINE", 1}}},
      {"a UCS names an entry of the layer's dictionary",
       ucs,
       [](FcGraph& g) { return WallsDictionary(g)->GetAt("KOVRA_NOTES")->GetHandle(); },
       false,
       {{"UCS", 1}}},
      {"a linetype names the named-object dictionary",
       linetype,
       [](FcGraph& g) { return g.GetNamedObjects().GetHandle(); },
       false,
       {{"LTYPE", 1}}},
      {"a line names the named-object dictionary",
       theLine,
       [](FcGraph& g) { return g.GetNamedObjects().GetHandle(); },
       false,
       {{"LINE", 1}}},
      {"a line names the group dictionary", theLine, groups, false, {{"LINE", 1}}},
      {"a text style, read before the named objects, names the group dictionary, made again",
       textStyle,
       groups,
       true,
       {{"DICTIONARY", 2}}},
      // The style is no dictionary: the text style's failed read leaves it
      // to the named objects, which are read later.
      {"a text style names a multiline style",
       textStyle,
       [](FcGraph& g) {
         return static_cast<FcDictionary*>(g.GetNamedObjects().GetAt("ACAD_MLINESTYLE"))->GetAt("Double")->GetHandle();
       },
       false,
       {{"STYLE", 1}}},
      {"a line names itself", theLine, [line](FcGraph&) { return line; }, false, {{"LINE", 1}}},
      {"a line names a layer", theLine, [](FcGraph& g) { return Walls(g)->GetHandle(); }, false, {{"LINE", 1}}},
  };
  const TempDir dir;
  for (const OwnerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string damaged = dir.path() + "damaged.dwg";
    {
      FcGraph graph;
      ASSERT_EQ(SaveDrawing(base, damaged, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
      ASSERT_EQ(OpenDrawing(graph, damaged, false, nullptr), FcOpenResult::kDone);
      c.owner(graph)->SetExtDictionary(new BorrowedHandle(c.target(graph)));
      ASSERT_EQ(SaveDrawing(graph, damaged, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
    }

    FcGraph read;
    ASSERT_EQ(OpenDrawing(read, damaged, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(read.GetRepairedValues(), c.repaired);
    const FcObject* owner = c.owner(read);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->GetExtDictionary() != nullptr, c.ownerKeeps);
    if (!c.ownerKeeps) {
      EXPECT_EQ(owner->GetExtDictionaryHandle(), 0u);
    }
    ASSERT_NE(WallsDictionary(read), nullptr);
    EXPECT_EQ(WallsDictionary(read)->GetHandle(), wallsDictionary);
    EXPECT_NE(dynamic_cast<const FcDictionary*>(WallsDictionary(read)->GetAt("KOVRA_NOTES")), nullptr);
    EXPECT_EQ(read.GetNamedObjects().GetHandle(), namedObjects);
    EXPECT_NE(dynamic_cast<const FcDictionary*>(read.GetNamedObjects().GetAt("ACAD_GROUP")), nullptr);

    const std::string dwg = dir.path() + "saved.dwg";
    const std::string dxf = dir.path() + "saved.dxf";
    ASSERT_EQ(SaveDrawing(read, dwg, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
    ASSERT_EQ(SaveDrawing(read, dxf, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    EXPECT_EQ(RepeatedHandles(dwg), std::vector<FcHandle>{});
    EXPECT_EQ(AuditErrors(dxf), "");
    FcGraph fromDwg;
    FcGraph fromDxf;
    ASSERT_EQ(OpenDrawing(fromDwg, dwg, false, nullptr), FcOpenResult::kDone);
    ASSERT_EQ(OpenDrawing(fromDxf, dxf, false, nullptr), FcOpenResult::kDone);
    EXPECT_TRUE(fromDwg.GetRepairedValues().empty());
    EXPECT_TRUE(fromDxf.GetRepairedValues().empty());
    const std::string expected = AsciiDxfWithoutSeed(read);
    EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(fromDwg), expected), "");
    EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(fromDxf), expected), "");
  }
}

// A record that writes nothing of its own under another record's handle:
// the table's control object then lists that handle twice, as a damaged
// file may.
template <typename Record>
class RepeatedEntry final : public Record {
 public:
  RepeatedEntry(FcHandle handle, std::string_view name) {
    this->SetHandle(handle);
    this->SetName(name);
  }
  int WriteDwg(FcFilerDwg&) override { return kFcStatusOk; }
};

// Read, the record listed twice is made once and the repeat is counted, so
// no two records share a handle and the drawing saves as it opened.
TEST(SharedExtensionDictionaryTest, RecordListedTwiceByItsTableIsReadOnce) {
  FcGraph base;
  FillTestDrawing(base);
  const int layers = base.GetLayerList().GetCount();
  const int linetypes = base.GetLinetypeList().GetCount();
  const int textStyles = base.GetTextStyleList().GetCount();
  base.GetLayerList().Add(std::make_unique<RepeatedEntry<FcLayer>>(Walls(base)->GetHandle(), "Ghost"));
  base.GetLinetypeList().Add(
      std::make_unique<RepeatedEntry<FcLineType>>(base.GetLinetypeList().FindByName("Dashed")->GetHandle(), "Ghost"));
  base.GetTextStyleList().Add(
      std::make_unique<RepeatedEntry<FcTextStyle>>(base.GetTextStyleList().Find("Notes")->GetHandle(), "Ghost"));
  const TempDir dir;
  const std::string damaged = dir.path() + "damaged.dwg";
  ASSERT_EQ(SaveDrawing(base, damaged, FcFileKind::kDwg, false, false), FcSaveResult::kDone);

  FcGraph read;
  ASSERT_EQ(OpenDrawing(read, damaged, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(read.GetRepairedValues(), (FcSkippedRecords{{"LAYER", 1}, {"LTYPE", 1}, {"STYLE", 1}}));
  EXPECT_EQ(read.GetLayerList().GetCount(), layers);
  EXPECT_EQ(read.GetLinetypeList().GetCount(), linetypes);
  EXPECT_EQ(read.GetTextStyleList().GetCount(), textStyles);
  const std::string dwg = dir.path() + "saved.dwg";
  ASSERT_EQ(SaveDrawing(read, dwg, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  EXPECT_EQ(RepeatedHandles(dwg), std::vector<FcHandle>{});
  FcGraph again;
  ASSERT_EQ(OpenDrawing(again, dwg, false, nullptr), FcOpenResult::kDone);
  EXPECT_TRUE(again.GetRepairedValues().empty());
  EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(again), AsciiDxfWithoutSeed(read)), "");
}

}  // namespace
