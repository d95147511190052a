#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/resbuf.h"
#include "filers/dxf_group_codes.h"
#include "filers/filer.h"
#include "filers/little_endian.h"
#include "tests/support/dxf_groups.h"

// Groups of an ASCII DXF file as other writers give them: the coordinates
// of a point out of their x, y, z order, and numbers padded with blanks.

namespace {

void AttachOrderedText(FcFiler& filer, const std::string& text, FcFileKind kind = FcFileKind::kAsciiDxf) {
  filer.AttachFile(std::make_unique<FcFile>(std::vector<char>(text.begin(), text.end())), kind);
}

// The groups in the form, ending with the end of file.
void AttachGroups(FcFiler& filer, GroupList groups, FcFileKind kind) {
  groups.emplace_back(0, "EOF");
  AttachOrderedText(filer, kind == FcFileKind::kBinaryDxf ? BinaryGroups(groups) : CrLfGroups(groups), kind);
}

std::string FormName(FcFileKind kind) { return kind == FcFileKind::kBinaryDxf ? "Binary" : "Ascii"; }

// Every group read up to the end of the data, a point as "code:x,y[,z]",
// any other number as "code:value", a text as "code:text".
std::string OrderedGroupsRead(FcFiler& filer) {
  std::ostringstream read;
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    read << (read.tellp() > 0 ? " " : "") << group.type << ':';
    if (group.text != nullptr && (group.type == 0 || group.type == 100 || group.type == 1001 || group.type == 1000)) {
      read << group.text;
    } else if ((group.type >= 10 && group.type <= 18) || group.type == 1010) {
      read << group.x << ',' << group.y;
      if (group.z != 0.0) read << ',' << group.z;
      group.z = 0.0;
    } else if (group.type == 70 || group.type == 1070) {
      read << group.intValue;
    } else {
      read << group.realValue;
    }
    if (group.type == 0 && group.text != nullptr && std::string(group.text) == "EOF") break;
  }
  return read.str();
}

struct PointOrderCase {
  const char* name;
  GroupList groups;
  const char* read;
};

const PointOrderCase kPointOrderCases[] = {
    {"InOrder", {{10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}, "10:1,2 11:3,4"},
    {"XsThenYs", {{10, "1"}, {11, "3"}, {20, "2"}, {21, "4"}}, "10:1,2 11:3,4"},
    {"YBeforeX", {{20, "2"}, {10, "1"}, {21, "4"}, {11, "3"}}, "10:1,2 11:3,4"},
    {"Reversed", {{31, "8"}, {21, "4"}, {11, "3"}, {30, "7"}, {20, "2"}, {10, "1"}},
     "11:3,4,8 10:1,2,7"},
    {"ZAmongOthers", {{10, "1"}, {11, "3"}, {20, "2"}, {21, "4"}, {30, "7"}, {31, "8"}},
     "10:1,2,7 11:3,4,8"},
    // A z apart from the x and y read before it goes with them.
    {"ZAfterAnotherPoint", {{10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}, {31, "8"}, {30, "7"}}, "10:1,2,7 11:3,4,8"},
    {"ZAfterAnotherGroup", {{10, "1"}, {20, "2"}, {40, "0.5"}, {30, "7"}}, "10:1,2,7 40:0.5"},
    // The record's first point without a z has its own; a later one's z
    // stands apart.
    {"ZOfALaterPointApart", {{10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}, {40, "0.5"}, {31, "8"}},
     "10:1,2 11:3,4,8 40:0.5"},
    // The n-th x goes with the n-th y: the vertices of a light polyline.
    {"RepeatedCode", {{10, "1"}, {10, "3"}, {20, "2"}, {20, "4"}}, "10:1,2 10:3,4"},
    {"OtherGroupsBetween", {{10, "1"}, {40, "0.5"}, {20, "2"}, {70, "6"}}, "10:1,2 40:0.5 70:6"},
    // A coordinate without its partner in the record is passed over, and
    // the record's next group 0 is read as ever.
    {"XWithoutY", {{10, "1"}, {21, "2"}, {0, "LINE"}, {20, "5"}}, "0:LINE"},
    // Extended data keeps its points apart from the record's and from
    // another application's.
    {"ExtendedDataApart",
     {{10, "1"}, {1001, "A"}, {1010, "5"}, {1001, "B"}, {1020, "6"}, {20, "2"}},
     "1001:A 1001:B"},
    {"ExtendedDataOutOfOrder", {{1001, "A"}, {1020, "6"}, {1010, "5"}, {1070, "3"}}, "1001:A 1010:5,6 1070:3"},
};

class DxfGroupOrder : public testing::TestWithParam<std::tuple<PointOrderCase, FcFileKind>> {};

TEST_P(DxfGroupOrder, ReadsEachPointWhereItsFirstCoordinateStands) {
  const auto& [orderCase, kind] = GetParam();
  FcFiler filer;
  AttachGroups(filer, orderCase.groups, kind);
  const std::string read = OrderedGroupsRead(filer);
  EXPECT_EQ(read, std::string(orderCase.read) + (std::string(orderCase.read).empty() ? "" : " ") + "0:EOF");
}

INSTANTIATE_TEST_SUITE_P(Points, DxfGroupOrder,
                         testing::Combine(testing::ValuesIn(kPointOrderCases),
                                          testing::Values(FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + FormName(std::get<1>(info.param));
                         });

// Some writers give an object's own groups before its subclass marker: the
// filer hands them on after the marker, then the groups after it, once.
TEST(DxfGroupOrderTest, OwnGroupsBeforeTheMarkerAreReadAfterIt) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(FormName(kind));
    FcFiler filer;
    AttachGroups(filer, {{0, "X"}, {70, "6"}, {10, "1"}, {20, "2"}, {100, "M"}, {40, "0.5"}, {100, "N"}, {0, "Y"}},
                 kind);
    FcResBuf group;
    ASSERT_TRUE(filer.ReadGroup(group));
    ASSERT_TRUE(filer.ReadGroup(group));
    const FcFiler::Place own = filer.GetGroupPlace();
    while (filer.ReadGroup(group) && group.type != 100) {
    }
    filer.UnreadGroup();
    filer.ReadOwnGroupsAfterMarker(own);
    EXPECT_EQ(OrderedGroupsRead(filer), "100:M 70:6 10:1,2 40:0.5 100:N 0:Y 0:EOF");
  }
}

