#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/point2d.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/hatch/hatch.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "tests/support/command_script.h"
#include "tests/support/door_block.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/hatch_square.h"

// A line shown at once, so that the next command can pick it.
inline FcLine* AddLineAt(FcGraph& graph, FcPoint2d start, FcPoint2d end) {
  FcLine* line = AddTestLine(graph, start, end);
  graph.Redraw();
  return line;
}

// Kinds a command test draws more easily in place than through prompts.
inline void AddFirstEntities(FcGraph& graph) {
  AddLineAt(graph, {20, 20}, {120, 20});
  auto* arc = new FcArc;
  arc->SetCenter({60, 60});
  arc->SetRadius(20);
  arc->SetStartAngle(0);
  arc->SetEndAngle(kPi);
  graph.AddEntity(arc, true);
  auto* circle = new FcCircle;
  circle->SetCenter({200, 60});
  circle->SetRadius(20);
  graph.AddEntity(circle, true);
  // Across the circle through its centre: the trimming edge.
  AddLineAt(graph, {170, 60}, {230, 60});
  auto* hatch = new FcHatch;
  hatch->GetPattern().SetType(kPatternUserDefined);
  hatch->GetPattern().SetScale(10);
  hatch->GetPattern().AddUserLine();
  hatch->GetLoops().Append(SquareLoop(150, 120, 250, 180));
  graph.AddEntity(hatch, true);
  auto* polyline = new FcPolyline;
  polyline->AppendVertex({20, 120}, 0, 0, 0);
  polyline->AppendVertex({80, 120}, 0, 0, 1);
  polyline->AppendVertex({80, 160}, 0, 0, 0);
  graph.AddEntity(polyline, true);
  // Starts where the polyline ends, for the join.
  AddLineAt(graph, {80, 160}, {120, 160});
}

// Two lines that do not meet, for fillet and chamfer, and a short line
// below the first, for extend.
inline void AddLastEntities(FcGraph& graph) {
  AddLineAt(graph, {330, 180}, {380, 180});
  AddLineAt(graph, {390, 190}, {390, 250});
  AddLineAt(graph, {350, 150}, {350, 170});
}

// Runs each command, its name first and then its answers; a command that
// does not end with its answers fails the test with its last prompt.
inline bool RunAll(ScriptedView& script, const std::vector<std::vector<std::string>>& commands) {
  for (const std::vector<std::string>& command : commands) {
    if (!RunScript(script, command[0], {command.begin() + 1, command.end()})) {
      const std::vector<std::string> prompts = script.Frame().Prompts();
      ADD_FAILURE() << command[0] << " did not end with its answers; last prompt: "
                    << (prompts.empty() ? std::string() : prompts.back());
      script.PressEsc();
      script.WaitUntilIdle();
      return false;
    }
  }
  return true;
}

// A small drawing of every common kind, with the block reference and its
// attribute in the middle of the list so that nothing that comes back
// lands at its end by chance. Where things lie, for picking them:
// the line (20,20)-(120,20), the arc about (60,60) of radius 20 above it,
// the circle about (200,60) of radius 20 crossed by a line through its
// centre, the hatch of the square (150,120)-(250,180), the polyline
// (20,120)-(80,120)-(80,160) and the line on from there to (120,160), the
// DOOR reference at (300,120) with its attribute, the ellipse about
// (300,60), the spline from (150,250) to (250,250), the text HELLO at
// (20,250), the linear dimension from (200,200) to (260,200) with its line
// at y 215, and the lines of AddLastEntities.
inline bool DrawEveryKind(ScriptedView& script) {
  script.OnWindowThread([&script] {
    AddFirstEntities(script.Drawing());
    return true;
  });
  DrawDoorBlockContents(script);
  if (!RunAll(script, {{"-block", "DOOR", "0,0", "w", "-5,-5", "45,45", ""},
                       {"-insert", "DOOR", "300,120", "", "", "", "B7"},
                       {"ellipse", "260,60", "340,60", "15"},
                       {"spline", "150,250", "200,280", "250,250", "", "", ""},
                       {"dtext", "20,250", "10", "0", "HELLO", ""},
                       {"dimlinear", "200,200", "260,200", "230,215", ""}})) {
    return false;
  }
  script.OnWindowThread([&script] {
    AddLastEntities(script.Drawing());
    return true;
  });
  return true;
}

// A command on the drawing of every kind, with its answers, after the
// commands that prepare it.
struct EveryKindEdit {
  std::vector<std::vector<std::string>> prepare;
  std::vector<std::string> command;
};

