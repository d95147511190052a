/*
 * Passes draw, highlight, regenerate, print and export requests on to view_. With a null view_ the
 * void calls do nothing and the bool calls return false. Only the two redraw methods combine
 * steps, removing first and then drawing.
 */
#include "database/entity.h"
#include "database/graph.h"

// The drawing's display operations keep their names here and hand the work
// to the drawing's view.

void FcGraph::DrawEntity(FcEntity* entity) {
  if (entity != nullptr && view_ != nullptr) view_->DrawEntity(entity);
}

void FcGraph::DrawEntities(const FcEntitySets* entities) {
  if (entities != nullptr && view_ != nullptr) view_->DrawEntities(entities);
}

void FcGraph::RedrawEntity(FcEntity* entity) {
  if (entity == nullptr) return;
  // Removal must come first, since afterwards it would take away what was just drawn.
  RemoveFromDisplay(entity);
  DrawEntity(entity);
}

void FcGraph::RedrawEntities(const FcEntitySets* entities) {
  // The loop dereferences the set before DrawEntities makes its own null check.
  if (entities == nullptr) return;
  // The whole set leaves the display before any of it is drawn again; null entries are skipped by
  // RemoveFromDisplay.
  for (FcEntity* entity : *entities) RemoveFromDisplay(entity);
  DrawEntities(entities);
}

void FcGraph::RemoveFromDisplay(FcEntity* entity) {
  if (entity != nullptr && view_ != nullptr) view_->RemoveFromDisplay(entity);
}

void FcGraph::HighlightEntities(bool highlight, const FcEntitySets* entities) {
  if (entities != nullptr && view_ != nullptr) view_->HighlightEntities(highlight, entities);
}

void FcGraph::Regen() {
  if (view_ != nullptr) view_->Regen();
}

void FcGraph::Redraw() {
  if (view_ != nullptr) view_->Redraw();
}

void FcGraph::UpdateLayerDisplay() {
  if (view_ != nullptr) view_->UpdateLayerDisplay();
}

void FcGraph::RegenToSurface(FcDisplaySurface& surface) {
  if (view_ != nullptr) view_->RegenToSurface(surface);
}

bool FcGraph::PrintWindow(FcDeviceContext* printer, int deviceWidth, int deviceHeight, int offsetX, int offsetY,
                          int quarterTurns, int colorMode, const FcPoint2d& corner1, const FcPoint2d& corner2,
                          double pixelsPerUnit, int printerPixelsPerInch) {
  return view_ != nullptr && view_->PrintWindow(printer, deviceWidth, deviceHeight, offsetX, offsetY, quarterTurns,
                                                colorMode, corner1, corner2, pixelsPerUnit, printerPixelsPerInch);
}

bool FcGraph::ExportWindow(const FcPoint2d& corner1, const FcPoint2d& corner2,
                           std::unique_ptr<FcDisplayDevice>&& device, int deviceWidth, int deviceHeight,
                           const std::string& fileName, std::string* failure) {
  // With no view the right-hand side is not evaluated, so std::move never runs: the caller still
  // owns device, and failure is left unwritten although the result is false.
  return view_ != nullptr &&
         view_->ExportWindow(corner1, corner2, std::move(device), deviceWidth, deviceHeight, fileName, failure);
}
