/*
 * Chooses the arrow for a dimension end or a leader from the style and builds the entity that
 * draws it. The choice yields a name and a block handle: the name decides whether there is an
 * arrow and how far the dimension line may extend, the handle which block is inserted. Without a
 * usable block a filled triangle is made instead.
 */
#include "entities/dimensions/dimension_arrowheads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <span>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "entities/dimensions/dimension_geometry.h"
#include "entities/blocks/insert.h"
#include "entities/shapes/solid.h"

namespace {

constexpr std::array<std::string_view, 6> kTickArrows = {"_ArchTick", "_Oblique", "_DotSmall",
                                                         "_Small",    "_Integral", "_None"};

bool IsOneOf(std::string_view name, std::span<const std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [name](std::string_view each) { return EqualsNoCase(name, each); });
}

// The name refers to a string outside this struct, so use a choice while the style lives
// unchanged.
struct ArrowChoice {
  const std::string& name;
  FcHandle handle;
};

// A leader ignores the end number. With dimsah 0 both ends share dimblk; otherwise end 1 takes
// dimblk1 and any other number dimblk2.
ArrowChoice ChooseArrow(const FcDimStyle& style, int which, ArrowheadKind kind) {
  if (kind == ArrowheadKind::kLeader) return {style.dimldrblk.str(), style.dimldrblkHandle};
  if (style.dimsah == 0) return {style.dimblk.str(), style.dimblkHandle};
  if (which == 1) return {style.dimblk1.str(), style.dimblk1Handle};
  return {style.dimblk2.str(), style.dimblk2Handle};
}

// Layout and anonymous blocks ("*...") are never arrows, whatever a file
// bound: one would put a whole sheet, or another dimension, at the tip.
FcBlock* ArrowBlock(FcGraph& graph, FcHandle handle) {
  FcBlock* block = handle != 0 ? graph.GetBlockList().FindByHandle(handle) : nullptr;
  if (block == nullptr || block->GetName().starts_with('*')) return nullptr;
  return block;
}

// Blocks are drawn at unit size: a size of 0 would be a reference of no
// extent, which readers refuse, so none is made. A negative size turns the
// arrow round as it turns the built-in one, keeping its width.
FcEntity* MakeArrowInsert(FcBlock& block, const FcPoint2d& tip, double angle, double size) {
  if (std::fabs(size) <= kTolerance) return nullptr;
  auto* insert = new (std::nothrow) FcInsert;
  if (insert == nullptr) return nullptr;
  insert->SetBlockRecord(&block);
  insert->SetInsertionPoint(tip);
  insert->SetRotation(angle);
  insert->SetXScale(size);
  insert->SetYScale(std::fabs(size));
  return insert;
}

// With the tip at (0, 0), angle 0 and size 3, the base centre is (-3, 0) and half is 0.5, giving
// corners (-3, 0.5) and (-3, -0.5). The last two corners both lie on the tip, which makes the
// four-cornered solid a triangle.
FcEntity* MakeArrowSolid(const FcPoint2d& tip, double angle, double size) {
  auto* solid = new (std::nothrow) FcSolid;
  if (solid == nullptr) return nullptr;
  const FcPoint2d base = tip + size * Dir(angle + kPi);
  const double half = size / 6.0;
  solid->SetCorner(0, base + half * Dir(angle + kHalfPi));
  solid->SetCorner(1, base + half * Dir(angle - kHalfPi));
  solid->SetCorner(2, tip);
  solid->SetCorner(3, tip);
  return solid;
}

}  // namespace

std::string DimArrowName(const FcDimStyle& style, int end) {
  return ChooseArrow(style, end, end == 0 ? ArrowheadKind::kLeader : ArrowheadKind::kDimension).name;
}

bool IsDimLineExtArrowName(std::string_view name) { return EqualsNoCase(name, "_Dot") || IsOneOf(name, kTickArrows); }

// The -10.0 means that the arrow allows no extension; a real one is never negative, so callers can
// test the sign. For example, dimdle 0.5 at dimscale 2 gives 1.
double GetDimLineExtension(const FcDimStyle& style, int end) {
  if (!IsDimLineExtArrowName(DimArrowName(style, end))) return -10.0;
  return std::fabs(SaneDimSize(style.dimdle * style.dimscale));
}

bool IsTickArrow(const FcDimStyle& style, int end) { return IsOneOf(DimArrowName(style, end), kTickArrows); }

double ArrowheadSize(const FcDimStyle& style) { return SaneDimSize(style.GetDimAsz() * style.GetDimScale()); }

FcEntity* MakeArrowhead(FcGraph& graph, const FcDimStyle& style, int which, ArrowheadKind kind,
                        const FcPoint2d& tip, double angle) {
  const ArrowChoice choice = ChooseArrow(style, which, kind);
  // Decided by name before the handle is looked at: a "_None" without a bound block would
  // otherwise fall through to the solid.
  if (EqualsNoCase(choice.name, "_None")) return nullptr;
  const double size = ArrowheadSize(style);
  FcBlock* block = ArrowBlock(graph, choice.handle);
  FcEntity* arrow = block != nullptr ? MakeArrowInsert(*block, tip, angle, size) : MakeArrowSolid(tip, angle, size);
  if (arrow == nullptr) return nullptr;
  // A colour outside this range is not applied, and the entity keeps the one it was made with.
  if (style.dimclrd >= 0 && style.dimclrd <= kColorByLayer) arrow->SetColor(style.dimclrd);
  arrow->SetLinetype(LinetypeByBlock());
  // The layer lists its members by handle: the handle comes first.
  graph.TakeHandle(*arrow);
  if (graph.GetCurrentLayer() != nullptr) arrow->SetLayer(graph.GetCurrentLayer());
  return arrow;
}
