#pragma once

#include <memory>
#include <new>

#include "display/display_primitives.h"
#include "display/display_surface.h"
#include "entities/shapes/line.h"

// A primitive that runs out of memory as it draws, as a device does that
// fails part-way through an export.
class FailingPrimitive : public FcDsEntity {
 public:
  using FcDsEntity::FcDsEntity;
  void Transform(const FcMatrix2d&) override {}
  void Draw(FcDisplaySurface&) override { throw std::bad_alloc(); }
  void DrawRotated(FcDisplaySurface&) override {}
  void GetExtents(FcPoint2d& min, FcPoint2d& max) override { min = max = {1, 1}; }
  bool CrossesWindow(const FcPoint2d&, const FcPoint2d&) override { return false; }
};

// A line on the screen; in the list of an export or a print, a primitive
// that fails to draw.
class LineThatFailsInOutput : public FcLine {
 public:
  bool Draw(FcDrawSink* sink) override {
    auto* surface = dynamic_cast<FcDisplaySurface*>(sink);
    if (surface == nullptr || !surface->output) return FcLine::Draw(sink);
    surface->OpenGroup(GetHandle());
    surface->AddPrimitive(std::make_unique<FailingPrimitive>(GetHandle(), 0));
    return true;
  }
};
