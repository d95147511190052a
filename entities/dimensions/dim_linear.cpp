/*
 * Turns a linear dimension's definition points and angles into its drawn block, and moves, lists
 * and stores those inputs. RebuildBlock is where they meet: it measures, gets the dimension line
 * ends from ComputeDimLine, writes definition point 10 back and hands the ends to the layout
 * functions. The rotated class shares this path and changes its result through the virtual
 * MeasuringDirection and Measure. Grip edits first shift points through MoveOneGrip, then call
 * FinishGripMove once to settle point 10 and rebuild. The DWG readers and writers must keep one
 * field order, with the rotation appended last by the rotated class.
 */
#include "entities/dimensions/dim_linear.h"

#include <cmath>
#include <new>

#include "core/geometry_basics.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "core/matrix2d.h"
#include "database/dim_style.h"
#include "database/entity_dxf.h"
#include "entities/dimensions/dimension_geometry.h"
#include "entities/dimensions/dimension_layouts.h"
#include "entities/dimensions/dimension_text.h"
#include "entities/entity_clone.h"
#include "entities/entity_listing.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "platform/frame_link.h"

FcDimAligned::FcDimAligned() : FcDimAligned(kDimTypeAligned, kDwgType) {}

FcDimAligned::FcDimAligned(std::uint8_t type, DwgObjectType dwgType) : FcDimension(type, dwgType) {}

// The source may be a rotated dimension seen through its base class, so the kind and object type
// are set again after the base copy.
FcDimAligned::FcDimAligned(const FcDimAligned& other) : FcDimension(other) {
  KeepKind(kDimTypeAligned);
  SetDwgType(kDwgType);
}

// Gives null when memory runs out, as do the Clone methods here, so callers have to test the
// result.
FcObject* FcDimAligned::Create() { return new (std::nothrow) FcDimAligned; }

FcEntity* FcDimAligned::Clone() const { return new (std::nothrow) FcDimAligned(*this); }

FcEntity* FcDimAligned::CloneFromOtherGraph(FcGraph& target) const { return CloneEntityIntoGraph(*this, target); }

int FcDimAligned::WriteDxf(FcFiler& filer) {
  FcDimension::WriteDxf(filer);
  filer.WriteString(100, kAlignedMarker);
  WriteDxfPoint(filer, 13, GetDefPoint13());
  WriteDxfPoint(filer, 14, GetDefPoint14());
  // The rotation belongs under the aligned marker, so it is written here, before
  // FcDimRotate::WriteDxf adds its own marker. The mask keeps only the kind, because the same byte
  // also carries flags such as kDimUserText.
  if ((GetDimType() & 7) == kDimTypeRotated && GetRotation() != 0.0) {
    filer.WriteAngle(50, GetRotation());
  }
  return kFcStatusOk;
}

double FcDimAligned::MeasuringDirection() const { return AngleFromTo(GetDefPoint13(), GetDefPoint14()); }

double FcDimAligned::Measure() const { return DistanceBetween(GetDefPoint13(), GetDefPoint14()); }

bool FcDimAligned::ComputeDimLine(FcPoint2d& d1, FcPoint2d& d2) {
  const double a = MeasuringDirection();
  // A slant of zero means perpendicular to the measuring direction. With rotation 0, p13 (0,0),
  // p14 (4,3) and point 10 at (4,5), the extension lines are vertical and the ends come out as d1
  // (0,5) and d2 (4,5).
  const double x = GetObliqueAngle() != 0.0 ? GetObliqueAngle() : a + kHalfPi;
  const FcPoint2d& p10 = GetDefPoint10();
  const FcPoint2d along = PointAtPolar(p10, 100.0, a);
  const bool first = IntersectLines(kInfiniteLines, p10, along, GetDefPoint13(), PointAtPolar(GetDefPoint13(), 1000.0, x), d1);
  const bool second = IntersectLines(kInfiniteLines, p10, along, GetDefPoint14(), PointAtPolar(GetDefPoint14(), 1000.0, x), d2);
  return first && second;
}

void FcDimAligned::RebuildBlock() {
  if (!BeginRebuild()) return;
  SetCloneInsertion({0.0, 0.0});
  SetMeasurement(Measure());
  FcPoint2d d1;
  // Starting from point 10 keeps that point unchanged when ComputeDimLine finds no crossing, since
  // d2 is stored back below.
  FcPoint2d d2 = GetDefPoint10();
  ComputeDimLine(d1, d2);
  SetDefPoint10(d2);
  const FcDimStyle& style = *GetDimStyle();
  AddExtensionLine(d1, GetDefPoint13(), style.GetDimse1() != 0);
  AddExtensionLine(d2, GetDefPoint14(), style.GetDimse2() != 0);
  // The layout without text draws its line whatever the suppression flags say, so the case of both
  // halves suppressed has to be stopped here.
  if (std::unique_ptr<FcDimText> text = AddText()) {
    LayoutLineText(*this, d1, d2, GetDefPoint14(), *text, false);
  } else if (style.GetDimsd1() == 0 || style.GetDimsd2() == 0) {
    LayoutLineWithoutText(*this, d1, d2);
  }
  EndRebuild();
}

