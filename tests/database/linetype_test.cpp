/*
 * These tests cover linetypes from three sources: pattern text as in a .lin file, DXF groups and
 * DWG records, with texts and shapes set in the gaps. Patterns are given in inches and kept in
 * millimetres, with dashes positive, gaps negative and dots zero. One helper fills a table with
 * plain and complex linetypes, and both formats write and read that table back through the same
 * comparison. Where a case needs a record the normal writer would not produce, the test writes its
 * fields by hand, so the field order there must match what the reader expects.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/graph.h"
#include "database/linetype.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "tests/support/object_test_support.h"
#include "tests/support/record_filer.h"
#include "tests/support/source_paths.h"

namespace {

TEST(LinetypeTest, PatternText) {
  // patternLength is the sum of all elements without their signs, drawnLength that of the dashes
  // alone. For .5 and -.25 that is 12.7 + 6.35 = 19.05 and 12.7.
  struct Case {
    const char* text;
    bool accepted;
    int count;
    double patternLength;
    double drawnLength;
  };
  // A pattern needs a dash first and a gap somewhere. One that is refused keeps the elements read
  // up to that point, so A,.5 leaves one element and A,-.5,.25 none. In the long cases, fourteen
  // dashes and a gap give 15 x 25.4 = 381 in all and 14 x 25.4 = 355.6 drawn; with fifteen dashes
  // the gaps come too late to count.
  const Case cases[] = {
      {"A,.5,-.25", true, 2, 19.05, 12.7},
      {"A,.5,-.25,0,-.25", true, 4, 25.4, 12.7},
      {"a,.5,-.25", true, 2, 19.05, 12.7},
      {"A,.5", false, 1, 12.7, 12.7},
      {"A,-.5,.25", false, 0, 0.0, 0.0},
      {"A,.5,A,-.25", false, 1, 12.7, 12.7},
      {"A,.5,[DOT,ltypeshp.shx],-.25", false, 1, 12.7, 12.7},
      {"A,.5,x,-.25", false, 1, 12.7, 12.7},
      {"", false, 0, 0.0, 0.0},
      // Fifteen numbers are kept; the rest are not looked at.
      {"A,1,1,1,1,1,1,1,1,1,1,1,1,1,1,-1,-1,-1", true, 15, 381.0, 355.6},
      {"A,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,-1,-1", false, 15, 381.0, 381.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FcLineType linetype;
    EXPECT_EQ(linetype.SetPattern(c.text), c.accepted);
    EXPECT_EQ(linetype.GetElementCount(), c.count);
    EXPECT_NEAR(linetype.GetPatternLength(), c.patternLength, 1e-9);
    EXPECT_NEAR(linetype.GetDrawnLength(), c.drawnLength, 1e-9);
  }
  FcLineType linetype;
  ASSERT_TRUE(linetype.SetPattern("A,.5,-.25"));
  EXPECT_DOUBLE_EQ(linetype.GetElement(0), 12.7);
  // The gap keeps its minus sign; only the lengths drop it.
  EXPECT_DOUBLE_EQ(linetype.GetElement(1), -6.35);
}

TEST(LinetypeTest, NamesSetTheKind) {
  // One linetype is renamed three times, so the kind must be worked out anew by each SetName,
  // including the way back from ByBlock to an ordinary one. Case does not matter.
  FcLineType linetype;
  for (const auto& [name, kind] : {std::pair{"bylayer", FcLineType::kKindByLayer},
                                   std::pair{"BYBLOCK", FcLineType::kKindByBlock},
                                   std::pair{"DASHED", FcLineType::kKindOther}}) {
    linetype.SetName(name);
    EXPECT_EQ(linetype.GetKind(), kind) << name;
  }
}

TEST(LinetypeTest, LoadsEveryLinetypeOfTheProgramFile) {
  FcLinetypeList table;
  table.LoadFromFile(KovraSourceDir() + "/Support/kovra.lin");
  const char* families[] = {"BORDER", "CENTER", "DASHDOT", "DASHED", "DIVIDE", "DOT", "HIDDEN", "PHANTOM"};
  // Eight families of three: the plain one, the half-size one ending in 2 and the double one
  // ending in x2. An exact count also catches a linetype outside these families.
  ASSERT_EQ(table.GetCount(), 24);
  for (const char* family : families) {
    const FcLineType* plain = table.FindByName(family);
    const FcLineType* half = table.FindByName(std::string(family) + "2");
    const FcLineType* twice = table.FindByName(std::string(family) + "x2");
    // Stops before the pointers are used, as FindByName gives null for a name the table lacks.
    ASSERT_TRUE(plain && half && twice) << family;
    EXPECT_FALSE(plain->GetDescription().empty());
    EXPECT_NEAR(half->GetPatternLength() * 2.0, plain->GetPatternLength(), 1e-9) << family;
    EXPECT_NEAR(twice->GetPatternLength(), plain->GetPatternLength() * 2.0, 1e-9) << family;
  }
}

// Each line that is no linetype is passed over alone and told by its
// number, whatever line ends the file uses: a stray pattern or a header
// without its pattern never takes the header after it along.
TEST(LinetypeTest, LoaderSkipsWhatIsNotALinetype) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tables_loader_test.lin";
  {
    // Opened in binary so that the mixed line ends reach the file as written on each platform. The
    // inner block closes the stream before the loader opens the file.
    std::ofstream out(path, std::ios::binary);
    out << ";comment\r\n\r\n*FIRST,One\r\n*SECOND,Two\r\nA,.5,-.25\r\nA,.5,-.25\r\n"
           "  *THIRD\rA,.5,-.25\n*,,FOURTH,,Four,ignored\r\nA,.5,-.25\r\n*BAD,Bad\r\nA,.5\r\n"
           "stray words\r\n*\r\nA,.5,-.25\r\n*LAST,Last\r\nA,.25,-.25";
  }
  FcLinetypeList table;
  // The loader replaces what the table held, so OLD must not be among the names afterwards.
  table.AddNew()->SetName("OLD");
  const std::vector<FcLinetypeFileLine> passedOver = table.LoadFromFile(path.string());
  std::filesystem::remove(path);
  std::vector<std::string> names;
  for (int i = 0; i < table.GetCount(); ++i) names.push_back(table.GetAt(i)->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"SECOND", "THIRD", "FOURTH", "LAST"}));
  EXPECT_EQ(table.FindByName("THIRD")->GetDescription(), "");
  EXPECT_EQ(table.FindByName("FOURTH")->GetDescription(), "Four");
  std::vector<std::pair<int, std::string>> told;
  for (const FcLinetypeFileLine& line : passedOver) told.emplace_back(line.number, line.text);
  EXPECT_EQ(told, (std::vector<std::pair<int, std::string>>{
                      {3, "*FIRST,One"}, {6, "A,.5,-.25"}, {12, "A,.5"}, {13, "stray words"}, {14, "*"}}));

  // A file that cannot be opened tells no lines but still empties the table, so an empty result
  // does not mean that the load worked.
  EXPECT_TRUE(table.LoadFromFile("/no/such/file.lin").empty());
  EXPECT_EQ(table.GetCount(), 0);
}

// A text set in a gap, as a gas line has, and its style.
FcLinetypeShape GasText(FcHandle style) {
  FcLinetypeShape text;
  text.flags = FcLinetypeShape::kText;
  text.style = style;
  // Sizes are in millimetres: 2.54 is a tenth of an inch, and the offsets are -0.1 and -0.05 inch.
  text.scale = 2.54;
  text.rotation = 0.25;
  text.xOffset = -2.54;
  text.yOffset = -1.27;
  text.text = "GAS";
  return text;
}

FcLinetypeShape BoxShape(FcHandle shapeFile) {
  FcLinetypeShape shape;
  // A shape is named by its number in a shape file and carries no text; the style handle then
  // points to that file's record. The flag for absolute rotation is added so that a combination of
  // flags is taken through the round trips.
  shape.flags = FcLinetypeShape::kShape | FcLinetypeShape::kAbsoluteRotation;
  shape.shapeNumber = 132;
  shape.style = shapeFile;
  shape.scale = 0.5;
  shape.xOffset = -1.0;
  return shape;
}

// The three linetypes every drawing has, a simple one, and complex ones
// with texts (two in one linetype) and a shape.
// Complex lines of a linetype file (texts and shapes in brackets, with
// commas and quotes inside) are passed over whole; the linetypes around
// them load.
TEST(LinetypeTest, LoaderPassesOverComplexLinetypes) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "complex_loader_test.lin";
  {
    std::ofstream out(path, std::ios::binary);
    // TRAILING opens a quote that its line never closes. The quote must end with the line, or it
    // would swallow HIDDEN. BOXES and GAS_LINE have commas inside their brackets, which must not
    // be taken for further elements.
    out << "*DASHED,Dashed\r\nA,.5,-.25\r\n"
           "*GAS_LINE,Gas line ----GAS----\r\nA,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25\r\n"
           "*BOXES,Boxes\r\nA,.25,-.1,[BOX,ltypeshp.shx,x=-.1,s=.1],-.1,1\r\n"
           "*TRAILING,Cut short\r\nA,.5,-.2,[\"X\r\n"
           "*HIDDEN,Hidden\r\nA,.25,-.125\r\n";
  }
  FcLinetypeList table;
  table.LoadFromFile(path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.GetAt(0)->GetName(), "DASHED");
  EXPECT_EQ(table.GetAt(1)->GetName(), "HIDDEN");
}

// The area of fixed size holds the texts one after the other; what does
// not fit is cut, and a text with no room left is empty, never past the
// area.
TEST(LinetypeTest, DwgTextAreaLaysTextsInTurn) {
  // Each text takes its length and a closing zero byte. The first fills 0 to 200, so the second
  // starts at 201; 54 of its 100 letters fit before the last byte, which stays zero: 201 + 54 + 1
  // = 256.
  FcDwgTextArea area{};
  int used = 0;
  const std::string first(200, 'a');
  const std::string second(100, 'b');
  EXPECT_EQ(LayDwgText(area, used, first), 0);
  EXPECT_EQ(LayDwgText(area, used, second), 201);
  EXPECT_EQ(used, kDwgTextAreaBytes);
  // With the area full, a further text is given the last byte as its start. That byte is the
  // closing zero, so reading there gives an empty text.
  EXPECT_EQ(LayDwgText(area, used, "late"), kDwgTextAreaBytes - 1);
  EXPECT_EQ(DwgTextAt(area, 0), first);
  EXPECT_EQ(DwgTextAt(area, 201), std::string(54, 'b'));
  EXPECT_EQ(DwgTextAt(area, kDwgTextAreaBytes - 1), "");
  // Starts beyond either end give an empty text as well, so a start taken from a file can be
  // passed on unchecked.
  EXPECT_EQ(DwgTextAt(area, kDwgTextAreaBytes), "");
  EXPECT_EQ(DwgTextAt(area, -1), "");
}

// Gives the table handle 0x3 and its records 0x40 to 0x45. A DWG reader has to be given the same
// table handle to find it again.
FcLinetypeList& Filled(FcLinetypeList& table) {
  table.SetHandle(0x3);
  const char* names[] = {"ByLayer", "ByBlock", "Continuous", "DASHDOT", "GAS_LINE", "BOXES"};
  for (int i = 0; i < 6; ++i) {
    FcLineType* record = table.AddNew();
    record->SetHandle(0x40 + static_cast<FcHandle>(i));
    record->SetName(names[i]);
  }
  table.GetAt(2)->SetDescription("Solid line");
  EXPECT_TRUE(table.GetAt(3)->SetPattern("A,.5,-.25,0,-.25"));
  table.GetAt(3)->SetDescription("Dash dot __ . __");
  FcLineType& gas = *table.GetAt(4);
  // The gaps of .2 are elements 1 and 4, and these carry the two texts. The pattern is set first,
  // as SetShape names an element by its index in it.
  EXPECT_TRUE(gas.SetPattern("A,.5,-.2,-.25,.5,-.2,-.25"));
  gas.SetShape(1, GasText(0x11));
  // A second text with another style and length, so that texts or styles given to the wrong
  // element would be noticed.
  FcLinetypeShape high = GasText(0x12);
  high.text = "HP";
  gas.SetShape(4, high);
  FcLineType& boxes = *table.GetAt(5);
  EXPECT_TRUE(boxes.SetPattern("A,.25,-.1,-.1"));
  boxes.SetShape(1, BoxShape(0x13));
  return table;
}

// DXF gives the rotation in degrees.
void ExpectSameShape(const FcLinetypeShape& read, const FcLinetypeShape& written) {
  EXPECT_EQ(read.flags, written.flags);
  EXPECT_EQ(read.shapeNumber, written.shapeNumber);
  EXPECT_EQ(read.style, written.style);
  EXPECT_EQ(read.text, written.text);
  EXPECT_DOUBLE_EQ(read.scale, written.scale);
  // Compared with a tolerance because the angle goes through degrees and back: 0.25 radians is
  // written as about 14.32.
  EXPECT_NEAR(read.rotation, written.rotation, 1e-12);
  EXPECT_DOUBLE_EQ(read.xOffset, written.xOffset);
  EXPECT_DOUBLE_EQ(read.yOffset, written.yOffset);
}

void ExpectSameTable(const FcLinetypeList& read, const FcLinetypeList& written) {
  // A fatal assertion leaves only this function, not the test that called it. It is needed here
  // because the loop indexes both tables by the count of one.
  ASSERT_EQ(read.GetCount(), written.GetCount());
  for (int i = 0; i < read.GetCount(); ++i) {
    const FcLineType* a = read.GetAt(i);
    const FcLineType* b = written.GetAt(i);
    EXPECT_EQ(a->GetName(), b->GetName());
    EXPECT_EQ(a->GetKind(), b->GetKind());
    EXPECT_EQ(a->GetHandle(), b->GetHandle());
    EXPECT_EQ(a->GetDescription(), b->GetDescription());
    // Each record must belong to the table it was read into, not to the one that wrote it.
    EXPECT_EQ(a->GetOwner(), &read);
    ASSERT_EQ(a->GetElementCount(), b->GetElementCount());
    for (int j = 0; j < a->GetElementCount(); ++j) EXPECT_DOUBLE_EQ(a->GetElement(j), b->GetElement(j));
    for (int j = 0; j < a->GetElementCount(); ++j) {
      SCOPED_TRACE(a->GetName() + " element " + std::to_string(j));
      ExpectSameShape(a->GetShape(j), b->GetShape(j));
    }
    // The lengths are compared beside the elements, so totals that do not fit the elements read
    // are found.
    EXPECT_DOUBLE_EQ(a->GetPatternLength(), b->GetPatternLength());
    EXPECT_DOUBLE_EQ(a->GetDrawnLength(), b->GetDrawnLength());
  }
}

TEST(LinetypeTest, DxfTableRoundTripInBothForms) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    FcLinetypeList written;
    Filled(written);
    FcFiler filer;
    StartMemory(filer, kind, nullptr);
    ASSERT_EQ(written.WriteDxf(filer), kFcStatusOk);
    filer.Seek(0, FcSeekOrigin::kBegin);
    FcResBuf group;
    // Takes the group that opens the table, since ReadDxf starts behind it.
    ASSERT_TRUE(filer.ReadGroup(group));
    FcLinetypeList read;
    ASSERT_EQ(read.ReadDxf(filer), kFcStatusOk);
    ExpectSameTable(read, written);
  }
}

TEST(LinetypeTest, DxfRecordWritesItsGroups) {
  FcLinetypeList table;
  table.SetHandle(0x5);
  FcLineType* record = table.AddNew();
  record->SetHandle(0x2A);
  record->SetName("DASHED");
  record->SetDescription("__ __");
  ASSERT_TRUE(record->SetPattern("A,.5,-.25"));
  FcFiler filer;
  StartMemory(filer, FcFileKind::kAsciiDxf, nullptr);
  record->WriteDxf(filer);
  // Group 72 is 65, the character code of A, and 73 the number of elements that follow as pairs of
  // 49 and 74. The total in 40 is the floating-point sum of 12.7 and 6.35 in full precision;
  // rounding it to 19.05 would change the value read back.
  EXPECT_EQ(Contents(filer), Groups({{0, "LTYPE"},
                                     {5, "2A"},
                                     {330, "5"},
                                     {100, "AcDbSymbolTableRecord"},
                                     {100, "AcDbLinetypeTableRecord"},
                                     {2, "DASHED"},
                                     {70, "0"},
                                     {3, "__ __"},
                                     {72, "65"},
                                     {73, "2"},
                                     {40, "19.049999999999997"},
                                     {49, "12.7"},
                                     {74, "0"},
                                     {49, "-6.35"},
                                     {74, "0"}}));
}

// A plain element writes its flags alone; a text writes everything it
// carries, the shape number 0 and its text last.
TEST(LinetypeTest, DxfElementWritesItsTextOrShape) {
  FcLineType record;
  ASSERT_TRUE(record.SetPattern("A,.5,-.25"));
  FcLinetypeShape text = GasText(0x11);
  // Set to zero so that group 50 is exactly 0.0 and the expected text does not depend on how an
  // angle is converted.
  text.rotation = 0.0;
  record.SetShape(1, text);
  FcFiler filer;
  StartMemory(filer, FcFileKind::kAsciiDxf, nullptr);
  record.WriteDxf(filer);
  const std::string written = Contents(filer);
  // Searches for the elements only; the record's opening groups are checked by
  // DxfRecordWritesItsGroups.
  EXPECT_NE(written.find(Groups({{49, "12.7"},
                                 {74, "0"},
                                 {49, "-6.35"},
                                 {74, "2"},
                                 {75, "0"},
                                 {340, "11"},
                                 {46, "2.54"},
                                 {50, "0.0"},
                                 {44, "-2.54"},
                                 {45, "-1.27"},
                                 {9, "GAS"}})),
            std::string::npos)
      << written;
}

TEST(LinetypeTest, DxfRecordCounts) {
  // Writes the stated count and the real number of elements independently. Dashes and gaps
  // alternate.
  auto record = [](int count, int elements) {
    std::vector<std::pair<int, std::string>> groups = {{5, "2A"},
                                                        {100, "AcDbSymbolTableRecord"},
                                                        {100, "AcDbLinetypeTableRecord"},
                                                        {2, "MANY"},
                                                        {73, std::to_string(count)}};
    for (int i = 0; i < elements; ++i) groups.emplace_back(49, i % 2 == 0 ? "1.0" : "-1.0");
    groups.emplace_back(0, "ENDTAB");
    return Groups(groups);
  };
  // More elements than a linetype holds fail the record; a count the
  // elements belie, however far, is a hint they correct.
  const struct {
    int count;
    int elements;
    int status;
    bool repaired;
  } cases[] = {{15, 15, kFcStatusOk, false},   {16, 16, kFcStatusStructure, false},
               {2, 16, kFcStatusStructure, false}, {3, 2, kFcStatusOk, true},
               {2000000000, 2, kFcStatusOk, true}, {-7, 2, kFcStatusOk, true}};
  for (const auto& c : cases) {
    FcFiler filer;
    StartReading(filer, record(c.count, c.elements), FcFileKind::kAsciiDxf, nullptr);
    FcLineType linetype;
    EXPECT_EQ(linetype.ReadDxf(filer), c.status) << c.count << " " << c.elements;
    if (c.status != kFcStatusOk) continue;
    EXPECT_EQ(linetype.GetElementCount(), c.elements) << c.count;
    // A corrected count is noted under the record's name, and a count that was right must leave no
    // note.
    EXPECT_EQ(filer.GetRepairedByKind().contains("LTYPE"), c.repaired) << c.count;
  }
}

class LinetypeDwgTest : public testing::Test {
 protected:
  // Starts the shared filer afresh, so a test may call it without an earlier table showing
  // through. The byte in front keeps the first record away from position 0.
  void Write(FcLinetypeList& table) {
    StartMemory(filer, FcFileKind::kDwg, &graph);
    filer.WriteRawByte(0);
    table.WriteDwg(filer);
  }
  FcGraph graph;
  FcFilerDwg filer;
};

TEST_F(LinetypeDwgTest, TableRoundTrip) {
  FcLinetypeList written;
  Filled(written);
  Write(written);
  FcLinetypeList read;
  // The handle must be set before reading, as it names the record to look for.
  read.SetHandle(0x3);
  ASSERT_EQ(read.ReadDwg(filer), kFcStatusOk);
  ExpectSameTable(read, written);
}

// A writer that does not say where each text starts has them read in turn;
// one that does has them read from there.
TEST_F(LinetypeDwgTest, TextsAreFoundWhereTheElementsSay) {
  struct Writer : FcLineType {
    // Writes one plain element and then one text element for each start, in the order the reader
    // takes the fields.
    void Write(FcFilerDwg& f, const std::vector<std::int16_t>& starts, const std::string& texts) {
      BeginDwgObject(f);
      f.WriteBitLong(0);
      f.WriteText("TEXTS");
      f.WriteBit(1);
      f.WriteBitShort(0);
      f.WriteBit(0);
      f.WriteText("");
      f.WriteBitDouble(3.0);
      f.WriteRawByte(0x41);
      // One more than the starts, for the plain element at the front.
      f.WriteRawByte(static_cast<std::uint8_t>(starts.size() + 1));
      // The number field serves two purposes: the shape number for a shape, the start in the text
      // area for a text.
      const auto element = [&f](double length, std::int16_t number, std::int16_t flags) {
        f.WriteBitDouble(length);
        f.WriteBitShort(number);
        f.WriteRawDouble(0.0);
        f.WriteRawDouble(0.0);
        f.WriteBitDouble(1.0);
        f.WriteBitDouble(0.0);
        f.WriteBitShort(flags);
      };
      element(1.0, 0, 0);
      for (const std::int16_t start : starts) element(-1.0, start, FcLinetypeShape::kText);
      // The area is written at its full fixed size and filled up with zeros, since the owner and
      // the style handles follow directly behind it.
      for (int i = 0; i < kDwgTextAreaBytes; ++i)
        f.WriteRawByte(
            i < static_cast<int>(texts.size()) ? static_cast<std::uint8_t>(texts[static_cast<std::size_t>(i)]) : 0);
      WriteDwgRecordOwner(*this, f);
      // One style handle for each element, the plain one included, which gets a null handle.
      // Leaving it out would shift the styles by one element.
      for (std::size_t i = 0; i <= starts.size(); ++i) f.WriteHandleRef(5, 0, i == 0 ? 0 : 0x11);
      EndDwgObject(f);
    }
  };
  // The length is given because the text holds zero bytes; without it the string would end after
  // AB. AB starts at 0 and CD at 3.
  const std::string texts("AB\0CD\0", 6);
  const struct {
    std::vector<std::int16_t> starts;
    const char* first;
    const char* second;
  } cases[] = {{{0, 3}, "AB", "CD"}, {{3, 0}, "CD", "AB"}, {{-1, 300}, "AB", "CD"}, {{1, 1}, "B", "B"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.starts[0]) + "," + std::to_string(c.starts[1]));
    StartMemory(filer, FcFileKind::kDwg, &graph);
    filer.WriteRawByte(0);
    Writer writer;
    writer.SetHandle(0x50);
    writer.Write(filer, c.starts, texts);
    FcLineType record;
    record.SetHandle(0x50);
    ASSERT_EQ(record.ReadDwg(filer), kFcStatusOk);
    ASSERT_EQ(record.GetElementCount(), 3);
    EXPECT_TRUE(record.GetShape(0).IsPlain());
    EXPECT_EQ(record.GetShape(1).text, c.first);
    EXPECT_EQ(record.GetShape(2).text, c.second);
    // The start must not be left behind as a shape number once the text has been found.
    EXPECT_EQ(record.GetShape(2).shapeNumber, 0);
    EXPECT_EQ(record.GetShape(2).style, 0x11u);
  }
}

// An R14 record, framed by hand the way older files frame it, with a text
// and a shape: the elements and the text area are those of later files.
TEST(LinetypeTest, ReadsReleaseFourteenComplexRecords) {
  // The record is built in a filer of its own because its size is written in front of it and must
  // be known first.
  RecordFiler body;
  StartMemory(body, FcFileKind::kDwg, nullptr);
  body.WriteBitShort(FcLineType::kDwgType);
  body.WriteHandleRef(0, 0, 0x40);
  body.WriteBitShort(0);
  body.WriteRawLong(0);
  body.WriteBitLong(0);
  body.WriteText("OLD_GAS");
  body.WriteBit(1);
  body.WriteBitShort(0);
  body.WriteBit(0);
  body.WriteText("Gas");
  body.WriteBitDouble(3.0);
  body.WriteRawByte(0x41);
  body.WriteRawByte(3);
  const struct {
    double length;
    std::int16_t number;
    double rotation;
    // The text starts at 4, behind a decoy XX at 0. A reader that ignored the start would return
    // XX instead of GAS.
    std::int16_t flags;
  } elements[] = {{1.0, 0, 0.0, 0}, {-1.0, 4, 0.5, FcLinetypeShape::kText}, {-1.0, 132, 0.0, FcLinetypeShape::kShape}};
  for (const auto& element : elements) {
    body.WriteBitDouble(element.length);
    body.WriteBitShort(element.number);
    body.WriteRawDouble(-0.5);
    body.WriteRawDouble(0.25);
    body.WriteBitDouble(2.0);
    body.WriteBitDouble(element.rotation);
    body.WriteBitShort(element.flags);
  }
  const std::string texts("XX\0\0GAS", 7);
  for (int i = 0; i < kDwgTextAreaBytes; ++i)
    body.WriteRawByte(i < static_cast<int>(texts.size()) ? static_cast<std::uint8_t>(texts[static_cast<std::size_t>(i)])
                                                         : 0);
  body.WriteHandleRef(4, 0, 0x5);
  body.WriteHandleRef(3, 0, 0);
  body.WriteHandleRef(5, 0, 0);
  for (const FcHandle style : {0x0, 0x11, 0x12}) body.WriteHandleRef(5, 0, style);
  // The fields are packed by bits, so the last, partly filled byte has to be written out before
  // the contents are taken.
  body.FlushPendingByte();
  const std::string record = Contents(body);

  RecordFiler filer;
  StartMemory(filer, FcFileKind::kDwg, nullptr);
  // The version must be set before reading, as it decides how the frame and the fields are laid
  // out.
  filer.SetVersion(FcFilerDwg::kVersionR14);
  filer.WriteRawByte(0);
  const std::int64_t start = filer.GetFile()->GetPosition();
  // The map leads from the handle to the position of the size field, which is where a record
  // begins. ReadDwg finds the record through this entry.
  filer.GetObjectMap().Insert(0x40, start);
  filer.WriteModularShort(static_cast<std::uint32_t>(record.size()));
  for (const char byte : record) filer.WriteRawByte(static_cast<std::uint8_t>(byte));
  // The checksum runs from the size field to the end of the body, so it can only be worked out
  // once both are written.
  filer.WriteRawShort(filer.CrcOfRange(FcFilerDwg::kObjectCrcSeed, start, filer.GetFile()->GetPosition()));

  FcLineType linetype;
  linetype.SetHandle(0x40);
  ASSERT_EQ(linetype.ReadDwg(filer), kFcStatusOk);
  EXPECT_EQ(linetype.GetName(), "OLD_GAS");
  ASSERT_EQ(linetype.GetElementCount(), 3);
  EXPECT_TRUE(linetype.GetShape(0).IsPlain());
  // The shape number is left at its default: the 4 in the record was only the start of the text.
  FcLinetypeShape text;
  text.flags = FcLinetypeShape::kText;
  text.style = 0x11;
  text.scale = 2.0;
  text.rotation = 0.5;
  text.xOffset = -0.5;
  text.yOffset = 0.25;
  text.text = "GAS";
  ExpectSameShape(linetype.GetShape(1), text);
  // Placed alike in the record, so the copy keeps the scale and the offsets and changes only what
  // sets a shape apart.
  FcLinetypeShape shape = text;
  shape.flags = FcLinetypeShape::kShape;
  shape.shapeNumber = 132;
  shape.style = 0x12;
  shape.rotation = 0.0;
  shape.text.clear();
  ExpectSameShape(linetype.GetShape(2), shape);
}

TEST_F(LinetypeDwgTest, RefusesAnElementCountOutOfRange) {
  FcLineType record;
  record.SetHandle(0x50);
  record.SetName("TOO_MANY");
  StartMemory(filer, FcFileKind::kDwg, &graph);
  filer.WriteRawByte(0);
  struct Writer : FcLineType {
    void Write(FcFilerDwg& f) {
      BeginDwgObject(f);
      f.WriteBitLong(0);
      f.WriteText("TOO_MANY");
      f.WriteBit(1);
      f.WriteBitShort(0);
      f.WriteBit(0);
      f.WriteText("");
      f.WriteBitDouble(1.0);
      f.WriteRawByte(0x41);
      // A count of 200 against a limit of 15, with no elements behind it. DWG has no groups from
      // which the count could be corrected as in DXF, so the record is refused as a read error.
      f.WriteRawByte(200);
      f.SetDataBitSize(f.GetBitsWritten());
      EndDwgObject(f);
    }
  } writer;
  writer.SetHandle(0x50);
  writer.Write(filer);
  EXPECT_EQ(record.ReadDwg(filer), kFcStatusReadError);
}

}  // namespace
