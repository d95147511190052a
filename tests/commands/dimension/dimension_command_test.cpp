#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/point_ops.h"
#include "database/dim_style.h"
#include "entities/dimensions/dim_angular.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/dimensions/dim_ordinate.h"
#include "entities/dimensions/dim_radial.h"
#include "entities/shapes/line.h"
#include "entities/text/mtext.h"
#include "shell/drag_dimension.h"
#include "tests/support/dimension_blocks.h"
#include "tests/support/pickable_script.h"

namespace {

using DimensionCommandTest = PickableScriptTest;

// The spacing of stacked dimension lines and the text prompts answered
// with Enter, which keeps the measured text.
void UseSpacing(ScriptedView& script, double spacing) {
  script.OnWindowThread([&script, spacing] {
    FcDimStyle* style = script.Drawing().GetCurrentDimStyle();
    style->dimdli = spacing;
    style->dimscale = 1.0;
    return true;
  });
}

TEST_F(DimensionCommandTest, DimLinearPlacesItsDefinitionPoints) {
  ASSERT_TRUE(RunScript(script_, "DimLinear", {"0,0", "10,0", "5,5", ""}));
  const std::vector<const FcDimRotate*> dimensions = EntitiesOf<FcDimRotate>();
  ASSERT_EQ(dimensions.size(), 1u);
  const FcDimRotate& dimension = *dimensions[0];
  ExpectPointNear(dimension.GetDefPoint13(), {0, 0}, 1e-9);
  ExpectPointNear(dimension.GetDefPoint14(), {10, 0}, 1e-9);
  ExpectPointNear(dimension.GetDefPoint10(), {10, 5}, 1e-9);
  // The command puts the text in the middle of the line; the style's
  // layout may lift it off the line.
  EXPECT_NEAR(dimension.GetTextMidpoint().x, 5.0, 1e-9);
  EXPECT_EQ(dimension.GetRotation(), 0.0);
  EXPECT_NEAR(dimension.GetMeasurement(), 10.0, 1e-12);
  EXPECT_EQ(dimension.GetTextOverride(), "");
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"DimLinear"}));
  EXPECT_EQ(script_.Frame().Prompts().back(), "Dimension text <10.0000>");
}

// The location decides between horizontal and vertical; the keywords fix
// it, and the text and angle options set the text.
TEST_F(DimensionCommandTest, DimLinearOrientationAndOptions) {
  struct Case {
    std::vector<std::string> answers;
    double rotation;
    double measurement;
    std::string text;
  };
  const Case cases[] = {
      {{"0,0", "10,4", "15,2", ""}, kHalfPi, 4.0, ""},
      {{"0,0", "10,4", "5,10", ""}, 0.0, 10.0, ""},
      {{"0,0", "10,4", "v", "5,10", ""}, kHalfPi, 4.0, ""},
      {{"0,0", "10,4", "r", "45", "20,0", ""}, kPi / 4.0, std::sqrt(116.0) * std::cos(std::atan2(4.0, 10.0) - kPi / 4.0), ""},
      // A turned line still lets the location choose across it.
      {{"0,0", "10,0", "r", "30", "-10,20", ""}, kPi / 6.0, 10.0 * std::cos(kPi / 6.0), ""},
      {{"0,0", "10,0", "r", "30", "30,10", ""}, 2.0 * kPi / 3.0, 5.0, ""},
      {{"0,0", "10,4", "t", "about <>", "5,10"}, 0.0, 10.0, "about <>"},
      {{"0,0", "10,4", "a", "30", "5,10", " "}, 0.0, 10.0, " "},
  };
  for (const Case& c : cases) {
    ScriptedView script;
    ASSERT_TRUE(RunScript(script, "DimLinear", c.answers)) << c.answers[2];
    const std::vector<const FcDimRotate*> dimensions = EntitiesIn<FcDimRotate>(script);
    ASSERT_EQ(dimensions.size(), 1u) << c.answers[2];
    EXPECT_NEAR(dimensions[0]->GetRotation(), c.rotation, 1e-9) << c.answers[2];
    EXPECT_NEAR(dimensions[0]->GetMeasurement(), c.measurement, 1e-9) << c.answers[2];
    EXPECT_EQ(dimensions[0]->GetTextOverride(), c.text) << c.answers[2];
  }
}

