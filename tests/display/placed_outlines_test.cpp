#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "database/graph.h"
#include "database/text_style.h"
#include "display/display_outlines.h"
#include "display/display_surface.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "tests/support/primitive_sink.h"
#include "tests/support/stroke_glyph.h"
#include "tests/support/surface_fixture.h"

namespace {

struct StyleCase {
  const char* name;
  bool trueType;
};

constexpr StyleCase kStyles[] = {{"shape font", false}, {"TrueType", true}};

FcTextStyle* MakeStyle(FcGraph& graph, const StyleCase& style) {
  FcTextStyle* made = graph.FindOrCreateTextStyle(style.trueType ? "Sans" : "Simplex");
  graph.TakeHandle(*made);
  if (style.trueType) {
    made->SetTrueTypeFace("DejaVu Sans");
  } else {
    made->SetFontFile("simplex.shx");
  }
  return made;
}

FcText* AddText(FcGraph& graph, FcTextStyle* style, const std::string& contents, const FcPoint2d& at,
                double rotation = 0.0) {
  auto* text = new FcText;
  text->SetStyle(style);
  text->SetText(contents);
  text->SetInsertionPoint(at);
  text->SetHeight(2.0);
  text->SetRotation(rotation);
  graph.AddEntity(text, false);
  return text;
}

// What the drawing's surface holds for its texts after a regen.
struct HeldGlyphs {
  std::size_t placed = 0;
  // Points held in primitives of their own (copies).
  std::size_t copiedPoints = 0;
  std::size_t outlines = 0;
  // The points of the distinct outlines.
  std::size_t outlinePoints = 0;
};

HeldGlyphs HeldBy(FcDisplaySurface& surface) {
  HeldGlyphs held;
  std::set<const PointChain*> outlines;
  for (int i = 0; i < surface.GetGroupCount(); ++i) {
    FcDsGroupEnts& group = *surface.GetGroup(i);
    for (int j = 0; j < group.GetCount(); ++j) {
      FcDsEntity* primitive = group.GetPrimitive(j);
      if (const auto* list = dynamic_cast<const FcDsPointList*>(primitive)) held.copiedPoints += list->GetPoints().size();
      const auto* placed = dynamic_cast<const FcDsPlacedOutlines*>(primitive);
      if (placed == nullptr) continue;
      held.placed += placed->GetGlyphCount();
      for (std::size_t k = 0; k < placed->GetGlyphCount(); ++k) outlines.insert(placed->GetPlaced(k).outline);
    }
  }
  held.outlines = outlines.size();
  for (const PointChain* outline : outlines) held.outlinePoints += outline->Points().size();
  return held;
}

// The display list of many texts of the same characters holds each
// character's outline once and a placement per glyph: its points do not
// grow with the number of texts.
TEST(PlacedOutlinesTest, TextsOfTheSameCharactersHoldEachOutlineOnce) {
  const std::string contents = "Room 12 wall W3";
  const std::size_t glyphs = 12;  // the characters that are not spaces
  const std::size_t distinct = 10;  // R o m 1 2 w a l W 3
  for (const StyleCase& style : kStyles) {
    SCOPED_TRACE(style.name);
    HeldGlyphs byCount[2];
    const int counts[2] = {1, 40};
    for (int k = 0; k < 2; ++k) {
      FcGraph graph;
      FcTextStyle* made = MakeStyle(graph, style);
      for (int i = 0; i < counts[k]; ++i) AddText(graph, made, contents, {i * 3.0, i * 5.0}, i * 0.1);
      graph.Regen();
      byCount[k] = HeldBy(*graph.GetDisplaySurface());
    }
    EXPECT_EQ(byCount[0].copiedPoints, 0u);
    EXPECT_EQ(byCount[1].copiedPoints, 0u);
    EXPECT_EQ(byCount[0].placed, glyphs);
    EXPECT_EQ(byCount[1].placed, glyphs * 40);
    EXPECT_EQ(byCount[1].outlines, distinct);
    EXPECT_GT(byCount[0].outlinePoints, 0u);
    EXPECT_EQ(byCount[1].outlinePoints, byCount[0].outlinePoints);
  }
}

// The contours a sink receives, each as its points: strokes as polylines,
// rings as polygons.
std::vector<std::vector<FcPoint2d>> ContoursOf(const PrimitiveSink& sink) {
  std::vector<std::vector<FcPoint2d>> contours;
  for (const auto& polyline : sink.polylines) contours.push_back(polyline.points);
  for (const auto& polygon : sink.polygons) contours.push_back(polygon.points);
  return contours;
}

void AppendContours(const FcPoint2d* points, const std::vector<std::int32_t>& counts,
                    std::vector<std::vector<FcPoint2d>>& out) {
  for (const std::int32_t count : counts) {
    out.emplace_back(points, points + count);
    points += count;
  }
}

// The contours the surface's placed glyphs draw, strokes first as the
// sink above lists them.
std::vector<std::vector<FcPoint2d>> PlacedContoursOf(FcDisplaySurface& surface) {
  std::vector<std::vector<FcPoint2d>> strokes;
  std::vector<std::vector<FcPoint2d>> rings;
  for (int i = 0; i < surface.GetGroupCount(); ++i) {
    FcDsGroupEnts& group = *surface.GetGroup(i);
    for (int j = 0; j < group.GetCount(); ++j) {
      const auto* outlines = dynamic_cast<const FcDsPlacedOutlines*>(group.GetPrimitive(j));
      if (outlines == nullptr) continue;
      outlines->ForEachPart([&](FcDsEntity& part) {
        if (const auto* set = dynamic_cast<const FcDsStrokes*>(&part)) {
          AppendContours(set->GetPoints().data(), set->GetStrokeCounts(), strokes);
        } else if (const auto* filled = dynamic_cast<const FcDsPolyPolygon*>(&part)) {
          AppendContours(filled->GetPoints().data(), filled->GetRingCounts(), rings);
        }
      });
    }
  }
  strokes.insert(strokes.end(), rings.begin(), rings.end());
  return strokes;
}

// Placed from the shared outline, a glyph draws the points a copy placed
// by the text would: rotated, slanted, narrowed, justified and multiline
// text in either kind of font.
TEST(PlacedOutlinesTest, PlacedGlyphsDrawThePointsOfCopies) {
  const struct {
    const char* name;
    bool mtext;
    double rotation;
    double oblique;
    double widthFactor;
    int justification;
  } cases[] = {
      {"plain", false, 0.0, 0.0, 1.0, -1},
      {"rotated and slanted", false, 0.7, 0.25, 0.8, -1},
      {"middle justified", false, 1.2, 0.0, 1.3, kTextMiddle},
      {"paragraph", true, 0.4, 0.0, 1.0, -1},
  };
  for (const StyleCase& style : kStyles) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(style.name) + ", " + c.name);
      FcGraph graph;
      FcTextStyle* made = MakeStyle(graph, style);
      FcEntity* entity = nullptr;
      if (c.mtext) {
        auto* paragraph = new FcMText;
        paragraph->SetStyle(made);
        paragraph->SetContents("Check the finish\\Pbefore the handover of 12 rooms");
        paragraph->SetInsertionPoint({5, 40});
        paragraph->SetHeight(2.5);
        paragraph->SetReferenceWidth(30.0);
        paragraph->SetXDirection({std::cos(c.rotation), std::sin(c.rotation)});
        paragraph->SetAttachment(5);
        graph.AddEntity(paragraph, false);
        entity = paragraph;
      } else {
        FcText* text = AddText(graph, made, "Wall 45%%d Ag", {10, 20}, c.rotation);
        text->SetObliqueAngle(c.oblique);
        text->SetWidthFactor(c.widthFactor);
        if (c.justification >= 0) {
          text->SetHorizontalJustification(c.justification);
          text->SetAlignmentPoint({12, 22});
        }
        entity = text;
      }
      graph.Regen();
      PrimitiveSink copies(&graph);
      entity->Draw(&copies);
      const auto expected = ContoursOf(copies);
      const auto placed = PlacedContoursOf(*graph.GetDisplaySurface());
      ASSERT_GT(expected.size(), 0u);
      ASSERT_EQ(placed.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(placed[i].size(), expected[i].size()) << "contour " << i;
        for (std::size_t k = 0; k < expected[i].size(); ++k) {
          EXPECT_NEAR(placed[i][k].x, expected[i][k].x, 1e-9) << "contour " << i << " point " << k;
          EXPECT_NEAR(placed[i][k].y, expected[i][k].y, 1e-9) << "contour " << i << " point " << k;
        }
      }
    }
  }
}

