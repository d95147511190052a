/*
 * Draws and tests a primitive through parts visited one at a time; Draw and CrossesWindow first
 * try to settle the matter without them.
 */
#include "display/drawn_as_parts.h"

void FcDsDrawnAsParts::Dress(FcDsEntity& part) const {
  part.entityHandle = entityHandle;
  part.partTag = partTag;
  part.insertCell = insertCell;
  part.trueColor = trueColor;
  part.colorIndex = colorIndex;
  part.visible = visible;
  part.drawn = drawn;
}

void FcDsDrawnAsParts::Draw(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  const Placement placement = PlaceInView(surface);
  if (placement == Placement::kOutside) return;
  if (placement == Placement::kInside && DrawWhollyInView(surface)) return;
  bool any = false;
  ForEachPart([&](FcDsEntity& part) {
    part.Draw(surface);
    any = any || part.drawn;
  });
  // Set only after the visit, since Dress copies this flag into the parts and a change midway
  // would reach the later ones.
  drawn = any;
  deviceCacheValid = false;
}

void FcDsDrawnAsParts::DrawRotated(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  deviceCacheValid = false;
  ForEachPart([&](FcDsEntity& part) { part.DrawRotated(surface); });
}

void FcDsDrawnAsParts::GetExtents(FcPoint2d& min, FcPoint2d& max) {
  if (!extentsValid) return;
  GetCachedExtents(min, max);
}

bool FcDsDrawnAsParts::CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) {
  bool answer = false;
  if (ExtentsDecideCrossing(min, max, answer)) return answer;
  // The visitor cannot end the visit, so once one part crosses, the rest are still visited but no
  // longer tested.
  ForEachPart([&](FcDsEntity& part) { answer = answer || part.CrossesWindow(min, max); });
  return answer;
}
