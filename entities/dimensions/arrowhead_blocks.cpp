/*
 * Builds arrowhead blocks on demand from constant tables of unit-size parts. A request by name
 * goes through BuildNamed, which finds the table row, to BuildShape, which returns the drawing's
 * own block of that name or makes one. For a new block, the MakePart overload for a part's type
 * turns it into an entity, which gets its colour, handle and layer before the block takes it. The
 * tables never change; what changes is the graph with its block list and undo list.
 */
#include "entities/dimensions/arrowhead_blocks.h"

#include <algorithm>
#include <array>
#include <new>
#include <numbers>
#include <type_traits>
#include <variant>

#include "database/block.h"
#include "database/graph.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "entities/shapes/solid.h"

namespace {

// tan 15° = 2 - √3, about 0.268: the half-height of a 30° opening at distance 1 from the tip.
constexpr double kTan15 = 2.0 - std::numbers::sqrt3;
// tan 30° = 1/√3, about 0.577: half the side of an equilateral triangle of height 1.
constexpr double kTan30 = std::numbers::inv_sqrt3;
// Half the width of the closed and open arrows: sides at ±1/6 make them one third as wide as long.
constexpr double kSixth = 1.0 / 6.0;
// The tick's width is kept as files of other programs store it: the
// single-precision value widened.
constexpr double kTickWidth = static_cast<double>(0.15f);

struct Line {
  FcPoint2d from;
  FcPoint2d to;
};
struct Circle {
  FcPoint2d centre;
  double radius;
};
// Angles are in degrees here, counter-clockwise from +x; MakePart turns them into radians.
struct Arc {
  FcPoint2d centre;
  double radius;
  double fromDegrees;
  double toDegrees;
};
// Two vertices of one width and bulge; a closed pair with bulge 1 is a
// filled disc.
struct Polyline {
  FcPoint2d first;
  FcPoint2d second;
  double width;
  double bulge;
  bool closed;
};
struct Solid {
  FcPoint2d corners[4];
};
using ArrowPart = std::variant<Line, Circle, Arc, Polyline, Solid>;

constexpr ArrowPart kClosedBlank[] = {
    Line{{0, 0}, {-1, kSixth}},
    Line{{0, 0}, {-1, -kSixth}},
    Line{{-1, -kSixth}, {-1, kSixth}},
};
constexpr ArrowPart kClosed[] = {
    Line{{0, 0}, {-1, kSixth}},
    Line{{0, 0}, {-1, -kSixth}},
    Line{{-1, -kSixth}, {-1, kSixth}},
    Line{{0, 0}, {-1, 0}},
};
// The vertices lie 0.5 apart, so the two half circles have radius 0.25; a width of 0.5 reaches
// 0.25 to either side of that, which fills the disc from the centre out to radius 0.5. The line
// starts at -0.5, on the rim, and runs to -1, where the dimension line takes over.
constexpr ArrowPart kDot[] = {
    Line{{-0.5, 0}, {-1, 0}},
    Polyline{{-0.25, 0}, {0.25, 0}, 0.5, 1.0, true},
};
constexpr ArrowPart kArchTick[] = {
    Polyline{{-0.5, -0.5}, {0.5, 0.5}, kTickWidth, 0.0, false},
};
constexpr ArrowPart kOblique[] = {
    Line{{-0.5, -0.5}, {0.5, 0.5}},
};
constexpr ArrowPart kOpen[] = {
    Line{{0, 0}, {-1, kSixth}},
    Line{{0, 0}, {-1, -kSixth}},
    Line{{0, 0}, {-1, 0}},
};
constexpr ArrowPart kOrigin[] = {
    Line{{0, 0}, {-1, 0}},
    Circle{{0, 0}, 0.5},
};
constexpr ArrowPart kOrigin2[] = {
    Line{{-0.5, 0}, {-1, 0}},
    Circle{{0, 0}, 0.5},
    Circle{{0, 0}, 0.25},
};
constexpr ArrowPart kOpen90[] = {
    Line{{0, 0}, {-1, 0}},
    Line{{-0.5, -0.5}, {0, 0}},
    Line{{-0.5, 0.5}, {0, 0}},
};
// The sides leave the tip at 15° above and below the axis, which makes the 30° opening.
constexpr ArrowPart kOpen30[] = {
    Line{{0, 0}, {-1, 0}},
    Line{{-1, -kTan15}, {0, 0}},
    Line{{-1, kTan15}, {0, 0}},
};
constexpr ArrowPart kDotSmall[] = {
    Polyline{{-0.0625, 0}, {0.0625, 0}, 0.125, 1.0, true},
};
constexpr ArrowPart kDotBlank[] = {
    Line{{-0.5, 0}, {-1, 0}},
    Circle{{0, 0}, 0.5},
};
constexpr ArrowPart kSmall[] = {
    Circle{{0, 0}, 0.25},
};
constexpr ArrowPart kBoxBlank[] = {
    Line{{-0.5, 0}, {-1, 0}},       Line{{-0.5, 0.5}, {-0.5, -0.5}}, Line{{-0.5, -0.5}, {0.5, -0.5}},
    Line{{0.5, -0.5}, {0.5, 0.5}}, Line{{0.5, 0.5}, {-0.5, 0.5}},
};
// The solid's corners go in zigzag order, top left, top right, bottom left, bottom right, since a
// solid joins its second corner to its fourth. Listing them around the box would draw a bow tie.
constexpr ArrowPart kBoxFilled[] = {
    Line{{-0.5, 0}, {-1, 0}},
    Solid{{{-0.5, 0.5}, {0.5, 0.5}, {-0.5, -0.5}, {0.5, -0.5}}},
};
// The flat side stands at the origin and the point at -1, the reverse of the arrows above. With a
// side of 2 x 0.577 = 1.155 and a height of 1 the triangle is equilateral.
constexpr ArrowPart kDatumBlank[] = {
    Line{{0, kTan30}, {-1, 0}},
    Line{{0, -kTan30}, {-1, 0}},
    Line{{0, -kTan30}, {0, kTan30}},
};
// The last corner is given twice to make a triangle of the four-cornered solid.
constexpr ArrowPart kDatumFilled[] = {
    Solid{{{0, kTan30}, {-1, 0}, {0, -kTan30}, {0, -kTan30}}},
};
constexpr double kIntegralRadius = 0.45416666666666666;
// The second arc is the first turned by 180° about the origin: its centre is negated and its
// angles are 282 - 180 = 102 and 348 - 180 = 168. The centres lie one radius from the origin, so
// the arcs meet there, to within the rounding of the angles, and form an S.
constexpr ArrowPart kIntegral[] = {
    Arc{{-0.44488802, 0.09133463}, kIntegralRadius, 282.0, 348.0},
    Arc{{0.44488802, -0.09133463}, kIntegralRadius, 102.0, 168.0},
};

struct ArrowShape {
  std::string_view name;
  std::span<const ArrowPart> parts;
};

// The names here are the ones new blocks get. "_None" has no row, so asking for it finds nothing.
constexpr std::array<ArrowShape, 18> kShapes = {{
    {"_ClosedBlank", kClosedBlank}, {"_Closed", kClosed},       {"_Dot", kDot},
    {"_ArchTick", kArchTick},       {"_Oblique", kOblique},     {"_Open", kOpen},
    {"_Origin", kOrigin},           {"_Origin2", kOrigin2},     {"_Open90", kOpen90},
    {"_Open30", kOpen30},           {"_DotSmall", kDotSmall},   {"_DotBlank", kDotBlank},
    {"_Small", kSmall},             {"_BoxBlank", kBoxBlank},   {"_BoxFilled", kBoxFilled},
    {"_DatumBlank", kDatumBlank},   {"_DatumFilled", kDatumFilled}, {"_Integral", kIntegral},
}};

// Taken from kShapes at compile time, so the list of names cannot drift from the shapes that can
// be built.
constexpr std::array<std::string_view, kShapes.size()> kNames = [] {
  std::array<std::string_view, kShapes.size()> names{};
  for (std::size_t i = 0; i < kShapes.size(); ++i) names[i] = kShapes[i].name;
  return names;
}();

// BuildShape picks among these overloads by the variant's type, so a new part type needs an
// overload too or the visit will not compile. They answer null when memory runs out, and the
// caller owns the result.
FcEntity* MakePart(const Line& part) {
  auto* line = new (std::nothrow) FcLine;
  if (line == nullptr) return nullptr;
  line->SetStartPoint(part.from);
  line->SetEndPoint(part.to);
  return line;
}

FcEntity* MakePart(const Circle& part) {
  auto* circle = new (std::nothrow) FcCircle;
  if (circle == nullptr) return nullptr;
  circle->SetCenter(part.centre);
  circle->SetRadius(part.radius);
  return circle;
}

FcEntity* MakePart(const Arc& part) {
  auto* arc = new (std::nothrow) FcArc;
  if (arc == nullptr) return nullptr;
  arc->SetCenter(part.centre);
  arc->SetRadius(part.radius);
  // For example, 282 degrees becomes about 4.92 radians.
  arc->SetStartAngle(part.fromDegrees * std::numbers::pi / 180.0);
  arc->SetEndAngle(part.toDegrees * std::numbers::pi / 180.0);
  return arc;
}

FcEntity* MakePart(const Polyline& part) {
  auto* polyline = new (std::nothrow) FcPolyline;
  if (polyline == nullptr) return nullptr;
  polyline->AppendVertex(part.first, part.width, part.width, part.bulge);
  polyline->AppendVertex(part.second, part.width, part.width, part.bulge);
  polyline->SetClosed(part.closed);
  return polyline;
}

FcEntity* MakePart(const Solid& part) {
  auto* solid = new (std::nothrow) FcSolid;
  if (solid == nullptr) return nullptr;
  for (int i = 0; i < 4; ++i) solid->SetCorner(i, part.corners[i]);
  return solid;
}

FcBlock* BuildShape(FcGraph& graph, const ArrowShape& shape) {
  FcBlockList& blocks = graph.GetBlockList();
  // The lookup comes before AddNew, so repeated requests add no second block and leave the user's
  // entities alone.
  if (FcBlock* existing = blocks.FindByName(shape.name)) return existing;
  FcBlock* block = blocks.AddNew();
  if (block == nullptr) return nullptr;
  block->SetName(shape.name);
  // Only a block made here is noted for undo; one that was already there has returned above.
  graph.GetUndoList().NoteMade(FcMadeRecordKind::kBlock, block->GetHandle());
  for (const ArrowPart& part : shape.parts) {
    FcEntity* entity = std::visit([](const auto& each) { return MakePart(each); }, part);
    // A part that could not be allocated is left out, and the block is still returned with the
    // others.
    if (entity == nullptr) continue;
    entity->SetColor(kColorByBlock);
    // The layer lists its members by handle: the handle comes first.
    graph.TakeHandle(*entity);
    if (graph.GetCurrentLayer() != nullptr) entity->SetLayer(graph.GetCurrentLayer());
    block->AddEntity(entity);
  }
  return block;
}

FcBlock* BuildNamed(FcGraph& graph, std::string_view name) {
  // The table's spelling is used from here on: a request for "_dot" makes a block named "_Dot".
  const auto shape = std::find_if(kShapes.begin(), kShapes.end(),
                                  [name](const ArrowShape& each) { return EqualsNoCase(each.name, name); });
  return shape != kShapes.end() ? BuildShape(graph, *shape) : nullptr;
}

}  // namespace

