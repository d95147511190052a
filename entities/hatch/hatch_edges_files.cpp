/*
 * Reads and writes hatch edges in DXF and DWG; splines are only read past. The DXF writers here
 * begin with group 72 while the readers start after it, so the caller must already have taken that
 * group to choose the edge, and the DWG routines likewise leave the type byte to the caller. Small
 * helpers stop at the first failure and pass its status up, which can leave an edge partly filled.
 * The arc readers set the direction flag before they call NormalizeAngles, because the elliptic
 * edge's version depends on it.
 */
#include <cmath>

#include "core/ellipses.h"
#include "core/resbuf.h"
#include "database/object.h"
#include "entities/hatch/hatch_edges.h"
#include "entities/hatch/hatch_file_groups.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

// The edges' records in DXF (angles in degrees, read back in radians by the
// group reader) and DWG (ellipse arcs by their parameters).

namespace {

bool ReadRawPoint(FcFilerDwg& filer, FcPoint2d& p) {
  return filer.ReadRawDouble(p.x) && filer.ReadRawDouble(p.y) && IsFinitePoint(p);
}

// The value is overwritten even when it is refused as not finite, so it must not be used after a
// false result.
bool ReadFiniteBitDouble(FcFilerDwg& filer, double& value) {
  return filer.ReadBitDouble(value) && std::isfinite(value);
}

void WriteRawPoint(FcFilerDwg& filer, const FcPoint2d& p) {
  filer.WriteRawDouble(p.x);
  filer.WriteRawDouble(p.y);
}

void WriteDxfXY(FcFiler& filer, std::int16_t code, const FcPoint2d& p) {
  filer.WriteReal(code, p.x);
  // DXF gives y the code of x plus ten: 10 goes with 20, 11 with 21. The sum is an int and has to
  // be cast back.
  filer.WriteReal(static_cast<std::int16_t>(code + 10), p.y);
}

// The two points of an edge, 10 and 11, in either order: a writer may give
// the end before the start, or an ellipse's axis before its centre.
int ReadHatchPointPair(FcFiler& filer, FcPoint2d& at10, FcPoint2d& at11) {
  bool read[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    FcResBuf group;
    if (!filer.ReadGroup(group)) return kFcStatusEnd;
    const int which = group.type - 10;
    // A repeated code is refused as well, so two groups that pass are one of each: 11 then 10
    // fills both points, 10 then 10 fails at the second.
    if ((which != 0 && which != 1) || read[which]) return kFcStatusReadError;
    FcPoint2d& point = which == 0 ? at10 : at11;
    point = {group.x, group.y};
    if (!IsFinitePoint(point)) return kFcStatusReadError;
    read[which] = true;
  }
  return kFcStatusOk;
}

}  // namespace

// A group with another code has been consumed and is not put back; it stays in the caller's
// buffer.
int ReadHatchGroup(FcFiler& filer, FcResBuf& group, int code) {
  if (!filer.ReadGroup(group)) return kFcStatusEnd;
  return group.type == code ? kFcStatusOk : kFcStatusReadError;
}

int ReadHatchPoint(FcFiler& filer, int code, FcPoint2d& point) {
  FcResBuf group;
  const int result = ReadHatchGroup(filer, group, code);
  if (result != kFcStatusOk) return result;
  point = {group.x, group.y};
  return IsFinitePoint(point) ? kFcStatusOk : kFcStatusReadError;
}

int ReadHatchReal(FcFiler& filer, int code, double& value) {
  FcResBuf group;
  const int result = ReadHatchGroup(filer, group, code);
  if (result != kFcStatusOk) return result;
  value = group.realValue;
  return std::isfinite(value) ? kFcStatusOk : kFcStatusReadError;
}

// The number is passed on without a range check, which is left to the caller.
int ReadHatchInt(FcFiler& filer, int code, std::int32_t& value) {
  FcResBuf group;
  const int result = ReadHatchGroup(filer, group, code);
  if (result != kFcStatusOk) return result;
  value = group.intValue;
  return kFcStatusOk;
}

void FcLineEdge::WriteDxf(FcFiler& filer) const {
  filer.WriteInt(72, kHatchLineEdge);
  WriteDxfXY(filer, 10, start_);
  WriteDxfXY(filer, 11, end_);
}

int FcLineEdge::ReadDxf(FcFiler& filer) { return ReadHatchPointPair(filer, start_, end_); }

int FcLineEdge::ReadDwg(FcFilerDwg& filer) {
  return ReadRawPoint(filer, start_) && ReadRawPoint(filer, end_) ? kFcStatusOk : kFcStatusReadError;
}

