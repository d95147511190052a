#pragma once

#include "core/point2d.h"

// An ellipse is given by its centre, the vector from the centre to the end
// of its major axis and the ratio minor / major. A polar angle is measured
// at the centre from the major axis; a parametric angle t names the point
// (a cos t, b sin t) of the ellipse's own frame.

// The ellipse point at a polar angle. False, with out untouched, when either
// semi-axis is zero.
bool EllipsePointAtAngle(FcPoint2d& out, const FcPoint2d& major, const FcPoint2d& centre,
                         double ratio, double angle);

// The axes of the ellipse c + cos u P + sin u Q that two conjugate
// semi-diameters P and Q draw, as the images of an ellipse's axes through
// any affine map do: major, the longest semi-diameter, lies at u = shift
// and minor a quarter turn of u after it, which runs clockwise of major
// where the map mirrors.
void EllipseAxesOfConjugates(const FcPoint2d& p, const FcPoint2d& q, FcPoint2d& major, FcPoint2d& minor,
                             double& shift);

// Polar angle to parametric angle and back, for semi-axes a and b. The
// result lies in the quadrant of the given angle.
double EllipseAngleToParameter(double a, double b, double angle);
double EllipseParameterToAngle(double a, double b, double parameter);
// The parameter written for a polar angle: of the plain conversion and the
// doubles next to it, the nearest that EllipseParameterToAngle, put into
// [0, 2*pi) as NormalizeAngle does, turns back into the very angle so put,
// so that an arc written and read again keeps its angle to the last digit;
// the plain conversion when none does (near an axis of a flat ellipse
// parameters are sparser than angles), whose angle then gives back its
// parameter.
double EllipseAngleToParameterExactly(double a, double b, double angle);

// The parameters a file gave an elliptic arc, and the polar angles and
// ratio the drawing made of them. Turned back from the angles, parameters
// may come out a last digit apart, and an arc opened and saved would then
// save another value at every save: while the arc keeps the angles and
// ratio it was read with, its parameters are written as read.
struct EllipseParametersAsRead {
  double start = 0.0;
  double end = 0.0;
  double startAngle = 0.0;
  double endAngle = 0.0;
  double ratio = 0.0;

  bool Fit(double arcStartAngle, double arcEndAngle, double arcRatio) const {
    return startAngle == arcStartAngle && endAngle == arcEndAngle && ratio == arcRatio;
  }
};

// Points where the tangents from p touch the axis-aligned ellipse about
// centre with semi-axes a (along x) and b (along y). False when p lies
// inside the ellipse. Either out pointer may be null.
bool EllipseTangentPoints(const FcPoint2d& p, const FcPoint2d& centre, double a, double b,
                          FcPoint2d* first, FcPoint2d* second);

// The same for an ellipse with any rotation. Returns 1, or 0 when p lies
// inside the ellipse.
int RotatedEllipseTangentPoints(const FcPoint2d& p, const FcPoint2d& centre, const FcPoint2d& major,
                                double ratio, FcPoint2d* first, FcPoint2d* second);