// Readers go back over a record (a group put back, a record read again
// from its start by its codes alone): the points out of order read the same
// every time.
TEST(DxfGroupOrderTest, ReadingARecordAgainGivesTheSamePoints) {
  FcFiler filer;
  AttachOrderedText(filer, CrLfGroups({{0, "LINE"}, {10, "1"}, {11, "3"}, {20, "2"}, {21, "4"}, {0, "EOF"}}));
  FcResBuf group;
  ASSERT_TRUE(filer.ReadGroup(group));
  const FcFiler::Place start = filer.GetPlace();
  ASSERT_TRUE(filer.ReadGroup(group));
  filer.UnreadGroup();
  const std::string first = OrderedGroupsRead(filer);
  filer.SeekToPlace(start);
  EXPECT_EQ(OrderedGroupsRead(filer), first);
  EXPECT_EQ(first, "10:1,2 11:3,4 0:EOF");
}

struct PaddedNumberCase {
  const char* name;
  std::string code;
  std::string value;
  const char* read;
};

// Blanks (spaces, tabs, a carriage return before the line feed) on either
// side of a code or a value.
const PaddedNumberCase kPaddedNumberCases[] = {
    {"RealTrailingSpace", "40", "-7.114 ", "40:-7.114"},
    {"RealBothSides", " 40", "    -7.114 ", "40:-7.114"},
    {"RealTabs", "40", "\t2.5\t", "40:2.5"},
    {"RealCarriageReturn", "40", "2.5 \r", "40:2.5"},
    {"RealExponent", "40", " 1.5E+2 ", "40:150"},
    {"IntegerTrailing", "70", "6 \t", "70:6"},
    {"CodeTrailing", "70\t ", " 6", "70:6"},
    {"PointTrailing", "10 ", "1.5 ", "10:1.5,0"},
};

class DxfBlanks : public testing::TestWithParam<PaddedNumberCase> {};

TEST_P(DxfBlanks, ReadsTheNumber) {
  FcFiler filer;
  std::string text = GetParam().code + "\n" + GetParam().value + "\n";
  if (GetParam().code.starts_with("10")) text += "20\n0 \n";
  AttachOrderedText(filer, text + "0\nEOF\n");
  EXPECT_EQ(OrderedGroupsRead(filer), std::string(GetParam().read) + " 0:EOF");
  EXPECT_TRUE(filer.GetRepairedByKind().empty());
}

INSTANTIATE_TEST_SUITE_P(Values, DxfBlanks, testing::ValuesIn(kPaddedNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DxfBlanksTest, HandleWithBlanksIsTheRecordsHandle) {
  FcFiler filer;
  AttachOrderedText(filer, CrLfGroups({{5, " 1A \t"}}));
  FcResBuf group;
  ASSERT_TRUE(filer.ReadGroup(group));
  EXPECT_EQ(group.handle, 0x1Au);
}

}  // namespace
