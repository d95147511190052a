/*
 * Puts lines, circles, arcs, unbounded lines and polylines into the scripted drawing through the
 * inherited Add, whose callback sets the geometry, and hands back the pointer Add returns. After a
 * command has run, a test reads a polyline back as plain points, copied on the window thread, and
 * compares them with the vertices it expects. The prompts shown meanwhile come from the script's
 * frame.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "entities/curves/arc.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/ray.h"
#include "entities/curves/xline.h"
#include "tests/support/pickable_script.h"

// A pickable drawing that the tests of the corner commands (Fillet,
// Chamfer) fill with entities directly, with the current properties.
class CornerDrawingTest : public PickableScriptTest {
 protected:
  FcLine* AddLine(const FcPoint2d& start, const FcPoint2d& end) {
    return Add<FcLine>([&](FcLine& line) {
      line.SetStartPoint(start);
      line.SetEndPoint(end);
    });
  }
  FcCircle* AddCircle(const FcPoint2d& centre, double radius) {
    return Add<FcCircle>([&](FcCircle& circle) {
      circle.SetCenter(centre);
      circle.SetRadius(radius);
    });
  }
  // Angles in degrees.
  FcArc* AddArc(const FcPoint2d& centre, double radius, double start, double end) {
    return Add<FcArc>([&](FcArc& arc) {
      arc.SetCenter(centre);
      arc.SetRadius(radius);
      arc.SetStartAngle(start * kDegToRad);
      arc.SetEndAngle(end * kDegToRad);
    });
  }
  // The type must be named in the call, as no argument lets it be deduced; it needs SetBasePoint
  // and SetDirection.
  template <typename Unbounded>
  Unbounded* AddUnbounded(const FcPoint2d& base, const FcPoint2d& direction) {
    return Add<Unbounded>([&](Unbounded& line) {
      line.SetBasePoint(base);
      line.SetDirection(direction);
    });
  }
  FcPolyline* AddPolyline(std::initializer_list<FcPoint2d> points, bool closed = false) {
    return Add<FcPolyline>([&](FcPolyline& polyline) {
      for (const FcPoint2d& at : points) polyline.AppendVertex(at, 0, 0, 0);
      polyline.SetClosed(closed);
    });
  }

  std::vector<FcPoint2d> VerticesOf(const FcPolyline* polyline) {
    return script_.OnWindowThread([&] {
      std::vector<FcPoint2d> points;
      for (const PolylineVertex& v : polyline->GetVertices()) points.push_back({v.x, v.y});
      return points;
    });
  }

  // Order and starting vertex matter, and bulges are not compared. The sizes are checked first
  // because the loop indexes both lists by one count; a mismatch leaves this helper only, so the
  // calling test runs on.
  void ExpectVertices(const FcPolyline* polyline, const std::vector<FcPoint2d>& expected) {
    const std::vector<FcPoint2d> actual = VerticesOf(polyline);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) ExpectPointNear(actual[i], expected[i], 1e-9, "vertex " + std::to_string(i));
  }

  std::vector<std::string> Prompts() { return script_.Frame().Prompts(); }
};
