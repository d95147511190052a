#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "database/graph.h"
#include "database/lineweight_index.h"
#include "entities/shapes/face3d.h"
#include "entities/hatch/hatch.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_3d.h"
#include "entities/text/text.h"
#include "tests/support/hatch_dialog_answers.h"
#include "tests/support/pickable_script.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/source_paths.h"

// A line's own lineweight goes with every copy the commands make of it,
// and Undo puts it back where a command changed or erased it.

namespace {

class LineweightCopiesTest : public PickableScriptTest {
 protected:
  // A line from (10,10) to (40,10) drawn by the Line command.
  void DrawLine(std::int16_t lineweight) {
    ASSERT_TRUE(script_.Run({"line", "10,10", "40,10", ""}));
    script_.OnWindowThread([this, lineweight] {
      const_cast<FcLine*>(EntitiesIn<FcLine>(script_).back())->SetLineweight(lineweight);
      return 0;
    });
  }

  // The lineweight of every line of the current space, oldest first.
  std::vector<int> Lineweights() {
    std::vector<int> lineweights;
    for (const FcLine* line : EntitiesOf<FcLine>()) lineweights.push_back(line->GetLineweight());
    return lineweights;
  }
};

TEST_F(LineweightCopiesTest, CopiesKeepTheLineweightAndUndoGivesItBack) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> commands;
    std::size_t lines;
  };
  const std::vector<Case> cases = {
      {"Copy", {{"copy", "all", "", "0,0", "5,20"}}, 2},
      {"Mirror", {{"mirror", "all", "", "0,0", "0,10", ""}}, 2},
      {"Array", {{"array", "all", "", "r", "2", "2", "20", "60"}}, 4},
      {"Block, insert, explode",
       {{"-block", "DOOR", "0,0", "all", ""}, {"-insert", "DOOR", "100,100", "1", "1", "0"}, {"explode", "all", ""}},
       1},
      {"Move undone", {{"move", "all", "", "0,0", "5,5"}, {"undo"}}, 1},
      {"Erase undone", {{"erase", "all", ""}, {"undo"}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawLine(50);
    for (const std::vector<std::string>& command : c.commands) {
      ASSERT_TRUE(RunScript(script_, command[0], {command.begin() + 1, command.end()})) << command[0];
    }
    EXPECT_EQ(Lineweights(), std::vector<int>(c.lines, 50));
    ASSERT_TRUE(script_.Run({"erase", "all", ""}));
  }
}

// The parts of an exploded polyline (its lines and arcs), 3D polyline, 3D
// face and text come with the lineweight of what they were made of.
TEST_F(LineweightCopiesTest, ExplodedPartsKeepTheirSourcesLineweight) {
  script_.OnWindowThread([this] {
    FcGraph& graph = script_.Drawing();
    auto* polyline = new FcPolyline;
    polyline->AppendVertex({100, 100}, 0, 0, 1);
    polyline->AppendVertex({150, 100}, 0, 0, 0);
    polyline->AppendVertex({150, 150}, 0, 0, 0);
    auto* polyline3d = new FcPolyline3d;
    for (const FcPoint2d& at : {FcPoint2d{100, 250}, FcPoint2d{150, 260}}) {
      Polyline3dVertex vertex;
      vertex.x = at.x;
      vertex.y = at.y;
      vertex.flags = kVertex3d;
      polyline3d->AppendVertex(vertex);
    }
    auto* face = new Fc3DFace;
    face->SetCorners({FcPoint2d{200, 100}, {250, 100}, {250, 150}, {200, 150}});
    for (FcEntity* entity : std::vector<FcEntity*>{polyline, polyline3d, face}) {
      graph.AddEntity(entity, false);
      entity->SetLineweight(50);
    }
    return 0;
  });
  ASSERT_TRUE(script_.Run({"dtext", "100,200", "10", "0", "L", ""}));
  script_.OnWindowThread([this] {
    const_cast<FcText*>(EntitiesIn<FcText>(script_).back())->SetLineweight(50);
    return 0;
  });
  ASSERT_TRUE(script_.Run({"explode", "all", ""}));
  const std::vector<const FcEntity*> parts = EntitiesOf<FcEntity>();
  // A line and an arc, a line, four edges and the two outlines of the
  // letter.
  ASSERT_EQ(parts.size(), 9u);
  for (const FcEntity* part : parts) EXPECT_EQ(part->GetLineweight(), 50) << part->GetRecordName();
}

// The pattern lines of an exploded hatch too; its boundary keeps its own.
TEST_F(LineweightCopiesTest, AnExplodedHatchsLinesKeepItsLineweight) {
  const ProgramSettingsGuard settings;
  GetProgramSettings().search_path = KovraSourceDir() + "/Support";
  ScriptedDialogs dialogs;
  AnswerAnsi31Hatch(dialogs);
  ASSERT_TRUE(script_.Run({"line", "100,100", "200,100", "200,180", "100,180", "c"}));
  ASSERT_TRUE(script_.Run({"hatch", "all", ""}));
  script_.OnWindowThread([this] {
    const_cast<FcHatch*>(EntitiesIn<FcHatch>(script_).back())->SetLineweight(50);
    return 0;
  });
  ASSERT_TRUE(script_.Run({"explode", "l", ""}));
  ASSERT_TRUE(EntitiesOf<FcHatch>().empty());
  const std::vector<int> lineweights = Lineweights();
  EXPECT_EQ(std::count(lineweights.begin(), lineweights.end(), kLineweightByLayer), 4);
  EXPECT_EQ(std::count(lineweights.begin(), lineweights.end(), 50), static_cast<long>(lineweights.size()) - 4);
  EXPECT_GT(lineweights.size(), 4u);
}

// MatchProp passes on layer, colour and linetype but leaves each target its
// own lineweight, and so does the Undo that takes the change back.
TEST_F(LineweightCopiesTest, MatchPropAndItsUndoLeaveTheTargetsLineweight) {
  DrawLine(kLineweightByBlock);
  ASSERT_TRUE(script_.Run({"line", "10,50", "40,50", ""}));
  script_.OnWindowThread([this] {
    const_cast<FcLine*>(EntitiesIn<FcLine>(script_).back())->SetColor(3);
    return 0;
  });
  ASSERT_TRUE(script_.Run({"matchprop", "25,50", "25,10", ""}));
  EXPECT_EQ(EntitiesOf<FcLine>().front()->GetColor(), 3);
  EXPECT_EQ(Lineweights(), (std::vector<int>{kLineweightByBlock, kLineweightByLayer}));
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(EntitiesOf<FcLine>().front()->GetColor(), kColorByLayer);
  EXPECT_EQ(Lineweights(), (std::vector<int>{kLineweightByBlock, kLineweightByLayer}));
}

// A line, arc or circle that a command replaces by another kind of entity
// hands its lineweight on to what stands in its place.
TEST_F(LineweightCopiesTest, EntitiesMadeInPlaceOfOthersKeepTheirLineweight) {
  const struct {
    std::vector<std::string> draw;
    std::vector<std::string> replace;
    EntityKind made;
  } cases[] = {
      {{"arc", "150,100", "200,150", "150,200"}, {"arc2circle", "200,150"}, kEntityCircle},
      {{"line", "10,10", "40,10", ""}, {"changewidth", "25,10", "", "2"}, kEntityPolyline},
      {{"arc", "150,100", "200,150", "150,200"}, {"changewidth", "200,150", "", "2"}, kEntityPolyline},
      {{"circle", "100,100", "20"}, {"changewidth", "120,100", "", "2"}, kEntityPolyline},
      {{"line", "10,10", "40,10", ""}, {"pedit", "25,10", "Yes", "x"}, kEntityPolyline},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replace[0] + " on " + c.draw[0]);
    ASSERT_TRUE(RunScript(script_, c.draw[0], {c.draw.begin() + 1, c.draw.end()}));
    script_.OnWindowThread([this] {
      for (FcEntity* entity : *script_.Drawing().GetCurrentEntitySet()) entity->SetLineweight(50);
      return 0;
    });
    ASSERT_TRUE(RunScript(script_, c.replace[0], {c.replace.begin() + 1, c.replace.end()}));
    const std::vector<const FcEntity*> left = EntitiesOf<FcEntity>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->GetKind(), c.made);
    EXPECT_EQ(left[0]->GetLineweight(), 50);
    ASSERT_TRUE(script_.Run({"erase", "all", ""}));
  }
}

