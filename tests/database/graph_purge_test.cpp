/*
 * Checks which layers, linetypes, text styles and blocks a purge removes from a drawing, and what
 * the current layer, linetype or text style becomes when its own record goes. A test fills the
 * fixture's graph, settles the unreferenced marks where they matter, offers records to the purge
 * calls and then looks their names up again. Where MarkReferences is used it runs after the
 * drawing is filled, and marks set by hand follow it, so that they are the ones the purge sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/graph.h"
#include "database/dictionary.h"
#include "database/graph_references.h"
#include "database/mline_style.h"
#include "entities/shapes/line.h"

namespace {

class GraphPurgeTest : public testing::Test {
 protected:
  // The line joins the current layer, so SetCurrentLayer has to come before this call. The graph
  // holds the line from then on, and the returned pointer serves for further settings.
  FcLine* AddLine() {
    auto* line = new FcLine;
    graph.AddEntity(line, false);
    return line;
  }

  FcGraph graph;
};

TEST_F(GraphPurgeTest, LayersInUseLayerZeroStay) {
  graph.FindOrCreateLayer("Used");
  graph.SetCurrentLayer("Used");
  AddLine();
  graph.FindOrCreateLayer("Empty");
  graph.SetCurrentLayer("Empty");
  FcLayerList& layers = graph.GetLayerList();

  for (const char* name : {"0", "Used", "Empty"}) graph.PurgeLayer(layers.FindByName(name));
  graph.PurgeLayer(nullptr);

  EXPECT_NE(layers.FindByName("0"), nullptr);
  EXPECT_NE(layers.FindByName("Used"), nullptr);
  EXPECT_EQ(layers.FindByName("Empty"), nullptr);
  // The first layer takes over; CLAYER is left to the caller.
  EXPECT_EQ(graph.GetCurrentLayer(), layers.GetAt(0));
  EXPECT_EQ(graph.GetSysVars().clayer, "Empty");
}

TEST_F(GraphPurgeTest, LinetypesInUseOrAlwaysKeptStay) {
  FcLinetypeList& linetypes = graph.GetLinetypeList();
  // OnLayer is used by a layer alone and OnEntity by a line alone, so each of the two ways of use
  // has to count by itself.
  graph.FindOrCreateLayer("Dashed")->SetLinetype(graph.GetOrCreateLinetype("OnLayer"));
  AddLine()->SetLinetype(graph.GetOrCreateLinetype("OnEntity"));
  graph.GetOrCreateLinetype("Unused");
  graph.GetOrCreateLinetype("Current");
  graph.SetCurrentLinetype("Current");
  MarkReferences(graph, nullptr);
  // Marked by hand, these three can stay only for what they are, not for a clear mark.
  for (const char* unused : {"ByLayer", "ByBlock", "Continuous"}) linetypes.FindByName(unused)->SetUnreferenced(true);

  struct Case {
    const char* name;
    bool stays;
  };
  const Case cases[] = {{"ByLayer", true}, {"ByBlock", true},  {"Continuous", true}, {"OnLayer", true},
                        {"OnEntity", true}, {"Unused", false}, {"Current", false}};
  for (const Case& c : cases) {
    FcLineType* record = linetypes.FindByName(c.name);
    // A name missing before the purge would otherwise pass for a purged one.
    ASSERT_NE(record, nullptr) << c.name;
    graph.PurgeLinetype(record);
    EXPECT_EQ(linetypes.FindByName(c.name) != nullptr, c.stays) << c.name;
  }
  // The first record is "ByLayer", which stands for a null current linetype.
  EXPECT_EQ(graph.GetCurrentLinetype(), nullptr);
}

// A multiline style names its elements' linetypes by their place in the
// table: the linetype an element uses stays, and a purge before it leaves
// the element on the same linetype.
TEST_F(GraphPurgeTest, MultilineStylesKeepTheirLinetypes) {
  FcLinetypeList& linetypes = graph.GetLinetypeList();
  FcLineType* early = graph.GetOrCreateLinetype("Early");
  graph.GetOrCreateLinetype("Styled");
  // A new linetype goes to the end of the table, so the last place is Styled's.
  const int styled = linetypes.GetCount() - 1;
  auto* style = new FcMLineStyle;
  style->AddElement(1, static_cast<std::int16_t>(styled), 0.5);
  style->AddElement(2, FcMLineStyle::kByLayerLinetype, -0.5);
  auto* styles = dynamic_cast<FcDictionary*>(graph.GetNamedObjects().GetAt("ACAD_MLINESTYLE"));
  ASSERT_NE(styles, nullptr);
  styles->SetAt("TWO", style);
  MarkReferences(graph, nullptr);

  // Early stands before Styled, so its removal moves Styled one place down, say from 4 to 3, and
  // the number held by the element has to follow.
  graph.PurgeLinetype(early);
  graph.PurgeLinetype(linetypes.FindByName("Styled"));

  EXPECT_EQ(linetypes.FindByName("Early"), nullptr);
  const FcLineType* used = linetypes.GetAt(style->GetElement(0).linetype);
  ASSERT_NE(used, nullptr);
  EXPECT_EQ(used->GetName(), "Styled");
  // The by-layer value is no place in the table and must not be shifted with the others.
  EXPECT_EQ(style->GetElement(1).linetype, FcMLineStyle::kByLayerLinetype);
}

TEST_F(GraphPurgeTest, TextStylesInUseAndStandardStay) {
  FcTextStyleList& styles = graph.GetTextStyleList();
  graph.FindOrCreateTextStyle("Used")->SetUnreferenced(false);
  graph.FindOrCreateTextStyle("Unused")->SetUnreferenced(true);
  graph.SetCurrentTextStyle("Unused");
  styles.Find("standard")->SetUnreferenced(true);

  for (const char* name : {"standard", "Used", "Unused"}) graph.PurgeTextStyle(styles.Find(name));

  EXPECT_NE(styles.Find("standard"), nullptr);
  EXPECT_NE(styles.Find("Used"), nullptr);
  EXPECT_EQ(styles.Find("Unused"), nullptr);
  EXPECT_EQ(graph.GetCurrentTextStyle(), styles.GetAt(0));
}

// Block references clear their block's mark when the references are marked;
// a block they reach is the one whose mark is clear.
TEST_F(GraphPurgeTest, ReferencedBlocksAndSpacesStay) {
  FcBlockList& blocks = graph.GetBlockList();
  for (const char* name : {"Referenced", "Unreferenced", "*Paper_Space7"}) {
    auto* block = new FcBlock;
    blocks.Add(block);
    block->SetName(name);
  }
  MarkReferences(graph, nullptr);
  blocks.FindByName("Referenced")->SetUnreferenced(false);
  // The spaces carry the mark of an unused block here, so only their being spaces can keep them.
  blocks.FindByName("*Paper_Space7")->SetUnreferenced(true);
  blocks.FindByName("*Model_Space")->SetUnreferenced(true);

  for (const char* name : {"Referenced", "Unreferenced", "*Paper_Space7", "*Model_Space"}) {
    PurgeBlock(graph, blocks.FindByName(name));
  }

  EXPECT_NE(blocks.FindByName("Referenced"), nullptr);
  EXPECT_EQ(blocks.FindByName("Unreferenced"), nullptr);
  EXPECT_NE(blocks.FindByName("*Paper_Space7"), nullptr);
  EXPECT_NE(blocks.FindByName("*Model_Space"), nullptr);
}

}  // namespace
