#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/matrix2d.h"
#include "database/text_style.h"
#include "entities/geom_segment_ops.h"
#include "entities/text/mtext.h"
#include "filers/dxf_values.h"
#include "platform/recording_frame_link.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/entity_record_support.h"

namespace {

const GroupList kMTextHead = {{5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbMText"}};

GroupList WithHead(const GroupList& own) {
  GroupList groups = kMTextHead;
  groups.insert(groups.end(), own.begin(), own.end());
  groups.push_back({0, "EOF"});
  return groups;
}

class MTextRecordTest : public ::testing::Test {
 protected:
  MTextRecordTest() {
    notes = graph.FindOrCreateTextStyle("Notes");
    graph.TakeHandle(*notes);
    GiveCommonProperties(text, graph);
    text.SetStyle(notes);
    text.SetContents("Line one\\PLine {\\H2x;two}");
    text.SetInsertionPoint({1.5, -2.25});
    text.SetXDirection({0, 2});
    text.SetHeight(3.5);
    text.SetReferenceWidth(40.0);
    text.SetAttachment(kMTextMiddleCenter);
    text.SetLineSpacingStyle(2);
    text.SetLineSpacingFactor(1.5);
  }

  void ExpectSameMText(const FcMText& read) {
    ExpectSameCommonProperties(read, text);
    EXPECT_EQ(read.GetContents(), text.GetContents());
    EXPECT_EQ(read.GetStyleHandle(), notes->GetHandle());
    ExpectPointNear(read.GetInsertionPoint(), {1.5, -2.25}, 1e-12);
    ExpectPointNear(read.GetXDirection(), {0, 1}, 1e-12);
    EXPECT_DOUBLE_EQ(read.GetHeight(), 3.5);
    EXPECT_DOUBLE_EQ(read.GetReferenceWidth(), 40.0);
    EXPECT_EQ(read.GetAttachment(), kMTextMiddleCenter);
    EXPECT_EQ(read.GetLineSpacingStyle(), 2);
    EXPECT_DOUBLE_EQ(read.GetLineSpacingFactor(), 1.5);
    EXPECT_EQ(read.IsExtrusionReversed(), text.IsExtrusionReversed());
  }

  FcGraph graph;
  FcTextStyle* notes = nullptr;
  FcMText text;
};

// A text seen from below keeps its extrusion in every form, so that other
// programs show it mirrored where the program does.
TEST_F(MTextRecordTest, DxfAndDwgRoundTrips) {
  for (const bool reversed : {false, true}) {
    text.SetExtrusionReversed(reversed);
    for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
      SCOPED_TRACE(static_cast<int>(kind));
      const std::unique_ptr<FcMText> read = DxfRoundTrip(text, kind, graph);
      ASSERT_NE(read, nullptr);
      ExpectSameMText(*read);
    }
    const std::unique_ptr<FcMText> read = DwgRoundTrip(text, graph);
    ASSERT_NE(read, nullptr);
    ExpectSameMText(*read);
  }
  text.SetLaidOutSize(12.0, 7.0);
  const std::unique_ptr<FcMText> read = DwgRoundTrip(text, graph);
  ASSERT_NE(read, nullptr);
  ExpectSameMText(*read);
  EXPECT_DOUBLE_EQ(read->GetLaidOutWidth(), 12.0);
  EXPECT_DOUBLE_EQ(read->GetLaidOutHeight(), 7.0);
}

// Long contents go out as groups 3 of 250 characters and a last group 1;
// a double-byte character is never cut between two groups.
TEST_F(MTextRecordTest, LongContentsAreSplitIntoGroups) {
  struct Case {
    const char* name;
    int codePage;
    std::string contents;
    std::vector<std::size_t> pieces;
  };
  std::string doubleByte(249, 'a');
  for (int i = 0; i < 3; ++i) doubleByte += "\x82\xA0";
  const Case cases[] = {
      {"250 characters", 1252, std::string(250, 'x'), {250}},
      {"251 characters", 1252, std::string(250, 'x') + "y", {250, 1}},
      {"501 characters", 1252, std::string(501, 'z'), {250, 250, 1}},
      {"double-byte character at the cut", 932, doubleByte, {249, 6}},
      {"empty", 1252, "", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graph.GetSysVars().dwgcodepage = c.codePage;
    text.SetContents(c.contents);
    std::string written;
    const std::unique_ptr<FcMText> read = DxfRoundTrip(text, FcFileKind::kAsciiDxf, graph, &written);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetContents(), c.contents);
    GroupList expected;
    std::size_t at = 0;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      expected.push_back({i + 1 < c.pieces.size() ? 3 : 1, c.contents.substr(at, c.pieces[i])});
      at += c.pieces[i];
    }
    expected.push_back({0, "EOF"});
    EXPECT_NE(written.find(Groups(expected)), std::string::npos);
  }
}

// A DWG text field holds at most 32767 bytes and has no continuation: a
// longer text is cut on a character boundary, never before a lone
// backslash, and the user is told which text it was; the drawing keeps
// the whole text.
TEST_F(MTextRecordTest, TextLongerThanADwgFieldIsCutAndNamed) {
  struct Case {
    const char* name;
    int codePage;
    std::string contents;
    std::size_t kept;
  };
  const Case cases[] = {
      {"longest that fits", 1252, std::string(32767, 'x'), 32767},
      {"one byte more", 1252, std::string(32768, 'x'), 32767},
      {"escape at the cut", 1252, std::string(32766, 'x') + "\\P" + std::string(10, 'y'), 32766},
      {"escaped backslash at the cut", 1252, std::string(32765, 'x') + "\\\\" + std::string(10, 'y'), 32767},
      {"double-byte character at the cut", 932, std::string(32766, 'x') + "\x82\xA0" + "zz", 32766},
      {"double-byte character ending in a backslash byte at the cut", 932, std::string(32765, 'x') + "\x95\x5C" + "zz",
       32767},
  };
  std::string handle;
  AppendDxfHandle(handle, text.GetHandle());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graph.GetSysVars().dwgcodepage = c.codePage;
    text.SetContents(c.contents);
    RecordingFrameLink link;
    SetFrameLink(&link);
    const std::unique_ptr<FcMText> read = DwgRoundTrip(text, graph);
    SetFrameLink(nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetContents(), c.contents.substr(0, c.kept));
    EXPECT_EQ(text.GetContents(), c.contents);
    const std::vector<std::string> lines = link.HistoryLines();
    if (c.kept == c.contents.size()) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "The multiline text " + handle + " is " + std::to_string(c.contents.size()) +
                            " bytes long, more than a DWG file holds: its first " + std::to_string(c.kept) +
                            " bytes were saved.");
  }
}

