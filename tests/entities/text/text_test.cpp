#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/matrix2d.h"
#include "database/text_style.h"
#include "entities/geom_segment_ops.h"
#include "entities/text/text.h"
#include "tests/support/entity_record_support.h"

namespace {

class TextRecordTest : public ::testing::Test {
 protected:
  TextRecordTest() {
    notes = graph.FindOrCreateTextStyle("Notes");
    graph.TakeHandle(*notes);
    GiveCommonProperties(text, graph);
    text.SetText("Room 12 %%d");
    text.SetStyle(notes);
    text.SetInsertionPoint({1.5, -2.25});
    text.SetAlignmentPoint({9.0, -2.25});
    text.SetHeight(2.5);
    text.SetWidthFactor(0.75);
    text.SetRotation(kPi / 6.0);
    text.SetObliqueAngle(kPi / 12.0);
    text.SetGenerationFlags(FcText::kBackward);
    text.SetHorizontalJustification(kTextRight);
    text.SetVerticalJustification(kTextTop);
  }

  void ExpectSameText(const FcText& read) {
    ExpectSameCommonProperties(read, text);
    EXPECT_EQ(read.GetText(), text.GetText());
    EXPECT_EQ(read.GetStyleName(), "Notes");
    EXPECT_EQ(read.GetStyleHandle(), notes->GetHandle());
    ExpectPointNear(read.GetInsertionPoint(), text.GetInsertionPoint(), 1e-12);
    ExpectPointNear(read.GetAlignmentPoint(), text.GetAlignmentPoint(), 1e-12);
    EXPECT_DOUBLE_EQ(read.GetHeight(), 2.5);
    EXPECT_DOUBLE_EQ(read.GetWidthFactor(), 0.75);
    EXPECT_NEAR(read.GetRotation(), kPi / 6.0, 1e-12);
    EXPECT_NEAR(read.GetObliqueAngle(), kPi / 12.0, 1e-12);
    EXPECT_EQ(read.GetGenerationFlags(), FcText::kBackward);
    EXPECT_EQ(read.GetHorizontalJustification(), kTextRight);
    EXPECT_EQ(read.GetVerticalJustification(), kTextTop);
  }

  FcGraph graph;
  FcTextStyle* notes = nullptr;
  FcText text;
};

TEST_F(TextRecordTest, DxfRoundTripInBothForms) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::string written;
    const std::unique_ptr<FcText> read = DxfRoundTrip(text, kind, graph, &written);
    ASSERT_NE(read, nullptr);
    ExpectSameText(*read);
    if (kind != FcFileKind::kAsciiDxf) continue;
    EXPECT_NE(written.find(Groups({{7, "Notes"}, {71, "2"}, {72, "2"}})), std::string::npos);
    // The vertical justification stands in the repeated subclass.
    EXPECT_NE(written.find(Groups({{100, "AcDbText"}, {73, "3"}, {0, "EOF"}})), std::string::npos);
  }
}

// Defaults are left out of both forms: no width factor, angles, flags or
// alignment point in DXF; the data flags say so in DWG.
TEST_F(TextRecordTest, DefaultsAreLeftOut) {
  FcText plain;
  plain.SetText("a");
  plain.SetInsertionPoint({1, 2});
  std::string written;
  ASSERT_NE(DxfRoundTrip(plain, FcFileKind::kAsciiDxf, graph, &written), nullptr);
  for (const int code : {41, 50, 51, 71, 72, 73, 11}) {
    EXPECT_EQ(written.find("\r\n" + std::to_string(code) + "\r\n"), std::string::npos) << code;
  }
  EXPECT_NE(written.find(Groups({{7, "standard"}, {100, "AcDbText"}, {0, "EOF"}})), std::string::npos);

  struct Case {
    const char* name;
    void (*change)(FcText&);
    unsigned flags;
  };
  const Case cases[] = {
      {"all defaults", [](FcText&) {}, 0xFF},
      {"width factor", [](FcText& t) { t.SetWidthFactor(2.0); }, 0xEF},
      {"rotation", [](FcText& t) { t.SetRotation(1.0); }, 0xF7},
      {"centered", [](FcText& t) { t.SetHorizontalJustification(kTextCenter); }, 0xBD},
      {"top", [](FcText& t) { t.SetVerticalJustification(kTextTop); }, 0x7D},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcText changed;
    c.change(changed);
    const std::vector<char> bits = DwgBits([&](FcFilerDwg& filer) { changed.WriteDwgData(filer); });
    ASSERT_FALSE(bits.empty());
    EXPECT_EQ(static_cast<unsigned char>(bits[0]), c.flags);
  }
}

