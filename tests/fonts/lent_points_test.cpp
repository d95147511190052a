#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/matrix2d.h"
#include "database/text_style.h"
#include "fonts/point_chain.h"

namespace {

// One change of a node's points: a matrix, or a scale when the factor is
// set.
struct Step {
  FcMatrix2d matrix;
  double factor = 0.0;
  bool scale = false;
};

Step Turn(double angle, double x, double y) {
  Step step;
  RotationMatrix(x, y, angle, step.matrix);
  return step;
}

Step Scaled(double factor) { return {FcMatrix2d{}, factor, true}; }

Step MatrixStep(double a, double b, double c, double d, double e, double f) { return {{a, b, c, d, e, f}}; }

void Apply(PointChain& chain, const Step& step) {
  if (step.scale) {
    chain.Scale(step.factor);
  } else {
    chain.Transform(step.matrix);
  }
}

std::vector<std::uint64_t> PointBits(const std::vector<FcPoint2d>& points) {
  std::vector<std::uint64_t> bits;
  for (const FcPoint2d& p : points) {
    bits.push_back(std::bit_cast<std::uint64_t>(p.x));
    bits.push_back(std::bit_cast<std::uint64_t>(p.y));
  }
  return bits;
}

std::vector<std::uint64_t> ExtentBits(const PointChain& chain) {
  FcPoint2d min, max;
  chain.GetExtents(min, max);
  return PointBits({min, max});
}

std::vector<std::uint64_t> MatrixBits(const FcMatrix2d& m) { return PointBits({{m.a, m.b}, {m.c, m.d}, {m.e, m.f}}); }

// A node that holds a copy of the outline's points, as every glyph did
// before nodes borrowed them: each step placed the points at once.
PointChain OwnCopyOf(const PointChain& outline) {
  PointChain copy;
  copy.kind = outline.kind;
  std::size_t at = 0;
  for (const int size : outline.ContourSizes()) {
    for (int i = 0; i < size; ++i, ++at) copy.AddPoint(0, outline.Points()[at].x, outline.Points()[at].y);
    copy.CloseContour();
  }
  for (; at < outline.Points().size(); ++at) copy.AddPoint(0, outline.Points()[at].x, outline.Points()[at].y);
  copy.placedBox = outline.placedBox;
  return copy;
}

// Zeros of both signs, a number a small scale takes below the smallest
// double, digits that every step rounds, and a point left open.
std::shared_ptr<const PointChain> MadeSharedOutline() {
  auto outline = std::make_shared<PointChain>();
  const FcPoint2d points[] = {
      {0.0, 0.0},    {-0.0, 100.0}, {37.5, -12.25},           {12.3456789, 71.1},    {-0.0, -0.0},
      {55.5, 100.0}, {1e-300, 3.0}, {-1e-300, -33.333333333}, {0.1 + 0.2, 1.0 / 3.0}};
  for (const FcPoint2d& p : points) outline->AddPoint(p.y == 71.1 ? PointChain::kCloseContour : 0, p.x, p.y);
  outline->CloseContour();
  outline->AddPoint(0, 7.0, -7.0);
  outline->MeasureOutline();
  return outline;
}

// The outlines fonts lend: a shape font's and a TrueType face's.
std::vector<std::shared_ptr<const PointChain>> FontOutlines() {
  std::vector<std::shared_ptr<const PointChain>> outlines;
  FcTextStyle shx;
  shx.SetFontFile("simplex.shx");
  FcTextStyle trueType;
  trueType.SetTrueTypeFace("DejaVu Sans");
  for (const FcTextStyle* style : {&shx, &trueType}) {
    for (const int code : {'A', 'g', '8', '@'}) {
      PointChain glyph;
      style->GetGlyph(glyph, code);
      if (glyph.Shape() != nullptr) outlines.push_back(glyph.Shape());
    }
  }
  return outlines;
}

// A lent outline placed by any steps, in any number, gives the points,
// box and placement an own copy placed step by step gives, to the bit.
TEST(LentPointsTest, ALentOutlinePlacedLaterGivesThePointsOfACopyPlacedAtOnce) {
  const std::vector<std::vector<Step>> stepLists = {
      {},
      {MatrixStep(0.025 * 0.8, 0, 1234.5678, 0, 0.025, -98.765)},
      {Scaled(0.37), MatrixStep(0.007, std::tan(0.26), 3.5, 0, 0.007, 2.25), Turn(0.8, 10.0, 20.0)},
      {Scaled(-0.37), MatrixStep(-1, 0, 0, 0, 1, 0), MatrixStep(1, 0, -0.0, 0, 1, 0.0), Scaled(2.0)},
      {MatrixStep(1e-300, 0, 0, 0, 1e-300, 0), MatrixStep(1e300, 0, 5, 0, 1e300, -5)},
      {MatrixStep(0.02, 0, 1, 0, 0.02, 1), MatrixStep(1, 0, 0, 0, 1, 0.618), MatrixStep(-1, 0, 0, 0, 1, 0),
       Turn(2.1, 0, 0), MatrixStep(1, 0, 0.5, 0, 1, -0.5), Scaled(1.5)},
      {MatrixStep(NAN, 0, 0, 0, 1, 0), Scaled(INFINITY)},
  };
  std::vector<std::shared_ptr<const PointChain>> outlines = FontOutlines();
  ASSERT_GE(outlines.size(), 6u);
  outlines.push_back(MadeSharedOutline());
  for (std::size_t o = 0; o < outlines.size(); ++o) {
    for (std::size_t s = 0; s < stepLists.size(); ++s) {
      SCOPED_TRACE("outline " + std::to_string(o) + ", steps " + std::to_string(s));
      PointChain lent;
      lent.CopyShape(outlines[o]);
      PointChain copy = OwnCopyOf(*outlines[o]);
      FcMatrix2d product;
      for (const Step& step : stepLists[s]) {
        Apply(lent, step);
        Apply(copy, step);
        FcMatrix2d m = step.matrix;
        if (step.scale) ScaleMatrix(step.factor, step.factor, m);
        MultiplyMatrix(product, m);
      }
      EXPECT_EQ(lent.PointsLent(), stepLists[s].size() <= static_cast<std::size_t>(PointChain::kPendingSteps));
      EXPECT_EQ(lent.PointCount(), copy.PointCount());
      EXPECT_EQ(lent.ContourSizes(), copy.ContourSizes());
      EXPECT_EQ(lent.openCount, copy.openCount);
      EXPECT_EQ(ExtentBits(lent), ExtentBits(copy));
      EXPECT_EQ(MatrixBits(lent.ShapePlacement()), MatrixBits(product));
      EXPECT_EQ(PointBits(lent.Points()), PointBits(copy.Points()));
      // Read, the points are the node's own, and later steps place them.
      EXPECT_FALSE(lent.PointsLent());
      Apply(lent, Scaled(3.0));
      Apply(copy, Scaled(3.0));
      EXPECT_EQ(PointBits(lent.Points()), PointBits(copy.Points()));
    }
  }
}

// Points added to a lent node follow the outline's placed points, and the
// node then draws from its own points alone.
TEST(LentPointsTest, AddingPointsMakesTheOutlineTheNodesOwn) {
  const std::shared_ptr<const PointChain> outline = MadeSharedOutline();
  PointChain node;
  node.CopyShape(outline);
  const Step shift = MatrixStep(1, 0, 10, 0, 1, 0);
  Apply(node, shift);
  PointChain copy = OwnCopyOf(*outline);
  Apply(copy, shift);
  node.AddPoint(PointChain::kCloseContour, 1, 2);
  copy.AddPoint(PointChain::kCloseContour, 1, 2);
  EXPECT_EQ(node.Shape(), nullptr);
  EXPECT_EQ(PointBits(node.Points()), PointBits(copy.Points()));
  EXPECT_EQ(node.ContourSizes(), copy.ContourSizes());
  EXPECT_EQ(outline->ContourSizes().size() + 1, node.ContourSizes().size());
}

// A node keeps the outline it borrows alive: the style and its font may
// go first, the node may be copied, moved or handed its outline by
// another, and a copy placed on changes neither.
TEST(LentPointsTest, ALentOutlineOutlivesItsFontAndFollowsItsNode) {
  std::vector<PointChain> nodes;
  std::vector<std::uint64_t> expected;
  for (const char* face : {"simplex.shx", "DejaVu Sans"}) {
    SCOPED_TRACE(face);
    auto style = std::make_unique<FcTextStyle>();
    if (std::string(face).ends_with(".shx")) {
      style->SetFontFile(face);
    } else {
      style->SetTrueTypeFace(face);
    }
    PointChain glyph;
    style->GetGlyph(glyph, 'B');
    ASSERT_NE(glyph.Shape(), nullptr);
    glyph.Transform({0.5, 0, 3, 0, 0.5, 4});
    PointChain probe = glyph;
    const std::vector<std::uint64_t> placed = PointBits(probe.Points());
    EXPECT_TRUE(glyph.PointsLent());
    style.reset();
    PointChain taken;
    taken.TakeOutlineOf(glyph);
    EXPECT_EQ(glyph.Shape(), nullptr);
    EXPECT_EQ(glyph.PointCount(), 0);
    PointChain copy = taken;
    copy.Transform({2, 0, 0, 0, 2, 0});
    // Grown one by one, the vector moves the nodes it holds.
    nodes.push_back(std::move(taken));
    expected.insert(expected.end(), placed.begin(), placed.end());
  }
  std::vector<std::uint64_t> found;
  for (const PointChain& node : nodes) {
    EXPECT_TRUE(node.PointsLent());
    const std::vector<std::uint64_t> bits = PointBits(node.Points());
    found.insert(found.end(), bits.begin(), bits.end());
  }
  EXPECT_EQ(found, expected);
}

}  // namespace