// The editing commands, each picking what it edits in the drawing of
// every kind.
inline const std::vector<EveryKindEdit>& EditsOfEveryKind() {
  static const std::vector<EveryKindEdit> edits = {
      {{}, {"erase", "70,20", "200,150", "300,140", "110,160", "230,215", ""}},
      {{}, {"move", "200,150", "70,20", "", "0,0", "5,5"}},
      {{}, {"copy", "200,150", "300,140", "", "0,0", "5,5"}},
      {{}, {"rotate", "60,80", "200,150", "", "60,60", "30"}},
      {{}, {"scale", "200,80", "300,140", "", "200,60", "2"}},
      {{}, {"mirror", "200,150", "w", "10,240", "90,270", "", "0,230", "100,230", "y"}},
      {{}, {"array", "70,20", "", "r", "2", "2", "20", "30"}},
      {{}, {"offset", "5", "60,80", "60,90", ""}},
      {{}, {"lengthen", "de", "10", "80,61", ""}},
      {{}, {"break", "50,20", "90,20"}},
      {{}, {"fillet", "r", "5", "350,180", "390,230"}},
      {{{"chamfer", "d", "5", "5"}}, {"chamfer", "350,180", "390,230"}},
      {{}, {"trim", "200,60", "", "200,80", ""}},
      {{}, {"extend", "370,180", "", "350,168", ""}},
      {{}, {"explode", "300,140", "50,120", "200,150", "230,215", ""}},
      {{}, {"pedit", "50,120", "Join", "110,160", "", "x"}},
      {{}, {"stretch", "130,30", "110,10", "", "0,0", "10,5"}},
  };
  return edits;
}

// The records that the commands below name besides those of the drawing
// of every kind: the linetype "Dashed", the layer "Walls" and the
// dimension style "Plans".
inline void AddRecordsTheEditsName(FcGraph& graph) {
  graph.GetOrCreateLinetype("Dashed")->SetPattern("A,.5,-.25");
  graph.FindOrCreateLayer("Walls")->SetColor(3);
  graph.NewDimStyle("Plans");
}

// Commands that draw, change tables, settings or the draw order, besides
// the editing commands: each picks in, or draws beside, the drawing of
// every kind.
inline const std::vector<EveryKindEdit>& MoreEditsOfEveryKind() {
  static const std::vector<EveryKindEdit> edits = {
      {{}, {"line", "420,20", "480,20", ""}},
      {{}, {"circle", "450,150", "20"}},
      {{}, {"arc", "420,200", "450,230", "480,200"}},
      {{}, {"pline", "420,20", "480,20", "a", "480,80", "l", "420,80", ""}},
      {{}, {"rectangle", "420,20", "480,80"}},
      {{}, {"polygon", "5", "450,150", "i", "20"}},
      {{}, {"donut", "5", "10", "450,150", ""}},
      {{}, {"point", "450,150"}},
      {{}, {"xline", "h", "0,290", ""}},
      {{}, {"ray", "420,20", "480,80"}},
      {{}, {"solid", "420,20", "480,20", "420,80", "", ""}},
      {{}, {"trace", "", "420,20", "480,20", "480,80", ""}},
      {{}, {"divide", "70,20", "4"}},
      {{}, {"measure", "70,20", "30"}},
      {{}, {"dtext", "420,20", "", "0", "NOTE", ""}},
      {{}, {"leader", "420,20", "460,60", "", "NOTE", ""}},
      {{}, {"arc2circle", "60,80"}},
      {{}, {"changewidth", "70,20", "", "2"}},
      {{}, {"DimEdit", "r", "30", "230,215", ""}},
      {{}, {"DimEdit", "n", "about <>", "230,215", ""}},
      {{}, {"pedit", "50,120", "w", "2", "x"}},
      {{}, {"draworder", "200,150", "", "f"}},
      {{}, {"draworder", "355,180", "60,80", "", "b"}},
      {{}, {"texttofront", ""}},
      {{}, {"-block", "BOX", "0,0", "w", "10,240", "90,270", ""}},
      {{}, {"-insert", "DOOR", "100,200", "", "", "", "A1"}},
      {{{"-insert", "DOOR", "100,200", "", "", "", "A1"}}, {"explode", "100,220", ""}},
      {{}, {"-linetype", "c", "DOTS", "Dots", "0,-0.25", ""}},
      {{}, {"-linetype", "s", "dashed", ""}},
      {{}, {"-dimstyle", "c", "Plans", ""}},
      {{}, {"mirrtext", "0"}},
      {{}, {"angbase", "90"}},
      {{}, {"ucs", "m", "10,20"}},
      {{}, {"ucs", "n", "r", "30"}},
      {{{"ImageFrame", "off"}}, {"ImageFrame", "on"}},
  };
  return edits;
}