// Picking sees the glyphs' own lines and rings, not their box: a box in
// the gap between two glyphs inside the text's extents picks nothing.
TEST(PlacedOutlinesTest, PickingFollowsTheGlyphsNotTheirBox) {
  for (const StyleCase& style : kStyles) {
    SCOPED_TRACE(style.name);
    FcGraph graph;
    FcText* text = AddText(graph, MakeStyle(graph, style), "I  I", {0, 0});
    graph.Regen();
    FcDsPlacedOutlines* outlines = nullptr;
    for (int i = 0; i < graph.GetDisplaySurface()->GetGroupCount(); ++i) {
      FcDsGroupEnts& group = *graph.GetDisplaySurface()->GetGroup(i);
      if (group.entityHandle != text->GetHandle()) continue;
      for (int j = 0; j < group.GetCount(); ++j) {
        if (auto* found = dynamic_cast<FcDsPlacedOutlines*>(group.GetPrimitive(j))) outlines = found;
      }
    }
    ASSERT_NE(outlines, nullptr);
    // Picking looks only at what the screen showed; this drawing has no
    // screen.
    outlines->drawn = true;
    FcPoint2d min;
    FcPoint2d max;
    outlines->GetExtents(min, max);
    const double midX = (min.x + max.x) / 2.0;
    const double midY = (min.y + max.y) / 2.0;
    EXPECT_FALSE(outlines->CrossesWindow({midX - 0.1, midY - 0.1}, {midX + 0.1, midY + 0.1}));
    EXPECT_TRUE(outlines->CrossesWindow({min.x - 0.1, midY - 0.1}, {min.x + 0.6, midY + 0.1}));
  }
}

