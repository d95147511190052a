#pragma once

#include <memory>
#include <string>
#include <vector>

#include "database/graph_view.h"
#include "display/display_surface.h"

// A drawing's view: its display list, regenerated from the current space,
// and the passes that print and export it.
class FcGraphDisplay : public FcGraphView {
 public:
  explicit FcGraphDisplay(FcGraph& graph);

  void DrawEntity(FcEntity* entity) override;
  void DrawEntities(const FcEntitySets* entities) override;
  void RemoveFromDisplay(FcEntity* entity) override;
  void HighlightEntities(bool highlight, const FcEntitySets* entities) override;
  void Regen() override;
  // Regenerates when the zoom has gone too far since the last regen, else
  // redraws the list, made again first when the zoom has made the curves'
  // chords show, and has the view repaint.
  void Redraw() override;
  // Shows and hides groups after layers were switched on or off.
  void UpdateLayerDisplay() override;
  void RegenToSurface(FcDisplaySurface& surface) override;
  bool PrintWindow(FcDeviceContext* printer, int deviceWidth, int deviceHeight, int offsetX, int offsetY,
                   int quarterTurns, int colorMode, const FcPoint2d& corner1, const FcPoint2d& corner2,
                   double pixelsPerUnit, int printerPixelsPerInch) override;
  bool ExportWindow(const FcPoint2d& corner1, const FcPoint2d& corner2, std::unique_ptr<FcDisplayDevice>&& device,
                    int deviceWidth, int deviceHeight, const std::string& fileName, std::string* failure) override;

  std::vector<FcHandle> CollectInsideWindow(const FcPoint2d& min, const FcPoint2d& max) override;
  std::vector<FcHandle> CollectCrossingWindow(const FcPoint2d& min, const FcPoint2d& max) override;
  std::vector<FcHandle> CollectCrossingNearestFirst(const FcPoint2d& point, double half, int halvings) override;
  std::vector<FcHandle> CollectOnScreen() override;
  bool PickOnScreen(const FcPoint2d& min, const FcPoint2d& max, FcHandle& entityHandle, FcHandle& primitiveHandle,
                    int& partTag) override;

  double PixelsToWorld(int pixels) const override;
  int GetDeviceWidth() const override;
  bool GetViewWindow(FcViewWindow& window) const override;
  void SetViewWindow(const FcViewWindow& window) override;
  FcDisplaySurface* GetSurface() const override { return const_cast<FcDisplaySurface*>(&surface_); }

 private:
  // The list made again from the current space, for the current view.
  void RegenList();

  FcGraph& graph_;
  FcDisplaySurface surface_;
};

// Exports the current space into the surface's device as ExportWindow
// does, but regenerated and drawn part by part, partEntities entities at a
// time, so that the list never holds the whole drawing; false, with
// nothing done, when the drawing has no more entities than one part or its
// list cannot be cut so (a draw-order table, entities out of handle order,
// an entity that draws into other entities' groups).
bool ExportCurrentSpaceInParts(const FcGraph& graph, FcDisplaySurface& surface, const std::string& fileName,
                               int partEntities);

// Exports the current space straight from its entities into the surface's
// device (ExportEntitiesStraight), sliceEntities entities a slice; false,
// with nothing done, when the device cannot draw in slices or the list
// cannot be cut (as for ExportCurrentSpaceInParts).
bool ExportCurrentSpaceStraight(const FcGraph& graph, FcDisplaySurface& surface, const std::string& fileName,
                                int sliceEntities);

// Exports the current space straight from its entities into the surface's
// device in the slices its whole list would be drawn in, so that the file
// is the whole list's (whole_list_slices.h); false, with nothing done, when
// the device cannot draw in slices, the list would be drawn in one piece
// or cannot be cut (as for ExportCurrentSpaceInParts).
bool ExportCurrentSpaceInListSlices(const FcGraph& graph, FcDisplaySurface& surface, const std::string& fileName);

// Gives every drawing made from now on its display list. The program calls
// it once at start-up, before the first drawing is made.
void InstallGraphDisplay();