// The axis keywords are offered until an axis is fixed; "Rotated" fixes
// none.
TEST_F(DimensionCommandTest, DimLinearOffersTheAxisKeywordsUntilAnAxisIsFixed) {
  ASSERT_TRUE(RunScript(script_, "DimLinear", {"0,0", "10,4", "r", "30", "h", "t", "", "5,10"}));
  std::vector<std::string> locationPrompts;
  for (const std::string& prompt : script_.Frame().Prompts())
    if (prompt.rfind("Dimension line location", 0) == 0) locationPrompts.push_back(prompt);
  const std::string all = "Dimension line location (Text/Angle/Horizontal/Vertical/Rotated)";
  const std::string textAngle = "Dimension line location (Text/Angle)";
  EXPECT_EQ(locationPrompts, (std::vector<std::string>{all, all, textAngle, textAngle}));
  EXPECT_EQ(script_.Frame().Prompts().back(), textAngle);
  const std::vector<const FcDimRotate*> dimensions = EntitiesOf<FcDimRotate>();
  ASSERT_EQ(dimensions.size(), 1u);
  EXPECT_EQ(dimensions[0]->GetRotation(), 0.0);
  EXPECT_NEAR(dimensions[0]->GetMeasurement(), 10.0, 1e-9);
}

// A picked circle is measured along the dimension line: across it when
// the location lies above or below, along the quarter turn when beside it;
// "Vertical" and "Rotated" turn the measured diameter with the line.
TEST_F(DimensionCommandTest, DimLinearOnAPickedCircleMeasuresTheDiameterAlongTheLine) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    double rotation;
    FcPoint2d p13;
    FcPoint2d p14;
  };
  const double c30 = 20.0 * std::cos(kPi / 6.0);
  const Case cases[] = {
      {"above", {"", "220,150", "200,190", ""}, 0.0, {220, 150}, {180, 150}},
      {"beside", {"", "220,150", "260,150", ""}, kHalfPi, {200, 170}, {200, 130}},
      {"vertical, above", {"", "220,150", "v", "200,190", ""}, kHalfPi, {200, 170}, {200, 130}},
      {"rotated, across", {"", "220,150", "r", "30", "180,184.641", ""}, kPi / 6.0, {200 + c30, 160},
       {200 - c30, 140}},
      {"rotated, beside", {"", "220,150", "r", "30", "251.962,180", ""}, 2.0 * kPi / 3.0, {190, 150 + c30},
       {210, 150 - c30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedView script;
    ShowPickableWindow(script);
    ASSERT_TRUE(RunScript(script, "circle", {"200,150", "20"}));
    ASSERT_TRUE(RunScript(script, "DimLinear", c.answers));
    const std::vector<const FcDimRotate*> dimensions = EntitiesIn<FcDimRotate>(script);
    ASSERT_EQ(dimensions.size(), 1u);
    EXPECT_NEAR(dimensions[0]->GetRotation(), c.rotation, 1e-9);
    ExpectPointNear(dimensions[0]->GetDefPoint13(), c.p13, 1e-9);
    ExpectPointNear(dimensions[0]->GetDefPoint14(), c.p14, 1e-9);
    EXPECT_NEAR(dimensions[0]->GetMeasurement(), 40.0, 1e-9);
  }
}

TEST_F(DimensionCommandTest, CancelledOrEmptyLocationMakesNothing) {
  ASSERT_TRUE(RunScript(script_, "DimLinear", {"0,0", "10,0", ""}));
  EXPECT_EQ(LastPrinted(), "Invalid!");
  ASSERT_TRUE(RunScript(script_, "DimAligned", {"0,0", "10,0", kEsc}));
  EXPECT_TRUE(EntitiesOf<FcDimension>().empty());
  EXPECT_TRUE(UndoNames().empty());
}

TEST_F(DimensionCommandTest, DimAlignedMeasuresTheTrueDistance) {
  ASSERT_TRUE(RunScript(script_, "DimAligned", {"0,0", "10,5", "0,8", ""}));
  const std::vector<const FcDimAligned*> dimensions = EntitiesOf<FcDimAligned>();
  ASSERT_EQ(dimensions.size(), 1u);
  EXPECT_NEAR(dimensions[0]->GetMeasurement(), std::sqrt(125.0), 1e-9);
  EXPECT_EQ(dimensions[0]->GetDimType() & 7, kDimTypeAligned);
}

// DimBaseLine stacks each new line DIMDLI beyond the last and measures from
// the base's first origin; DimContinue then goes on from the last origin
// on the same line.
TEST_F(DimensionCommandTest, BaselineThenContinue) {
  UseSpacing(script_, 4.0);
  ASSERT_TRUE(RunScript(script_, "DimLinear", {"0,0", "10,0", "5,5", ""}));
  ASSERT_TRUE(RunScript(script_, "DimBaseLine", {"20,0", "30,0", kEsc}));
  ASSERT_TRUE(RunScript(script_, "DimContinue", {"40,0", kEsc}));
  const std::vector<const FcDimRotate*> dimensions = EntitiesOf<FcDimRotate>();
  ASSERT_EQ(dimensions.size(), 4u);
  struct Expected {
    FcPoint2d p13, p14, p10;
    double measurement;
  };
  const Expected expected[] = {
      {{0, 0}, {10, 0}, {10, 5}, 10}, {{0, 0}, {20, 0}, {20, 9}, 20}, {{0, 0}, {30, 0}, {30, 13}, 30},
      {{30, 0}, {40, 0}, {40, 13}, 10}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectPointNear(dimensions[i]->GetDefPoint13(), expected[i].p13, 1e-9);
    ExpectPointNear(dimensions[i]->GetDefPoint14(), expected[i].p14, 1e-9);
    ExpectPointNear(dimensions[i]->GetDefPoint10(), expected[i].p10, 1e-9);
    EXPECT_NEAR(dimensions[i]->GetMeasurement(), expected[i].measurement, 1e-9);
  }
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"DimLinear", "DimBaseLine", "DimBaseLine", "DimContinue"}));
}

