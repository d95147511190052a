/*
 * Lets an entity's "ACAD" extended data act as overrides on its shared dimension style for a
 * limited time, and works out the pen colour a style variable asks for. The style only borrows the
 * override list, so it must be detached while the entity still lives.
 */
#include "entities/dimensions/annotation_style.h"

#include "core/resbuf.h"
#include "database/dim_style.h"
#include "database/entity.h"
#include "database/extended_data.h"
#include "database/layer.h"

FcStyleOverrideScope::FcStyleOverrideScope(FcDimStyle* style, const FcEntity& entity) : style_(style) {
  if (style_ == nullptr) return;
  const FcExtendData* overrides = entity.GetXdata().FindByAppName("ACAD");
  style_->SetOverrides(overrides != nullptr ? overrides->head : nullptr);
}

FcStyleOverrideScope::~FcStyleOverrideScope() {
  if (style_ != nullptr) style_->SetOverrides(nullptr);
}

void MarkStyleReferences(FcDimStyle* style, const FcEntity& entity) {
  if (style == nullptr) return;
  style->SetUnreferenced(false);
  // Overrides attached to the style by whoever runs the marking stay.
  FcResBuf* const attached = style->GetOverrides();
  const FcExtendData* own = entity.GetXdata().FindByAppName("ACAD");
  // Null here detaches foreign overrides too, so that only this entity's own names are marked.
  style->SetOverrides(own != nullptr ? own->head : nullptr);
  style->MarkBlocksReferenced();
  style->SetOverrides(attached);
}

FcPen PenWithStyleColor(const FcPen& pen, std::int16_t styleColor, const FcEntity& entity,
                        const FcPenContext& context) {
  FcPen result = pen;
  if (styleColor > 0 && styleColor < kColorByLayer) {
    result.color = styleColor;
  } else if (styleColor == kColorByLayer) {
    // An entity without a layer takes the context's current layer; with neither, the pen keeps its
    // colour.
    const FcLayer* layer = entity.GetLayer() != nullptr ? entity.GetLayer() : context.currentLayer;
    if (layer != nullptr) result.color = layer->GetColor();
  }
  return result;
}
