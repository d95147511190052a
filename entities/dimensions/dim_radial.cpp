/*
 * Shares storage, grips and rebuilding between the diameter and radius dimensions, which differ in
 * how they lay out their lines. RebuildBlock measures from p15 to p10, asks for a text and hands
 * over to the kind's Layout, or to LayoutWithoutText when there is none. For a diameter both
 * points are ends of the line; for a radius p10 is the centre. Layout writes the text midpoint
 * back, so each rebuild starts from the place the last one chose.
 */
#include "entities/dimensions/dim_radial.h"

#include <cmath>
#include <new>
#include <vector>

#include "core/geometry_basics.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "database/dim_style.h"
#include "database/entity_dxf.h"
#include "entities/dimensions/dimension_arrowheads.h"
#include "entities/dimensions/dimension_geometry.h"
#include "entities/dimensions/dimension_layouts.h"
#include "entities/dimensions/dimension_text.h"
#include "entities/entity_clone.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "platform/frame_link.h"

namespace {

constexpr short kSegments = 2;

FcPoint2d FootOnLine(const FcPoint2d& p, const FcPoint2d& a, const FcPoint2d& b) {
  // Starting from p means that p itself comes back if FootOfPerpendicular leaves the result unset.
  FcPoint2d foot = p;
  FootOfPerpendicular(a, b, p, foot);
  return foot;
}

}  // namespace

FcDimRadial::FcDimRadial(std::uint8_t type, DwgObjectType dwgType, const char* marker)
    : FcDimension(type, dwgType), marker_(marker) {}

FcDimRadial::FcDimRadial(const FcDimRadial& other, std::uint8_t type) : FcDimension(other), marker_(other.marker_) {
  KeepKind(type);
}

int FcDimRadial::WriteDxf(FcFiler& filer) {
  FcDimension::WriteDxf(filer);
  filer.WriteString(100, marker_);
  WriteDxfPoint(filer, 15, GetDefPoint15());
  filer.WriteReal(40, 0.0);
  return kFcStatusOk;
}

void FcDimRadial::Transform(const FcMatrix2d& matrix) {
  TransformDefinitionPoints(matrix);
  RebuildIfPlaced();
}

void FcDimRadial::GetGripPoints(FcPoint2dArray& points) {
  points.Add(GetDefPoint15());
  points.Add(GetDefPoint10());
  if (!HasNoText()) points.Add(GetTextMidpoint());
}

int FcDimRadial::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  bool textMoved = false;
  for (int i = 0; i < indices.count; ++i) {
    if (indices[i] == 0) SetDefPoint15(GetDefPoint15() + offset);
    if (indices[i] == 1) SetDefPoint10(GetDefPoint10() + offset);
    if (indices[i] == 2) {
      SetTextMidpoint(GetTextMidpoint() + offset);
      textMoved = true;
    }
  }
  // Done after the loop, so that the text is projected onto the line between the final p15 and p10
  // even when they moved in the same call. With these at (10,0) and (0,0), a text dragged to (4,3)
  // lands on (4,0).
  if (textMoved) {
    SetDimType(static_cast<std::uint8_t>(GetDimType() | kDimUserText));
    if (ResolveDimStyle() != nullptr && ProjectsMovedText(GetDimStyle()->GetDimtmove())) {
      SetTextMidpoint(FootOnLine(GetTextMidpoint(), GetDefPoint15(), GetDefPoint10()));
    }
  }
  RebuildIfPlaced();
  return indices.count;
}

// Reader and writer both ask here, which keeps their point order the same.
bool FcDimRadial::HoldsPoint15First() const { return GetDwgType() == FcDimDiameter::kDwgType; }

void FcDimRadial::WriteDwgData(FcFilerDwg& filer) {
  FcDimension::WriteDwgData(filer);
  const bool point15First = HoldsPoint15First();
  WriteDwgPoint3(filer, point15First ? GetDefPoint15() : GetDefPoint10());
  WriteDwgPoint3(filer, point15First ? GetDefPoint10() : GetDefPoint15());
  filer.WriteBitDouble(GetLeaderLength());
}

int FcDimRadial::ReadDwgData(FcFilerDwg& filer) {
  if (FcDimension::ReadDwgData(filer) != kFcStatusOk) return kFcStatusReadError;
  FcPoint2d p10;
  FcPoint2d p15;
  double leader = 0.0;
  const bool point15First = HoldsPoint15First();
  // The operands of || run from left to right, which is what reads the fields in record order;
  // nothing is stored until all three are in.
  if (!ReadDwgPoint3(filer, point15First ? p15 : p10) || !ReadDwgPoint3(filer, point15First ? p10 : p15) ||
      !filer.ReadBitDouble(leader)) {
    return kFcStatusReadError;
  }
  SetDefPoint10(p10);
  SetDefPoint15(p15);
  SetLeaderLength(std::isfinite(leader) ? leader : 0.0);
  return kFcStatusOk;
}