// Other programs keep a linear dimension's line point anywhere on its
// line (ezdxf on the first extension line). A chain picked from such a
// base still starts at the picked extension line and stacks square to the
// dimension line.
TEST_F(DimensionCommandTest, ChainFromABaseWithItsLinePointElsewhere) {
  struct Case {
    const char* command;
    double lineY;
  };
  for (const Case& c : {Case{"DimBaseLine", 9.0}, Case{"DimContinue", 5.0}}) {
    SCOPED_TRACE(c.command);
    ScriptedView script;
    ShowPickableWindow(script);
    UseSpacing(script, 4.0);
    ASSERT_TRUE(RunScript(script, "DimLinear", {"0,0", "10,0", "5,5", ""}));
    script.OnWindowThread([&script] {
      auto& base = const_cast<FcDimRotate&>(*EntitiesIn<FcDimRotate>(script).at(0));
      base.SetDefPoint10({0, 5});
      script.Drawing().GetSysVars().LastDimensionHandle = 0;
      return true;
    });
    ASSERT_TRUE(RunScript(script, c.command, {"10,3", "20,0", kEsc}));
    const std::vector<const FcDimRotate*> dimensions = EntitiesIn<FcDimRotate>(script);
    ASSERT_EQ(dimensions.size(), 2u);
    ExpectPointNear(dimensions[1]->GetDefPoint13(), {10, 0}, 1e-9);
    ExpectPointNear(dimensions[1]->GetDefPoint14(), {20, 0}, 1e-9);
    ExpectPointNear(dimensions[1]->GetDefPoint10(), {20, c.lineY}, 1e-9);
    EXPECT_NEAR(dimensions[1]->GetMeasurement(), 10.0, 1e-9);
  }
}