void FcLineEdge::WriteDwg(FcFilerDwg& filer) const {
  WriteRawPoint(filer, start_);
  WriteRawPoint(filer, end_);
}

void FcArcEdge::WriteDxf(FcFiler& filer) const {
  filer.WriteInt(72, kHatchArcEdge);
  WriteDxfXY(filer, 10, centre_);
  filer.WriteReal(40, radius_);
  // Angles go out in their stored form, negated for a clockwise arc, so no conversion by direction
  // is needed here or on reading.
  filer.WriteAngle(50, start_);
  filer.WriteAngle(51, end_);
  filer.WriteInt(73, counterClockwise_);
}

int FcArcEdge::ReadDxf(FcFiler& filer) {
  std::int32_t counterClockwise = 1;
  int result = ReadHatchPoint(filer, 10, centre_);
  if (result == kFcStatusOk) result = ReadHatchReal(filer, 40, radius_);
  if (result == kFcStatusOk) result = ReadHatchReal(filer, 50, start_);
  if (result == kFcStatusOk) result = ReadHatchReal(filer, 51, end_);
  if (result == kFcStatusOk) result = ReadHatchInt(filer, 73, counterClockwise);
  if (result != kFcStatusOk) return result;
  // A radius of zero is accepted; a negative one is an error.
  if (radius_ < 0.0) return kFcStatusReadError;
  // Reduced to 0 or 1 before it is narrowed to 16 bits, where a value such as 65536 would turn
  // into 0.
  counterClockwise_ = counterClockwise != 0 ? 1 : 0;
  // A file may give an end below the start: 350 and 10 degrees, counter-clockwise, are kept as the
  // radians of 350 and 370.
  NormalizeAngles();
  return kFcStatusOk;
}

int FcArcEdge::ReadDwg(FcFilerDwg& filer) {
  std::uint8_t counterClockwise = 1;
  // The fields carry no codes, so this order and these encodings must match WriteDwg exactly. The
  // radius is tested last, once everything has been read.
  if (!ReadRawPoint(filer, centre_) || !ReadFiniteBitDouble(filer, radius_) || !ReadFiniteBitDouble(filer, start_) ||
      !ReadFiniteBitDouble(filer, end_) || !filer.ReadBit(counterClockwise) || radius_ < 0.0) {
    return kFcStatusReadError;
  }
  counterClockwise_ = counterClockwise;
  NormalizeAngles();
  return kFcStatusOk;
}

void FcArcEdge::WriteDwg(FcFilerDwg& filer) const {
  WriteRawPoint(filer, centre_);
  filer.WriteBitDouble(radius_);
  filer.WriteBitDouble(start_);
  filer.WriteBitDouble(end_);
  filer.WriteBit(counterClockwise_ != 0 ? 1 : 0);
}

void FcEllipseEdge::WriteDxf(FcFiler& filer) const {
  filer.WriteInt(72, kHatchEllipseEdge);
  WriteDxfXY(filer, 10, centre_);
  WriteDxfXY(filer, 11, majorAxis_);
  filer.WriteReal(40, ratio_);
  filer.WriteAngle(50, start_);
  filer.WriteAngle(51, end_);
  filer.WriteInt(73, counterClockwise_);
}

int FcEllipseEdge::ReadDxf(FcFiler& filer) {
  std::int32_t counterClockwise = 1;
  // The pair may come in either order, but the groups after it are expected in a fixed one.
  int result = ReadHatchPointPair(filer, centre_, majorAxis_);
  // A ratio of zero or below is not refused here; HasShape later keeps such an edge from giving
  // crossings, points or a box.
  if (result == kFcStatusOk) result = ReadHatchReal(filer, 40, ratio_);
  if (result == kFcStatusOk) result = ReadHatchReal(filer, 50, start_);
  if (result == kFcStatusOk) result = ReadHatchReal(filer, 51, end_);
  if (result == kFcStatusOk) result = ReadHatchInt(filer, 73, counterClockwise);
  if (result != kFcStatusOk) return result;
  counterClockwise_ = counterClockwise != 0 ? 1 : 0;
  NormalizeAngles();
  return kFcStatusOk;
}

