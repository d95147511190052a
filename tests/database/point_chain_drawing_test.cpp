#include "database/point_chain_drawing.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/curve_sink.h"

namespace {

// Keeps what a glyph draws: its pens, polylines and filled ring sets.
class GlyphSink : public CurveSink {
 public:
  GlyphSink() : CurveSink(nullptr, 0.0) {}
  void SetPen(const FcPen& pen) override { colours.push_back(pen.color); }
  void SetContinuousLinetype() override { ++continuous; }
  void AddPolyPolygon(const FcPoint2d*, const std::int32_t* ringCounts, int ringCount, FcHandle, int) override {
    ringSets.emplace_back(ringCounts, ringCounts + ringCount);
    order.push_back('R');
  }
  void AddPolyline(const FcPoint2d* points, int count, bool closed, FcHandle handle, int subIndex) override {
    CurveSink::AddPolyline(points, count, closed, handle, subIndex);
    order.push_back('P');
  }
  void AddStrokes(const FcPoint2d* points, const std::int32_t* counts, int strokeCount, FcHandle, int) override {
    strokeSets.emplace_back(counts, counts + strokeCount);
    lastStrokePoint = points[0];
    order.push_back('S');
  }

  std::vector<std::int16_t> colours;
  int continuous = 0;
  std::vector<std::vector<std::int32_t>> ringSets;
  std::vector<std::vector<std::int32_t>> strokeSets;
  FcPoint2d lastStrokePoint;
  std::string order;
};

PointChain Strokes(std::int16_t colour, double x) {
  PointChain node;
  node.kind = PointChain::kStrokes;
  node.colour = colour;
  node.AddPoint(0, x, 0);
  node.AddPoint(PointChain::kCloseContour, x, 1);
  node.AddPoint(PointChain::kCloseContour, x, 2);
  node.AddPoint(0, x, 3);
  return node;
}

// A filled square glyph from x to x + side.
PointChain Square(double x, double side) {
  PointChain node;
  node.AddPoint(0, x, 0);
  node.AddPoint(0, x + side, 0);
  node.AddPoint(0, x + side, side);
  node.AddPoint(PointChain::kCloseContour, x, side);
  return node;
}

TEST(PointChainDrawingTest, StrokesDrawPerContourAndRingsFillTogether) {
  PointChain strokes;
  strokes.kind = PointChain::kStrokes;
  strokes.colour = 3;
  strokes.AddPoint(0, 0, 0);
  strokes.AddPoint(PointChain::kCloseContour, 1, 0);
  strokes.AddPoint(0, 0, 1);
  strokes.AddPoint(0, 1, 1);
  strokes.AddPoint(PointChain::kCloseContour, 2, 1);
  strokes.AddPoint(0, 9, 9);
  strokes.AddPoint(0, 8, 8);
  GlyphSink sink;
  DrawPointChain(sink, strokes, 7);
  ASSERT_EQ(sink.polylines.size(), 2u) << "the open contour is not drawn";
  EXPECT_EQ(sink.polylines[1].points.size(), 3u);
  EXPECT_EQ(sink.polylines[1].points[2].x, 2.0);
  EXPECT_EQ(sink.colours, std::vector<std::int16_t>{3});
  EXPECT_EQ(sink.continuous, 1);

  PointChain rings;
  for (int i = 0; i < 4; ++i) rings.AddPoint(i == 3 ? PointChain::kCloseContour : 0, i, i * i);
  for (int i = 0; i < 3; ++i) rings.AddPoint(i == 2 ? PointChain::kCloseContour : 0, i, 1);
  GlyphSink filled;
  DrawPointChain(filled, rings, 7);
  EXPECT_TRUE(filled.polylines.empty());
  ASSERT_EQ(filled.ringSets.size(), 1u);
  EXPECT_EQ(filled.ringSets[0], (std::vector<std::int32_t>{4, 3}));
  EXPECT_TRUE(filled.colours.empty()) << "colour -1 keeps the current colour";
}

// Strokes in the current colour join the run before them; a node with a
// colour of its own or filled rings ends the run and draws as before.
TEST(PointChainDrawingTest, ATextsStrokesInTheCurrentColourGoAsOneSet) {
  PointChain rings;
  for (int i = 0; i < 3; ++i) rings.AddPoint(i == 2 ? PointChain::kCloseContour : 0, i, 1);
  const std::vector<PointChain> nodes = {Strokes(-1, 1), Strokes(-1, 2), Strokes(4, 3), rings, Strokes(-1, 5)};
  GlyphSink sink;
  DrawPointChains(sink, nodes, 7);
  EXPECT_EQ(sink.order, "SPPRS");
  EXPECT_EQ(sink.strokeSets, (std::vector<std::vector<std::int32_t>>{{2, 1, 2, 1}, {2, 1}}));
  EXPECT_EQ(sink.lastStrokePoint.x, 5.0);
  EXPECT_EQ(sink.colours, std::vector<std::int16_t>{4});
  EXPECT_EQ(sink.continuous, 5);
}

// The rings fill even-odd: glyphs apart fill as one set exactly as each
// alone, but a glyph whose box overlaps or only touches one of the set
// would cut it or share its edge, so it starts a new set; strokes and
// coloured nodes end the set as they end a stroke run.
TEST(PointChainDrawingTest, ATextsFilledGlyphsApartGoAsOneRingSet) {
  const struct {
    const char* name;
    std::vector<PointChain> nodes;
    std::string order;
    std::vector<std::vector<std::int32_t>> ringSets;
  } cases[] = {
      {"apart", {Square(0, 1), Square(2, 1), Square(4, 1)}, "R", {{4, 4, 4}}},
      {"overlapping", {Square(0, 1), Square(2, 1), Square(2.5, 1), Square(5, 1)}, "RR", {{4, 4}, {4, 4}}},
      {"touching", {Square(0, 1), Square(1, 1)}, "RR", {{4}, {4}}},
      {"overlapping an earlier one", {Square(0, 3), Square(4, 1), Square(1, 1)}, "RR", {{4, 4}, {4}}},
      {"strokes between", {Square(0, 1), Strokes(-1, 3), Square(4, 1)}, "RSR", {{4}, {4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GlyphSink sink;
    DrawPointChains(sink, c.nodes, 7);
    EXPECT_EQ(sink.order, c.order);
    EXPECT_EQ(sink.ringSets, c.ringSets);
    EXPECT_EQ(sink.continuous, static_cast<int>(c.nodes.size()));
  }
}

// A sink that keeps placed outlines gets each run of shared glyphs in the
// current colour as one call and no copy of their points; a glyph of its
// own points or a colour of its own draws as before, and a sink that
// keeps none gets every glyph's points.
TEST(PointChainDrawingTest, SharedGlyphsGoToASinkThatKeepsThemWithoutTheirPoints) {
  class KeepingSink : public GlyphSink {
   public:
    bool KeepsPlacedOutlines() const override { return keeps; }
    void AddPlacedOutlines(const PointChain* nodes, std::size_t count, FcHandle, int) override {
      order += 'O' + std::to_string(count);
      for (std::size_t i = 0; i < count; ++i) placements.push_back(nodes[i].ShapePlacement().f);
    }
    bool keeps = true;
    std::vector<double> placements;
  };
  const auto outline = std::make_shared<const PointChain>(Strokes(-1, 0));
  const auto shared = [&](std::int16_t colour, double y) {
    PointChain node;
    node.CopyShape(outline);
    node.kind = PointChain::kStrokes;
    node.colour = colour;
    FcMatrix2d lift;
    TranslationMatrix(0.0, y, lift);
    node.Transform(lift);
    return node;
  };
  const std::vector<PointChain> nodes = {shared(-1, 1), shared(-1, 2), Strokes(-1, 3), shared(5, 4), shared(-1, 6)};
  KeepingSink sink;
  DrawPointChains(sink, nodes, 7);
  EXPECT_EQ(sink.order, "O2SPPO1");
  EXPECT_EQ(sink.placements, (std::vector<double>{1, 2, 6}));
  EXPECT_EQ(sink.colours, std::vector<std::int16_t>{5});

  KeepingSink copies;
  copies.keeps = false;
  DrawPointChains(copies, nodes, 7);
  EXPECT_EQ(copies.order, "SPPS");
  EXPECT_EQ(copies.strokeSets.front(), (std::vector<std::int32_t>{2, 1, 2, 1, 2, 1}));
}

// A node placed from a shared outline keeps its matrix in step with its
// points however it is moved or scaled, and adding points of its own ends
// the sharing.
TEST(PointChainDrawingTest, ANodeTracksWhereItsSharedOutlineIsPlaced) {
  PointChain square;
  for (int i = 0; i < 4; ++i) square.AddPoint(i == 3 ? PointChain::kCloseContour : 0, i % 2, i / 2);
  const auto outline = std::make_shared<const PointChain>(square);
  PointChain node;
  node.CopyShape(outline);
  FcMatrix2d turn;
  RotationMatrix(1.0, 2.0, 0.6, turn);
  node.Transform(turn);
  node.Scale(2.5);
  FcMatrix2d shift;
  TranslationMatrix(-3.0, 4.0, shift);
  node.Transform(shift);
  ASSERT_EQ(node.Shape(), outline);
  for (std::size_t i = 0; i < square.Points().size(); ++i) {
    FcPoint2d placed = square.Points()[i];
    TransformPoint(node.ShapePlacement(), placed);
    EXPECT_NEAR(placed.x, node.Points()[i].x, 1e-12);
    EXPECT_NEAR(placed.y, node.Points()[i].y, 1e-12);
  }
  node.AddPoint(0, 9, 9);
  EXPECT_EQ(node.Shape(), nullptr);
  node.CopyShape(outline);
  node.Free();
  EXPECT_EQ(node.Shape(), nullptr);
}

}  // namespace