// A text typed for the base was for its measurement alone: every
// dimension the chain adds shows its own.
TEST_F(DimensionCommandTest, ChainDoesNotTakeOverTheBasesText) {
  struct Case {
    const char* base;
    std::vector<std::string> baseAnswers;
    const char* chain;
    std::string point;
  };
  const Case cases[] = {
      {"DimLinear", {"0,0", "10,0", "t", "ABC", "5,5"}, "DimContinue", "20,0"},
      {"DimLinear", {"0,0", "10,0", "t", "ABC", "5,5"}, "DimBaseLine", "20,0"},
      {"DimAligned", {"0,0", "10,0", "t", "ABC", "5,5"}, "DimContinue", "20,0"},
      {"DimOrdinate", {"5,3", "t", "ABC", "6,8"}, "DimContinue", "15,3"},
      {"DimAngular", {"", "200,150", "300,150", "200,250", "t", "ABC", "250,200"}, "DimBaseLine", "100,250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " then " + c.chain);
    ScriptedView script;
    ShowPickableWindow(script);
    ASSERT_TRUE(RunScript(script, c.base, c.baseAnswers));
    ASSERT_TRUE(RunScript(script, c.chain, {c.point, kEsc}));
    const std::vector<const FcDimension*> dimensions = EntitiesIn<FcDimension>(script);
    ASSERT_EQ(dimensions.size(), 2u);
    EXPECT_EQ(dimensions[0]->GetTextOverride(), "ABC");
    EXPECT_EQ(dimensions[1]->GetTextOverride(), "");
    const std::vector<FcMText*> texts =
        script.OnWindowThread([&dimensions] { return InDimBlock<FcMText>(*dimensions[1]); });
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetContents().find("ABC"), std::string::npos) << texts[0]->GetContents();
  }
}

TEST_F(DimensionCommandTest, RadiusAndDiameterOfACircle) {
  ASSERT_TRUE(RunScript(script_, "circle", {"100,150", "20"}));
  ASSERT_TRUE(RunScript(script_, "DimRadius", {"120,150", "130,150", ""}));
  EXPECT_EQ(Printed()[Printed().size() - 1], "Dimension text = 20.0000");
  ASSERT_TRUE(RunScript(script_, "DimDiameter", {"100,170", "100,190", ""}));
  const std::vector<const FcDimRadius*> radii = EntitiesOf<FcDimRadius>();
  ASSERT_EQ(radii.size(), 1u);
  ExpectPointNear(radii[0]->GetDefPoint10(), {100, 150}, 1e-9);
  ExpectPointNear(radii[0]->GetDefPoint15(), {120, 150}, 1e-9);
  EXPECT_NEAR(radii[0]->GetMeasurement(), 20.0, 1e-9);
  const std::vector<const FcDimDiameter*> diameters = EntitiesOf<FcDimDiameter>();
  ASSERT_EQ(diameters.size(), 1u);
  ExpectPointNear(diameters[0]->GetDefPoint10(), {100, 170}, 1e-9);
  ExpectPointNear(diameters[0]->GetDefPoint15(), {100, 130}, 1e-9);
  EXPECT_NEAR(diameters[0]->GetMeasurement(), 40.0, 1e-9);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Circle", "DimRadius", "DimDiameter"}));
}