// The direction group is the world's, and a record that gives neither it
// nor an angle runs along world x; an angle alone turns the text in its
// own plane (see PlanViewMatrix), which takes it to where it runs seen from
// above: seen from below (0, 0, -1) the plane's x axis is world -x, tilted
// towards world x its x axis is world y and its y axis world (-0.8, 0, 0.6),
// tilted towards world -y and seen from below its x axis is world x and
// its y axis (0, -0.8, 0.6). A text in a plane seen from below shows
// mirrored.
TEST_F(MTextRecordTest, DirectionFromGroup11OrAngle) {
  struct Case {
    const char* name;
    GroupList groups;
    FcPoint2d direction;
    bool reversed;
  };
  const GroupList below = {{210, "0"}, {220, "0"}, {230, "-1"}};
  const GroupList tilted = {{210, "0.6"}, {220, "0"}, {230, "0.8"}};
  const GroupList tiltedBelow = {{210, "0"}, {220, "-0.6"}, {230, "-0.8"}};
  const auto with = [](GroupList groups, const GroupList& plane) {
    groups.insert(groups.end(), plane.begin(), plane.end());
    return groups;
  };
  const Case cases[] = {
      {"angle alone", {{50, "90"}}, {0, 1}, false},
      {"direction before the angle wins", {{11, "0"}, {21, "-3"}, {50, "90"}}, {0, -1}, false},
      {"direction after the angle wins", {{50, "90"}, {11, "-2"}, {21, "0"}}, {-1, 0}, false},
      {"zero direction", {{11, "0"}, {21, "0"}}, {1, 0}, false},
      {"angle alone seen from below", with({{50, "30"}}, below), {-std::sqrt(3.0) / 2, 0.5}, true},
      {"direction seen from below", with({{11, "3"}, {21, "4"}, {50, "30"}}, below), {0.6, 0.8}, true},
      {"angle alone in a tilted plane", with({{50, "90"}}, tilted), {-1, 0}, false},
      {"direction in a tilted plane", with({{11, "0"}, {21, "2"}, {31, "0"}}, tilted), {0, 1}, false},
      {"angle alone in a tilted plane seen from below", with({{50, "90"}}, tiltedBelow), {0, -1}, true},
      {"neither, seen from below", with({}, below), {1, 0}, true},
      {"neither, in a tilted plane", with({}, tilted), {1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcMText read;
    ASSERT_EQ(ReadFromGroups(read, WithHead(c.groups), graph), kFcStatusOk);
    ExpectPointNear(read.GetXDirection(), c.direction, 1e-12);
    EXPECT_EQ(read.IsExtrusionReversed(), c.reversed);
  }
  FcMText missing;
  EXPECT_EQ(ReadFromGroups(missing, WithHead({{7, "Nowhere"}, {1, "x"}}), graph), kFcStatusOk);
  missing.SetLayer(graph.GetCurrentLayer());
  // A style the drawing lacks is made under its name, not lost.
  ASSERT_NE(missing.GetStyle(), nullptr);
  EXPECT_EQ(missing.GetStyle()->GetName(), "Nowhere");
  EXPECT_EQ(missing.GetStyle(), graph.GetTextStyleList().Find("Nowhere"));
  FcMText noMarker;
  EXPECT_EQ(ReadFromGroups(noMarker, {{5, "2B"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbText"}, {0, "EOF"}}, graph),
            kFcStatusEnd);
}

// dxflib writes the common groups after the text's own marker; later
// releases describe columns in an object embedded after group 101, whose
// column width (48) and column heights are no linetype scale or anything
// else of the entity's.
TEST_F(MTextRecordTest, CommonGroupsAfterTheMarkerCountAndTheColumnsDoNot) {
  FcMText read;
  ASSERT_EQ(ReadFromGroups(read,
                           WithHead({{8, "Walls"},
                                     {62, "3"},
                                     {370, "35"},
                                     {48, "2.5"},
                                     {60, "1"},
                                     {10, "1"},
                                     {20, "2"},
                                     {1, "x"},
                                     {101, "Embedded Object"},
                                     {70, "1"},
                                     {75, "2"},
                                     {76, "2"},
                                     {48, "30"},
                                     {49, "2"},
                                     {50, "2"},
                                     {50, "12"},
                                     {50, "8"}}),
                           graph),
            kFcStatusOk);
  EXPECT_EQ(read.GetLayerName().str(), "Walls");
  EXPECT_EQ(read.GetColor(), 3);
  EXPECT_EQ(read.GetLineweight(), 35);
  EXPECT_DOUBLE_EQ(read.GetLinetypeScale(), 2.5);
  EXPECT_EQ(read.GetInvisible(), 1);
  EXPECT_DOUBLE_EQ(read.GetXDirection().x, 1.0);
}

// A multiline text 0 high would show nothing: from either kind of file it
// reads with its style's fixed height, else the default height.
TEST_F(MTextRecordTest, HeightThatShowsNothingReadsAsTheStylesOrTheDefault) {
  FcMText plain;
  ASSERT_EQ(ReadFromGroups(plain, WithHead({{40, "0"}, {1, "x"}}), graph), kFcStatusOk);
  EXPECT_DOUBLE_EQ(plain.GetHeight(), FcMText::kDefaultHeight);
  notes->SetFixedHeight(4.0);
  FcMText fixed;
  ASSERT_EQ(ReadFromGroups(fixed, WithHead({{40, "0"}, {7, "Notes"}, {1, "x"}}), graph), kFcStatusOk);
  EXPECT_DOUBLE_EQ(fixed.GetHeight(), 4.0);
  text.SetHeight(0.0);
  const std::unique_ptr<FcMText> read = DwgRoundTrip(text, graph);
  ASSERT_NE(read, nullptr);
  EXPECT_DOUBLE_EQ(read->GetHeight(), 4.0);
}

// The DXF reader refuses a size or direction that is not finite; a DWG
// record with one reads it as a DXF record without the group does, so that
// no line is laid out with NaN and none is saved again.
TEST_F(MTextRecordTest, DwgValuesThatAreNotFiniteReadAsTheyDoWhenLeftOut) {
  enum Slot { kDirectionX, kWidth, kHeight, kLaidOutHeight, kLaidOutWidth, kSpacingFactor };
  const struct {
    const char* name;
    Slot slot;
    int dxfCode;
    double (*read)(const FcMText&);
  } fields[] = {
      {"direction", kDirectionX, 11, [](const FcMText& t) { return t.GetDirectionAngle(); }},
      {"reference width", kWidth, 41, [](const FcMText& t) { return t.GetReferenceWidth(); }},
      {"height", kHeight, 40, [](const FcMText& t) { return t.GetHeight(); }},
      {"laid-out height", kLaidOutHeight, 0, [](const FcMText& t) { return t.GetLaidOutHeight(); }},
      {"laid-out width", kLaidOutWidth, 0, [](const FcMText& t) { return t.GetLaidOutWidth(); }},
      {"line spacing factor", kSpacingFactor, 44, [](const FcMText& t) { return t.GetLineSpacingFactor(); }},
  };
  FcMText leftOut;
  ASSERT_EQ(ReadFromGroups(leftOut, WithHead({{1, "x"}}), graph), kFcStatusOk);
  for (const auto& field : fields) {
    if (field.dxfCode != 0) {
      FcMText refused;
      EXPECT_NE(ReadFromGroups(refused, WithHead({{field.dxfCode, "nan"}, {1, "x"}}), graph), kFcStatusOk)
          << field.name;
    }
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
      SCOPED_TRACE(std::string(field.name) + " " + std::to_string(bad));
      double values[] = {1.0, 40.0, 3.5, 7.0, 12.0, 1.5};
      values[field.slot] = bad;
      const std::vector<char> bits = DwgBits([&](FcFilerDwg& w) {
        for (const double value :
             {1.5, -2.25, 0.0, 0.0, 0.0, 1.0, values[kDirectionX], 0.0, 0.0, values[kWidth], values[kHeight]}) {
          w.WriteBitDouble(value);
        }
        w.WriteBitShort(kMTextMiddleCenter);
        w.WriteBitShort(1);
        w.WriteBitDouble(values[kLaidOutHeight]);
        w.WriteBitDouble(values[kLaidOutWidth]);
        w.WriteText("x");
        w.WriteBitShort(1);
        w.WriteBitDouble(values[kSpacingFactor]);
        w.WriteBit(0);
        w.WriteHandleRef(5, 0, notes->GetHandle());
      });
      FcMText read;
      ASSERT_EQ(ReadDwgDataAndHandles(read, bits, graph), kFcStatusOk);
      EXPECT_EQ(field.read(read), field.read(leftOut));
    }
  }
}

TEST(MTextTest, GripsByAttachment) {
  struct Case {
    std::uint8_t attachment;
    std::vector<FcPoint2d> corners;
  };
  // Width 10, laid-out height 4, insertion at the origin.
  const Case cases[] = {
      {kMTextTopLeft, {{0, -4}, {10, 0}, {10, -4}}},
      {kMTextTopCenter, {{-5, 0}, {-5, -4}, {5, 0}, {5, -4}}},
      {kMTextMiddleCenter, {{-5, -2}, {-5, 2}, {5, 2}, {5, -2}}},
      {kMTextBottomRight, {{-10, 0}, {-10, 4}, {0, 4}}},
      {0, {}},
  };
  // A text seen from below has its corners mirrored across its base line.
  for (const bool reversed : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.attachment) + (reversed ? " seen from below" : ""));
      FcMText text;
      text.SetAttachment(c.attachment);
      text.SetReferenceWidth(10.0);
      text.SetLaidOutSize(8.0, 4.0);
      text.SetExtrusionReversed(reversed);
      const std::vector<FcPoint2d> grips = GripsOf(text);
      ASSERT_EQ(grips.size(), c.corners.size() + 1);
      ExpectPointNear(grips[0], {0, 0}, 1e-12);
      for (std::size_t i = 0; i < c.corners.size(); ++i) {
        ExpectPointNear(grips[i + 1], {c.corners[i].x, reversed ? -c.corners[i].y : c.corners[i].y}, 1e-12);
      }
    }
  }
}

TEST(MTextTest, CornerGripsChangeOnlyTheWidth) {
  FcMText text;
  text.SetReferenceWidth(10.0);
  text.SetLaidOutSize(8.0, 4.0);
  text.SetXDirection({0, 1});
  // The right-top corner of a top-left text, turned to (0, 10), dragged 5
  // further along the text.
  text.MoveGripPoints(Indices({2}), {0, 5});
  EXPECT_DOUBLE_EQ(text.GetReferenceWidth(), 15.0);
  ExpectPointNear(text.GetInsertionPoint(), {0, 0}, 1e-12);
  // The corner on the left edge gives no width.
  text.MoveGripPoints(Indices({1}), {3, 3});
  EXPECT_DOUBLE_EQ(text.GetReferenceWidth(), 15.0);
  text.MoveGripPoints(Indices({0, 2}), {1, 2});
  ExpectPointNear(text.GetInsertionPoint(), {1, 2}, 1e-12);
  EXPECT_DOUBLE_EQ(text.GetReferenceWidth(), 15.0);
}

// A text of no reference width does not wrap and is as wide as it is laid
// out: its grip box is that wide, not a line through the insertion point,
// and dragging its right corner gives it a width to wrap at.
TEST(MTextTest, GripsOfATextOfNoWidthSpanItsLaidOutWidth) {
  struct Case {
    std::uint8_t attachment;
    std::vector<FcPoint2d> corners;
    int rightBottom;
  };
  // Laid out 8 wide and 4 high, insertion at the origin.
  const Case cases[] = {
      {kMTextTopLeft, {{0, -4}, {8, 0}, {8, -4}}, 3},
      {kMTextMiddleCenter, {{-4, -2}, {-4, 2}, {4, 2}, {4, -2}}, 4},
      {kMTextBottomRight, {{-8, 0}, {-8, 4}, {0, 4}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attachment));
    FcMText text;
    text.SetAttachment(c.attachment);
    text.SetLaidOutSize(8.0, 4.0);
    const std::vector<FcPoint2d> grips = GripsOf(text);
    ASSERT_EQ(grips.size(), c.corners.size() + 1);
    for (std::size_t i = 0; i < c.corners.size(); ++i) ExpectPointNear(grips[i + 1], c.corners[i], 1e-12);
    if (c.rightBottom == 0) continue;
    text.MoveGripPoints(Indices({c.rightBottom}), {2, 0});
    EXPECT_DOUBLE_EQ(text.GetReferenceWidth(), 10.0);
  }
}

TEST(MTextTest, SettersKeepTheirRanges) {
  FcMText text;
  text.SetReferenceWidth(0.0);
  EXPECT_DOUBLE_EQ(text.GetReferenceWidth(), 0.0);
  text.SetReferenceWidth(5.0);
  text.SetReferenceWidth(0.0);
  EXPECT_DOUBLE_EQ(text.GetReferenceWidth(), 5.0);
  text.SetHeight(0.0);
  EXPECT_DOUBLE_EQ(text.GetHeight(), 0.0);
  text.SetHeight(-1.0);
  EXPECT_DOUBLE_EQ(text.GetHeight(), 0.0);
  text.SetLineSpacingFactor(4.0);
  EXPECT_DOUBLE_EQ(text.GetLineSpacingFactor(), 4.0);
  text.SetLineSpacingFactor(4.01);
  EXPECT_DOUBLE_EQ(text.GetLineSpacingFactor(), 4.0);
  text.SetContents(nullptr);
  EXPECT_EQ(text.GetContents(), "");
}

TEST(MTextTest, TransformAndRotationAsTheUserReadsIt) {
  FcGraph graph;
  FcMText text;
  text.SetLayer(graph.GetCurrentLayer());
  text.SetInsertionPoint({1, 0});
  text.SetHeight(2.0);
  text.SetReferenceWidth(10.0);
  FcMatrix2d turn;
  RotationMatrix(0, 0, kHalfPi, turn);
  FcMatrix2d stretch;
  ScaleMatrix(3, 2, stretch);
  MultiplyMatrix(turn, stretch);
  text.Transform(turn);
  ExpectPointNear(text.GetXDirection(), {0, 1}, 1e-12);
  EXPECT_NEAR(text.GetDirectionAngle(), kHalfPi, 1e-12);
  // The list angle counts from ANGBASE and clockwise with ANGDIR; the text
  // itself stays where it is.
  graph.GetSysVars().angbase = kHalfPi / 3.0;
  graph.GetSysVars().angdir = 1;
  EXPECT_NEAR(text.GetRotationAngle(), kTwoPi - kHalfPi * 2.0 / 3.0, 1e-12);
  EXPECT_NEAR(text.GetDirectionAngle(), kHalfPi, 1e-12);

  RecordingFrameLink link;
  SetFrameLink(&link);
  graph.GetSysVars().angbase = 0.0;
  graph.GetSysVars().angdir = 0;
  text.SetAttachment(kMTextBottomCenter);
  text.SetContents("a\\Pb");
  text.List();
  SetFrameLink(nullptr);
  const std::vector<std::string> lines = link.HistoryLines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 7, lines.end()),
            (std::vector<std::string>{"  Style = standard", "  Location X= 0.0000    Y= 2.0000", "  Width\t20.0000",
                                      "  Height\t6.0000", "  Rotation\t90.0000", "  Attachment point\tBottom center",
                                      "  Text\ta\\Pb"}));
}

}  // namespace
