/*
 * Sets up a four-corner entity whose corners are kept in outline order, by handing a constant
 * style to FcCornerEntity, and adds only creation and cloning of its own type.
 */
#include "entities/shapes/trace.h"

#include <new>

#include "entities/entity_clone.h"

namespace {

// The file order swaps the last two corners: A, B, C, D becomes A, B, D, C. Applying the swap
// twice restores the stored order. Designated initializers must follow the order in which Style
// declares its members.
constexpr FcCornerEntity::Style kTraceStyle = {.recordName = FcTrace::kRecordName,
                                               .kind = kEntityTrace,
                                               .dwgType = FcTrace::kDwgType,
                                               .subclassMarker = FcTrace::kSubclassMarker,
                                               .outline = FcCornerEntity::kStoredOrder,
                                               .fileOrder = {0, 1, 3, 2},
                                               .filled = true,
                                               .outlineWhenPrinting = true,
                                               .labels = FcCornerEntity::kFilledLabels,
                                               .hidesEdges = false};

}  // namespace

FcTrace::FcTrace() : FcCornerEntity(kTraceStyle) {}

FcTrace::FcTrace(const FcTrace& other) : FcTrace() { Copy(&other); }

FcObject* FcTrace::Create() { return new (std::nothrow) FcTrace; }

FcEntity* FcTrace::Clone() const { return new (std::nothrow) FcTrace(*this); }

FcEntity* FcTrace::CloneFromOtherGraph(FcGraph& target) const {
  return CloneEntityIntoGraph(*this, target);
}