// The location is answered in the UCS while the picked circle lies in
// world terms: the dimension points the way the preview showed.
TEST_F(DimensionCommandTest, RadiusAndDiameterInAUcs) {
  struct Case {
    const char* name;
    FcPoint2d origin, xPoint, yPoint;
    // The picks and locations of world (120,150), (130,150), (100,170)
    // and (100,190) in the UCS.
    std::vector<std::string> radius, diameter;
  };
  const Case cases[] = {
      {"moved", {50, 0}, {51, 0}, {50, 1}, {"70,150", "80,150", ""}, {"50,170", "50,190", ""}},
      {"moved and turned", {10, 20}, {10, 21}, {9, 20}, {"130,-110", "130,-120", ""}, {"150,-90", "170,-90", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedView script;
    ShowPickableWindow(script);
    ASSERT_TRUE(RunScript(script, "circle", {"100,150", "20"}));
    script.OnWindowThread([&script, &c] { return script.Drawing().GetSysVars().SetUcs(c.origin, c.xPoint, c.yPoint); });
    ASSERT_TRUE(RunScript(script, "DimRadius", c.radius));
    ASSERT_TRUE(RunScript(script, "DimDiameter", c.diameter));
    const std::vector<const FcDimRadius*> radii = EntitiesIn<FcDimRadius>(script);
    ASSERT_EQ(radii.size(), 1u);
    ExpectPointNear(radii[0]->GetDefPoint10(), {100, 150}, 1e-9);
    ExpectPointNear(radii[0]->GetDefPoint15(), {120, 150}, 1e-9);
    const std::vector<const FcDimDiameter*> diameters = EntitiesIn<FcDimDiameter>(script);
    ASSERT_EQ(diameters.size(), 1u);
    ExpectPointNear(diameters[0]->GetDefPoint10(), {100, 170}, 1e-9);
    ExpectPointNear(diameters[0]->GetDefPoint15(), {100, 130}, 1e-9);
  }
}

TEST_F(DimensionCommandTest, DimOrdinateLabelsTheFeature) {
  struct Case {
    std::vector<std::string> answers;
    bool x;
    double measurement;
  };
  const Case cases[] = {
      {{"5,3", "6,8", ""}, true, 5.0},
      {{"5,3", "9,4", ""}, false, 3.0},
      {{"5,3", "y", "6,8", ""}, false, 3.0},
  };
  for (const Case& c : cases) {
    ScriptedView script;
    ASSERT_TRUE(RunScript(script, "DimOrdinate", c.answers));
    const std::vector<const FcDimOrdinate*> dimensions = EntitiesIn<FcDimOrdinate>(script);
    ASSERT_EQ(dimensions.size(), 1u);
    EXPECT_EQ(dimensions[0]->MeasuresX(), c.x) << c.answers[1];
    EXPECT_NEAR(dimensions[0]->GetMeasurement(), c.measurement, 1e-9) << c.answers[1];
    ExpectPointNear(dimensions[0]->GetDefPoint10(), {0, 0}, 1e-9);
  }
}

// The text prompts show the labelled coordinate in decimals to DIMDEC
// places, whatever DIMLUNIT says.
TEST_F(DimensionCommandTest, DimOrdinateShowsItsValueInDecimals) {
  script_.OnWindowThread([this] {
    FcDimStyle* style = script_.Drawing().GetCurrentDimStyle();
    style->dimlunit = 4;
    style->dimdec = 2;
    return true;
  });
  struct Case {
    std::vector<std::string> answers;
    std::string prompt;
  };
  const Case cases[] = {
      {{"5.25,3.5", "6,8", ""}, "Dimension text <5.25>"},
      {{"5.25,3.5", "y", "6,8", ""}, "Dimension text <3.50>"},
      // The text given with "Text" is the only text prompt.
      {{"5.25,3.5", "t", "", "6,8"}, "Dimension text <5.25>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers[1]);
    const std::size_t before = script_.Frame().Prompts().size();
    ASSERT_TRUE(RunScript(script_, "DimOrdinate", c.answers));
    const std::vector<std::string> prompts = script_.Frame().Prompts();
    EXPECT_EQ(std::count(prompts.begin() + static_cast<std::ptrdiff_t>(before), prompts.end(), c.prompt), 1);
  }
  EXPECT_EQ(EntitiesOf<FcDimOrdinate>().size(), 3u);
}

// A three-point angle is a base too: DimBaseLine measures from its first
// side with the arc one spacing further out, DimContinue goes on from the
// last side on the same arc. A pick takes the side nearer the pick.
TEST_F(DimensionCommandTest, ChainsOnAThreePointAngle) {
  UseSpacing(script_, 20.0);
  ASSERT_TRUE(RunScript(script_, "DimAngular", {"", "200,150", "300,150", "200,250", "250,200", ""}));
  ASSERT_TRUE(RunScript(script_, "DimBaseLine", {"100,250", kEsc}));
  ASSERT_TRUE(RunScript(script_, "DimContinue", {"200,50", kEsc}));
  // Enter switches the base: a pick on the first arc near its upper side.
  const FcPoint2d onFirstArc = PointAtPolar({200, 150}, std::sqrt(5000.0), 80.0 * kDegToRad);
  const std::string pick = std::to_string(onFirstArc.x) + "," + std::to_string(onFirstArc.y);
  ASSERT_TRUE(RunScript(script_, "DimContinue", {"", pick, "100,150", kEsc}));
  const std::vector<const FcDim3PAng*> dimensions = EntitiesOf<FcDim3PAng>();
  ASSERT_EQ(dimensions.size(), 4u);
  // The rebuild moves the arc point along its arc; the radius stays.
  const double r = std::sqrt(5000.0);
  const struct {
    FcPoint2d p13, p14;
    double radius;
    double measurement;
  } expected[] = {
      {{300, 150}, {200, 250}, r, kHalfPi},
      {{300, 150}, {100, 250}, r + 20.0, 3.0 * kPi / 4.0},
      {{100, 250}, {200, 50}, r + 20.0, 3.0 * kPi / 4.0},
      {{200, 250}, {100, 150}, r, kHalfPi},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectPointNear(dimensions[i]->GetDefPoint15(), {200, 150}, 1e-9);
    ExpectPointNear(dimensions[i]->GetDefPoint13(), expected[i].p13, 1e-9);
    ExpectPointNear(dimensions[i]->GetDefPoint14(), expected[i].p14, 1e-9);
    EXPECT_NEAR(DistanceBetween({200, 150}, dimensions[i]->GetDefPoint10()), expected[i].radius, 1e-9);
    EXPECT_NEAR(dimensions[i]->GetMeasurement(), expected[i].measurement, 1e-9);
  }
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"DimAngular", "DimBaseLine", "DimContinue", "DimContinue"}));
}

