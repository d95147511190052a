/*
 * Checks which entities a selection filter lets through, how its lists are filled and copied, what
 * a check costs, and how a filter survives being stored under a name in a settings file. The
 * matching tests run filters over three prepared entities and compare the letters of those that
 * pass. The storage tests open the settings file anew for each save and load, so what they compare
 * has gone through the store and not through a filter still in memory. Some of them write the file
 * by hand to reach states that a save would not leave behind.
 */
#include "shell/entity_select_filter.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <memory>
#include <string>
#include <vector>

#include "database/graph.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "platform/qt/program_settings_store.h"
#include "tests/support/temp_dir.h"

namespace {

// One entity of each kind a condition tells apart: record name, layer,
// linetype and colour.
class EntitySelectFilterTest : public ::testing::Test {
 protected:
  // The line is given no linetype here: the "ByLayer" row below counts on the one a new entity
  // starts with.
  EntitySelectFilterTest() {
    line.SetLayer(graph.FindOrCreateLayer("Walls"));
    line.SetColor(1);
    lightweight.SetLayer(graph.FindOrCreateLayer("0"));
    lightweight.SetLinetype(graph.GetOrCreateLinetype("Dashed"));
    lightweight.SetColor(3);
    // A fitted polyline takes the heavy form.
    for (const FcPoint2d& point : {FcPoint2d{0, 0}, FcPoint2d{5, 5}, FcPoint2d{10, 0}})
      heavy.AppendVertex(point, 0.0, 0.0, 0.0);
    heavy.CurveFit();
    heavy.SetLayer(graph.FindOrCreateLayer("0"));
    heavy.SetLinetype(LinetypeByBlock());
    heavy.SetColor(256);
  }

  // Fatal assertions can't be used in a constructor, and one failing here keeps the test body from
  // running. If the fit left the light form, the rows expecting "WH" would no longer show that one
  // type name reaches both forms.
  void SetUp() override { ASSERT_EQ(heavy.GetRecordName(), FcPolyline::kRecordNameHeavy); }

  // Which of line (L), lightweight (W) and heavy (H) polyline pass.
  std::string Passing(const FcEntSelectFilter& filter) const {
    std::string passing;
    if (filter.Accepts(&line)) passing += 'L';
    if (filter.Accepts(&lightweight)) passing += 'W';
    if (filter.Accepts(&heavy)) passing += 'H';
    return passing;
  }

