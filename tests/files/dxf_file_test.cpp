/*
 * Tests reading and writing drawings as ASCII and binary DXF. Most cases build a file's text from
 * group pairs, open it into an FcGraph through OpenText or OpenDrawingFromMemory, and look at the
 * layers, blocks, entities and dictionaries that come out. Round trips write a graph out, read it
 * back and compare both as ASCII DXF text, so binary files are held to the same measure. Two tests
 * hand written files to ezdxf, so that writer and reader cannot merely agree on the same mistake.
 * The groups kHeaderR14, kOneLine and kCrLfEof are shared by many cases, and some rely on their
 * exact handle and layer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "files/drawing_file.h"
#include "files/dxf_file_reader.h"
#include "filers/filer.h"
#include "platform/recording_frame_link.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/open_text.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

// The iterators run over the string's full length, so the NUL bytes of a binary DXF are copied
// too; going through a C string would stop at the first of them.
std::vector<char> BytesOf(const std::string& text) { return std::vector<char>(text.begin(), text.end()); }

// The DXF reader's own result for the text, ASCII or binary, read into a
// drawing of its own.
FcDxfReadResult ReadText(const std::string& text) {
  // The length is given because the sentinel ends in a NUL that belongs to it: 18 letters and
  // blanks, CR, LF, 1A and 00 make 22 bytes. Built from the bare literal, the string would lose
  // that last byte.
  const std::string sentinel("AutoCAD Binary DXF\r\n\x1A\0", 22);
  // A text shorter than the sentinel, even an empty one, compares as unequal and is read as ASCII.
  const bool binary = text.compare(0, sentinel.size(), sentinel) == 0;
  FcGraph graph;
  FcFiler filer;
  filer.AttachFile(std::make_unique<FcFile>(BytesOf(text)), binary ? FcFileKind::kBinaryDxf : FcFileKind::kAsciiDxf);
  filer.SetGraph(&graph);
  // The reading starts at the first group, so a binary file's filer is first moved past its 22
  // sentinel bytes. ASCII text has no such prefix and is read from the start.
  if (binary) filer.Seek(static_cast<std::int64_t>(sentinel.size()), FcSeekOrigin::kBegin);
  return ReadDxf(graph, filer, nullptr);
}

TEST(DxfFileTest, DrawingsReadBackWithEveryRecordAndEntityEqual) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    for (const bool filled : {false, true}) {
      SCOPED_TRACE(std::string(kind == FcFileKind::kAsciiDxf ? "ASCII" : "binary") +
                   (filled ? ", with contents" : ", new drawing"));
      FcGraph original;
      if (filled) {
        FillTestDrawing(original);
        // Pins what the test drawing holds. If a kind of entity dropped out of FillTestDrawing,
        // the round trip below would still pass while testing less.
        EXPECT_EQ(EntitiesByKind(original), "3DFACE:2 ARC:2 CIRCLE:2 IMAGE:2 LINE:4 POINT:2 RAY:2 SOLID:2 TRACE:2 XLINE:2 ");
      }
      // The expected text is ASCII for both kinds, so a binary round trip is compared through the
      // same writer. The seed is left out of the text and compared by itself further down.
      const std::string expected = AsciiDxfWithoutSeed(original);

      FcGraph copy;
      // Starts at 1 so that the check for 0 also shows that opening sets the value, rather than
      // leaving it as it was.
      std::uint8_t skipped = 1;
      ASSERT_EQ(OpenDrawingFromMemory(copy, DxfBytesOf(original, kind), &skipped), FcOpenResult::kDone);
      EXPECT_EQ(skipped, 0);
      EXPECT_EQ(copy.GetFileKind(), kind);
      EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(copy), expected), "");
      EXPECT_EQ(RecordCounts(copy), RecordCounts(original));
      // Reading takes no handle the file did not need: the seed is the file's.
      EXPECT_EQ(copy.GetHandleSeed(), original.GetHandleSeed());
      EXPECT_EQ(copy.GetCurrentLayer()->GetName(), original.GetCurrentLayer()->GetName());
      EXPECT_EQ(copy.GetCurrentBlock(), copy.GetBlockList().FindByName("*Model_Space"));
    }
  }
}

// A damaged file may mark a space as another drawing's; the space keeps
// its entities and is written as the drawing's own.
TEST(DxfFileTest, SpacesMarkedExternalAreWrittenAsTheDrawingsOwn) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(kind == FcFileKind::kAsciiDxf ? "ASCII" : "binary");
    FcGraph original;
    FillTestDrawing(original);
    FcBlockList& blocks = original.GetBlockList();
    // The flags are set on the graph before it is written, so the copy shows what writing and
    // reading make of them together.
    for (const char* name : {"*Model_Space", "*Paper_Space"}) blocks.FindByName(name)->SetFlags(kBlockExternal);
    FcGraph copy;
    std::uint8_t skipped = 0;
    ASSERT_EQ(OpenDrawingFromMemory(copy, DxfBytesOf(original, kind), &skipped), FcOpenResult::kDone);
    for (const char* name : {"*Model_Space", "*Paper_Space"}) {
      // The mask covers all three flags that tie a block to another drawing, not just the one set
      // above; other flags of the space are left unchecked.
      EXPECT_EQ(
          copy.GetBlockList().FindByName(name)->GetFlags() & (kBlockExternal | kBlockOverlaid | kBlockXrefDependent), 0)
          << name;
    }
    EXPECT_EQ(EntitiesByKind(copy), EntitiesByKind(original));
  }
}

TEST(DxfFileTest, WrittenFilePassesTheIndependentAudit) {
  TempDir dir;
  FcGraph graph;
  FillTestDrawing(graph);
  const std::string path = dir.path() + "audit.dxf";
  // WriteDxf is given no file kind in the call, so the kind is set on the graph beforehand.
  graph.SetFileKind(FcFileKind::kAsciiDxf);
  ASSERT_EQ(WriteDxf(graph, path, true), FcSaveResult::kDone);

  // The script exits with 1 when the audit finds errors, and a file that ezdxf cannot read at all
  // ends it with an exception, which is a nonzero status too. The printed messages land in the
  // output shown on failure.
  const CommandResult run = RunPython("import sys, ezdxf; doc = ezdxf.readfile(sys.argv[1]); "
                                 "auditor = doc.audit(); [print(e.message) for e in auditor.errors]; "
                                 "sys.exit(1 if auditor.has_errors else 0)",
                                 path);
  EXPECT_EQ(run.status, 0) << run.output;
}

// The release is in lower case, so each test that opens this header successfully also shows that
// the letter case of the release does not matter.
const std::string kHeaderR14 =
    CrLfGroups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "ac1014"}, {0, "ENDSEC"}});
// The line has handle 2A and lies on layer Survey, which no table here defines. The test of
// missing defaults needs that layer undefined, and the test of bad files gives a table the same
// handle 2A, so changing either value changes what those tests show.
const std::string kOneLine = CrLfGroups({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {5, "2A"}, {100, "AcDbEntity"},
                                     {8, "Survey"}, {100, "AcDbLine"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"},
                                     {0, "ENDSEC"}});
const std::string kCrLfEof = CrLfGroups({{0, "EOF"}});

// Readers place and scale a drawing by its header: the extents it covers,
// its limits, and the units and measurement system its file gave, which a
// DWG save keeps too.
TEST(DxfFileTest, HeaderTellsWhereAndInWhatUnitsTheDrawingLies) {
  // No $LIMMIN and no extents are given: the lower limits are expected as zeros, and the extents
  // can only come from the entities.
  const std::string units = CrLfGroups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$INSUNITS"},
                                         {70, "1"}, {9, "$MEASUREMENT"}, {70, "0"}, {9, "$LIMMAX"}, {10, "17"},
                                         {20, "11"}, {0, "ENDSEC"}});
  // The lines run from (-3, 2) to (40, 25) and from (5, -7) to (6, 8). The lowest x, -3, is the
  // first line's and the lowest y, -7, the second's, so the expected box of (-3, -7) to (40, 25)
  // needs both lines.
  const std::string lines = CrLfGroups({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "0"}, {10, "-3"}, {20, "2"},
                                        {11, "40"}, {21, "25"}, {0, "LINE"}, {8, "0"}, {10, "5"}, {20, "-7"}, {11, "6"},
                                        {21, "8"}, {0, "ENDSEC"}});
  FcGraph opened;
  ASSERT_EQ(OpenText(opened, units + lines + kCrLfEof), FcOpenResult::kDone);
  opened.Regen();

  TempDir dir;
  const std::string dxf = dir.path() + "units.dxf";
  opened.SetFileKind(FcFileKind::kAsciiDxf);
  ASSERT_EQ(WriteDxf(opened, dxf, false), FcSaveResult::kDone);
  // The backslash before each dollar sign keeps the shell from expanding the name as a variable;
  // Python gets the plain header name. Rounding to six places keeps the printed text stable.
  const CommandResult header = RunPython(
      "import sys, ezdxf; h = ezdxf.readfile(sys.argv[1]).header; "
      "print(*[round(v, 6) for v in (*h['\\$EXTMIN'], *h['\\$EXTMAX'], *h['\\$LIMMIN'], *h['\\$LIMMAX'])], "
      "h['\\$INSUNITS'], h['\\$MEASUREMENT'])",
      dxf);
  ASSERT_EQ(header.status, 0) << header.output;
  // Three numbers each for the lowest and highest corner, two each for the lower and upper limits,
  // then the units and the measurement system, both as the file gave them.
  EXPECT_EQ(header.output, "-3.0 -7.0 0.0 40.0 25.0 0.0 0.0 0.0 17.0 11.0 1 0\n");

  const std::string dwg = dir.path() + "units.dwg";
  ASSERT_EQ(SaveDrawing(opened, dwg, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  FcGraph reopened;
  std::uint8_t skipped = 0;
  ASSERT_EQ(OpenDrawing(reopened, dwg, false, &skipped), FcOpenResult::kDone);
  const FcSystemVar& vars = reopened.GetSysVars();
  EXPECT_EQ(vars.insunits, 1);
  // Exact comparison of doubles is fine here, since these whole numbers have exact binary forms.
  EXPECT_EQ(vars.extmin.x, -3.0);
  EXPECT_EQ(vars.extmin.y, -7.0);
  EXPECT_EQ(vars.extmax.x, 40.0);
  EXPECT_EQ(vars.extmax.y, 25.0);
}

TEST(DxfFileTest, FileWithOnlyHeaderAndEntitiesGetsTheMissingDefaults) {
  FcGraph graph;
  ASSERT_EQ(OpenText(graph, kHeaderR14 + kOneLine + kCrLfEof), FcOpenResult::kDone);

  // The layer exists only because the line names it: the text has no layer table.
  ASSERT_NE(graph.GetLayerList().FindByName("Survey"), nullptr);
  ASSERT_NE(graph.GetLayerList().FindByName("0"), nullptr);
  EXPECT_NE(graph.GetLinetypeList().FindByName("Continuous"), nullptr);
  EXPECT_NE(graph.GetTextStyleList().Find("standard"), nullptr);
  EXPECT_NE(graph.GetDimStyleList().Find("ISO-25"), nullptr);
  EXPECT_NE(graph.GetNamedObjects().GetAt("ACAD_GROUP"), nullptr);
  FcBlock* modelSpace = graph.GetBlockList().FindByName("*Model_Space");
  ASSERT_NE(modelSpace, nullptr);
  // The count is asserted, not just expected, because the first entity is fetched right after and
  // again for the handles.
  ASSERT_EQ(modelSpace->GetEntities().GetCount(), 1);
  EXPECT_EQ(modelSpace->GetEntities().GetAt(0)->GetLayer(), graph.GetLayerList().FindByName("Survey"));

  // Every record made after reading has a handle of its own, none the
  // line's.
  std::vector<FcHandle> handles{modelSpace->GetEntities().GetAt(0)->GetHandle()};
  for (int i = 0; i < graph.GetLayerList().GetCount(); ++i) handles.push_back(graph.GetLayerList().GetAt(i)->GetHandle());
  for (int i = 0; i < graph.GetLinetypeList().GetCount(); ++i) {
    handles.push_back(graph.GetLinetypeList().GetAt(i)->GetHandle());
  }
  for (int i = 0; i < graph.GetBlockList().GetBlockCount(); ++i) {
    handles.push_back(graph.GetBlockList().GetAt(i)->GetHandle());
  }
  handles.push_back(graph.GetTextStyleList().GetAt(0)->GetHandle());
  // Sorting puts equal handles side by side, which adjacent_find needs to find a duplicate. It
  // also brings the lowest handle to the front, so one look there tells whether any of them is
  // zero.
  std::sort(handles.begin(), handles.end());
  EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end());
  EXPECT_EQ(handles.front() == 0, false);
}

// ezdxf and other libraries open a file of sections but no ENTITIES (a
// header alone, a library of blocks) as a drawing with nothing in model
// space; a file of no section at all is no drawing.
TEST(DxfFileTest, FilesOfSectionsButNoEntitiesOpenWithModelSpaceEmpty) {
  // There is no header and no table of block records here, so Door must come from the BLOCKS
  // section alone, and the file must open without naming a release.
  const std::string blocks = CrLfGroups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "Door"}, {70, "0"},
                                         {10, "0"}, {20, "0"}, {30, "0"}, {3, "Door"}, {0, "LINE"}, {8, "0"},
                                         {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "2"}, {31, "0"},
                                         {0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}});
  const struct {
    const char* name;
    std::string text;
    // Entities expected in the block Door, or -1 where there must be no such block. That keeps a
    // missing block apart from an empty one, which would count 0.
    int blockEntities;
  } cases[] = {{"header alone", kHeaderR14 + kCrLfEof, -1}, {"blocks alone", blocks + kCrLfEof, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    ASSERT_EQ(OpenText(graph, c.text), FcOpenResult::kDone);
    FcBlock* modelSpace = graph.GetBlockList().FindByName("*Model_Space");
    ASSERT_NE(modelSpace, nullptr);
    EXPECT_EQ(modelSpace->GetEntities().GetCount(), 0);
    FcBlock* door = graph.GetBlockList().FindByName("Door");
    EXPECT_EQ(door == nullptr ? -1 : door->GetEntities().GetCount(), c.blockEntities);
    // Each opened drawing is also written out and read again in both kinds, which shows that what
    // was filled in for the absent sections makes a complete file.
    for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
      FcGraph reopened;
      ASSERT_EQ(OpenDrawingFromMemory(reopened, DxfBytesOf(graph, kind), nullptr), FcOpenResult::kDone);
      EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(reopened), AsciiDxfWithoutSeed(graph)), "");
    }
  }
}

// A byte order mark that a text editor put before the first group is no
// part of the drawing.
TEST(DxfFileTest, AByteOrderMarkBeforeTheFirstGroupIsPassedOver) {
  FcGraph graph;
  // The three bytes are the UTF-8 byte order mark. They stand directly before the first group
  // code, where they would otherwise be taken as part of the number.
  ASSERT_EQ(OpenText(graph, "\xEF\xBB\xBF" + kHeaderR14 + kOneLine + kCrLfEof), FcOpenResult::kDone);
  EXPECT_EQ(graph.GetBlockList().FindByName("*Model_Space")->GetEntities().GetCount(), 1);
}

// A release padded with blanks is still the release.
TEST(DxfFileTest, AReleaseWithBlanksAroundIsRead) {
  // Covers a blank behind, a blank in front and a tab, each with a different release, so all three
  // releases must be accepted as well.
  for (const char* release : {"AC1015 ", " AC1014", "AC1012\t"}) {
    SCOPED_TRACE(release);
    FcGraph graph;
    const std::string header =
        CrLfGroups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, release}, {0, "ENDSEC"}});
    EXPECT_EQ(OpenText(graph, header + kOneLine + kCrLfEof), FcOpenResult::kDone);
  }
}

// A comment may stand anywhere in a file: before a table's name, between
// two tables, between a header variable and its value, inside a record.
// The file reads as it does without it.
TEST(DxfFileTest, CommentsAnywhereAreReadPast) {
  using GroupList = std::vector<std::pair<int, std::string>>;
  const auto text = [](const GroupList& groups) {
    std::string lines;
    for (const auto& [code, value] : groups) lines += std::to_string(code) + "\r\n" + value + "\r\n";
    return lines;
  };
  // The groups with a comment before the one at the place.
  const auto commented = [&text](GroupList groups, std::size_t place) {
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(place), {999, "written by hand"});
    return text(groups);
  };
  const GroupList header = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1014"}, {0, "ENDSEC"}};
  // The cases below point into this list by position: 3 is the name LTYPE, 8 the start of the
  // second table, 19 the colour of the layer and the last one ENDSEC. Adding or removing a group
  // shifts them, and a case would then no longer test what its name says.
  const GroupList tables = {{0, "SECTION"},
                            {2, "TABLES"},
                            {0, "TABLE"},
                            {2, "LTYPE"},
                            {5, "5"},
                            {100, "AcDbSymbolTable"},
                            {70, "0"},
                            {0, "ENDTAB"},
                            {0, "TABLE"},
                            {2, "LAYER"},
                            {5, "2"},
                            {100, "AcDbSymbolTable"},
                            {70, "1"},
                            {0, "LAYER"},
                            {5, "10"},
                            {100, "AcDbSymbolTableRecord"},
                            {100, "AcDbLayerTableRecord"},
                            {2, "Survey"},
                            {70, "0"},
                            {62, "3"},
                            {6, "CONTINUOUS"},
                            {0, "ENDTAB"},
                            {0, "ENDSEC"}};
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"before the first section", commented(header, 0) + text(tables) + kOneLine + kCrLfEof},
      {"between a variable and its value", commented(header, 3) + text(tables) + kOneLine + kCrLfEof},
      {"before a table's name", kHeaderR14 + commented(tables, 3) + kOneLine + kCrLfEof},
      {"between two tables", kHeaderR14 + commented(tables, 8) + kOneLine + kCrLfEof},
      {"inside a layer", kHeaderR14 + commented(tables, 19) + kOneLine + kCrLfEof},
      {"before a section's end", kHeaderR14 + commented(tables, tables.size() - 1) + kOneLine + kCrLfEof},
      {"before the end of file", kHeaderR14 + text(tables) + kOneLine + commented({{0, "EOF"}}, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    EXPECT_EQ(OpenText(graph, c.text), FcOpenResult::kDone);
    const FcLayer* survey = graph.GetLayerList().FindByName("Survey");
    // Finding the layer by name would not be enough, because a line on an undefined layer brings
    // that layer into being. The colour 3 shows that the table's own record was read, including
    // the group right behind the comment.
    EXPECT_TRUE(survey != nullptr && survey->GetColor() == 3);
    const FcEntitySets& entities = graph.GetBlockList().FindByName("*Model_Space")->GetEntities();
    EXPECT_TRUE(entities.GetCount() == 1 && entities.GetAt(0)->GetLayer() == survey);
  }
}

// The reader tells what went wrong; opening the file reports every failure
// but a release it does not read as a read error, never as a file that
// could not be opened.
TEST(DxfFileTest, BadFilesGiveTheirResultAndLeaveTheDrawingAsItWas) {
  // The group after TABLE is the handle, code 5, where the name, code 2, would stand.
  const std::string namelessTable =
      CrLfGroups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {5, "2"}, {100, "AcDbSymbolTable"}, {70, "0"},
                  {0, "ENDTAB"}, {0, "ENDSEC"}});
  // The cut falls at the group code before ENDSEC, so the line's record stays whole and only the
  // end of the section is gone.
  const std::string entitiesWithoutEnd = kOneLine.substr(0, kOneLine.rfind("0\r\nENDSEC"));
  // The section has a name and one group but no ENDSEC, so skipping it runs into the end of the
  // text.
  const std::string unknownOpen = CrLfGroups({{0, "SECTION"}, {2, "THUMBNAILIMAGE"}, {90, "3"}});
  const std::string complete = kHeaderR14 + kOneLine + kCrLfEof;
  // The UCS table has the handle 2A, which is also that of the line in kOneLine. The table comes
  // first in the file, so the clash can only show once the line follows it.
  const std::string sharedTableHandle =
      CrLfGroups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "VPORT"}, {5, "8"}, {100, "AcDbSymbolTable"},
                  {70, "0"}, {0, "ENDTAB"}, {0, "TABLE"}, {2, "UCS"}, {5, "2A"}, {100, "AcDbSymbolTable"}, {70, "0"},
                  {0, "ENDTAB"}, {0, "ENDSEC"}});
  struct Case {
    const char* name;
    std::string text;
    // What ReadDxf itself returns, as ReadText passes it on. It tells more than the result of
    // opening: a missing name, a shared handle and an absent section are three values here but all
    // become kReadError there.
    FcDxfReadResult read;
    // What opening the same text returns. The reader's result alone does not settle it: kNoEof
    // opens as kDone when the text was cut past its header, but as kReadError when a binary file
    // ends right after the sentinel and one more byte.
    FcOpenResult opened;
  } cases[] = {
      {"other release", CrLfGroups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"}}) +
                            kOneLine + kCrLfEof, FcDxfReadResult::kOtherRelease, FcOpenResult::kOtherRelease},
      {"a table without a name", kHeaderR14 + namelessTable + kOneLine + kCrLfEof, FcDxfReadResult::kSectionFailed,
       FcOpenResult::kReadError},
      {"neither ENDSEC nor EOF", kHeaderR14 + entitiesWithoutEnd, FcDxfReadResult::kNoEof,
       FcOpenResult::kDone},
      {"EOF alone", kCrLfEof, FcDxfReadResult::kNoSections, FcOpenResult::kReadError},
      {"unknown section cut short", kHeaderR14 + unknownOpen, FcDxfReadResult::kSkipFailed,
       FcOpenResult::kDone},
      {"cut in the middle", complete.substr(0, complete.size() / 2), FcDxfReadResult::kNoEof,
       FcOpenResult::kDone},
      {"binary cut after the sentinel", std::string("AutoCAD Binary DXF\r\n\x1A\0\x00", 23), FcDxfReadResult::kNoEof,
       FcOpenResult::kReadError},
      {"binary with one-byte codes", std::string("AutoCAD Binary DXF\r\n\x1A\0\0SECTION\0\x02HEADER\0", 39),
       FcDxfReadResult::kOtherRelease, FcOpenResult::kOtherRelease},
      {"a table with the handle of an entity", kHeaderR14 + sharedTableHandle + kOneLine + kCrLfEof,
       FcDxfReadResult::kHandleShared, FcOpenResult::kReadError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingFrameLink link;
    // The link points to a local of this loop pass, so it must be taken back before the pass ends.
    // The checks in the loop are EXPECTs for that reason too: a failing ASSERT would return early
    // and leave the pointer to a destroyed object.
    SetFrameLink(&link);
    EXPECT_EQ(ReadText(c.text), c.read);
    FcGraph graph;
    // The drawing is filled before the bad text is opened, so a failed open that emptied or partly
    // replaced it would show in the comparison.
    FillTestDrawing(graph);
    // Taken with the handle seed, unlike the round trips, so a refused file may not use up handles
    // either.
    const std::string before = AsciiDxfOf(graph);
    // ReadText and the filling may have left messages of their own; after clearing, the history
    // holds only what opening the file says.
    link.Clear();
    EXPECT_EQ(OpenText(graph, c.text), c.opened);
    // A file cut short past its header is no damage to refuse: what was
    // written whole opens, and the drawing says it was cut.
    if (c.opened == FcOpenResult::kDone) {
      EXPECT_TRUE(graph.WasReadCutShort());
    } else {
      EXPECT_EQ(FirstDifference(AsciiDxfOf(graph), before), "");
    }
    const std::vector<std::string> lines = link.HistoryLines();
    const bool toldRelease = std::find(lines.begin(), lines.end(), kDxfOtherReleaseMessage) != lines.end();
    // Checked both ways: the message must appear for another release and must not appear for any
    // other result.
    EXPECT_EQ(toldRelease, c.opened == FcOpenResult::kOtherRelease);
    SetFrameLink(nullptr);
  }
}

// Gives a handle as upper-case hexadecimal without leading zeros, so 42 becomes 2A. The test below
// searches written text for it, so the form must match the writer's exactly. The buffer is zeroed
// and one longer than the 16 digits to_chars may fill, because to_chars writes no terminating NUL.
std::string HandleText(FcHandle handle) {
  char text[17] = {};
  std::to_chars(text, text + 16, handle, 16);
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper;
}

// Follows the named objects to the image dictionary, to the definition "swatch", and to its
// reactors, in their stored order. A missing or differently typed step gives an empty list, not a
// crash, which is why callers assert the size before indexing.
std::vector<FcHandle> ReactorHandles(const FcGraph& graph) {
  std::vector<FcHandle> handles;
  const auto* images = dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt(kImageDictionaryName));
  const auto* definition = images != nullptr ? dynamic_cast<const FcRasterImageDef*>(images->GetAt("swatch")) : nullptr;
  if (definition == nullptr) return handles;
  for (int i = 0; i < definition->GetReactors().GetCount(); ++i) {
    handles.push_back(definition->GetReactors().GetAt(i)->GetHandle());
  }
  return handles;
}

// Images keep their reactors' handles through a read, but two images that
// name the same reactor must not end up with one handle.
TEST(DxfFileTest, ImagesNamingOneReactorGetReactorsOfTheirOwn) {
  FcGraph original;
  FillTestDrawing(original);
  const std::vector<FcHandle> written = ReactorHandles(original);
  ASSERT_EQ(written.size(), 2u);
  std::string text = AsciiDxfOf(original);
  // The whole group, code line and value line, is matched. Searching for the handle alone could
  // hit the reactor's own record or another reference to it.
  const std::string second = " 360\r\n" + HandleText(written[1]) + "\r\n";
  ASSERT_NE(text.find(second), std::string::npos);
  // After this, the 360 group that named the second reactor names the first, so two images claim
  // one handle while both reactor records remain in the text.
  text.replace(text.find(second), second.size(), " 360\r\n" + HandleText(written[0]) + "\r\n");

  FcGraph copy;
  ASSERT_EQ(OpenText(copy, text), FcOpenResult::kDone);
  const std::vector<FcHandle> read = ReactorHandles(copy);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_NE(read[0], read[1]);
  // One of the two must keep the handle from the file, but which one is left open, so the test
  // does not depend on the order in which the images are read.
  EXPECT_TRUE(read[0] == written[0] || read[1] == written[0]);
  // The seed is the next handle to be given out, so it must lie above both, including the one
  // newly made during the read; otherwise a later object could get a handle already in use.
  EXPECT_LT(std::max(read[0], read[1]), copy.GetHandleSeed());
}

TEST(DxfFileTest, UnknownRecordsAreSkippedAndCounted) {
  const std::string objects = CrLfGroups({{0, "SECTION"}, {2, "OBJECTS"}, {0, "DICTIONARY"}, {5, "C"},
                                          {100, "AcDbDictionary"}, {0, "WIDGET"}, {5, "D"}, {0, "ENDSEC"}});
  const std::string entities = CrLfGroups({{0, "SECTION"}, {2, "ENTITIES"}, {0, "GIZMO"}, {5, "E"}, {8, "0"},
                                           {0, "GIZMO"}, {5, "F"}, {0, "ENDSEC"}});
  FcGraph graph;
  std::uint8_t skipped = 0;
  FcSkippedRecords byKind;
  const std::string text = kHeaderR14 + entities + objects + kCrLfEof;
  ASSERT_EQ(OpenDrawingFromMemory(graph, BytesOf(text), &skipped, &byKind), FcOpenResult::kDone);
  // This value is a yes or no, not a count: three records are passed over here and it is still 1.
  // The numbers are in the list by kind.
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(byKind, (FcSkippedRecords{{"GIZMO", 2}, {"WIDGET", 1}}));
  // The graph keeps the same list, so it can still be asked for after opening.
  EXPECT_EQ(graph.GetSkippedRecords(), byKind);
}

// An entity or a block record among the objects is damage that no
// dictionary may keep: each record is passed over and counted, the entry
// naming it dropped, and the entry beside them kept.
TEST(DxfFileTest, EntitiesAndBlockRecordsAmongTheObjectsAreSkippedAndTheirEntriesDropped) {
  // Dictionary C holds ACAD_GROUP, which is dictionary D. D has four entries, LINE, RECORD, END
  // and KEPT, naming the handles 10 to 13. The first three are a line, a block record and a
  // SEQEND; only 13 is a dictionary. All four records come after the entries that name them, so
  // the entries can be settled only once the records have been read.
  const std::string objects = CrLfGroups({{0, "SECTION"},      {2, "OBJECTS"},     {0, "DICTIONARY"},
                                          {5, "C"},            {100, "AcDbDictionary"}, {3, "ACAD_GROUP"},
                                          {350, "D"},          {0, "DICTIONARY"},  {5, "D"},
                                          {330, "C"},          {100, "AcDbDictionary"}, {3, "LINE"},
                                          {350, "10"},         {3, "RECORD"},      {350, "11"},
                                          {3, "END"},          {350, "12"},        {3, "KEPT"},
                                          {350, "13"},         {0, "LINE"},        {5, "10"},
                                          {330, "D"},          {100, "AcDbEntity"}, {8, "0"},
                                          {100, "AcDbLine"},   {10, "0"},          {20, "0"},
                                          {11, "1"},           {21, "1"},          {0, "BLOCK_RECORD"},
                                          {5, "11"},           {330, "D"},         {100, "AcDbSymbolTableRecord"},
                                          {100, "AcDbBlockTableRecord"}, {2, "ODD"}, {0, "SEQEND"},
                                          {5, "12"},           {330, "D"},         {100, "AcDbEntity"},
                                          {8, "0"},            {0, "DICTIONARY"},  {5, "13"},
                                          {330, "D"},          {100, "AcDbDictionary"}, {0, "ENDSEC"}});
  FcGraph graph;
  std::uint8_t skipped = 0;
  FcSkippedRecords byKind;
  ASSERT_EQ(OpenDrawingFromMemory(graph, BytesOf(kHeaderR14 + objects + kCrLfEof), &skipped, &byKind),
            FcOpenResult::kDone);
  EXPECT_EQ(byKind, (FcSkippedRecords{{"BLOCK_RECORD", 1}, {"LINE", 1}, {"SEQEND", 1}}));
  const auto* groups = dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt("ACAD_GROUP"));
  ASSERT_NE(groups, nullptr);
  // One entry of four must be left. The count is asserted because the entry is fetched by index
  // next.
  ASSERT_EQ(groups->GetEntryCount(), 1);
  EXPECT_EQ(groups->GetEntry(0).name, "KEPT");
  // The kept entry must lead to the dictionary read later in the section, not just retain its
  // name.
  EXPECT_NE(dynamic_cast<const FcDictionary*>(groups->GetEntry(0).object), nullptr);
  // The stray record names a block ODD; passing it over means that no block of that name is made
  // either.
  EXPECT_EQ(graph.GetBlockList().FindByName("ODD"), nullptr);
}

}  // namespace