// A cross of half-size |DIMCEN x DIMSCALE| at the centre; a negative
// DIMCEN adds centre lines from twice that size to that size beyond the
// curve. One Undo takes every line back.
TEST_F(DimensionCommandTest, DimCenterMarksTheCentre) {
  struct Case {
    double dimcen;
    double dimscale;
    std::vector<std::pair<FcPoint2d, FcPoint2d>> lines;
  };
  const Case cases[] = {
      {2.5, 1.0, {{{97.5, 150}, {102.5, 150}}, {{100, 147.5}, {100, 152.5}}}},
      {-2.5,
       1.0,
       {{{97.5, 150}, {102.5, 150}},
        {{100, 147.5}, {100, 152.5}},
        {{105, 150}, {122.5, 150}},
        {{100, 155}, {100, 172.5}},
        {{95, 150}, {77.5, 150}},
        {{100, 145}, {100, 127.5}}}},
      {1.0, 3.0, {{{97, 150}, {103, 150}}, {{100, 147}, {100, 153}}}},
      // A size without a finite value draws nothing.
      {-1e300, 1e300, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dimcen);
    ScriptedView script;
    ShowPickableWindow(script);
    script.OnWindowThread([&script, &c] {
      FcDimStyle* style = script.Drawing().GetCurrentDimStyle();
      style->dimcen = c.dimcen;
      style->dimscale = c.dimscale;
      return true;
    });
    ASSERT_TRUE(RunScript(script, "circle", {"100,150", "20"}));
    ASSERT_TRUE(RunScript(script, "DimCenter", {"120,150"}));
    const std::vector<const FcLine*> lines = EntitiesIn<FcLine>(script);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ExpectPointNear(lines[i]->GetStartPoint(), c.lines[i].first, 1e-9);
      ExpectPointNear(lines[i]->GetEndPoint(), c.lines[i].second, 1e-9);
    }
    if (c.lines.empty()) {
      EXPECT_EQ(NewestUndoName(script), "Circle");
      continue;
    }
    EXPECT_EQ(NewestUndoName(script), "DimCenter");
    ASSERT_TRUE(script.Run({"undo"}));
    EXPECT_TRUE(EntitiesIn<FcLine>(script).empty());
  }
}