void FcDimAligned::Transform(const FcMatrix2d& matrix) {
  TransformDefinitionPoints(matrix);
  if ((GetDimType() & 7) == kDimTypeRotated) SetRotation(TransformedAngle(matrix, GetRotation()));
  // Zero stands for perpendicular and has to stay zero; turning it would make it an explicit
  // slant.
  if (GetObliqueAngle() != 0.0) SetObliqueAngle(TransformedAngle(matrix, GetObliqueAngle()));
  RebuildIfPlaced();
}

void FcDimAligned::List() {
  FcEntity::List();
  PrintMessage("type: aligned");
  ListLinearPoints(*this);
}

// The order is the index that MoveOneGrip switches on, so the two must change together. d1 is
// added even if ComputeDimLine fails, which keeps the text at index 4.
void FcDimAligned::GetGripPoints(FcPoint2dArray& points) {
  points.Add(GetDefPoint13());
  points.Add(GetDefPoint14());
  points.Add(GetDefPoint10());
  FcPoint2d d1;
  FcPoint2d d2 = GetDefPoint10();
  ComputeDimLine(d1, d2);
  points.Add(d1);
  if (!HasNoText()) points.Add(GetTextMidpoint());
}

bool FcDimAligned::MoveOneGrip(int index, const FcPoint2d& offset) {
  switch (index) {
    case 0:
      SetDefPoint13(GetDefPoint13() + offset);
      return false;
    case 1:
      SetDefPoint14(GetDefPoint14() + offset);
      return false;
    case 2:
    case 3:
      // Both ends of the dimension line act on point 10, so the line shifts as a whole. A text
      // placed by the user follows only when dimtmove ties it to the line.
      SetDefPoint10(GetDefPoint10() + offset);
      if (IsUserText() && ResolveDimStyle() != nullptr && GetDimStyle()->GetDimtmove() == 0) {
        SetTextMidpoint(GetTextMidpoint() + offset);
      }
      return false;
    case 4:
      SetTextMidpoint(GetTextMidpoint() + offset);
      return true;
    default:
      return false;
  }
}

int FcDimAligned::FinishGripMove(bool textMoved) {
  if (textMoved) {
    SetDimType(static_cast<std::uint8_t>(GetDimType() | kDimUserText));
    // With a nonzero dimtmove the text moves without the dimension line, so point 10 is left
    // alone. Otherwise the line is drawn through the new text position.
    if (ResolveDimStyle() != nullptr && GetDimStyle()->GetDimtmove() != 0) {
      RebuildIfPlaced();
      return 0;
    }
    SetDefPoint10(GetTextMidpoint());
  }
  const double d = MeasuringDirection();
  const FcPoint2d& p10 = GetDefPoint10();
  const FcPoint2d& p14 = GetDefPoint14();
  FcPoint2d squared = p10;
  // Slides point 10 along the dimension line to the foot of the perpendicular from p14, which
  // leaves the line itself where it was. Measuring along 0 with p14 (10,0), a point dragged to
  // (7,5) becomes (10,5).
  if (IntersectLines(kInfiniteLines, p10, PointAtPolar(p10, 100.0, d), p14, PointAtPolar(p14, 100.0, d + kHalfPi), squared)) {
    SetDefPoint10(squared);
  }
  RebuildIfPlaced();
  return 0;
}

int FcDimAligned::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  bool textMoved = false;
  // MoveOneGrip stands first in the or, since the other order would skip the remaining grips once
  // the text had moved.
  for (int i = 0; i < indices.count; ++i) textMoved = MoveOneGrip(indices[i], offset) || textMoved;
  FinishGripMove(textMoved);
  return indices.count;
}

int FcDimAligned::MoveStretchPoints(const CIntArray& indices, const FcPoint2d& offset) {
  FcPoint2dArray points;
  GetStretchPoints(points);
  if (indices.count >= points.count) return FcDimension::MoveStretchPoints(indices, offset);
  bool lineMoves = false;
  bool textMoves = false;
  for (int i = 0; i < indices.count; ++i) {
    if (indices[i] == 0 || indices[i] == 1) MoveOneGrip(indices[i], offset);
    // Indices 2 and 3 are only noted here, because both shift point 10 and catching both must move
    // it once, not twice.
    lineMoves = lineMoves || indices[i] == 2 || indices[i] == 3;
    textMoves = textMoves || indices[i] == 4;
  }
  if (!lineMoves) {
    FinishGripMove(textMoves && MoveOneGrip(4, offset));
    return indices.count;
  }
  const FcPoint2d text = GetTextMidpoint();
  MoveOneGrip(2, offset);
  // MoveOneGrip may already have carried a user-placed text along. Comparing with the earlier
  // position avoids adding the offset a second time.
  if (textMoves && !IsDifferentPoint(text, GetTextMidpoint())) SetTextMidpoint(text + offset);
  // False, although the text may have moved: true would mark it as user text and could pull point
  // 10 onto it.
  FinishGripMove(false);
  return indices.count;
}