// The span views a constant array with static lifetime, so callers may keep it.
std::span<const std::string_view> DimArrowheadNames() { return kNames; }

FcBlock* CreateArrowheadBlock(FcGraph& graph, std::string_view name) { return BuildNamed(graph, name); }

// The names in these builders must match kShapes apart from case; a misspelt one would still
// compile but answer null.
FcBlock* BuildClosedBlankArrow(FcGraph& graph) { return BuildNamed(graph, "_ClosedBlank"); }
FcBlock* BuildClosedArrow(FcGraph& graph) { return BuildNamed(graph, "_Closed"); }
FcBlock* BuildDotArrow(FcGraph& graph) { return BuildNamed(graph, "_Dot"); }
FcBlock* BuildArchTickArrow(FcGraph& graph) { return BuildNamed(graph, "_ArchTick"); }
FcBlock* BuildObliqueArrow(FcGraph& graph) { return BuildNamed(graph, "_Oblique"); }
FcBlock* BuildOpenArrow(FcGraph& graph) { return BuildNamed(graph, "_Open"); }
FcBlock* BuildOriginArrow(FcGraph& graph) { return BuildNamed(graph, "_Origin"); }
FcBlock* BuildOrigin2Arrow(FcGraph& graph) { return BuildNamed(graph, "_Origin2"); }
FcBlock* BuildOpen90Arrow(FcGraph& graph) { return BuildNamed(graph, "_Open90"); }
FcBlock* BuildOpen30Arrow(FcGraph& graph) { return BuildNamed(graph, "_Open30"); }
FcBlock* BuildDotSmallArrow(FcGraph& graph) { return BuildNamed(graph, "_DotSmall"); }
FcBlock* BuildDotBlankArrow(FcGraph& graph) { return BuildNamed(graph, "_DotBlank"); }
FcBlock* BuildSmallArrow(FcGraph& graph) { return BuildNamed(graph, "_Small"); }
FcBlock* BuildBoxBlankArrow(FcGraph& graph) { return BuildNamed(graph, "_BoxBlank"); }
FcBlock* BuildBoxFilledArrow(FcGraph& graph) { return BuildNamed(graph, "_BoxFilled"); }
FcBlock* BuildDatumBlankArrow(FcGraph& graph) { return BuildNamed(graph, "_DatumBlank"); }
FcBlock* BuildDatumFilledArrow(FcGraph& graph) { return BuildNamed(graph, "_DatumFilled"); }
FcBlock* BuildIntegralArrow(FcGraph& graph) { return BuildNamed(graph, "_Integral"); }