TEST_F(DimensionCommandTest, DimCenterAsksAgainUntilAnArcOrCircle) {
  ASSERT_TRUE(RunScript(script_, "line", {"0,0", "50,0", ""}));
  ASSERT_TRUE(RunScript(script_, "DimCenter", {"300,300", "25,0", kEsc}));
  const std::vector<std::string> printed = Printed();
  EXPECT_EQ(std::vector<std::string>(printed.end() - 2, printed.end()),
            (std::vector<std::string>{"No object selected!", "Object selected is not a arc or circle."}));
  const std::vector<std::string> prompts = script_.Frame().Prompts();
  EXPECT_EQ(std::count(prompts.begin(), prompts.end(), "Select arc or circle"), 3);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Line"}));
}

// The dimension being placed follows the cursor: a linear one turns with
// the cursor's side of the origins, a radius keeps to its arc's range, an
// ordinate chooses its datum. What the preview built leaves no block
// behind when the command is cancelled.
class DimensionPreviewTest : public DimensionCommandTest {
 protected:
  struct Look {
    std::uint8_t type = 0;
    double rotation = 0.0;
    FcPoint2d p10;
    FcPoint2d p15;
    bool drawn = false;
    double measurement = 0.0;
  };
  Look MoveTo(const FcPoint2d& cursor) {
    return script_.OnWindowThread([&] {
      script_.View().OnCursorMove(cursor);
      const auto* band = dynamic_cast<const FcDimDrag*>(script_.View().GetInputRequest().dragObject);
      Look look;
      if (band == nullptr) return look;
      const FcDimension& d = *band->dimension;
      look = {d.GetDimType(), d.GetRotation(), d.GetDefPoint10(), d.GetDefPoint15(),
              script_.Drawing().GetDisplaySurface()->GetPreviewGroup().GetCount() > 0, d.GetMeasurement()};
      return look;
    });
  }
  void Start(const std::vector<std::string>& typed) {
    for (const std::string& line : typed) {
      script_.Type(line);
      ASSERT_TRUE(script_.WaitForPromptOrIdle());
    }
  }
  int Blocks() {
    return script_.OnWindowThread([this] { return script_.Drawing().GetBlockList().GetBlockCount(); });
  }
};

TEST_F(DimensionPreviewTest, LinearTurnsWithTheCursorAndLeavesNothingWhenCancelled) {
  const int blocks = Blocks();
  Start({"DimLinear", "0,0", "10,4"});
  Look look = MoveTo({5, 10});
  EXPECT_TRUE(look.drawn);
  EXPECT_EQ(look.rotation, 0.0);
  ExpectPointNear(look.p10, {10, 10}, 1e-9);
  look = MoveTo({15, 2});
  EXPECT_NEAR(look.rotation, kHalfPi, 1e-12);
  ExpectPointNear(look.p10, {15, 4}, 1e-9);
  script_.PressEsc();
  ASSERT_TRUE(script_.WaitUntilIdle());
  EXPECT_TRUE(EntitiesOf<FcDimension>().empty());
  EXPECT_EQ(Blocks(), blocks);
}

