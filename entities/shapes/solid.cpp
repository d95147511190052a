/*
 * Sets up a filled four-corner entity by handing a constant style to FcCornerEntity, and adds only
 * creation and cloning of its own type.
 */
#include "entities/shapes/solid.h"

#include <new>

#include "entities/entity_clone.h"

namespace {

// The outline runs corner 1, 2, 4, 3; the DWG record keeps the stored order.
constexpr FcCornerEntity::Style kSolidStyle = {.recordName = FcSolid::kRecordName,
                                               .kind = kEntitySolid,
                                               .dwgType = FcSolid::kDwgType,
                                               .subclassMarker = FcSolid::kSubclassMarker,
                                               .outline = {0, 1, 3, 2},
                                               .fileOrder = FcCornerEntity::kStoredOrder,
                                               .filled = true,
                                               .outlineWhenPrinting = false,
                                               .labels = FcCornerEntity::kFilledLabels,
                                               .hidesEdges = false};

}  // namespace

// With corners stored as (0,0), (1,0), (0,1), (1,1), the style's outline {0, 1, 3, 2} visits
// (0,0), (1,0), (1,1), (0,1), a square; the stored order would cross itself.
FcSolid::FcSolid() : FcCornerEntity(kSolidStyle) {}

// The default constructor runs first, so the style is in place before Copy.
FcSolid::FcSolid(const FcSolid& other) : FcSolid() { Copy(&other); }

FcObject* FcSolid::Create() { return new (std::nothrow) FcSolid; }

FcEntity* FcSolid::Clone() const { return new (std::nothrow) FcSolid(*this); }

FcEntity* FcSolid::CloneFromOtherGraph(FcGraph& target) const {
  return CloneEntityIntoGraph(*this, target);
}
