/*
 * Collects the geometry an entity draws into plain vectors that a test reads afterwards. SetPen
 * leaves its colour in color_, and the shapes kept after it are stamped with that colour, so a pen
 * has to be set before the shapes it is for. Handles are dropped, and so are points, rays, xlines
 * and images.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "database/draw_sink.h"
#include "database/graph.h"

// A sink that keeps every line, polyline, circle, arc and polygon an
// entity hands it, each with the colour of the pen it was drawn with, on
// screen or for output.
class PrimitiveSink : public FcDrawSink {
 public:
  struct Line {
    FcPoint2d start;
    FcPoint2d end;
    int subIndex = 0;
    std::int16_t color = 0;
  };
  struct Polyline {
    std::vector<FcPoint2d> points;
    bool closed = false;
    std::int16_t color = 0;
  };
  struct Circle {
    FcPoint2d centre;
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;
    // False for an arc. A full circle leaves start and end at 0, so they mean something only when
    // this is false.
    bool full = true;
    std::int16_t color = 0;
  };

  // The graph is not owned and may be null: the pen context then has no current layer, and the
  // draw context passes the null on.
  explicit PrimitiveSink(FcGraph* graph) : graph_(graph) {}

  FcPenContext GetPenContext() const override {
    FcPenContext context;
    context.currentLayer = graph_ != nullptr ? graph_->GetCurrentLayer() : nullptr;
    return context;
  }
  void SetPen(const FcPen& pen) override { color_ = pen.color; }
  void SetContinuousLinetype() override {}
  FcDrawContext GetContext() const override {
    FcDrawContext context;
    context.graph = graph_;
    context.output = output;
    return context;
  }
  void AddLine(const FcPoint2d& start, const FcPoint2d& end, int subIndex, FcHandle) override {
    lines.push_back({start, end, subIndex, color_});
  }
  void AddPoint(const FcPoint2d&, FcHandle, int) override {}
  void AddPolyline(const FcPoint2d* points, int count, bool closed, FcHandle, int) override {
    // Copies the points, so the caller may reuse its buffer at once.
    polylines.push_back({std::vector<FcPoint2d>(points, points + count), closed, color_});
  }
  void AddCircle(const FcPoint2d& centre, double radius, FcHandle, int) override {
    circles.push_back({centre, radius, 0.0, 0.0, true, color_});
  }
  void AddArc(const FcPoint2d& centre, double radius, double start, double end, FcHandle, int) override {
    circles.push_back({centre, radius, start, end, false, color_});
  }
  void AddPolygon(const FcPoint2d* points, int count, FcHandle, int) override {
    // A polygon comes without a closed argument and is stored as closed.
    polygons.push_back({std::vector<FcPoint2d>(points, points + count), true, color_});
  }
  void AddRay(const FcPoint2d&, const FcPoint2d&, FcHandle, int) override {}
  void AddXLine(const FcPoint2d&, const FcPoint2d&, FcHandle, int) override {}
  void AddImage(const FcSinkImage&, FcHandle, int) override {}

  std::vector<Line> lines;
  std::vector<Polyline> polylines;
  std::vector<Polyline> polygons;
  std::vector<Circle> circles;
  // Draws as a print or export does.
  bool output = false;

 private:
  FcGraph* graph_;
  std::int16_t color_ = 0;
};