TEST_F(DimensionPreviewTest, RadiusKeepsToTheArcAndGoesRoundACircle) {
  ASSERT_TRUE(RunScript(script_, "arc", {"c", "100,150", "120,150", "a", "180"}));
  ASSERT_TRUE(RunScript(script_, "circle", {"250,150", "20"}));
  Start({"DimRadius", "100,170"});
  // Below the upper half arc: held at its end.
  Look look = MoveTo({100, 120});
  EXPECT_TRUE(look.drawn);
  ExpectPointNear(look.p15, {80, 150}, 1e-9);
  script_.Type("100,120");
  ASSERT_TRUE(script_.WaitForPromptOrIdle());
  script_.Type("");
  ASSERT_TRUE(script_.WaitUntilIdle());
  // The location itself is not held to the arc.
  ExpectPointNear(EntitiesOf<FcDimRadius>().at(0)->GetDefPoint15(), {100, 130}, 1e-9);

  Start({"DimDiameter", "250,170"});
  look = MoveTo({250, 120});
  ExpectPointNear(look.p10, {250, 130}, 1e-9);
  ExpectPointNear(look.p15, {250, 170}, 1e-9);
  script_.PressEsc();
  ASSERT_TRUE(script_.WaitUntilIdle());
}

TEST_F(DimensionPreviewTest, OrdinateChoosesItsDatumByTheLeader) {
  Start({"DimOrdinate", "5,3"});
  EXPECT_TRUE(MoveTo({6, 8}).type & kDimOrdinateX);
  EXPECT_FALSE(MoveTo({9, 4}).type & kDimOrdinateX);
  script_.Type("y");
  ASSERT_TRUE(script_.WaitForPromptOrIdle());
  EXPECT_FALSE(MoveTo({6, 8}).type & kDimOrdinateX);
  script_.PressEsc();
  ASSERT_TRUE(script_.WaitUntilIdle());
}

// The location of an angle between two lines picks which of the angles
// is measured, and the preview shows the choice before the point is given.
TEST_F(DimensionPreviewTest, AngularShowsWhichAngleTheLocationPicks) {
  ASSERT_TRUE(RunScript(script_, "line", {"50,150", "350,150", ""}));
  ASSERT_TRUE(RunScript(script_, "line", {"100,50", "300,250", ""}));
  const int blocks = Blocks();
  Start({"DimAngular", "320,150", "250,200"});
  Look look = MoveTo({300, 170});
  EXPECT_TRUE(look.drawn);
  EXPECT_NEAR(look.measurement, kPi / 4.0, 1e-9);
  EXPECT_NEAR(MoveTo({200, 250}).measurement, 3.0 * kPi / 4.0, 1e-9);
  script_.PressEsc();
  ASSERT_TRUE(script_.WaitUntilIdle());
  EXPECT_TRUE(EntitiesOf<FcDimension>().empty());
  EXPECT_EQ(Blocks(), blocks);
}

TEST_F(DimensionPreviewTest, BaselineShowsTheNextDimensionAndDropsItWhenCancelled) {
  UseSpacing(script_, 4.0);
  ASSERT_TRUE(RunScript(script_, "DimLinear", {"0,0", "10,0", "5,5", ""}));
  const int blocks = Blocks();
  Start({"DimBaseLine"});
  const bool drawn = script_.OnWindowThread([this] {
    script_.View().OnCursorMove({20, 0});
    return script_.Drawing().GetDisplaySurface()->GetPreviewGroup().GetCount() > 0;
  });
  EXPECT_TRUE(drawn);
  script_.PressEsc();
  ASSERT_TRUE(script_.WaitUntilIdle());
  EXPECT_EQ(EntitiesOf<FcDimension>().size(), 1u);
  EXPECT_EQ(Blocks(), blocks);
}

}  // namespace
