#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "database/graph.h"
#include "entities/shapes/line.h"
#include "files/drawing_file.h"
#include "tests/support/object_test_support.h"

namespace {

// A spline whose control data make no curve, and no fit points give one,
// is left out of the drawing and counted with the records passed over, so
// that the user is told: the rest of the file opens, where the whole
// drawing was refused.
TEST(SplineFilesTest, ASplineThatMakesNoCurveIsLeftOutAndCounted) {
  const struct {
    const char* what;
    const char* degree;
    const char* knot;
    const char* weight;
  } cases[] = {
      {"knots going down", "3", "-1", "1"},
      {"a degree above what the points carry", "5", "1", "1"},
      {"a negative weight", "3", "1", "-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text =
        Groups({{0, "SECTION"},    {2, "ENTITIES"},     {0, "SPLINE"}, {5, "2A"},           {100, "AcDbEntity"},
                {8, "0"},          {100, "AcDbSpline"}, {70, "12"},    {71, c.degree},      {72, "8"},
                {73, "4"},         {40, "0"},           {40, "0"},     {40, "0"},           {40, "0"},
                {40, "1"},         {40, "1"},           {40, c.knot},  {40, "1"},           {41, "1"},
                {41, c.weight},    {41, "1"},           {41, "1"},     {10, "0"},           {20, "0"},
                {10, "1"},         {20, "1"},           {10, "2"},     {20, "1"},           {10, "3"},
                {20, "0"},         {0, "LINE"},         {5, "2B"},     {100, "AcDbEntity"}, {8, "0"},
                {100, "AcDbLine"}, {10, "0"},           {20, "0"},     {11, "5"},           {21, "5"},
                {0, "ENDSEC"},     {0, "EOF"}});
    FcGraph graph;
    ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), nullptr), FcOpenResult::kDone);
    ASSERT_EQ(graph.GetCurrentEntitySet()->GetCount(), 1);
    EXPECT_NE(dynamic_cast<FcLine*>(graph.GetCurrentEntitySet()->GetAt(0)), nullptr);
    EXPECT_EQ(graph.GetSkippedRecords(), (FcSkippedRecords{{"SPLINE", 1}}));
  }
}

}  // namespace