int FcEllipseEdge::ReadDwg(FcFilerDwg& filer) {
  std::uint8_t counterClockwise = 1;
  double startParameter = 0.0;
  double endParameter = 0.0;
  if (!ReadRawPoint(filer, centre_) || !ReadRawPoint(filer, majorAxis_) || !ReadFiniteBitDouble(filer, ratio_) ||
      !ReadFiniteBitDouble(filer, startParameter) || !ReadFiniteBitDouble(filer, endParameter) ||
      !filer.ReadBit(counterClockwise)) {
    return kFcStatusReadError;
  }
  // The axis and ratio must be read by now, as the conversion from parameters to angles needs both
  // semi-axes.
  const double a = std::hypot(majorAxis_.x, majorAxis_.y);
  start_ = EllipseParameterToAngle(a, a * ratio_, startParameter);
  end_ = EllipseParameterToAngle(a, a * ratio_, endParameter);
  counterClockwise_ = counterClockwise;
  NormalizeAngles();
  // Recorded after NormalizeAngles, so that the angles kept beside the parameters are the ones the
  // edge really holds when WriteDwg compares them.
  readParameters_ = EllipseParametersAsRead{startParameter, endParameter, start_, end_, ratio_};
  return kFcStatusOk;
}

void FcEllipseEdge::WriteDwg(FcFilerDwg& filer) const {
  WriteRawPoint(filer, centre_);
  WriteRawPoint(filer, majorAxis_);
  filer.WriteBitDouble(ratio_);
  // While the angles and ratio still fit, the parameters go back as they were read, without
  // rounding from a conversion there and back. The axis length need not be compared: with ratio
  // 0.5, 45 degrees is a parameter of about 63.4 degrees at any size.
  if (readParameters_ && readParameters_->Fit(start_, end_, ratio_)) {
    filer.WriteBitDouble(readParameters_->start);
    filer.WriteBitDouble(readParameters_->end);
  } else {
    const double a = std::hypot(majorAxis_.x, majorAxis_.y);
    filer.WriteBitDouble(EllipseAngleToParameterExactly(a, a * ratio_, start_));
    filer.WriteBitDouble(EllipseAngleToParameterExactly(a, a * ratio_, end_));
  }
  filer.WriteBit(counterClockwise_ != 0 ? 1 : 0);
}

int FcSPLineEdge::ReadDxf(FcFiler& filer) {
  const int header[] = {94, 73, 74, 95, 96};
  std::int32_t values[5] = {};
  for (int i = 0; i < 5; ++i) {
    const int result = ReadHatchInt(filer, header[i], values[i]);
    if (result != kFcStatusOk) return result;
  }
  FcResBuf group;
  // The fourth header value counts the knots, one group 40 each, and the fifth the control points.
  for (std::int32_t i = 0; i < values[3]; ++i) {
    const int result = ReadHatchGroup(filer, group, 40);
    if (result != kFcStatusOk) return result;
  }
  // A rational spline's writers put each weight right after its control
  // point, others put all weights after the last point.
  for (std::int32_t i = 0; i < values[4];) {
    // Only a group 10 advances the count. For two points with weights, 10, 42, 10 ends this loop
    // and the last 42 is taken by the next one; a weight before the first point is an error.
    if (!filer.ReadGroup(group)) return kFcStatusEnd;
    if (group.type == 42 && i > 0) continue;
    if (group.type != 10) return kFcStatusReadError;
    ++i;
  }
  while (filer.ReadGroup(group)) {
    if (group.type == 42) continue;
    // The first group that is no weight belongs to whatever follows the edge, so it is put back
    // for the next reader.
    filer.UnreadGroup();
    return kHatchSplineDropped;
  }
  return kFcStatusEnd;
}

int FcSPLineEdge::ReadDwg(FcFilerDwg& filer) {
  std::int32_t degree = 0;
  std::uint8_t rational = 0;
  std::uint8_t periodic = 0;
  std::int32_t knots = 0;
  std::int32_t controls = 0;
  // The degree and the periodic flag are read just to move past them. Negative counts are refused.
  if (!filer.ReadBitLong(degree) || !filer.ReadBit(rational) || !filer.ReadBit(periodic) ||
      !filer.ReadBitLong(knots) || !filer.ReadBitLong(controls) || knots < 0 || controls < 0) {
    return kFcStatusReadError;
  }
  double value = 0.0;
  for (std::int32_t i = 0; i < knots; ++i) {
    if (!filer.ReadBitDouble(value)) return kFcStatusReadError;
  }
  // Each value must be read in its own encoding to end exactly behind the edge: two raw doubles
  // per point, then a bit double for the weight if the spline is rational. Too large a count ends
  // at the first failed read.
  for (std::int32_t i = 0; i < controls; ++i) {
    if (!filer.ReadRawDouble(value) || !filer.ReadRawDouble(value)) return kFcStatusReadError;
    if (rational != 0 && !filer.ReadBitDouble(value)) return kFcStatusReadError;
  }
  return kFcStatusOk;
}
