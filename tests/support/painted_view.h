#pragma once

#include <memory>

#include "database/graph.h"
#include "display/display_surface.h"
#include "shell/testing/scripted_view.h"
#include "tests/support/pickable_window.h"
#include "tests/support/raster_device.h"

// Gives the view's drawing a raster device that shows the world window
// (0, 0) to (400, 300) on as many pixels, and draws it.
inline void GiveRasterDevice(ScriptedView& view) { ShowPickableWindow(view, std::make_unique<RasterDevice>()); }

// Paints the view as its window paints it while the drawing is quiet (no
// command runs, or the command waits for input): the display list drawn
// again onto the device. Nothing for a view without a device.
inline void PaintQuietView(ScriptedView& view) {
  view.OnWindowThread([&view] {
    FcGraph& graph = view.Drawing();
    FcDisplaySurface& surface = *graph.GetDisplaySurface();
    if (surface.GetDevice() == nullptr) return false;
    FcCurrentGraphScope current(graph);
    if (surface.ChordsShow()) graph.Regen();
    surface.Redraw();
    return true;
  });
}
