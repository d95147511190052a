/*
 * Checks what tagged text entities keep in files, when they are drawn and how they list
 * themselves, for both attributes and their definitions. The tests work on the graph and the
 * recording frame of the LineDrawingTest fixture, and the helpers change both: drawing switches a
 * system variable, and listing clears the frame. Drawing is judged by whether a sink received any
 * polyline, and listing by exact lines cut from the recorded history.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/block.h"
#include "entities/text/attribute.h"
#include "tests/support/curve_sink.h"
#include "tests/support/entity_record_support.h"
#include "tests/support/line_drawing.h"

namespace {

using AttributeTest = LineDrawingTest;

// Works for both classes, as it sets only what they share; a definition's prompt is set by the
// caller. The entity gets a handle and a layer from the graph but remains the caller's object.
template <typename Entity>
void FillAttribute(Entity& entity, FcGraph& graph) {
  graph.TakeHandle(entity);
  entity.SetLayer(graph.GetCurrentLayer());
  entity.SetText("A-101");
  entity.SetTag("ROOM");
  entity.SetFlags(kAttributeInvisible | kAttributeVerify);
  entity.SetInsertionPoint({2, 3});
  entity.SetHeight(2.5);
  entity.SetVerticalJustification(kTextTop);
  entity.SetHorizontalJustification(kTextRight);
  entity.SetAlignmentPoint({8, 3});
}

// The entity written in the file form and read back; DWG for kDwg.
template <typename Entity>
std::unique_ptr<Entity> RoundTrip(Entity& entity, FcFileKind kind, FcGraph& graph, std::string* written) {
  // The DWG form leaves written untouched, so a caller may look at it only after a DXF round trip.
  if (kind == FcFileKind::kDwg) return DwgRoundTrip(entity, graph);
  return DxfRoundTrip(entity, kind, graph, written);
}

TEST_F(AttributeTest, RecordsOfEveryFileFormKeepTagValueFlagsAndPrompt) {
  FcAttribute attribute;
  FillAttribute(attribute, graph);
  FcAttributeDef definition;
  FillAttribute(definition, graph);
  // Replaces the flags set by FillAttribute, so that the two entities together carry all four
  // flags through the files.
  definition.SetFlags(kAttributeConstant | kAttributePreset);
  definition.SetPrompt("Room number");
  for (FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf, FcFileKind::kDwg}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::string written;
    std::unique_ptr<FcAttribute> readAttribute = RoundTrip(attribute, kind, graph, &written);
    ASSERT_NE(readAttribute, nullptr);
    EXPECT_EQ(readAttribute->GetTag(), "ROOM");
    EXPECT_EQ(readAttribute->GetText(), "A-101");
    EXPECT_EQ(readAttribute->GetFlags(), kAttributeInvisible | kAttributeVerify);
    EXPECT_EQ(readAttribute->GetVerticalJustification(), kTextTop);
    EXPECT_TRUE(readAttribute->IsSubEntity());
    std::unique_ptr<FcAttributeDef> readDefinition = RoundTrip(definition, kind, graph, nullptr);
    ASSERT_NE(readDefinition, nullptr);
    EXPECT_EQ(readDefinition->GetPrompt(), "Room number");
    EXPECT_EQ(readDefinition->GetTag(), "ROOM");
    EXPECT_EQ(readDefinition->GetText(), "A-101");
    EXPECT_EQ(readDefinition->GetFlags(), kAttributeConstant | kAttributePreset);
    EXPECT_FALSE(readDefinition->IsSubEntity());
    if (kind == FcFileKind::kAsciiDxf) {
      // Flags 5 are invisible (1) plus verify (4). An attribute keeps its vertical justification
      // in group 74, where plain text uses 73; the value 3 is top.
      EXPECT_NE(written.find(Groups({{100, "AcDbAttribute"}, {2, "ROOM"}, {70, "5"}, {74, "3"}})), std::string::npos);
    }
  }
}

// Later releases end a multi-line attribute with its text as an object
// embedded after group 101: insertion, height and the text in groups 1
// and 3. Those groups are not the attribute's: its own place, height,
// value and prompt stay.
TEST_F(AttributeTest, AnEmbeddedMultilineTextLeavesTheAttributesOwnGroups) {
  const std::vector<std::pair<int, std::string>> text = {{5, "2A"},         {100, "AcDbEntity"}, {8, "0"},
                                                         {100, "AcDbText"}, {10, "2"},           {20, "3"},
                                                         {30, "0"},         {40, "2.5"},         {1, "A-101"}};
  const std::vector<std::pair<int, std::string>> embedded = {{101, "Embedded Object"},
                                                             {10, "7"},
                                                             {20, "8"},
                                                             {30, "0"},
                                                             {40, "9"},
                                                             {41, "0"},
                                                             {71, "1"},
                                                             {72, "5"},
                                                             {1, "first line\\Psecond"},
                                                             {3, "more of the text"},
                                                             {0, "EOF"}};
  // Puts a class's own groups between the common text groups and the embedded object. The embedded
  // part already ends the record with group 0, so the own groups must not.
  auto groups = [&](std::vector<std::pair<int, std::string>> own) {
    std::vector<std::pair<int, std::string>> all = text;
    all.insert(all.end(), own.begin(), own.end());
    all.insert(all.end(), embedded.begin(), embedded.end());
    return all;
  };
  FcAttributeDef definition;
  // A reader that went on past group 101 would end up with the place (7, 8), height 9 and a
  // different value, and for the definition group 3 would replace the prompt. The embedded numbers
  // differ from the attribute's own so that this shows.
  ASSERT_EQ(
      ReadFromGroups(definition, groups({{100, "AcDbAttributeDefinition"}, {3, "Room number"}, {2, "ROOM"}, {70, "0"}}),
                     graph),
      kFcStatusOk);
  EXPECT_EQ(definition.GetPrompt(), "Room number");
  FcAttribute attribute;
  ASSERT_EQ(ReadFromGroups(attribute, groups({{100, "AcDbAttribute"}, {2, "ROOM"}, {70, "0"}}), graph), kFcStatusOk);
  for (const FcAttributeText* read :
       {static_cast<const FcAttributeText*>(&definition), static_cast<const FcAttributeText*>(&attribute)}) {
    EXPECT_EQ(read->GetTag(), "ROOM");
    EXPECT_EQ(read->GetText(), "A-101");
    EXPECT_EQ(read->GetInsertionPoint().x, 2.0);
    EXPECT_EQ(read->GetInsertionPoint().y, 3.0);
    EXPECT_EQ(read->GetHeight(), 2.5);
  }
}

// Quick text draws one box for any shown text, whatever fonts there are.
bool DrawsSomething(FcEntity& entity, FcGraph& graph) {
  // The setting stays on in the shared graph after the call.
  graph.GetSysVars().qtextmode = 1;
  CurveSink sink(&graph, 0.0);
  entity.Draw(&sink);
  return !sink.polylines.empty();
}

TEST_F(AttributeTest, AttmodeDecidesWhetherTheInvisibleFlagHides) {
  struct Case {
    int attmode;
    std::int16_t flags;
    bool drawn;
  };
  // Mode 0 hides the attribute whatever its flags, mode 1 follows the invisible flag, and mode 2
  // shows it even when flagged. The last two cases show that verify and constant have no say in
  // this.
  const Case cases[] = {{0, 0, false}, {0, kAttributeInvisible, false}, {1, 0, true},
                        {1, kAttributeInvisible, false}, {2, 0, true}, {2, kAttributeInvisible, true},
                        {1, kAttributeInvisible | kAttributeVerify, false}, {1, kAttributeConstant, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.attmode) + " " + std::to_string(c.flags));
    FcAttribute attribute;
    FillAttribute(attribute, graph);
    attribute.SetFlags(c.flags);
    graph.GetSysVars().attmode = c.attmode;
    EXPECT_EQ(DrawsSomething(attribute, graph), c.drawn);
  }
}

TEST_F(AttributeTest, ADefinitionShowsItsTagOnlyInTheCurrentSpace) {
  FcBlock* block = graph.GetBlockList().AddNew();
  block->SetName("TAGGED");
  auto* inside = new FcAttributeDef;
  inside->SetTag("ROOM");
  inside->SetText("default");
  graph.TakeHandle(*inside);
  inside->SetLayer(graph.GetCurrentLayer());
  block->AddEntity(inside);
  auto* outside = new FcAttributeDef;
  outside->SetTag("ROOM");
  graph.AddEntity(outside, false);
  // The inner definition has a tag, a text and a layer, so only its being in a block keeps it from
  // being drawn. The outer one has no text set and still draws, because GetDrawText gives the tag.
  EXPECT_FALSE(DrawsSomething(*inside, graph));
  EXPECT_TRUE(DrawsSomething(*outside, graph));
  EXPECT_EQ(outside->GetDrawText(), "ROOM");
}

// The listing's lines from the height to the generation flags.
std::vector<std::string> ListedMiddle(FcEntity& entity, RecordingFrameLink& frame) {
  // Without clearing, the searches below would find the lines of an earlier listing first.
  frame.Clear();
  entity.List();
  const std::vector<std::string> lines = frame.HistoryLines();
  const auto height = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("  Height", 0) == 0;
  });
  const auto generate = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("  Generate", 0) == 0;
  });
  // Both marker lines must be there and in this order, or the iterator range would be invalid. An
  // empty result stands for failure, so callers check the size before they index.
  if (height == lines.end() || generate == lines.end() || generate < height) return {};
  return {height + 1, generate};
}

TEST_F(AttributeTest, ListShowsValueTagAndFlagsInPlaceOfTheText) {
  FcAttribute attribute;
  FillAttribute(attribute, graph);
  EXPECT_EQ(ListedMiddle(attribute, frame),
            (std::vector<std::string>{"  value\tA-101", "  tag\tROOM", "  Rotate angle\t0.0000",
                                      "  Width factor\t1.0000", "  Oblique angle\t0.0000",
                                      "  flags\t Invisible Verify"}));
  FcAttributeDef definition;
  FillAttribute(definition, graph);
  definition.SetPrompt("Room number");
  const std::vector<std::string> listed = ListedMiddle(definition, frame);
  ASSERT_GE(listed.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 3),
            (std::vector<std::string>{"  default\tA-101", "  prompt\tRoom number", "  tag\tROOM"}));

  struct Case {
    std::int16_t flags;
    const char* text;
  };
  // The constant flag silences the others: 14 is 2 + 4 + 8, yet only "constant" is listed, while
  // 12, which is 4 + 8, names both of its flags. With no flag set the line says "Normal".
  const Case cases[] = {{0, "  flags\t Normal"},
                        {14, "  flags\t constant"},
                        {5, "  flags\t Invisible Verify"},
                        {12, "  flags\t Verify Preset"}};
  for (const Case& c : cases) {
    attribute.SetFlags(c.flags);
    const std::vector<std::string> lines = ListedMiddle(attribute, frame);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.text);
  }
}

TEST_F(AttributeTest, ExplodingAnAttributeSucceedsWithNothing) {
  FcAttribute attribute;
  FcEntitySets out(4);
  // Success does not promise any pieces: Explode returns true and leaves the set empty, so a
  // caller has to look at the count as well.
  EXPECT_TRUE(attribute.Explode(out));
  EXPECT_EQ(out.GetCount(), 0);
}

}  // namespace