// The parts a primitive draws as: filled glyphs apart fill as one set of
// rings (even-odd fills them as each alone), a glyph whose box overlaps or
// touches one of the set starts a new set, and stroke glyphs between end
// the set and go as one set of strokes.
TEST(PlacedOutlinesTest, FilledGlyphsApartDrawAsOneSetOfRings) {
  PointChain square;
  for (int i = 0; i < 4; ++i) square.AddPoint(i == 3 ? PointChain::kCloseContour : 0, i == 1 || i == 2, i >= 2);
  PointChain bar = square;
  bar.kind = PointChain::kStrokes;
  const auto filled = std::make_shared<const PointChain>(square);
  const auto strokes = std::make_shared<const PointChain>(bar);
  const struct {
    const char* name;
    std::vector<std::pair<bool, double>> glyphs;  // filled?, x
    std::string parts;
  } cases[] = {
      {"apart", {{true, 0}, {true, 2}, {true, 4}}, "R3"},
      {"overlapping", {{true, 0}, {true, 2}, {true, 2.5}, {true, 5}}, "R2R2"},
      {"touching", {{true, 0}, {true, 1}}, "R1R1"},
      {"strokes between", {{true, 0}, {false, 2}, {false, 4}, {true, 6}}, "R1S2R1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcDsPlacedOutlines outlines(7, 0);
    for (const auto& [isFilled, x] : c.glyphs) {
      FcMatrix2d at;
      TranslationMatrix(x, 0.0, at);
      outlines.Add(isFilled ? filled : strokes, at);
    }
    std::string parts;
    outlines.ForEachPart([&](FcDsEntity& part) {
      if (const auto* rings = dynamic_cast<const FcDsPolyPolygon*>(&part)) {
        parts += 'R' + std::to_string(rings->GetRingCounts().size());
      } else if (const auto* set = dynamic_cast<const FcDsStrokes*>(&part)) {
        parts += 'S' + std::to_string(set->GetStrokeCounts().size());
      }
    });
    EXPECT_EQ(parts, c.parts);
  }
}

// A long run of glyphs, as a word without a space makes, draws in parts of
// a bounded size: its strokes, or the rings of filled glyphs apart, take
// no more room at once for ten times the glyphs, and every glyph is drawn.
TEST(PlacedOutlinesTest, ALongRunOfGlyphsDrawsInPartsOfBoundedSize) {
  PointChain square;
  for (int i = 0; i < 4; ++i) square.AddPoint(i == 3 ? PointChain::kCloseContour : 0, i == 1 || i == 2, i >= 2);
  PointChain bar = square;
  bar.kind = PointChain::kStrokes;
  struct Parts {
    std::size_t mostPoints = 0;
    std::size_t contours = 0;
  };
  const auto partsOf = [](const std::shared_ptr<const PointChain>& glyph, int glyphs) {
    FcDsPlacedOutlines outlines(7, 0);
    for (int i = 0; i < glyphs; ++i) {
      FcMatrix2d at;
      TranslationMatrix(2.0 * i, 0.0, at);
      outlines.Add(glyph, at);
    }
    Parts parts;
    outlines.ForEachPart([&](FcDsEntity& part) {
      std::size_t points = 0;
      if (const auto* rings = dynamic_cast<const FcDsPolyPolygon*>(&part)) {
        points = rings->GetPoints().capacity();
        parts.contours += rings->GetRingCounts().size();
      } else if (const auto* set = dynamic_cast<const FcDsStrokes*>(&part)) {
        points = set->GetPoints().capacity();
        parts.contours += set->GetStrokeCounts().size();
      }
      parts.mostPoints = std::max(parts.mostPoints, points);
    });
    return parts;
  };
  const struct {
    const char* name;
    std::shared_ptr<const PointChain> glyph;
  } cases[] = {
      {"strokes", std::make_shared<const PointChain>(bar)},
      {"filled", std::make_shared<const PointChain>(square)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Parts few = partsOf(c.glyph, 2000);
    const Parts many = partsOf(c.glyph, 20000);
    EXPECT_EQ(few.contours, 2000u);
    EXPECT_EQ(many.contours, 20000u);
    EXPECT_GT(many.mostPoints, 0u);
    EXPECT_EQ(many.mostPoints, few.mostPoints);
  }
}

// Writes down the points of every ring, which the shared recording device
// leaves out.
class RingRecordingDevice : public RecordingDevice {
 public:
  void PolyPolygon(const FcDevicePoint* p, const std::int32_t* counts, int rings) override {
    std::string line = "PolyPolygon";
    for (int r = 0; r < rings; ++r) {
      line += " [";
      for (int i = 0; i < counts[r]; ++i, ++p) line += " (" + std::to_string(p->x) + "," + std::to_string(p->y) + ")";
      line += " ]";
    }
    calls.push_back(line);
  }
};

// A surface on a ring-recording device whose 400 x 300 pixels show the
// world from the origin at the given world units per pixel.
struct RingSurface {
  explicit RingSurface(double unitsPerPixel) : surface(nullptr) {
    auto recording = std::make_unique<RingRecordingDevice>();
    device = recording.get();
    device->logColors = true;
    surface.SetDevice(std::move(recording));
    surface.SetDeviceSize(400, 300);
    FcViewTransform& view = *surface.GetView();
    view.x1 = 400.0 * unitsPerPixel;
    view.y1 = 300.0 * unitsPerPixel;
    view.Update();
  }

  FcDisplaySurface surface;
  RingRecordingDevice* device = nullptr;
};

// A text wholly in view draws without building its parts; the device gets
// the calls its parts drawn one by one would give it, point for point:
// glyphs far smaller than a pixel, glyphs across pixel edges and large
// ones, placed plainly, rotated, slanted and mirrored, in either kind of
// font, and with the outlines measured once for all the texts.
TEST(PlacedOutlinesTest, TextInViewDrawsAsItsParts) {
  const struct {
    const char* name;
    double unitsPerPixel;
    double rotation;
    double oblique;
    double widthFactor;
  } cases[] = {
      {"large", 0.05, 0.0, 0.0, 1.0},
      {"a few pixels", 0.7, 0.0, 0.0, 1.0},
      {"far below a pixel", 9.0, 0.0, 0.0, 1.0},
      {"below a pixel, rotated", 9.0, 0.7, 0.0, 1.0},
      {"a few pixels, slanted", 0.7, 0.0, 0.3, 0.8},
      {"below a pixel, mirrored", 9.0, 0.0, 0.0, -1.0},
  };
  for (const bool measuredOnce : {false, true}) {
    for (const StyleCase& style : kStyles) {
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(style.name) + ", " + c.name + (measuredOnce ? ", measured once" : ""));
        std::optional<FcOutlineBoxScope> outlineBoxes;
        if (measuredOnce) outlineBoxes.emplace();
        FcGraph graph;
        FcTextStyle* made = MakeStyle(graph, style);
        for (int i = 0; i < 12; ++i) {
          const FcPoint2d at{(5.3 + 2.9 * i) * c.unitsPerPixel * 8.0, (7.1 + 1.7 * i) * c.unitsPerPixel * 10.0};
          FcText* text = AddText(graph, made, "Room 12.3 wall W4 %%d Ag", at, c.rotation);
          text->SetHeight(2.0 * c.unitsPerPixel);
          text->SetObliqueAngle(c.oblique);
          text->SetWidthFactor(c.widthFactor);
        }
        graph.Regen();
        RingSurface whole(c.unitsPerPixel);
        RingSurface parts(c.unitsPerPixel);
        const FcViewTransform& view = *whole.surface.GetView();
        int texts = 0;
        FcDisplaySurface& list = *graph.GetDisplaySurface();
        for (int i = 0; i < list.GetGroupCount(); ++i) {
          FcDsGroupEnts& group = *list.GetGroup(i);
          for (int j = 0; j < group.GetCount(); ++j) {
            auto* outlines = dynamic_cast<FcDsPlacedOutlines*>(group.GetPrimitive(j));
            if (outlines == nullptr) continue;
            FcPoint2d min;
            FcPoint2d max;
            outlines->GetExtents(min, max);
            ASSERT_TRUE(BoxInsideBox(min, max, {view.x0, view.y0}, {view.x1, view.y1}));
            ++texts;
            outlines->Draw(whole.surface);
            const bool drawnWhole = outlines->drawn;
            bool drawnParts = false;
            outlines->ForEachPart([&](FcDsEntity& part) {
              part.Draw(parts.surface);
              drawnParts = drawnParts || part.drawn;
            });
            EXPECT_EQ(drawnWhole, drawnParts);
          }
        }
        EXPECT_EQ(texts, 12);
        ASSERT_FALSE(parts.device->calls.empty());
        ASSERT_EQ(whole.device->calls.size(), parts.device->calls.size());
        for (std::size_t k = 0; k < parts.device->calls.size(); ++k) {
          ASSERT_EQ(whole.device->calls[k], parts.device->calls[k]) << "call " << k;
        }
      }
    }
  }
}

