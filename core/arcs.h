#pragma once

#include <limits>
#include <span>

#include "core/point2d.h"
#include "core/polyline_vertex.h"

// Circular arc constructions. A bulge is tan(included angle / 4) on the
// chord from a start point to an end point: positive when the arc runs
// counter-clockwise from start to end, negative when it runs clockwise,
// 0 for a straight segment. Outputs passed by pointer are optional (null
// when not wanted); outputs passed by reference are always written on
// success. Angles are radians.

// Whether the arc of a bulged segment cannot be told from its chord, so
// that every computation takes the segment as its chord, as it does a zero
// bulge: such an arc meets, measures and offsets as the straight segment.
// Flatness is relative, never one distance: a bulge of at most kFlatBulge
// (its centre lies more than 2.5e7 chords off, where placing it rounds away
// as much as the arc stands off its chord), or a sagitta within the rounding
// of the ends' coordinates. Converters leave bulges of some 1e-16 on
// straight sides; a drawing a millionth of a unit wide keeps its arcs. The
// bulge as stored stays.
inline constexpr double kFlatBulge = 1e-8;
inline constexpr double kFlatDigits = 4.0 * std::numeric_limits<double>::epsilon();
bool IsFlatBulge(const FcPoint2d& start, double bulge, const FcPoint2d& end);

// Whether the segment from v to the point `to` is straight for every
// computation: its bulge is 0, or flat on a chord of some length. A bulged
// segment whose ends coincide is neither straight nor an arc.
bool IsStraightSegment(const FcPoint2d& start, double bulge, const FcPoint2d& end);
bool IsStraightSegment(const PolylineVertex& v, const FcPoint2d& to);

// How wide a polyline segment is: its chord, or the diameter of its circle
// when its arc passes half a circle.
double BulgedSegmentSize(const FcPoint2d& start, double bulge, const FcPoint2d& end);
// The tolerance for points of the segment (ToleranceForSize of its size).
double SegmentTolerance(const FcPoint2d& start, double bulge, const FcPoint2d& end);
double SegmentTolerance(const PolylineVertex& v, const FcPoint2d& to);
// The tolerance for points of a polyline: ToleranceForSize of the larger
// side of the box of its vertices, with the rounding of points as far out
// as each arc past half a circle reaches beyond its ends (its size).
double OutlineTolerance(std::span<const PolylineVertex> vertices);

// The tolerance for the angles about `centre` of the points of a curve
// `length` long that lie from `nearest` to `farthest` from it: the
// tolerance for its size (ToleranceForSize) seen from the farthest point,
// never below what the rounding of coordinates as far out turns an angle
// seen from the nearest, nor below the rounding of an angle of two turns.
// One fixed angle was a whole arc of radius 1e9 100 long, and far more
// than the rounding of a small arc.
double CurveAngleTolerance(const FcPoint2d& centre, double nearest, double farthest, double length);

// The same for an arc of a radius turning through `turn` (a whole turn for
// a circle).
double ArcAngleTolerance(const FcPoint2d& centre, double radius, double turn);

// Whether two angles lie within the tolerance of each other, a whole turn
// apart or not.
bool IsSameAngleWithin(double a, double b, double tolerance);

// Centre, mid point and radius of the arc of a bulged segment. Returns 1, or
// 0 for a flat bulge (a zero one among them) or coincident points.
int ArcFromChordBulge(const FcPoint2d& start, double bulge, const FcPoint2d& end, FcPoint2d& centre,
                      FcPoint2d* mid, double* radius);

// Radius of the arc of a bulged segment (not flat), from its chord.
double BulgeArcRadius(const FcPoint2d& start, const FcPoint2d& end, double bulge);

// The signed turn of a bulge's arc, 4 atan(bulge): never taken as the
// difference of two angles seen from a centre that may lie far off.
double BulgeSweep(double bulge);

// Length of a polyline segment: its arc, or its chord when it is straight.
double BulgeSegmentLength(const FcPoint2d& start, const FcPoint2d& end, double bulge);

// Area between the arc of a bulged segment and its chord, positive for a
// counter-clockwise arc (on the chord's right) and negative for a
// clockwise one; 0 when straight or flat.
double BulgeSegmentArea(const FcPoint2d& start, const FcPoint2d& end, double bulge);

// Area between an arc of this radius turning through sweep (0 to a whole
// turn) and its chord, exact to its last digits however small the turn.
double ArcSegmentArea(double radius, double sweep);

// Circle through three points, with the bulge of the arc first-middle-last.
// False when two points coincide or the three are collinear.
bool CircleThrough3Points(const FcPoint2d& first, const FcPoint2d& middle, const FcPoint2d& last,
                          FcPoint2d& centre, double* radius, double* bulge);

// Arc through three points as centre, radius and angles, ordered so that the
// counter-clockwise arc from startAngle to endAngle passes through middle.
// The end angle may be left above 2*pi.
bool ArcThrough3Points(const FcPoint2d& first, const FcPoint2d& middle, const FcPoint2d& last,
                       FcPoint2d& centre, double& radius, double& startAngle, double& endAngle);

// Arc leaving start in the direction tangentAngle and ending at end.
// Returns 1, or 0 when the points coincide, end lies on the tangent line or
// the points lie too far apart for the arc's numbers to be finite.
int ArcFromStartDirectionEnd(const FcPoint2d& start, double tangentAngle, const FcPoint2d& end,
                             FcPoint2d* centre, double* radius, double* bulge);

// The counter-clockwise arc of less than half a circle on a chord with a
// given radius. Returns 1, or 0 when the radius is below the half chord or
// the points coincide.
int ArcFromChordRadius(const FcPoint2d& start, const FcPoint2d& end, double radius,
                       FcPoint2d* centre, double* bulge);

// Counter-clockwise arc from start with a radius, an included angle and the
// direction of its chord. Returns 1, or 0 when the chord is zero (included
// angle 0 or a full turn).
int ArcFromStartRadiusAngle(const FcPoint2d& start, double radius, double includedAngle,
                            double chordAngle, FcPoint2d* end, FcPoint2d* centre, double* bulge);

// Counter-clockwise arc on a chord with an included angle. Returns 1, or 0
// when the points coincide or no finite centre exists.
int ArcFromChordAngle(const FcPoint2d& start, const FcPoint2d& end, double includedAngle,
                      FcPoint2d* centre, double* radius, double* bulge);

// Bulge of the arc about centre from start to end, running counter-clockwise
// for direction > 0 and clockwise otherwise. False when start lies on the
// centre or coincides with end.
bool BulgeFromCenter(const FcPoint2d& start, const FcPoint2d& end, const FcPoint2d& centre,
                     int direction, double& bulge);

// Counter-clockwise arc from start about centre; end is moved onto the circle
// along its direction from the centre. Returns 1, or 0 (nothing written)
// when the radius is zero, end lies on the centre or the arc has no chord.
int ArcFromStartCenterEnd(const FcPoint2d& start, const FcPoint2d& centre, FcPoint2d& end,
                          double* bulge, double* radius);

// Bounding box of the arc from startAngle to endAngle; the caller passes
// endAngle above startAngle.
void ArcBoundingBox(const FcPoint2d& centre, double radius, double startAngle, double endAngle,
                    FcPoint2d& minCorner, FcPoint2d& maxCorner);

// The arc point on the line through centre and p nearest to p. False when
// that line meets the arc nowhere.
bool NearestArcPointOnRadialLine(const FcPoint2d& centre, double radius, double startAngle,
                                 double endAngle, const FcPoint2d& p, FcPoint2d& out);