TEST_F(TextRecordTest, DwgRecordRoundTrip) {
  const std::unique_ptr<FcText> read = DwgRoundTrip(text, graph);
  ASSERT_NE(read, nullptr);
  ExpectSameText(*read);
}

// A record in a plane of its own reads where that plane puts it seen from
// above, in DWG of both layouts and in DXF, where flags of 0 stand for the
// style's: its points through the plane, its rotation along its base
// line's direction seen from above, and upside down when the plane is seen
// from below, as a mirrored text comes with the extrusion (0, 0, -1): its
// points' x negated, its rotation turned from r to 180 - r. A plane tilted
// towards world x has its x axis along world y and its y axis along world
// (-0.8, 0, 0.6); one tilted towards world -y and seen from below has its x
// axis along world x and its y axis along (0, -0.8, 0.6). Each is shifted
// by the elevation along its normal.
TEST_F(TextRecordTest, ARecordInAPlaneOfItsOwnReadsWhereItLiesSeenFromAbove) {
  const double oblique = kPi / 12.0;
  const double rotation = kPi / 6.0;
  struct Case {
    const char* name;
    double extrusion[3];
    double elevation;
    // Where the plane's (1, 0) and (0, 1) go seen from above, and its
    // (0, 0).
    FcPoint2d xAxis;
    FcPoint2d yAxis;
    FcPoint2d origin;
    bool mirrors;
  } cases[] = {
      {"seen from below", {0, 0, -1}, 0, {-1, 0}, {0, 1}, {0, 0}, true},
      {"tilted towards x", {0.6, 0, 0.8}, 3, {0, 1}, {-0.8, 0}, {1.8, 0}, false},
      {"tilted towards -y, seen from below", {0, -0.6, -0.8}, 3, {1, 0}, {0, -0.8}, {0, -1.8}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto seen = [&c](FcPoint2d p) {
      return FcPoint2d{c.origin.x + c.xAxis.x * p.x + c.yAxis.x * p.y, c.origin.y + c.xAxis.y * p.x + c.yAxis.y * p.y};
    };
    const FcPoint2d direction = {c.xAxis.x * std::cos(rotation) + c.yAxis.x * std::sin(rotation),
                                 c.xAxis.y * std::cos(rotation) + c.yAxis.y * std::sin(rotation)};
    double expectedRotation = std::atan2(direction.y, direction.x);
    if (expectedRotation < 0) expectedRotation += 2 * kPi;
    const std::int16_t turned = c.mirrors ? FcText::kUpsideDown : 0;
    const auto expectPlaced = [&](const FcText& read, std::int16_t flags) {
      ExpectPointNear(read.GetInsertionPoint(), seen({1.5, -2.25}), 1e-12);
      ExpectPointNear(read.GetAlignmentPoint(), seen({9.0, -2.25}), 1e-12);
      EXPECT_NEAR(read.GetRotation(), expectedRotation, 1e-12);
      EXPECT_EQ(read.GetGenerationFlags(), flags);
      EXPECT_EQ(read.GetHorizontalJustification(), kTextRight);
      EXPECT_EQ(read.GetVerticalJustification(), kTextTop);
      EXPECT_NEAR(read.GetObliqueAngle(), oblique, 1e-12);
      EXPECT_DOUBLE_EQ(read.GetHeight(), 2.5);
      EXPECT_DOUBLE_EQ(read.GetWidthFactor(), 0.75);
    };
    notes->SetGenerationFlags(0);
    for (const std::int32_t version : {FcFilerDwg::kVersionR14, FcFilerDwg::kVersion2000}) {
      SCOPED_TRACE(version);
      const bool r2000 = version == FcFilerDwg::kVersion2000;
      const std::vector<char> bits = DwgBits([&](FcFilerDwg& w) {
        w.SetVersion(version);
        if (r2000) {
          // Nothing is left out.
          w.WriteRawByte(0x00);
          w.WriteRawDouble(c.elevation);
          w.WriteRawDouble(1.5);
          w.WriteRawDouble(-2.25);
          w.WriteDefaultDouble(1.5, 9.0);
          w.WriteDefaultDouble(-2.25, -2.25);
          w.WriteBit(0);
        } else {
          w.WriteBitDouble(c.elevation);
          for (double v : {1.5, -2.25, 9.0, -2.25}) w.WriteRawDouble(v);
        }
        for (double v : c.extrusion) w.WriteBitDouble(v);
        if (r2000) {
          w.WriteBit(1);
          for (double v : {oblique, rotation, 2.5, 0.75}) w.WriteRawDouble(v);
        } else {
          for (double v : {0.0, oblique, rotation, 2.5, 0.75}) w.WriteBitDouble(v);
        }
        w.WriteText("Room");
        for (int v : {int{FcText::kBackward}, int{kTextRight}, int{kTextTop}})
          w.WriteBitShort(static_cast<std::int16_t>(v));
        w.WriteHandleRef(5, 0, notes->GetHandle());
      });
      FcFilerDwg reader;
      reader.SetVersion(version);
      reader.AttachFile(std::make_unique<FcFile>(bits), FcFileKind::kDwg);
      reader.SetGraph(&graph);
      FcText read;
      ASSERT_EQ(read.ReadDwgData(reader), kFcStatusOk);
      FcHandle extra1 = 0, extra2 = 0, extra3 = 0;
      ASSERT_EQ(read.ReadDwgHandles(reader, extra1, extra2, extra3), kFcStatusOk);
      expectPlaced(read, FcText::kBackward | turned);
    }

    notes->SetGenerationFlags(FcTextStyle::kBackward);
    FcText fromDxf;
    ASSERT_EQ(ReadFromGroups(fromDxf,
                             {{5, "2A"},
                              {100, "AcDbEntity"},
                              {8, "0"},
                              {100, "AcDbText"},
                              {10, "1.5"},
                              {20, "-2.25"},
                              {30, std::to_string(c.elevation)},
                              {40, "2.5"},
                              {41, "0.75"},
                              {1, "Room"},
                              {50, "30"},
                              {51, "15"},
                              {7, "Notes"},
                              {72, "2"},
                              {11, "9"},
                              {21, "-2.25"},
                              {31, std::to_string(c.elevation)},
                              {210, std::to_string(c.extrusion[0])},
                              {220, std::to_string(c.extrusion[1])},
                              {230, std::to_string(c.extrusion[2])},
                              {100, "AcDbText"},
                              {73, "3"},
                              {0, "EOF"}},
                             graph),
              kFcStatusOk);
    // Seen from above the style's flags stand; turned over the text needs
    // flags of its own.
    expectPlaced(fromDxf, c.mirrors ? FcText::kBackward | FcText::kUpsideDown : 0);
  }
}

// A text without flags of its own takes its style's, also read from
// below: it draws glyph for glyph as the same record seen from above
// mirrored across the Y axis whatever flags the style has, though turning
// a style's upside-down text over leaves it no flags that would not be the
// style's.
TEST_F(TextRecordTest, StyleFlagsReadFromBelowMirrorGlyphForGlyph) {
  const auto glyphs = [&](FcText& read, bool mirrored) {
    FcMatrix2d placement;
    std::vector<FcPoint2d> points;
    for (PointChain& chain : read.Layout(placement, &graph)) {
      chain.Transform(placement);
      for (const FcPoint2d& p : chain.Points()) {
        points.push_back({std::round((mirrored ? -p.x : p.x) * 1e6) / 1e6 + 0.0, std::round(p.y * 1e6) / 1e6 + 0.0});
      }
    }
    std::ranges::sort(points,
                      [](const FcPoint2d& a, const FcPoint2d& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return points;
  };
  const struct {
    const char* name;
    const char* horizontal;
    const char* vertical;
  } justifications[] = {{"left", "0", "0"}, {"right top", "2", "3"}, {"aligned", "3", "0"}, {"fit", "5", "0"}};
  // The alignment point lies 7.5 along the rotation, as writers put it.
  for (const auto& j : justifications) {
    for (const std::int16_t styleFlags :
         {FcTextStyle::kBackward, FcTextStyle::kUpsideDown,
          static_cast<std::int16_t>(FcTextStyle::kBackward | FcTextStyle::kUpsideDown)}) {
      SCOPED_TRACE(std::string(j.name) + ", style flags " + std::to_string(styleFlags));
      notes->SetGenerationFlags(styleFlags);
      std::vector<std::pair<int, std::string>> groups = {
          {5, "2A"},   {100, "AcDbEntity"}, {8, "0"},   {100, "AcDbText"}, {10, "1.5"},        {20, "-2.25"},
          {40, "2.5"}, {1, "Fg%%u x"},      {50, "30"}, {7, "Notes"},      {72, j.horizontal}, {11, "7.99519052838329"},
          {21, "1.5"}};
      FcText above;
      std::vector<std::pair<int, std::string>> plain = groups;
      plain.insert(plain.end(), {{100, "AcDbText"}, {73, j.vertical}, {0, "EOF"}});
      ASSERT_EQ(ReadFromGroups(above, plain, graph), kFcStatusOk);
      FcText below;
      groups.insert(groups.end(),
                    {{210, "0"}, {220, "0"}, {230, "-1"}, {100, "AcDbText"}, {73, j.vertical}, {0, "EOF"}});
      ASSERT_EQ(ReadFromGroups(below, groups, graph), kFcStatusOk);
      EXPECT_NE(below.GetGenerationFlags(), 0);
      EXPECT_EQ(glyphs(below, false), glyphs(above, true));
    }
  }
}

// A plain record gives its groups in both subclasses; an attribute's
// subclass that follows is left to the attribute.
// A text 0 high or 0 wide, which other programs refuse to write, would
// show nothing: it reads with its style's fixed height, else the default
// height, and the normal width. Other sizes stay as written.
TEST_F(TextRecordTest, SizesThatShowNothingReadAsTheStylesOrTheDefault) {
  notes->SetFixedHeight(3.0);
  const struct {
    const char* name;
    std::vector<std::pair<int, std::string>> groups;
    double height;
    double widthFactor;
  } cases[] = {
      {"no height, fixed style", {{40, "0"}, {7, "Notes"}}, 3.0, 1.0},
      {"no height", {{40, "0"}}, FcText::kDefaultHeight, 1.0},
      {"negative height", {{40, "-2"}}, FcText::kDefaultHeight, 1.0},
      {"no width", {{40, "2"}, {41, "0"}}, 2.0, 1.0},
      {"own sizes", {{40, "2"}, {41, "-0.5"}, {7, "Notes"}}, 2.0, -0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<int, std::string>> groups = {
        {5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbText"}, {1, "x"}};
    groups.insert(groups.end(), c.groups.begin(), c.groups.end());
    groups.push_back({0, "EOF"});
    FcText read;
    ASSERT_EQ(ReadFromGroups(read, groups, graph), kFcStatusOk);
    EXPECT_DOUBLE_EQ(read.GetHeight(), c.height);
    EXPECT_DOUBLE_EQ(read.GetWidthFactor(), c.widthFactor);
  }
}

// A DWG record 0 high or 0 wide reads as DXF does: with its style's fixed
// height, else the default height, and the normal width.
TEST_F(TextRecordTest, DwgRecordsThatShowNothingReadAsTheStylesOrTheDefault) {
  const struct {
    const char* name;
    double height;
    double widthFactor;
    double fixedHeight;
    double readHeight;
  } cases[] = {
      {"no width", 2.5, 0.0, 0.0, 2.5},
      {"no height, fixed style", 0.0, 1.0, 3.0, 3.0},
      {"no height", 0.0, 1.0, 0.0, FcText::kDefaultHeight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    notes->SetFixedHeight(c.fixedHeight);
    const std::vector<char> bits = DwgBits([&](FcFilerDwg& w) {
      w.SetVersion(FcFilerDwg::kVersion2000);
      // Elevation, alignment, oblique, rotation and flags left out.
      w.WriteRawByte(0x01 | 0x02 | 0x04 | 0x08 | 0x20 | 0x40 | 0x80);
      w.WriteRawDouble(1.5);
      w.WriteRawDouble(-2.25);
      w.WriteBit(1);
      w.WriteBit(1);
      w.WriteRawDouble(c.height);
      w.WriteRawDouble(c.widthFactor);
      w.WriteText("Room");
      w.WriteHandleRef(5, 0, notes->GetHandle());
    });
    FcText read;
    ASSERT_EQ(ReadDwgDataAndHandles(read, bits, graph), kFcStatusOk);
    EXPECT_EQ(read.GetText(), "Room");
    EXPECT_DOUBLE_EQ(read.GetHeight(), c.readHeight);
    EXPECT_DOUBLE_EQ(read.GetWidthFactor(), 1.0);
  }
}

// The DXF reader refuses a size or angle that is not finite; a DWG record
// with one reads it as a DXF record without the group does, so that no
// glyph is laid out with NaN and none is saved again.
TEST_F(TextRecordTest, DwgValuesThatAreNotFiniteReadAsTheyDoWhenLeftOut) {
  enum Slot { kOblique, kRotation, kHeight, kWidthFactor };
  const struct {
    const char* name;
    Slot slot;
    int dxfCode;
    double (*read)(const FcText&);
  } fields[] = {
      {"oblique", kOblique, 51, [](const FcText& t) { return t.GetObliqueAngle(); }},
      {"rotation", kRotation, 50, [](const FcText& t) { return t.GetRotation(); }},
      {"height", kHeight, 40, [](const FcText& t) { return t.GetHeight(); }},
      {"width factor", kWidthFactor, 41, [](const FcText& t) { return t.GetWidthFactor(); }},
  };
  const std::vector<std::pair<int, std::string>> head = {
      {5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbText"}, {1, "x"}};
  const auto withTail = [&head](std::vector<std::pair<int, std::string>> own) {
    own.insert(own.begin(), head.begin(), head.end());
    own.push_back({0, "EOF"});
    return own;
  };
  FcText leftOut;
  ASSERT_EQ(ReadFromGroups(leftOut, withTail({}), graph), kFcStatusOk);
  for (const auto& field : fields) {
    FcText refused;
    EXPECT_NE(ReadFromGroups(refused, withTail({{field.dxfCode, "nan"}}), graph), kFcStatusOk) << field.name;
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
      SCOPED_TRACE(std::string(field.name) + " " + std::to_string(bad));
      double values[] = {0.1, 0.5, 2.5, 0.75};
      values[field.slot] = bad;
      const std::vector<char> bits = DwgBits([&](FcFilerDwg& w) {
        w.SetVersion(FcFilerDwg::kVersion2000);
        // Elevation, alignment and flags left out.
        w.WriteRawByte(0x01 | 0x02 | 0x20 | 0x40 | 0x80);
        w.WriteRawDouble(1.5);
        w.WriteRawDouble(-2.25);
        w.WriteBit(1);
        w.WriteBit(1);
        for (const double value : values) w.WriteRawDouble(value);
        w.WriteText("Room");
        w.WriteHandleRef(5, 0, notes->GetHandle());
      });
      FcText read;
      ASSERT_EQ(ReadDwgDataAndHandles(read, bits, graph), kFcStatusOk);
      EXPECT_EQ(field.read(read), field.read(leftOut));
    }
  }
}

TEST_F(TextRecordTest, DxfReaderStopsBeforeAnotherSubclass) {
  const std::vector<std::pair<int, std::string>> head = {
      {5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbText"}, {10, "3"}, {20, "4"}, {40, "1.5"}, {1, "tag"},
      {7, "NOTES"}, {72, "260"}};
  FcText plain;
  std::vector<std::pair<int, std::string>> groups = head;
  groups.insert(groups.end(), {{100, "AcDbText"}, {73, "2"}, {0, "EOF"}});
  ASSERT_EQ(ReadFromGroups(plain, groups, graph), kFcStatusOk);
  EXPECT_EQ(plain.GetText(), "tag");
  EXPECT_EQ(plain.GetStyleHandle(), notes->GetHandle());
  // The low byte of 260.
  EXPECT_EQ(plain.GetHorizontalJustification(), 4);
  EXPECT_EQ(plain.GetVerticalJustification(), 2);

  FcText attribute;
  groups = head;
  groups.insert(groups.end(), {{100, "AcDbAttribute"}, {2, "TAG"}, {0, "EOF"}});
  FcFiler filer;
  StartReading(filer, Groups(groups), FcFileKind::kAsciiDxf, &graph);
  ASSERT_EQ(attribute.ReadDxf(filer), kFcStatusOk);
  FcResBuf next;
  ASSERT_TRUE(filer.ReadGroup(next));
  EXPECT_EQ(next.type, 100);
  EXPECT_EQ(attribute.GetVerticalJustification(), 0);
}

TEST(TextTest, GripsAndSnapFollowThePlacement) {
  struct Case {
    std::int16_t horizontal;
    std::int16_t vertical;
    std::vector<FcPoint2d> grips;
  };
  const FcPoint2d insertion{1, 1};
  const FcPoint2d alignment{5, 1};
  const Case cases[] = {
      {kTextLeft, kTextBaseline, {insertion}},     {kTextAligned, kTextBaseline, {insertion, alignment}},
      {kTextFit, kTextBaseline, {insertion, alignment}}, {kTextCenter, kTextBaseline, {alignment}},
      {kTextLeft, kTextTop, {alignment}},          {kTextMiddle, kTextBaseline, {alignment}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.horizontal) + "/" + std::to_string(c.vertical));
    FcText text;
    text.SetInsertionPoint(insertion);
    text.SetAlignmentPoint(alignment);
    text.SetHorizontalJustification(c.horizontal);
    text.SetVerticalJustification(c.vertical);
    const std::vector<FcPoint2d> grips = GripsOf(text);
    ASSERT_EQ(grips.size(), c.grips.size());
    for (std::size_t i = 0; i < grips.size(); ++i) ExpectPointNear(grips[i], c.grips[i], 1e-12);
    GeomSegmentList snaps;
    text.GetSnapSegments(0, {}, 0, FcMatrix2d{}, snaps);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0]->snapModes, kOsnapInsert);
    ExpectPointNear(snaps[0]->point, c.grips[0], 1e-12);
  }
}

TEST(TextTest, FitGripsTurnTheTextAndOthersMoveIt) {
  FcText fit;
  fit.SetHorizontalJustification(kTextFit);
  fit.SetInsertionPoint({0, 0});
  fit.SetAlignmentPoint({4, 0});
  fit.MoveGripPoints(Indices({1}), {-4, 4});
  ExpectPointNear(fit.GetAlignmentPoint(), {0, 4}, 1e-12);
  EXPECT_NEAR(fit.GetRotation(), kHalfPi, 1e-12);

  FcText centred;
  centred.SetHorizontalJustification(kTextCenter);
  centred.SetInsertionPoint({0, 0});
  centred.SetAlignmentPoint({4, 0});
  centred.MoveGripPoints(Indices({0}), {1, 2});
  ExpectPointNear(centred.GetInsertionPoint(), {1, 2}, 1e-12);
  ExpectPointNear(centred.GetAlignmentPoint(), {5, 2}, 1e-12);
}

TEST(TextTest, TransformScalesTurnsAndMirrors) {
  FcGraph graph;
  FcText text;
  text.SetLayer(graph.GetCurrentLayer());
  text.SetInsertionPoint({1, 0});
  text.SetHeight(2.0);
  FcMatrix2d turn;
  RotationMatrix(0, 0, kHalfPi, turn);
  FcMatrix2d scale;
  ScaleMatrix(3, 3, scale);
  MultiplyMatrix(turn, scale);
  text.Transform(turn);
  ExpectPointNear(text.GetInsertionPoint(), {0, 3}, 1e-12);
  EXPECT_NEAR(text.GetHeight(), 6.0, 1e-12);
  EXPECT_NEAR(text.GetRotation(), kHalfPi, 1e-12);

  // A mirror about a slanted line is a mirror too; MIRRTEXT on turns the
  // text upside down, and a second mirror back.
  graph.GetSysVars().mirrtext = 1;
  FcMatrix2d mirror;
  MirrorMatrix(0, 0, 1, 1, mirror);
  text.Transform(mirror);
  EXPECT_EQ(text.GetGenerationFlags(), FcText::kUpsideDown);
  text.Transform(mirror);
  EXPECT_EQ(text.GetGenerationFlags(), 0);
}

TEST(TextTest, SettersRefuseWhatCannotBeDrawn) {
  FcText text;
  EXPECT_DOUBLE_EQ(text.GetHeight(), 0.20000000298023224);
  text.SetHeight(0.0);
  text.SetWidthFactor(-1.0);
  EXPECT_DOUBLE_EQ(text.GetHeight(), 0.20000000298023224);
  EXPECT_DOUBLE_EQ(text.GetWidthFactor(), 1.0);
  text.SetText(std::string(5000, 'x'));
  EXPECT_EQ(text.GetText().size(), FcText::kMaxText);
}

TEST(TextTest, ListShowsPlacementAndStyle) {
  RecordingFrameLink link;
  SetFrameLink(&link);
  FcGraph graph;
  FcText text;
  text.SetLayer(graph.GetCurrentLayer());
  text.SetText("Hello");
  text.SetInsertionPoint({1, 2});
  text.SetAlignmentPoint({3, 2});
  text.SetHorizontalJustification(kTextFit);
  text.SetHeight(2.5);
  text.SetRotation(kHalfPi);
  text.SetGenerationFlags(FcText::kBackward | FcText::kUpsideDown);
  text.List();
  SetFrameLink(nullptr);
  const std::vector<std::string> lines = link.HistoryLines();
  const std::vector<std::string> own(lines.end() - 10, lines.end());
  EXPECT_EQ(own, (std::vector<std::string>{"  Style = standard", "  Font file = txt.shx",
                                           "  Start point  X= 1.0000    Y= 2.0000",
                                           "  align point  X= 3.0000    Y= 2.0000", "  Height\t2.5000",
                                           "  Text\tHello", "  Rotate angle\t90.0000", "  Width factor\t1.0000",
                                           "  Oblique angle\t0.0000", "  Generate\tBackward\tUpsidedown"}));
}

}  // namespace
