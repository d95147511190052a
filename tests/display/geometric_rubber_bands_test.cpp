/*
 * Draws rubber bands for a given cursor and compares the figures, written as text by a recording
 * device, with those expected. A table of cases pairs a band factory with a cursor and its
 * figures; two tests run through it, one for the geometry and one for repeatability. The remaining
 * tests cover angle and UCS settings, the shape of the ellipse outline and the clipping of far
 * coordinates. The window is 400 by 300 units, which is where the unbounded lines end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/point2d.h"
#include "database/graph.h"
#include "display/display_surface.h"
#include "display/drag_arc.h"
#include "display/drag_circle.h"
#include "display/drag_ellipse.h"
#include "display/drag_image.h"
#include "display/drag_lengthen.h"
#include "display/drag_pline.h"
#include "display/drag_polygon.h"
#include "display/drag_rectangle.h"
#include "display/drag_xline.h"
#include "display/pedit_drag.h"
#include "display/primitive_builders.h"
#include "tests/support/overlay_recording_device.h"
#include "tests/support/surface_fixture.h"

namespace {

// Writes down the figures a band draws on the cursor overlay.
struct OverlayFixture : SurfaceOn<OverlayRecordingDevice> {
  using SurfaceOn::SurfaceOn;

  // The old figures go first, so the result is what this one call drew, in drawing order.
  std::vector<std::string> Draw(FcDragObject& band, const FcPoint2d& cursor) {
    device->figures.clear();
    band.Draw(&surface, cursor);
    return device->figures;
  }
};

using Band = std::function<std::unique_ptr<FcDragObject>()>;

// The lambda holds its own copy of the band and hands out a new copy per call, so a test that
// draws with one cannot alter the shared table.
template <typename T>
Band Of(T band) {
  return [band] { return std::make_unique<T>(band); };
}

// The start angle keeps its default, from which a cursor straight above the centre gives the
// quarter in the box (200,150)-(300,200).
FcDragEllipse EllipseArc() { return FcDragEllipse::Arc(FcDragEllipse::kEndAngle, {200, 150}, {100, 0}, 0.5); }

// With kScale the factor is the cursor's distance over the width: 40 / 20 = 2 makes a 20 by 10
// outline 40 by 20. A width of zero has no factor, and nothing is drawn.
FcDragImage ImageAt(FcDragImage::Kind kind, double width, double height) {
  return FcDragImage::Outline(kind, {100, 100}, width, height);
}

// The last argument picks the start as the moving end. The cursor is projected onto the line, so
// (50,150) gives a new start of (50,100).
FcDragLengthen LineFromStart() {
  FcDragLengthen band;
  band.SetLine({100, 100}, {200, 100}, true);
  return band;
}

// Here the end at 90 degrees moves. Only the added piece is drawn: a cursor at 180 degrees gives
// 90..180, one at 90 degrees gives nothing, and one on the centre has no direction at all.
FcDragLengthen ArcPastEnd() {
  FcDragLengthen band;
  band.SetArc({100, 100}, 50, 0.0, kHalfPi, false);
  return band;
}

// The arc leaves (150,100) heading up, so a cursor at (50,100) makes a half circle of radius 50
// about (100,100). A half-width of 2 is still drawn as a plain arc; at 10 it becomes a polygon
// between the radii 40 and 60, hence the box (40,100)-(160,160). A cursor straight ahead on the
// tangent gives no arc.
FcDragPLine Tangent(double halfWidth) {
  FcDragPLine band = FcDragPLine::From(FcDragPLine::kTangentArc, {150, 100}, halfWidth, halfWidth);
  band.tangentAngle = kHalfPi;
  return band;
}

// Each chamfered corner cuts 10 off the side that reaches it and 5 off the side that leaves it, so
// a side loses 15 in all. A rectangle 15 wide has nothing left between its chamfers and is drawn
// with square corners. The fillet cases expect a radius of 10, which takes 20 from each side, so
// 15 is too narrow there as well.
FcDragRectangle Cornered(FcDragRectangle::Corner corner) {
  FcDragRectangle band = FcDragRectangle::FromCorner({100, 100});
  band.corner = corner;
  band.chamfer1 = 10;
  band.chamfer2 = 5;
  return band;
}

// The current vertex gets a cross and the marked one a triangle, each reaching 5 units either way.
// A current vertex outside the window loses its cross, while the triangle is still drawn.
FcPEditDrag VertexMarkers(const FcPoint2d& current) {
  FcPEditDrag band;
  band.currentVertex = current;
  band.markedVertex = {200, 200};
  band.markedShown = 1;
  return band;
}

// An empty figures list means that the band must draw nothing. The list is compared whole, so the
// order of the figures counts as well.
struct BandCase {
  const char* name;
  Band band;
  FcPoint2d cursor;
  std::vector<std::string> figures;
};

// One example per band and kind, with the degenerate cursor of each that
// must draw nothing rather than divide by zero.
const std::vector<BandCase>& Cases() {
  // The arc cases show how a cursor is read. For a chord it is the distance from the start:
  // (150,100) to (100,150) is 70.7, or 2 x 50 x sin 45, a quarter; 101 exceeds the diameter and
  // has no arc. For a radius it is the distance from the end: 50 just spans the half chord of 50,
  // while 20 does not. For centre, start and angle it is the direction from the centre.
  static const std::vector<BandCase> cases = {
      {"arc centre start end", Of(FcDragArc::CentreStartEnd({100, 100}, {150, 100})), {100, 200},
       {"arc (100,100) 50 0..90", "line (100,100)-(100,200)"}},
      {"arc centre start, start on centre", Of(FcDragArc::CentreStartEnd({100, 100}, {100, 100})), {100, 200}, {}},
      {"arc chord of a quarter", Of(FcDragArc::CentreStartChord({100, 100}, {150, 100})), {100, 150},
       {"arc (100,100) 50 0..90"}},
      {"arc chord of the diameter", Of(FcDragArc::CentreStartChord({100, 100}, {150, 100})), {50, 100},
       {"arc (100,100) 50 0..180"}},
      {"arc chord past the diameter", Of(FcDragArc::CentreStartChord({100, 100}, {150, 100})), {49, 100}, {}},
      {"arc included angle", Of(FcDragArc::CentreStartAngle({100, 100}, {150, 100})), {100, 150},
       {"arc (100,100) 50 0..90"}},
      {"arc three points", Of(FcDragArc::ThreePoints({150, 100}, {100, 150})), {50, 100},
       {"arc (100,100) 50 0..180"}},
      {"arc three collinear points", Of(FcDragArc::ThreePoints({150, 100}, {100, 150})), {50, 200}, {}},
      {"arc start end centre", Of(FcDragArc::StartEndCentre({150, 100}, {100, 200})), {100, 100},
       {"arc (100,100) 50 0..90", "line (100,100)-(100,200)"}},
      {"arc start end centre, end inside", Of(FcDragArc::StartEndCentre({150, 100}, {100, 120})), {100, 100},
       {"arc (100,100) 50 0..90", "line (100,100)-(100,150)"}},
      {"arc start end centre, centre on start", Of(FcDragArc::StartEndCentre({150, 100}, {100, 120})), {150, 100},
       {}},
      {"arc start end angle pi", Of(FcDragArc::StartEndAngle({150, 100}, {50, 100})), {0, 100},
       {"arc (100,100) 50 0..180"}},
      {"arc start end angle zero", Of(FcDragArc::StartEndAngle({150, 100}, {50, 100})), {200, 100}, {}},
      {"arc start end angle, ends coincide", Of(FcDragArc::StartEndAngle({150, 100}, {150, 100})), {0, 100}, {}},
      {"arc start end direction", Of(FcDragArc::StartEndDirection({150, 100}, {50, 100})), {150, 200},
       {"arc (100,100) 50 0..180"}},
      {"arc start end direction below", Of(FcDragArc::StartEndDirection({150, 100}, {50, 100})), {150, 0},
       {"arc (100,100) 50 180..360"}},
      {"arc start end direction along the chord", Of(FcDragArc::StartEndDirection({150, 100}, {50, 100})),
       {250, 100}, {}},
      {"arc start end radius", Of(FcDragArc::StartEndRadius({150, 100}, {50, 100})), {50, 150},
       {"arc (100,100) 50 0..180"}},
      {"arc radius below the half chord", Of(FcDragArc::StartEndRadius({150, 100}, {50, 100})), {50, 120}, {}},
      {"arc start end radius, ends coincide", Of(FcDragArc::StartEndRadius({150, 100}, {150, 100})), {50, 120},
       {}},

      {"circle centre radius", Of(FcDragCircle::CentreRadius({100, 100})), {130, 140}, {"circle (100,100) 50"}},
      {"circle of no radius", Of(FcDragCircle::CentreRadius({100, 100})), {100, 100}, {}},
      {"circle centre diameter", Of(FcDragCircle::CentreDiameter({100, 100})), {130, 140},
       {"circle (100,100) 25"}},
      {"circle two points", Of(FcDragCircle::TwoPoints({100, 100})), {200, 100}, {"circle (150,100) 50"}},
      {"circle three points", Of(FcDragCircle::ThreePoints({150, 100}, {100, 150})), {50, 100},
       {"circle (100,100) 50"}},
      {"circle three collinear points", Of(FcDragCircle::ThreePoints({150, 100}, {100, 150})), {50, 200}, {}},
      {"donut", Of(FcDragDonut(20, 60)), {100, 100}, {"circle (100,100) 10", "circle (100,100) 30"}},

      {"ellipse other axis", Of(FcDragEllipse::OtherAxis({200, 150}, {100, 0})), {200, 200},
       {"polyline closed box (100,100)-(300,200)"}},
      {"ellipse of no minor axis", Of(FcDragEllipse::OtherAxis({200, 150}, {100, 0})), {200, 150}, {}},
      {"ellipse of no major axis", Of(FcDragEllipse::OtherAxis({200, 150}, {0, 0})), {200, 200}, {}},
      {"ellipse whole for the start angle",
       Of(FcDragEllipse::Arc(FcDragEllipse::kStartAngle, {200, 150}, {0, 100}, 0.5)), {0, 0},
       {"polyline closed box (150,50)-(250,250)"}},
      {"ellipse quarter to the end angle", Of(EllipseArc()), {200, 250},
       {"polyline open box (200,150)-(300,200)"}},

      {"image scale", Of(ImageAt(FcDragImage::kScale, 20, 10)), {140, 100},
       {"polyline (100,100) (140,100) (140,120) (100,120) (100,100)"}},
      {"image of no width", Of(ImageAt(FcDragImage::kScale, 0, 10)), {140, 100}, {}},
      {"image rotation", Of(ImageAt(FcDragImage::kRotation, 40, 20)), {100, 200},
       {"polyline (100,100) (100,140) (80,140) (80,100) (100,100)"}},
      {"image insertion", Of(FcDragImage::Outline(FcDragImage::kInsertionPoint, {0, 0}, 30, 20)), {100, 0},
       {"polyline (100,0) (130,0) (130,20) (100,20) (100,0)"}},

      {"lengthen line at its start", Of(LineFromStart()), {50, 150}, {"line (50,100)-(200,100)"}},
      {"lengthen arc past its end", Of(ArcPastEnd()), {0, 100}, {"arc (100,100) 50 90..180"}},
      {"lengthen arc, cursor on the centre", Of(ArcPastEnd()), {100, 100}, {}},
      {"lengthen arc by nothing", Of(ArcPastEnd()), {100, 170}, {}},

      {"pline thin line", Of(FcDragPLine::From(FcDragPLine::kLine, {100, 100}, 0, 0)), {200, 100},
       {"polygon (100,100) (100,100) (200,100) (200,100)"}},
      {"pline tapering line", Of(FcDragPLine::From(FcDragPLine::kLine, {100, 100}, 5, 10)), {200, 100},
       {"polygon (100,105) (100,95) (200,90) (200,110)"}},
      {"pline thin tangent arc", Of(Tangent(2)), {50, 100}, {"arc (100,100) 50 0..180"}},
      {"pline wide tangent arc", Of(Tangent(10)), {50, 100}, {"polygon 42 points box (40,100)-(160,160)"}},
      {"pline arc with the cursor on the tangent", Of(Tangent(0)), {150, 250}, {}},

      {"polygon inscribed", Of(FcDragPolygon::AboutCentre(FcDragPolygon::kInscribed, {200, 150}, 4)), {250, 150},
       {"polyline (250,150) (200,200) (150,150) (200,100) (250,150)"}},
      {"polygon circumscribed", Of(FcDragPolygon::AboutCentre(FcDragPolygon::kCircumscribed, {200, 150}, 4)),
       {250, 150}, {"polyline (250,200) (150,200) (150,100) (250,100) (250,200)"}},
      {"polygon on an edge", Of(FcDragPolygon::OnEdge({100, 100}, 4)), {150, 100},
       {"polyline (100,100) (150,100) (150,150) (100,150) (100,100)"}},
      {"polygon of no size", Of(FcDragPolygon::AboutCentre(FcDragPolygon::kInscribed, {200, 150}, 4)), {200, 150},
       {}},
      {"polygon of two sides", Of(FcDragPolygon::AboutCentre(FcDragPolygon::kInscribed, {200, 150}, 2)),
       {250, 150}, {}},
      {"polygon of no sides", Of(FcDragPolygon::OnEdge({100, 100}, 0)), {150, 100}, {}},

      {"rectangle", Of(Cornered(FcDragRectangle::kPlain)), {200, 150},
       {"line (100,100)-(100,150)", "line (100,150)-(200,150)", "line (200,150)-(200,100)",
        "line (200,100)-(100,100)"}},
      {"rectangle chamfered", Of(Cornered(FcDragRectangle::kChamfer)), {200, 150},
       {"line (100,105)-(100,140)", "line (100,140)-(105,150)", "line (105,150)-(190,150)",
        "line (190,150)-(200,145)", "line (200,145)-(200,110)", "line (200,110)-(195,100)",
        "line (195,100)-(110,100)", "line (110,100)-(100,105)"}},
      {"rectangle too small for its chamfers", Of(Cornered(FcDragRectangle::kChamfer)), {115, 150},
       {"line (100,100)-(100,150)", "line (100,150)-(115,150)", "line (115,150)-(115,100)",
        "line (115,100)-(100,100)"}},
      {"rectangle filleted", Of(Cornered(FcDragRectangle::kFillet)), {200, 150},
       {"line (100,110)-(100,140)", "arc (110,140) 10 90..180", "line (110,150)-(190,150)",
        "arc (190,140) 10 0..90", "line (200,140)-(200,110)", "arc (190,110) 10 270..360",
        "line (190,100)-(110,100)", "arc (110,110) 10 180..270"}},
      {"rectangle filleted down and left", Of(Cornered(FcDragRectangle::kFillet)), {0, 50},
       {"line (100,90)-(100,60)", "arc (90,60) 10 270..360", "line (90,50)-(10,50)", "arc (10,60) 10 180..270",
        "line (0,60)-(0,90)", "arc (10,90) 10 90..180", "line (10,100)-(90,100)", "arc (90,90) 10 0..90"}},
      {"rectangle too small for its fillets", Of(Cornered(FcDragRectangle::kFillet)), {115, 150},
       {"line (100,100)-(100,150)", "line (100,150)-(115,150)", "line (115,150)-(115,100)",
        "line (115,100)-(100,100)"}},

      {"xline through a point", Of(FcDragXLine::ThroughPoint({100, 100})), {200, 100},
       {"line (0,100)-(400,100)"}},
      {"xline at an angle", Of(FcDragXLine::AtAngle(kHalfPi)), {50, 50}, {"line (50,0)-(50,300)"}},
      {"xline bisector", Of(FcDragXLine::Bisector({200, 150}, 0.0)), {200, 250}, {"line (50,0)-(350,300)"}},
      {"xline through the point itself", Of(FcDragXLine::ThroughPoint({100, 100})), {100, 100}, {}},
      {"xline bisector on its vertex", Of(FcDragXLine::Bisector({200, 150}, 0.0)), {200, 150}, {}},

      {"vertex markers", Of(VertexMarkers({100, 100})), {0, 0},
       {"line (95,95)-(105,105)", "line (95,105)-(105,95)", "line (195,195)-(205,195)",
        "line (195,195)-(200,205)", "line (205,195)-(200,205)"}},
      {"vertex markers, current vertex out of view", Of(VertexMarkers({-100, 100})), {0, 0},
       {"line (195,195)-(205,195)", "line (195,195)-(200,205)", "line (205,195)-(200,205)"}},
  };
  return cases;
}

TEST(GeometricRubberBandTest, EachBandDrawsTheGeometryOfItsCommand) {
  for (const BandCase& c : Cases()) {
    // A new surface and device per case keep one band's figures and state from reaching the next.
    OverlayFixture f;
    std::unique_ptr<FcDragObject> band = c.band();
    EXPECT_EQ(band->mode, 0) << c.name << ": geometric bands draw on the cursor overlay";
    EXPECT_EQ(f.Draw(*band, c.cursor), c.figures) << c.name;
  }
}

// A cursor overlay is drawn before and after each copy of the back buffer,
// so a band must draw the same figure each time it is asked.
TEST(GeometricRubberBandTest, DrawingTwiceDrawsTheSameAndKeepsNothing) {
  for (const BandCase& c : Cases()) {
    OverlayFixture f;
    std::unique_ptr<FcDragObject> band = c.band();
    const std::vector<std::string> first = f.Draw(*band, c.cursor);
    // The same band object is drawn again, so state left by the first call would show as a
    // different figure.
    EXPECT_EQ(f.Draw(*band, c.cursor), first) << c.name;
    EXPECT_EQ(f.surface.GetGroupCount(), 0) << c.name << ": nothing reaches the display list";
  }
}

// The angle answers follow ANGBASE and ANGDIR, and the rectangle is square to
// the UCS rather than to the world.
TEST(GeometricRubberBandTest, AnglesAndCornersFollowTheDrawingsSettings) {
  FcGraph graph;
  FcSystemVar& vars = graph.GetSysVars();
  vars.angbase = kHalfPi;
  // The surface takes its settings from this drawing, and vars refers to the live values, so a
  // change below takes effect at the next Draw without a new fixture.
  OverlayFixture f(&graph);
  FcDragArc angle = FcDragArc::CentreStartAngle({100, 100}, {150, 100});
  EXPECT_EQ(f.Draw(angle, {0, 100}), (std::vector<std::string>{"arc (100,100) 50 0..90"}))
      << "the cursor at 180 degrees answers 90 from a base of 90";

  vars.angbase = 0.0;
  vars.angdir = 1;
  // Clockwise, the cursor at 90 degrees reads as 270. The arc then runs 270 degrees clockwise from
  // the start at 0, which written counter-clockwise is 90..360.
  EXPECT_EQ(f.Draw(angle, {100, 150}), (std::vector<std::string>{"arc (100,100) 50 90..360"}))
      << "clockwise angles run the arc the other way round";
  FcDragArc halfCircle = FcDragArc::StartEndAngle({150, 100}, {50, 100});
  // A half turn reads as 180 in either direction, but clockwise from (150,100) it passes below the
  // centre.
  EXPECT_EQ(f.Draw(halfCircle, {0, 100}), (std::vector<std::string>{"arc (100,100) 50 180..360"}));

  // Put back so that only the UCS can influence the rectangle.
  vars.angdir = 0;
  ASSERT_TRUE(vars.SetUcs({100, 100}, {100, 200}, {0, 100}));
  // The corner is in UCS coordinates and lands on the world's (100,100), while the cursor below is
  // the opposite corner in world coordinates.
  FcDragRectangle rectangle = FcDragRectangle::FromCorner({0, 0});
  EXPECT_EQ(f.Draw(rectangle, {50, 150}),
            (std::vector<std::string>{"line (100,100)-(50,100)", "line (50,100)-(50,150)", "line (50,150)-(100,150)",
                                      "line (100,150)-(100,100)"}))
      << "a UCS turned a quarter: the first side runs along the UCS y axis, the world's -x";
}

// The outline of an ellipse lies on the ellipse, whatever the tessellation.
TEST(GeometricRubberBandTest, EllipseOutlineLiesOnTheEllipse) {
  // Keeps the raw points of the latest polyline, since the recorded text gives only a box for a
  // long one.
  struct Points : OverlayRecordingDevice {
    void Polyline(const FcDevicePoint* p, int n) override { points.assign(p, p + n); }
    std::vector<FcDevicePoint> points;
  };
  SurfaceOn<Points> f;
  // Major axis 100 along 30 degrees, minor 40.
  const double angle = kPi / 6;
  FcDragEllipse band = FcDragEllipse::OtherAxis({200, 150}, {100 * std::cos(angle), 100 * std::sin(angle)});
  // The distance from the centre, 40, becomes the minor half axis, although this cursor does not
  // lie square to the major axis.
  band.Draw(&f.surface, {200, 190});
  // Without enough points the loop below would check little or nothing.
  ASSERT_GT(f.device->points.size(), 16u);
  for (const FcDevicePoint& p : f.device->points) {
    const double dx = p.x - 200.0;
    const double dy = p.y - 150.0;
    // Turned back by 30 degrees and divided by the half axes, a point of the ellipse lies on the
    // unit circle.
    const double u = (dx * std::cos(angle) + dy * std::sin(angle)) / 100.0;
    const double v = (-dx * std::sin(angle) + dy * std::cos(angle)) / 40.0;
    // A point half a unit off across the minor axis gives 40.5 / 40 squared less 1, about 0.025,
    // which the tolerance admits.
    EXPECT_NEAR(u * u + v * v, 1.0, 0.03) << p.x << "," << p.y;
  }
}

// A band reaching a point far off the screen, further than the device's
// numbers go, is drawn where it crosses the window and in its direction.
TEST(GeometricRubberBandTest, FarPointsDrawWhereTheGeometryCrossesTheWindow) {
  // No band is involved: the cases call the drawing helpers, so the clipping must happen there or
  // further down.
  const struct {
    const char* name;
    std::function<void(FcDisplaySurface*)> draw;
    std::vector<std::string> figures;
  } cases[] = {
      {"line to a far point",
       [](FcDisplaySurface* s) {
         // The slope is a half, so from (100,100) the line rises 150 by the right edge at x = 400.
         DragDrawLine(s, {100, 100}, {1e12, 5e11});
       },
       {"line (100,100)-(400,250)"}},
      {"line between two far points",
       [](FcDisplaySurface* s) {
         // Neither end is near the window. A slope of a quarter through (0,150) reaches 250 at x =
         // 400; the 150 has to survive beside 2.5e11, which takes double precision.
         DragDrawLine(s, {-1e12, 150 - 2.5e11}, {1e12, 150 + 2.5e11});
       },
       {"line (0,150)-(400,250)"}},
      {"line wholly off the screen",
       [](FcDisplaySurface* s) {
         DragDrawLine(s, {-1e12, 1e12}, {500, 1e12});
       },
       {}},
      {"open chain to a far point",
       [](FcDisplaySurface* s) {
         // The near segment stays as it is and only the last one is cut, at the right edge, where
         // the slope of a half gives y = 200.
         const FcPoint2d chain[] = {{100, 100}, {200, 100}, {1e12, 5e11}};
         DrawPolylineDirect(s, chain, 3);
       },
       {"polyline (100,100) (200,100) (400,200)"}},
      {"filled outline with a far corner",
       [](FcDisplaySurface* s) {
         // The two far corners are cut back to the top edge, y = 300, and the outline keeps four
         // points.
         const FcPoint2d outline[] = {{100, 100}, {200, 100}, {200, 1e12}, {100, 1e12}};
         DragDrawPolyline(s, outline, 4);
       },
       {"polygon (200,100) (200,300) (100,300) (100,100)"}},
      {"circle round a far centre",
       [](FcDisplaySurface* s) {
         // The top of the circle is at y = 150. It falls away by far less than a unit across the
         // window, so a flat stroke from edge to edge is expected.
         DragDrawCircle(s, {200, -1e12}, 1e12 + 150);
       },
       {"polyline open box (0,150)-(400,150)"}},
      {"arc round a far centre, its left part",
       [](FcDisplaySurface* s) {
         // From 90 to 180 degrees is the quarter left of the top, so the stroke ends at x = 200.
         DragDrawArc(s, {200, -1e12}, 1e12 + 150, kHalfPi, kPi);
       },
       {"polyline open box (0,150)-(200,150)"}},
      {"circle round a far centre, short of the window",
       [](FcDisplaySurface* s) {
         // The top is at y = -150, below the window.
         DragDrawCircle(s, {200, -1e12}, 1e12 - 150);
       },
       {}},
  };
  for (const auto& c : cases) {
    OverlayFixture f;
    c.draw(&f.surface);
    EXPECT_EQ(f.device->figures, c.figures) << c.name;
  }
}

}  // namespace
