#pragma once

#include <cstdint>
#include <memory>

#include "core/matrix2d.h"
#include "core/point2d.h"
#include "display/display_arc.h"
#include "display/display_primitives.h"
#include "display/display_surface.h"

// Ninety groups of every kind of primitive in seven colours, each covering
// part of the ones before it, so that a slice laid out of order or a
// group drawn twice changes pixels; some reach past the window, one group
// is hidden and two are highlighted.
inline void FillOverlapping(FcDisplaySurface& surface) {
  for (FcHandle cell = 0; cell < 90; ++cell) {
    const double x = static_cast<double>(cell % 15) * 14.0 - 10;
    const double y = static_cast<double>(cell / 15) * 24.0 - 8;
    FcHandle handle = cell * 10 + 1;
    surface.currentColorIndex = static_cast<std::int16_t>(1 + cell % 7);
    auto polygon = std::make_unique<FcDsPolygon>(handle++, 0);
    const FcPoint2d block[] = {{x, y}, {x + 30, y + 4}, {x + 26, y + 34}, {x - 3, y + 28}};
    polygon->SetPointArray(block, 4);
    surface.AddPrimitive(std::move(polygon));
    surface.AddPrimitive(std::make_unique<FcDsLine>(handle++, 0, FcPoint2d{x - 5, y + 2}, FcPoint2d{x + 45, y + 31}));
    surface.AddPrimitive(std::make_unique<FcDsPoint>(handle++, 0, FcPoint2d{x + 5, y + 30}));
    auto polyline = std::make_unique<FcDsPolyline>(handle++, 0);
    const FcPoint2d zigzag[] = {{x, y + 20}, {x + 10, y + 30}, {x + 20, y + 20}, {x + 30, y + 30}};
    polyline->SetPointArray(zigzag, 4);
    surface.AddPrimitive(std::move(polyline));
    auto strokes = std::make_unique<FcDsStrokes>(handle++, 0);
    const FcPoint2d stroke[] = {{x + 15, y + 5}, {x + 20, y + 15}, {x + 25, y + 5}};
    strokes->AddStroke(stroke, 3, FcMatrix2d{});
    surface.AddPrimitive(std::move(strokes));
    auto rings = std::make_unique<FcDsPolyPolygon>(handle++, 0);
    const FcPoint2d ringPoints[] = {{x + 2, y + 2}, {x + 22, y + 2}, {x + 22, y + 22}, {x + 2, y + 22},
                                    {x + 8, y + 8}, {x + 16, y + 8}, {x + 16, y + 16}, {x + 8, y + 16}};
    const std::int32_t ringCounts[] = {4, 4};
    rings->SetRings(2, ringPoints, ringCounts);
    surface.AddPrimitive(std::move(rings));
    surface.AddPrimitive(std::make_unique<FcDsArc>(handle++, 0, FcPoint2d{x + 12, y + 12}, 9.0, 0.5, 4.0, false));
  }
  surface.SetGroupVisible(311, false);
  surface.HighlightGroup(true, 421);
  surface.HighlightGroup(true, 561);
}
