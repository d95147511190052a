/*
 * Lays out the dimension of the angle at a vertex, point 15, between points 13 and 14. FindSweep
 * chooses which way round the arc runs, so that it passes through point 10; RebuildBlock draws
 * from that sweep and ComputeDimLine answers its size. Both sides then follow the sweep's order,
 * which may be the reverse of the stored points. A rebuild also moves point 10 along the arc.
 */
#include <new>
#include <utility>

#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "database/dim_style.h"
#include "database/entity_dxf.h"
#include "entities/dimensions/dim_angular.h"
#include "entities/dimensions/dimension_geometry.h"
#include "entities/entity_clone.h"
#include "filers/filer_dwg.h"
#include "platform/frame_link.h"

namespace {

// The sweep about the vertex from one end point counter-clockwise to the
// other that holds the arc point's direction.
struct Sweep {
  double start = 0.0;
  double end = 0.0;
  // True when the sweep starts at point 14 instead of 13; the layout must then swap the two points
  // as well.
  bool swapped = false;
};

Sweep FindSweep(const FcDimension& dimension) {
  const FcPoint2d& c = dimension.GetDefPoint15();
  Sweep sweep{NormalAngleAbout(c, dimension.GetDefPoint13()), NormalAngleAbout(c, dimension.GetDefPoint14())};
  double through = NormalAngleAbout(c, dimension.GetDefPoint10());
  if (sweep.end < sweep.start) sweep.end += kTwoPi;
  // Lifted by a turn so that it compares with the end on one scale. Points 13 at 0° and 14 at 90°
  // with the arc point at 45° keep the sweep from 0° to 90°.
  if (through < sweep.start) through += kTwoPi;
  if (through > sweep.end) {
    // The arc point lies outside: the sweep runs the other way round.
    sweep.swapped = true;
    std::swap(sweep.start, sweep.end);
    // The old end may lie above a full turn. With point 13 at 300° and 14 at 30°, the end was
    // lifted to 390° and an arc point at 200° to 560°, which is outside. After the swap 390° comes
    // back to 30° and the sweep is 30° to 300°, which holds 200°.
    sweep.start = NormalAngle(sweep.start);
    sweep.end = NormalAngle(sweep.end);
    if (sweep.end < sweep.start) sweep.end += kTwoPi;
  }
  return sweep;
}

}  // namespace

FcDim3PAng::FcDim3PAng() : FcDimAngle(kDimTypeAngular3Point, kDwgType, "AcDb3PointAngularDimension") {}

FcDim3PAng::FcDim3PAng(const FcDim3PAng& other) : FcDimAngle(other, kDimTypeAngular3Point) {}

FcObject* FcDim3PAng::Create() { return new (std::nothrow) FcDim3PAng; }

FcEntity* FcDim3PAng::Clone() const { return new (std::nothrow) FcDim3PAng(*this); }

FcEntity* FcDim3PAng::CloneFromOtherGraph(FcGraph& target) const { return CloneEntityIntoGraph(*this, target); }

void FcDim3PAng::RebuildBlock() {
  const FcPoint2d& c = GetDefPoint15();
  // A side point on the vertex gives no direction; the block then stays as it is.
  if (IsSamePoint(c, GetDefPoint13()) || IsSamePoint(c, GetDefPoint14())) return;
  if (!BeginRebuild()) return;
  const Sweep sweep = FindSweep(*this);
  // The points must follow the sweep, or the extension lines would join the wrong ends of the arc.
  const FcPoint2d& first = sweep.swapped ? GetDefPoint14() : GetDefPoint13();
  const FcPoint2d& second = sweep.swapped ? GetDefPoint13() : GetDefPoint14();
  // A side has only one point of its own here, so the second stays at its default.
  SetStartLine(first, {});
  SetEndLine(second, {});
  SetMeasurement(sweep.end - sweep.start);
  // Measured before point 10 is moved below.
  const double radius = DistanceBetween(c, GetDefPoint10());
  SetArc(c, radius, sweep.start, sweep.end);
  AddDefPoint(kColorByBlock, c);
  // One third of the sweep, or two thirds when Dimjust is 2: on an arc from 0° to 90° point 10
  // goes to 30° or 60°. It stays inside the sweep, so a further rebuild runs the same way round.
  const double share = GetDimStyle()->GetDimjust() == 2 ? 2.0 / 3.0 : 1.0 / 3.0;
  SetDefPoint10(PointAtPolar(c, radius, sweep.start + share * (sweep.end - sweep.start)));
  AddDefPoint(kColorByBlock, GetDefPoint10());
  const FcDimStyle& style = *GetDimStyle();
  AddExtensionLine(GetArcStart(), first, style.GetDimse1() != 0);
  AddExtensionLine(GetArcEnd(), second, style.GetDimse2() != 0);
  FinishAngularRebuild(GetDefPoint10());
}

double FcDim3PAng::ComputeDimLine() {
  const Sweep sweep = FindSweep(*this);
  return sweep.end - sweep.start;
}

void FcDim3PAng::List() {
  FcEntity::List();
  PrintMessage("type: arc");
  ListDimPoint("1st extension  defining point:", GetDefPoint13(), *this);
  ListDimPoint("2nd extension  defining point:", GetDefPoint14(), *this);
  ListDimPoint("arc center    defining point:", GetDefPoint15(), *this);
  ListDimPoint("dimension arc defining point:", GetDefPoint10(), *this);
  ListTextAndStyle();
}

std::span<const int> FcDim3PAng::GripGroups() const {
  static constexpr int kGroups[] = {13, 14, 15, 10, 11};
  return kGroups;
}

bool FcDim3PAng::FindCentre(FcPoint2d& centre) const {
  // The vertex is stored, so unlike the two-line case there is nothing to intersect and no
  // failure.
  centre = GetDefPoint15();
  return true;
}

void FcDim3PAng::WriteDwgData(FcFilerDwg& filer) {
  FcDimension::WriteDwgData(filer);
  // The order 10, 13, 14, 15 must match ReadDwgData.
  WriteDwgPoint3(filer, GetDefPoint10());
  WriteDwgPoint3(filer, GetDefPoint13());
  WriteDwgPoint3(filer, GetDefPoint14());
  WriteDwgPoint3(filer, GetDefPoint15());
}

int FcDim3PAng::ReadDwgData(FcFilerDwg& filer) {
  if (FcDimension::ReadDwgData(filer) != kFcStatusOk) return kFcStatusReadError;
  // The points are set only after all four have been read, so a short record does not replace just
  // some of them.
  FcPoint2d points[4];
  for (FcPoint2d& p : points) {
    if (!ReadDwgPoint3(filer, p)) return kFcStatusReadError;
  }
  SetDefPoint10(points[0]);
  SetDefPoint13(points[1]);
  SetDefPoint14(points[2]);
  SetDefPoint15(points[3]);
  return kFcStatusOk;
}