// Glyphs placed by different linear parts (a text under a shear, stacked
// fractions) each keep their own, however they alternate, and a transform
// carries every one of them.
TEST(PlacedOutlinesTest, GlyphsKeepTheirOwnMatrices) {
  const auto outline = OneStrokeGlyph({1.0, 2.0});
  const auto placedAt = [](double angle, double scale, double x) {
    FcMatrix2d matrix;
    RotationMatrix(0.0, 0.0, angle, matrix);
    FcMatrix2d scaling;
    ScaleMatrix(scale, scale, scaling);
    MultiplyMatrix(matrix, scaling);
    matrix.c = x;
    matrix.f = 2.0 * x;
    return matrix;
  };
  std::vector<FcMatrix2d> given = {placedAt(0.0, 1.0, 0.0), placedAt(0.0, 1.0, 1.0), placedAt(0.5, 1.0, 2.0),
                                   placedAt(0.0, 1.0, 3.0), placedAt(0.0, 2.0, 4.0), placedAt(0.5, 1.0, 5.0)};
  FcDsPlacedOutlines outlines(7, 0);
  for (const FcMatrix2d& matrix : given) outlines.Add(outline, matrix);
  FcMatrix2d moved;
  RotationMatrix(3.0, -1.0, 0.3, moved);
  outlines.Transform(moved);
  ASSERT_EQ(outlines.GetGlyphCount(), given.size());
  for (std::size_t i = 0; i < given.size(); ++i) {
    SCOPED_TRACE("glyph " + std::to_string(i));
    FcMatrix2d expected = given[i];
    MultiplyMatrix(expected, moved);
    const FcMatrix2d actual = outlines.MatrixOf(i);
    for (const auto& [a, e] : {std::pair{actual.a, expected.a}, {actual.b, expected.b}, {actual.c, expected.c},
                               {actual.d, expected.d}, {actual.e, expected.e}, {actual.f, expected.f}}) {
      EXPECT_NEAR(a, e, 1e-12);
    }
  }
}