  // Declared before the entities so that it is destroyed after them: their layers and linetypes
  // come from it.
  FcGraph graph;
  FcLine line;
  FcPolyline lightweight;
  FcPolyline heavy;
};

TEST_F(EntitySelectFilterTest, EachListRestrictsOnlyWhenFilledAndAllMustMatch) {
  struct Case {
    std::vector<std::string> types, layers, linetypes;
    std::vector<std::int16_t> colors;
    const char* passing;
  };
  // One match within a list is enough, but each filled list needs one. In the row with all four
  // filled, type, layer and linetype each let W and H through, and colour 256 then drops W, whose
  // colour is 3. Names match whatever their case.
  const Case cases[] = {
      {{}, {}, {}, {}, "LWH"},
      {{"polyline"}, {}, {}, {}, "WH"},
      {{"LWPOLYLINE"}, {}, {}, {}, "WH"},
      {{"line"}, {}, {}, {}, "L"},
      {{}, {"walls"}, {}, {}, "L"},
      {{}, {"0"}, {}, {}, "WH"},
      {{}, {}, {"ByLayer"}, {}, "L"},
      {{}, {}, {"BYBLOCK"}, {}, "H"},
      {{}, {}, {"dashed"}, {}, "W"},
      {{}, {}, {}, {1, 256}, "LH"},
      {{"polyline"}, {"0"}, {"Dashed", "ByBlock"}, {256}, "H"},
      {{"circle"}, {}, {}, {}, ""},
  };
  for (const Case& c : cases) {
    FcEntSelectFilter filter;
    for (const std::string& name : c.types) filter.AddType(name);
    for (const std::string& name : c.layers) filter.AddLayer(name);
    for (const std::string& name : c.linetypes) filter.AddLinetype(name);
    for (const std::int16_t color : c.colors) filter.AddColor(color);
    EXPECT_EQ(Passing(filter), c.passing) << c.passing;
  }
}

TEST_F(EntitySelectFilterTest, RepeatedEntriesAreRefusedAndCopyingReplacesEveryList) {
  FcEntSelectFilter filter;
  // A refusal depends on the stored form, not the spelling given: "Polyline" is kept as
  // "lwpolyline", so "LWPolyline" is already there, while "TEXT" keeps its first spelling.
  EXPECT_TRUE(filter.AddType("TEXT"));
  EXPECT_FALSE(filter.AddType("Text"));
  EXPECT_TRUE(filter.AddType("Polyline"));
  EXPECT_FALSE(filter.AddType("LWPolyline"));
  EXPECT_TRUE(filter.AddColor(3));
  EXPECT_FALSE(filter.AddColor(3));
  EXPECT_EQ(filter.GetTypes(), (std::vector<std::string>{"TEXT", "lwpolyline"}));

  // The copy starts with a layer the source lacks, so a copy that merged the lists instead of
  // replacing them would still hold "Walls".
  FcEntSelectFilter copy;
  copy.AddLayer("Walls");
  copy.CopyFrom(filter);
  EXPECT_TRUE(copy.GetLayers().empty());
  EXPECT_EQ(copy.GetTypes(), filter.GetTypes());
  EXPECT_EQ(copy.GetColors(), filter.GetColors());
  // Copying onto itself must not clear the lists before reading them. The result is compared with
  // the source filter, since comparing it with itself would hide a loss.
  copy.CopyFrom(copy);
  EXPECT_EQ(copy.GetTypes(), filter.GetTypes());
}

// A condition may list every layer of a large drawing, and a selection asks
// it about every entity: each question must cost the same however long the
// lists are.
TEST(EntitySelectFilterWorkTest, ACheckCostsOneLookUpPerListHoweverLongTheLists) {
  constexpr int kLayers = 2000;
  FcGraph graph;
  FcEntSelectFilter filter;
  std::vector<std::unique_ptr<FcLine>> lines;
  for (int i = 0; i < kLayers; ++i) {
    const std::string name = "Layer " + std::to_string(i);
    // Only the even names go in, so half the lines pass and the other half are looked up without
    // being found.
    if (i % 2 == 0) filter.AddLayer(name);
    lines.push_back(std::make_unique<FcLine>());
    lines.back()->SetLayer(graph.FindOrCreateLayer(name));
  }
  // Every line meets these two entries, so the layer alone decides, yet their look-ups still count
  // towards the work.
  filter.AddType("Line");
  filter.AddLinetype("ByLayer");
  int passing = 0;
  for (const auto& line : lines) passing += filter.Accepts(line.get()) ? 1 : 0;
  EXPECT_EQ(passing, kLayers / 2);
  // Folding each name added, then a look-up per list for each entity.
  EXPECT_LE(filter.GetNameWork(), static_cast<std::size_t>(5 * kLayers));
}

class SelectConditionStoreTest : public ::testing::Test {
 protected:
  // The store returned lives only to the end of the calling statement, and QSettings writes its
  // pending changes when destroyed, so the next call finds them.
  std::unique_ptr<QSettings> Store() const { return OpenSettingsStore(dir_.path() + "settings.ini"); }
  // The file as another run of the program would find it.
  FcEntSelectFilter Reloaded(const std::string& name) const {
    FcEntSelectFilter loaded;
    // Loading has to replace what the filter held; otherwise "stale" would turn up in the type
    // lists compared by the tests.
    loaded.AddType("stale");
    EXPECT_TRUE(loaded.LoadFromRegistry(*Store(), name));
    return loaded;
  }