void FcDimRadial::RebuildBlock() {
  if (!BeginRebuild()) return;
  SetMeasurement(DistanceBetween(GetDefPoint15(), GetDefPoint10()));
  const FcDimStyle& style = *GetDimStyle();
  if (std::unique_ptr<FcDimText> text = AddText()) {
    Layout(*text);
  } else if (style.GetDimsd1() == 0 || style.GetDimsd2() == 0) {
    LayoutWithoutText();
  }
  EndRebuild();
}

void FcDimRadial::AddCenterMark(const FcPoint2d& centre, double radius) {
  const FcDimStyle& style = *GetDimStyle();
  const double mark = std::fabs(style.GetDimCen() * style.GetDimScale());
  // A size that is not finite or is absurdly large would spoil the block's extents, so no mark is
  // drawn.
  if (!std::isfinite(mark) || mark > 1e12) return;
  const double a0 = kTwoPi - GetHorizontalDirection();
  const std::int16_t color = style.GetDimclre();
  AddBlockLine(PointAtPolar(centre, mark, a0 + kPi), PointAtPolar(centre, mark, a0), color);
  AddBlockLine(PointAtPolar(centre, mark, a0 + 3.0 * kHalfPi), PointAtPolar(centre, mark, a0 + kHalfPi), color);
  if (style.GetDimCen() >= 0.0) return;
  // With DIMCEN -0.1, scale 1 and radius 5, the cross reaches 0.1 from the centre and each centre
  // line runs from 0.2 to 5.1, which leaves a gap of 0.1 between them.
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double k = a0 + quarter * kHalfPi;
    AddBlockLine(PointAtPolar(centre, 2.0 * mark, k), PointAtPolar(centre, mark + radius, k), color);
  }
}

FcDimDiameter::FcDimDiameter() : FcDimRadial(kDimTypeDiameter, kDwgType, "AcDbDiametricDimension") {}

FcDimDiameter::FcDimDiameter(const FcDimDiameter& other) : FcDimRadial(other, kDimTypeDiameter) {}

FcObject* FcDimDiameter::Create() { return new (std::nothrow) FcDimDiameter; }

FcEntity* FcDimDiameter::Clone() const { return new (std::nothrow) FcDimDiameter(*this); }

FcEntity* FcDimDiameter::CloneFromOtherGraph(FcGraph& target) const { return CloneEntityIntoGraph(*this, target); }

void FcDimDiameter::List() {
  FcEntity::List();
  PrintMessage("type: diameter");
  ListDimPoint("defining point:", GetDefPoint15(), *this);
  ListDimPoint("defining point:", GetDefPoint10(), *this);
  ListTextAndStyle();
}

void FcDimDiameter::Layout(FcDimText& text) {
  LayoutLineText(*this, GetDefPoint15(), GetDefPoint10(), GetDefPoint10(), text, true);
}

void FcDimDiameter::LayoutWithoutText() {
  const FcDimStyle& style = *GetDimStyle();
  const FcPoint2d& d1 = GetDefPoint15();
  const FcPoint2d& d2 = GetDefPoint10();
  const double length = DistanceBetween(d1, d2);
  const double theta = NormalAngle(AngleFromTo(d1, d2));
  const FcPoint2d u = Dir(theta);
  const double size = ArrowSize();
  const double e1 = GetDimLineExtension(style, 1);
  const double e2 = GetDimLineExtension(style, 2);
  // A negative extension means that the arrowhead needs room at that end; zero or more is how far
  // the line runs past the point.
  const double arrows = (e1 < 0.0 ? size : 0.0) + (e2 < 0.0 ? size : 0.0);
  FcPoint2d s1 = d1;
  FcPoint2d s2 = d2;
  // With length 10, size 1, gap 0.5 and no extensions, 1 + 2 fits, and the line runs from 1 to 9
  // between the arrowheads. With length 2 they go outside and the line spans the full chord.
  if (2.0 * TextGap() + arrows <= length && style.GetDimCen() == 0.0) {
    AddArrowheads(d1, d2, theta);
    s1 = d1 + size * u;
    s2 = d2 - size * u;
  } else {
    AddOutsideArrowheads(d1, d2, theta);
  }
  // A centre mark takes the place of the dimension line, so nothing more is drawn.
  if (style.GetDimCen() != 0.0) {
    AddCenterMark(MidPoint(d1, d2), length / 2.0);
    return;
  }
  if (e1 >= 0.0) s1 = d1 - e1 * u;
  if (e2 >= 0.0) s2 = d2 + e2 * u;
  AddBlockLine(s1, s2, style.GetDimClrd());
}