// A text's first linear part is kept in 8 bytes while it scales both axes
// alike: that one and every other (a -0, a widened or a rotated text) come
// back with the bits they were given, as added and after transforms that
// turn and scale them.
TEST(PlacedOutlinesTest, FirstLinearPartComesBackExactly) {
  const auto outline = OneStrokeGlyph({1.0, 2.0});
  const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
  const auto expectBits = [&](const FcMatrix2d& actual, const FcMatrix2d& expected) {
    for (const auto& [a, e] : {std::pair{actual.a, expected.a}, {actual.b, expected.b}, {actual.c, expected.c},
                               {actual.d, expected.d}, {actual.e, expected.e}, {actual.f, expected.f}}) {
      EXPECT_EQ(bits(a), bits(e));
    }
  };
  FcMatrix2d quarterTurn;
  RotationMatrix(0.0, 0.0, std::acos(0.0), quarterTurn);
  const struct {
    const char* name;
    FcMatrix2d linear;
  } cases[] = {
      {"a scale", {0.007, 0.0, 0.0, 0.0, 0.007, 0.0}},
      {"a -0", {0.007, -0.0, 0.0, 0.0, 0.007, 0.0}},
      {"a -0 below", {0.007, 0.0, 0.0, -0.0, 0.007, 0.0}},
      {"widened", {0.0063, 0.0, 0.0, 0.0, 0.007, 0.0}},
      {"rotated", {0.006, -0.0035, 0.0, 0.0035, 0.006, 0.0}},
  };
  FcMatrix2d doubled;
  ScaleMatrix(2.0, 2.0, doubled);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcDsPlacedOutlines outlines(7, 0);
    std::vector<FcPoint2d> origins = {{500.0, 20.0}, {501.25, 20.0}, {502.5, 20.0}};
    for (const FcPoint2d& origin : origins) {
      FcMatrix2d matrix = c.linear;
      matrix.c = origin.x;
      matrix.f = origin.y;
      outlines.Add(outline, matrix);
    }
    ASSERT_EQ(outlines.GetGlyphCount(), origins.size());
    FcMatrix2d linear = c.linear;
    const auto expectPlaced = [&] {
      for (std::size_t i = 0; i < origins.size(); ++i) {
        SCOPED_TRACE("glyph " + std::to_string(i));
        expectBits(outlines.MatrixOf(i), {linear.a, linear.b, origins[i].x, linear.d, linear.e, origins[i].y});
      }
    };
    expectPlaced();
    for (const FcMatrix2d& transform : {quarterTurn, doubled, quarterTurn}) {
      outlines.Transform(transform);
      MultiplyMatrix(linear, transform);
      for (FcPoint2d& origin : origins) TransformPoint(transform, origin);
      expectPlaced();
    }
  }
}

}  // namespace