  TempDir dir_;
};

TEST_F(SelectConditionStoreTest, ASavedConditionReadsBackEqualAndASecondSaveReplacesIt) {
  FcEntSelectFilter filter;
  filter.AddType("polyline");
  filter.AddType("LINE");
  filter.AddLayer("0");
  // An unquoted comma in an INI value makes QSettings read a list of strings, and the next name
  // holds a byte outside ASCII; both must come back unchanged.
  filter.AddLayer("Walls, outer");
  filter.AddLayer("M\xe9tal");
  filter.AddLinetype("ByBlock");
  filter.AddColor(1);
  filter.AddColor(256);
  // Zero is a colour like the others, not the end of the list, and coming after 256 it also shows
  // that the order is kept.
  filter.AddColor(0);
  ASSERT_TRUE(filter.SaveToRegistry(*Store(), "Mine"));

  const FcEntSelectFilter loaded = Reloaded("Mine");
  EXPECT_EQ(loaded.GetTypes(), filter.GetTypes());
  EXPECT_EQ(loaded.GetLayers(), filter.GetLayers());
  EXPECT_EQ(loaded.GetLinetypes(), filter.GetLinetypes());
  EXPECT_EQ(loaded.GetColors(), filter.GetColors());

  // One layer replaces three: entries left over from the first save would follow "Walls" and be
  // read as part of this condition.
  FcEntSelectFilter shorter;
  shorter.AddLayer("Walls");
  ASSERT_TRUE(shorter.SaveToRegistry(*Store(), "Mine"));
  const FcEntSelectFilter replaced = Reloaded("Mine");
  EXPECT_TRUE(replaced.GetTypes().empty());
  EXPECT_EQ(replaced.GetLayers(), (std::vector<std::string>{"Walls"}));
  EXPECT_TRUE(replaced.GetColors().empty());

  // Loading a name that was never saved succeeds and gives an empty condition, which restricts
  // nothing.
  const FcEntSelectFilter never = Reloaded("Never saved");
  EXPECT_TRUE(never.GetTypes().empty());
  EXPECT_TRUE(never.GetLayers().empty());
}

TEST_F(SelectConditionStoreTest, AListEndsAtItsFirstMissingOrUnusableEntry) {
  // The backslashes in the keys are how QSettings writes group separators in an INI file. Each
  // list has a usable entry after the bad one, except the linetypes, whose single name of 513
  // characters is too long. So ARC, C and colour 2 must stay unread, not move up into the gap.
  dir_.Write("settings.ini",
             "[SelectConditions]\n"
             "Hand\\Types\\type0=LINE\n"
             "Hand\\Types\\type1=\n"
             "Hand\\Types\\type2=ARC\n"
             "Hand\\Layers\\layer0=A\n"
             "Hand\\Layers\\layer2=C\n"
             "Hand\\Linetypes\\linetype0=" + std::string(513, 'x') + "\n"
             "Hand\\Colors\\color0=1\n"
             "Hand\\Colors\\color1=256\n"
             "Hand\\Colors\\color2=300\n"
             "Hand\\Colors\\color3=2\n"
             "Negative\\Colors\\color0=-1\n"
             "Negative\\Colors\\color1=5\n");
  const FcEntSelectFilter hand = Reloaded("Hand");
  EXPECT_EQ(hand.GetTypes(), (std::vector<std::string>{"LINE"}));
  EXPECT_EQ(hand.GetLayers(), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(hand.GetLinetypes().empty());
  EXPECT_EQ(hand.GetColors(), (std::vector<std::int16_t>{1, 256}));
  // The bad entry comes first here, so the 5 after it is not reached and the list is empty.
  EXPECT_TRUE(Reloaded("Negative").GetColors().empty());
}

// Names read back go in as added ones do: both polyline forms answer to a
// written "Polyline", and a name given twice is listed once.
TEST_F(SelectConditionStoreTest, AHandWrittenConditionReadsAsOneAddedWould) {
  dir_.Write("settings.ini",
             "[SelectConditions]\n"
             "Hand\\Types\\type0=Polyline\n"
             "Hand\\Types\\type1=LINE\n"
             "Hand\\Types\\type2=line\n"
             "Hand\\Layers\\layer0=Walls\n"
             "Hand\\Layers\\layer1=WALLS\n");
  const FcEntSelectFilter hand = Reloaded("Hand");
  EXPECT_EQ(hand.GetTypes(), (std::vector<std::string>{"lwpolyline", "LINE"}));
  EXPECT_EQ(hand.GetLayers(), (std::vector<std::string>{"Walls"}));
  FcGraph graph;
  FcPolyline polyline;
  polyline.SetLayer(graph.FindOrCreateLayer("walls"));
  EXPECT_TRUE(hand.Accepts(&polyline));
}

TEST_F(SelectConditionStoreTest, ANameThatWouldReachOtherConditionsIsRefused) {
  FcEntSelectFilter kept;
  kept.AddType("LINE");
  ASSERT_TRUE(kept.SaveToRegistry(*Store(), "Kept"));
  FcEntSelectFilter other;
  other.AddType("ARC");
  // The name becomes a group in the settings path, where QSettings takes both slashes as
  // separators. "Kept/Types" would land inside the type list of another condition, and an empty
  // name would stand for the group holding them all.
  for (const char* name : {"", "Kept/Types", "..\\Kept", "/"}) {
    EXPECT_FALSE(other.SaveToRegistry(*Store(), name)) << name;
    FcEntSelectFilter loaded;
    EXPECT_FALSE(loaded.LoadFromRegistry(*Store(), name)) << name;
  }
  // The refused saves must also have written nothing: ARC has not replaced or joined the entry
  // saved first.
  EXPECT_EQ(Reloaded("Kept").GetTypes(), (std::vector<std::string>{"LINE"}));
}

}  // namespace