FcDimRadius::FcDimRadius() : FcDimRadial(kDimTypeRadius, kDwgType, "AcDbRadialDimension") {}

FcDimRadius::FcDimRadius(const FcDimRadius& other) : FcDimRadial(other, kDimTypeRadius) {}

FcObject* FcDimRadius::Create() { return new (std::nothrow) FcDimRadius; }

FcEntity* FcDimRadius::Clone() const { return new (std::nothrow) FcDimRadius(*this); }

FcEntity* FcDimRadius::CloneFromOtherGraph(FcGraph& target) const { return CloneEntityIntoGraph(*this, target); }

void FcDimRadius::List() {
  FcEntity::List();
  PrintMessage("type: radial");
  ListDimPoint("center defining point:", GetDefPoint10(), *this);
  ListDimPoint("defining point:", GetDefPoint15(), *this);
  ListTextAndStyle();
}

void FcDimRadius::LayoutWithoutText() {
  const FcDimStyle& style = *GetDimStyle();
  const FcPoint2d& c = GetDefPoint10();
  const FcPoint2d& p = GetDefPoint15();
  const double radius = DistanceBetween(c, p);
  const double lambda = NormalAngle(AngleFromTo(c, p));
  const FcPoint2d u = Dir(lambda);
  const double size = ArrowSize();
  const double e2 = GetDimLineExtension(style, 2);
  // An arrowhead longer than the radius would reach past the centre, so it is turned round at p
  // and given a tail outside. With radius 0.5 and size 1 the tail runs from 1.5 to 2.5 off the
  // centre.
  const bool inside = radius > size || e2 >= 0.0;
  if (inside) {
    AddArrowhead(2, p, lambda);
  } else {
    AddArrowhead(2, p, lambda + kPi);
    AddBlockLine(p + size * u, p + 2.0 * size * u, style.GetDimClrd());
  }
  const FcPoint2d end = e2 >= 0.0 ? p + e2 * u : (inside ? p - size * u : p);
  AddBlockLine(c, end, style.GetDimClrd());
}

