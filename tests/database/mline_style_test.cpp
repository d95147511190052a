/*
 * Takes a multiline style through text DXF, binary DXF and DWG and checks that its name, fill
 * colour, angles and line elements come back, and that malformed records are refused with a set
 * status. The fixture holds a graph with a DASHED linetype and a dictionary with a standard style
 * in it. Round trips send the whole dictionary through a filer and look the style up in the copy,
 * while the DXF reading cases feed hand-made group lists to a bare style. Both sides of a round
 * trip use the same graph, because elements refer to linetypes by index in that graph's table. The
 * DWG count limit is probed with a subclass that writes a chosen count byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "files/object_registrations.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/linetype.h"
#include "database/mline_style.h"
#include "database/object_record_parts.h"
#include "tests/support/dictionary_test_support.h"
#include "tests/support/dxf_groups.h"

namespace {

// Keeps the parts in the order given, which matters because the reader's result depends on the
// order of groups.
GroupList Join(std::initializer_list<GroupList> parts) {
  GroupList joined;
  for (const GroupList& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// Flattens the elements into one string, so a single comparison covers their count, order and
// three fields. An offset of 0.5 by layer gives "0.500000/256/32767 "; to_string keeps six
// decimals, so smaller differences in offset do not show.
std::string Elements(const FcMLineStyle& style) {
  std::string text;
  for (int i = 0; i < style.GetElementCount(); ++i) {
    const FcMLineElement& e = style.GetElement(i);
    text += std::to_string(e.offset) + "/" + std::to_string(e.colour) + "/" + std::to_string(e.linetype) + " ";
  }
  return text;
}

// There is no leading group 0: ReadDxf starts after the record name has been taken, so these lists
// begin with the handle.
const GroupList kMlineStyleHead = {{5, "2C"}, {100, "AcDbMlineStyle"}};

class MLineStyleTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterObjectFactories();
    graph.GetOrCreateLinetype("DASHED");
    // The linetype just created is taken to be the last in the table. Creating another one before
    // this line is fine, but one between the two lines would make the index point at the wrong
    // entry.
    dashedIndex = graph.GetLinetypeList().GetCount() - 1;
    styles.SetHandle(0x17);
    // The fixture keeps a plain pointer for the tests and does not delete the style itself after
    // handing it to the dictionary.
    standard = new FcMLineStyle;
    standard->SetHandle(0x18);
    standard->SetStandard();
    styles.SetAt("STANDARD", standard);
  }

  FcGraph graph;
  int dashedIndex = 0;
  FcDictionary styles;
  FcMLineStyle* standard = nullptr;
};

TEST_F(MLineStyleTest, StandardStyleInDxf) {
  FcFiler filer;
  StartMemory(filer, FcFileKind::kAsciiDxf, &graph);
  ASSERT_EQ(standard->WriteDxf(filer), kFcStatusOk);
  // Owner handle 17 is expected twice, once in the reactors bracket and once as the owner. Group
  // 62 also has two meanings: before the count in group 71 it is the fill colour, after it the
  // colour of the current element. Linetypes appear by name here, although an element stores an
  // index.
  EXPECT_EQ(Contents(filer), Groups({{0, "MLINESTYLE"},
                                     {5, "18"},
                                     {330, "17"},
                                     {102, "{ACAD_REACTORS"},
                                     {330, "17"},
                                     {102, "}"},
                                     {100, "AcDbMlineStyle"},
                                     {2, "STANDARD"},
                                     {70, "0"},
                                     {3, ""},
                                     {62, "256"},
                                     {51, "90.0"},
                                     {52, "90.0"},
                                     {71, "2"},
                                     {49, "0.5"},
                                     {62, "256"},
                                     {6, "BYLAYER"},
                                     {49, "-0.5"},
                                     {62, "256"},
                                     {6, "BYLAYER"}}));
}

TEST_F(MLineStyleTest, ElementsSurviveDxfAndDwg) {
  // The arguments are colour, linetype and offset, a different order from the one Elements prints.
  // This becomes the third element, after the two of the standard style.
  standard->AddElement(3, static_cast<std::int16_t>(dashedIndex), 1.25);
  standard->SetDescription("three lines");
  standard->fillColour = 5;
  standard->startAngle = 0.5;
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    FcDictionary read;
    ASSERT_TRUE(DxfRoundTrip(styles, kind, graph, read));
    // The lower-case key must find the entry stored as STANDARD, so this lookup also relies on
    // names matching without regard to case.
    const auto* style = dynamic_cast<const FcMLineStyle*>(read.GetAt("standard"));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(Elements(*style), Elements(*standard));
    EXPECT_EQ(style->GetDescription(), "three lines");
    EXPECT_EQ(style->fillColour, 5);
    // DXF gets a tolerance because the angle is written in degrees and converted back; the DWG
    // half of the test expects the identical double.
    EXPECT_NEAR(style->startAngle, 0.5, 1e-12);
  }

  FcFilerDwg filer;
  FcDictionary read;
  ASSERT_EQ(DwgRoundTrip(styles, graph, filer, read), kFcStatusOk);
  const auto* style = dynamic_cast<const FcMLineStyle*>(read.GetAt("STANDARD"));
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(Elements(*style), Elements(*standard));
  EXPECT_EQ(style->name, "STANDARD");
  EXPECT_EQ(style->startAngle, 0.5);
}

TEST_F(MLineStyleTest, DxfReadingCases) {
  // The elements and fillColour fields are compared only when status is 0; in failing cases they
  // are just fillers.
  struct Case {
    const char* name;
    GroupList groups;
    int status;
    std::string elements;
    int fillColour;
  };
  const std::string dashed = std::to_string(dashedIndex);
  // Group 49 starts an element with colour 256 and linetype 32767, so the lone "-1.0" reads as
  // "-1.000000/256/32767 ". With no group 49 the first element keeps offset 0 and colour 0, as the
  // NOSUCH case shows. Status 1 stands for a missing name or marker, 2 for a repeated name or an
  // element group with no element to take it, and 3 for a count of 1000000 followed by one
  // element.
  const Case cases[] = {
      {"62 before 71 is the fill colour",
       Join({kMlineStyleHead, {{2, "S"}, {62, "3"}, {71, "1"}, {49, "0.5"}, {62, "4"}, {6, "DASHED"}, {0, "X"}}}), 0,
       "0.500000/4/" + dashed + " ", 3},
      {"elements follow in order with new ones starting by layer",
       Join({kMlineStyleHead, {{2, "S"}, {71, "2"}, {49, "1.0"}, {62, "1"}, {6, "dashed"}, {49, "-1.0"}, {100, "X"}}}),
       0, "1.000000/1/" + dashed + " -1.000000/256/32767 ", 256},
      {"unknown linetype reads as by layer", Join({kMlineStyleHead, {{2, "S"}, {71, "1"}, {6, "NOSUCH"}, {0, "X"}}}), 0,
       "0.000000/0/32767 ", 256},
      {"second name", Join({kMlineStyleHead, {{2, "S"}, {2, "T"}, {0, "X"}}}), 2, "", 256},
      {"offset before a count", Join({kMlineStyleHead, {{2, "S"}, {49, "1.0"}, {0, "X"}}}), 2, "", 256},
      {"linetype before a count", Join({kMlineStyleHead, {{2, "S"}, {71, "0"}, {6, "DASHED"}, {0, "X"}}}), 2, "", 256},
      {"no name", Join({kMlineStyleHead, {{70, "0"}, {0, "X"}}}), 1, "", 256},
      {"empty name", Join({kMlineStyleHead, {{2, ""}, {0, "X"}}}), 1, "", 256},
      {"wrong marker", {{5, "2C"}, {100, "AcDbMline"}, {2, "S"}, {0, "X"}}, 1, "", 256},
      // As some writers lay the record out.
      {"own groups before the marker",
       {{5, "2C"}, {2, "S"}, {62, "3"}, {71, "1"}, {49, "0.5"}, {62, "4"}, {100, "AcDbMlineStyle"}, {6, "DASHED"},
        {0, "X"}},
       0, "0.500000/4/" + dashed + " ", 3},
      {"count beyond the file", Join({kMlineStyleHead, {{2, "S"}, {71, "1000000"}, {49, "1.0"}, {0, "X"}}}), 3, "",
       256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcFiler filer;
    StartReading(filer, Groups(c.groups), FcFileKind::kAsciiDxf, &graph);
    FcMLineStyle read;
    EXPECT_EQ(read.ReadDxf(filer), c.status);
    // A refused record may leave the style half filled, so its contents are not compared.
    if (c.status != kFcStatusOk) continue;
    EXPECT_EQ(Elements(read), c.elements);
    EXPECT_EQ(read.fillColour, c.fillColour);
  }

  // An element whose linetype is not in the table is written back by layer.
  FcFiler filer;
  // Picks the NOSUCH case by position; a case inserted above it must move this index too.
  StartReading(filer, Groups(cases[2].groups), FcFileKind::kAsciiDxf, &graph);
  FcMLineStyle read;
  ASSERT_EQ(read.ReadDxf(filer), kFcStatusOk);
  FcFiler writer;
  StartMemory(writer, FcFileKind::kAsciiDxf, &graph);
  read.WriteDxf(writer);
  EXPECT_NE(Contents(writer).find(Groups({{6, "BYLAYER"}})), std::string::npos);
}

// Writes its record with a count byte that may claim other than the one
// element that follows.
class ClaimingStyle : public FcMLineStyle {
 public:
  explicit ClaimingStyle(std::uint8_t claimed) : claimed_(claimed) {}

  // DWG fields carry no tags, so the order and kind of these writes must match what
  // FcMLineStyle::ReadDwg takes. One field too many or too few would shift the rest, and the test
  // would then fail for a reason other than the count.
  int WriteDwg(FcFilerDwg& filer) override {
    BeginDwgObject(filer);
    filer.WriteBitLong(1);
    filer.WriteText("CLAIM");
    filer.WriteText("");
    filer.WriteBitShort(0);
    filer.WriteBitShort(256);
    filer.WriteBitDouble(kHalfPi);
    filer.WriteBitDouble(kHalfPi);
    filer.WriteRawByte(claimed_);
    // The single element that is really present: offset, colour and linetype.
    filer.WriteBitDouble(0.0);
    filer.WriteBitShort(0);
    filer.WriteBitShort(0);
    WriteDwgOwnerHandles(*this, filer, FcDictionary::kRelativeOwnerCode);
    EndDwgObject(filer);
    return kFcStatusOk;
  }

 private:
  std::uint8_t claimed_;
};

// The DWG record counts elements in one signed byte: a style of more keeps
// its first 127, and a count the record cannot hold fails the read.
TEST_F(MLineStyleTest, DwgElementCountIsBounded) {
  // With the two standard elements the style now holds 202, well over the limit of the record.
  for (int i = 0; i < 200; ++i) standard->AddElement(1, 2, i);
  FcFilerDwg filer;
  WriteDwgRecords(filer, graph, *standard);
  FcMLineStyle read;
  // ReadDwg finds the record by the object's handle, so the handle has to be set before the read.
  read.SetHandle(0x18);
  ASSERT_EQ(read.ReadDwg(filer), kFcStatusOk);
  EXPECT_EQ(read.GetElementCount(), FcMLineStyle::kMaxDwgElements);

  // Only a claim of 1 agrees with the data. Claims of 2 and 100 run past the one element, and 0x80
  // is -128 as a signed byte.
  const std::pair<std::uint8_t, int> claims[] = {{1, 0}, {2, 2}, {100, 2}, {0x80, 2}};
  for (const auto& [claimed, status] : claims) {
    SCOPED_TRACE(claimed);
    ClaimingStyle written(claimed);
    written.SetHandle(0x19);
    FcFilerDwg claimingFiler;
    WriteDwgRecords(claimingFiler, graph, written);
    FcMLineStyle claimedRead;
    claimedRead.SetHandle(0x19);
    EXPECT_EQ(claimedRead.ReadDwg(claimingFiler), status);
    // A claim of 100 must not leave a style with 100 made-up elements after the failed read.
    EXPECT_LE(claimedRead.GetElementCount(), 2);
  }
}

}  // namespace