// The pieces Trim and Break leave of a circle, a line or a construction
// line keep its lineweight, whichever kind they are.
TEST_F(LineweightCopiesTest, PiecesLeftByTrimAndBreakKeepTheirLineweight) {
  const struct {
    const char* name;
    std::vector<std::vector<std::string>> draw;
    std::vector<std::string> edit;
    std::size_t pieces;
  } cases[] = {
      {"Trim a circle",
       {{"circle", "100,100", "20"}, {"line", "60,100", "140,100", ""}},
       {"trim", "65,100", "", "100,120", ""},
       2},
      {"Trim the middle of a line",
       {{"line", "0,0", "100,0", ""}, {"line", "40,-10", "40,10", ""}, {"line", "60,-10", "60,10", ""}},
       {"trim", "40,5", "60,5", "", "50,0", ""},
       4},
      {"Break a circle", {{"circle", "100,100", "20"}}, {"break", "120,100", "100,120"}, 1},
      {"Break a construction line", {{"xline", "h", "0,0", ""}}, {"break", "5,0", "8,0"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::vector<std::string>& command : c.draw) {
      ASSERT_TRUE(RunScript(script_, command[0], {command.begin() + 1, command.end()})) << command[0];
    }
    script_.OnWindowThread([this] {
      for (FcEntity* entity : *script_.Drawing().GetCurrentEntitySet()) entity->SetLineweight(50);
      return 0;
    });
    ASSERT_TRUE(RunScript(script_, c.edit[0], {c.edit.begin() + 1, c.edit.end()}));
    const std::vector<const FcEntity*> left = EntitiesOf<FcEntity>();
    EXPECT_EQ(left.size(), c.pieces);
    for (const FcEntity* piece : left) EXPECT_EQ(piece->GetLineweight(), 50) << piece->GetRecordName();
    ASSERT_TRUE(script_.Run({"erase", "all", ""}));
  }
}

}  // namespace