// Settles the text first, its direction, place and lift, because the room for the arrowhead and
// the breaks in the line depend on the text box.
void FcDimRadius::Layout(FcDimText& text) {
  const FcDimStyle& style = *GetDimStyle();
  const FcPoint2d& c = GetDefPoint10();
  const FcPoint2d& p = GetDefPoint15();
  const double gap = TextGap();
  const bool framed = style.GetDimgap() < 0.0;
  const double liftGap = framed ? 2.0 * gap : gap;
  const double size = ArrowSize();
  const double e2 = GetDimLineExtension(style, 2);
  const double radius = DistanceBetween(c, p);
  const double lambda = NormalAngle(AngleFromTo(c, p));
  const FcPoint2d u = Dir(lambda);
  const double psi = NormalAngle(kTwoPi - GetHorizontalDirection());
  // Turns angles in the left half, measured from the dimension's horizontal, by half a circle so
  // that the text does not stand on its head.
  auto readable = [psi](double angle) {
    return psi + kHalfPi + kTolerance < angle && angle <= psi + 3.0 * kHalfPi + kTolerance ? NormalAngle(angle + kPi)
                                                                                             : angle;
  };
  double direction = GetTextRotation();
  if (direction == 0.0) direction = style.dimtih != 0 ? kTwoPi - GetHorizontalDirection() : readable(lambda);
  text.direction = direction;
  bool lifted = false;
  bool outside = false;
  bool beyondP = true;
  FcPoint2d p11 = GetTextMidpoint();
  // With DIMTMOVE 2 the text stays exactly where it was put; otherwise it is drawn onto the line
  // through c and p, and lifted from there if need be.
  if (style.GetDimtmove() != 2) {
    p11 = FootOnLine(p11, c, p);
    outside = !IsBetween(p, c, p11);
    // Keeps the middle of an inside text from lying over the arrowhead, as long as the radius has
    // room for arrowhead and gap.
    if (!outside && size + gap < radius && DistanceBetween(c, p11) > radius - size) p11 = c + (radius - size) * u;
    if (outside) {
      if (style.dimtoh != 0) text.direction = kTwoPi - GetHorizontalDirection();
      // Tells whether the text lies on p's side of the centre, by x, or by y when the line is
      // vertical and the x difference says nothing.
      beyondP = std::fabs(p.x - c.x) < kTolerance ? (p.y - c.y) * (p11.y - c.y) >= 0.0
                                                  : (p.x - c.x) * (p11.x - c.x) >= 0.0;
      // On a small radius the text must clear the outside arrowhead and its tail. With radius 1,
      // size 1 and gap 0.5, a text 2 from the centre is under the limit of 2.5 and goes to 4.
      if (beyondP && size + gap >= radius && DistanceBetween(c, p11) < radius + size + gap) {
        p11 = p + (radius + 2.0 * size) * u;
      }
    }
    if (GetTextRotation() == 0.0 && style.GetDimtad() != 0) {
      const double line = NormalAngle(lambda + GetHorizontalDirection());
      // Text that runs along the line is lifted off it; text kept horizontal is lifted only if the
      // line is horizontal too, since otherwise the line would cut through it.
      lifted = style.dimtih == 0 && (style.dimtoh == 0 || !outside) ? true : line == 0.0 || line == kPi;
    }
  }
  // The spot on the line before any lift, from which the line under an outside text is measured.
  const FcPoint2d o = p11;
  text.insertion = p11;
  MeasureDimText(text);
  if (lifted) {
    // The same test as in readable, so that a turned text is lifted towards its own top: at 180
    // degrees that is 90, not 270.
    const bool turned = psi + kHalfPi + kTolerance < lambda && lambda <= psi + 3.0 * kHalfPi + kTolerance;
    p11 += (text.boxHeight + liftGap) * Dir(turned ? lambda - kHalfPi : lambda + kHalfPi);
    text.insertion = p11;
  }
  FcPoint2d box[4];
  DimTextBox(text, gap, box);
  std::vector<FcPoint2d> crossings;
  // Only an unlifted text within the radius can break the line. A freely placed one that misses it
  // gives no crossings, and the line stays whole.
  if (!lifted && !outside) {
    for (int i = 0; i < 4 && crossings.size() < 2; ++i) {
      FcPoint2d at;
      if (IntersectLines(kSegments, c, p, box[i], box[(i + 1) % 4], at)) crossings.push_back(at);
    }
  }
  const double across = crossings.size() == 2 ? DistanceBetween(crossings[0], crossings[1]) : 0.0;
  // With radius 10, size 1, gap 0.5 and a text covering 4 to 7, 3 + 1 + 0.5 fits, so the arrowhead
  // stays inside and the line is drawn from 0 to 4 and from 7 to 9.
  const bool inside = across + size + gap < radius || e2 >= 0.0;
  if (outside) {
    FcPoint2d start = c;
    // Starts where the extension, the point or the tail of a turned arrowhead ends, so that the
    // pieces join up.
    if (beyondP) start = e2 >= 0.0 ? p + e2 * u : (inside ? p : p + 2.0 * size * u);
    FcPoint2d end = o + (text.width / 2.0 + liftGap) * u;
    if (lifted) {
      end = o + (text.width / 2.0 + liftGap) * Dir(beyondP ? lambda : lambda + kPi);
    } else {
      std::vector<FcPoint2d> edges;
      for (int i = 0; i < 4 && edges.size() < 2; ++i) {
        FcPoint2d at;
        if (IntersectLines(1, c, p, box[i], box[(i + 1) % 4], at)) edges.push_back(at);
      }
      const FcPoint2d& reference = beyondP ? p : c;
      if (edges.size() == 2) {
        // The line stops at the box edge it meets first, seen from p or, for a text behind the
        // centre, from c.
        end = DistanceBetween(reference, edges[1]) < DistanceBetween(reference, edges[0]) ? edges[1] : edges[0];
      }
    }
    AddBlockLine(start, end, style.GetDimClrd());
  }
  // Stores the lifted place. The next rebuild projects it back onto the line before lifting again,
  // so the lift does not add up.
  SetTextMidpoint(p11);
  AddPlacedText(text);
  if (framed) AddTextFrame(text, gap);
  if (inside) {
    AddArrowhead(2, p, lambda);
  } else {
    AddArrowhead(2, p, lambda + kPi);
    AddBlockLine(p + size * u, p + 2.0 * size * u, style.GetDimClrd());
  }
  const FcPoint2d end = e2 >= 0.0 ? p + e2 * u : (inside ? p - size * u : p);
  if (crossings.size() == 2) {
    // The crossings come in the order of the box edges; the nearer one must be first, or both
    // pieces would run through the text.
    if (DistanceBetween(c, crossings[1]) < DistanceBetween(c, crossings[0])) std::swap(crossings[0], crossings[1]);
    AddBlockLine(c, crossings[0], style.GetDimClrd());
    AddBlockLine(crossings[1], end, style.GetDimClrd());
    return;
  }
  AddBlockLine(c, end, style.GetDimClrd());
}