void FcDimAligned::WriteDwgData(FcFilerDwg& filer) {
  FcDimension::WriteDwgData(filer);
  for (const FcPoint2d& p : {GetDefPoint13(), GetDefPoint14(), GetDefPoint10()}) WriteDwgPoint3(filer, p);
  filer.WriteBitDouble(GetObliqueAngle());
}

// The points and slant are stored only after all of them have been read, so a short record leaves
// them as they were, though the base class data may have changed. A slant that is not finite
// becomes 0, that is perpendicular.
int FcDimAligned::ReadDwgData(FcFilerDwg& filer) {
  if (FcDimension::ReadDwgData(filer) != kFcStatusOk) return kFcStatusReadError;
  FcPoint2d points[3];
  double oblique = 0.0;
  for (FcPoint2d& p : points) {
    if (!ReadDwgPoint3(filer, p)) return kFcStatusReadError;
  }
  if (!filer.ReadBitDouble(oblique)) return kFcStatusReadError;
  SetDefPoint13(points[0]);
  SetDefPoint14(points[1]);
  SetDefPoint10(points[2]);
  SetObliqueAngle(std::isfinite(oblique) ? oblique : 0.0);
  return kFcStatusOk;
}

FcDimRotate::FcDimRotate() : FcDimAligned(kDimTypeRotated, kDwgType) {}

// The aligned copy constructor has just set its own kind and type, so both are replaced here.
// kDwgType is this class's 21, which hides the inherited 22.
FcDimRotate::FcDimRotate(const FcDimRotate& other) : FcDimAligned(other) {
  KeepKind(kDimTypeRotated);
  SetDwgType(kDwgType);
}

FcObject* FcDimRotate::Create() { return new (std::nothrow) FcDimRotate; }

FcEntity* FcDimRotate::Clone() const { return new (std::nothrow) FcDimRotate(*this); }

FcEntity* FcDimRotate::CloneFromOtherGraph(FcGraph& target) const { return CloneEntityIntoGraph(*this, target); }

void FcDimRotate::Copy(const FcEntity* other) {
  FcDimAligned::Copy(other);
  KeepKind(kDimTypeRotated);
}

void FcDimRotate::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcDimAligned::CopyFromOtherGraph(other, target);
  KeepKind(kDimTypeRotated);
}

int FcDimRotate::WriteDxf(FcFiler& filer) {
  FcDimAligned::WriteDxf(filer);
  filer.WriteString(100, kRotatedMarker);
  return kFcStatusOk;
}

double FcDimRotate::MeasuringDirection() const { return GetRotation(); }

double FcDimRotate::Measure() const {
  const FcPoint2d& p14 = GetDefPoint14();
  // Measures from p13 to the line through p14 square to the rotation. For p13 (0,0), p14 (4,3) and
  // rotation 0 that line is x = 4, giving 4 where the aligned dimension gives 5.
  return PointLineDistance(GetDefPoint13(), p14, PointAtPolar(p14, 1.0, GetRotation() + kHalfPi));
}

void FcDimRotate::List() {
  FcEntity::List();
  FcPoint2d d1;
  FcPoint2d d2 = GetDefPoint10();
  ComputeDimLine(d1, d2);
  // Taken from the line ends rather than the rotation, so it points the opposite way when p14 lies
  // behind p13. That is why both 0 and pi count as horizontal below.
  double line = AngleFromTo(d1, d2);
  NormalizeAngle(line);
  double phi = line + GetHorizontalDirection();
  NormalizeAngle(phi);
  if (phi == 0.0 || phi == kPi) {
    PrintMessage("type: horizontal");
  } else if (phi == kHalfPi || phi == 3.0 * kHalfPi) {
    PrintMessage("type: vertical");
  } else {
    PrintMessage("type: rotated");
    PrintMessage("rotation: " + FormatDrawingAngle(phi, OwnerGraphOf(*this)));
  }
  ListLinearPoints(*this);
}

int FcDimRotate::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  // The first index is read without a further check, so an empty set must leave here.
  if (indices.count == 0) return 0;
  FinishGripMove(MoveOneGrip(indices[0], offset));
  return indices.count;
}

void FcDimRotate::WriteDwgData(FcFilerDwg& filer) {
  FcDimAligned::WriteDwgData(filer);
  filer.WriteBitDouble(GetRotation());
}

int FcDimRotate::ReadDwgData(FcFilerDwg& filer) {
  if (FcDimAligned::ReadDwgData(filer) != kFcStatusOk) return kFcStatusReadError;
  double rotation = 0.0;
  if (!filer.ReadBitDouble(rotation)) return kFcStatusReadError;
  SetRotation(std::isfinite(rotation) ? rotation : 0.0);
  return kFcStatusOk;
}
