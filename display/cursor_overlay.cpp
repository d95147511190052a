/*
 * Builds the outlines and colours of what is drawn around the cursor: snap markers, cross-hair,
 * box and rubber bands. Everything is computed from the arguments in integer device coordinates
 * and returned as point lists; nothing is drawn here and no state is kept between calls. Shapes
 * that close repeat their first point at the end, so a consumer can join the points in order. The
 * colour functions choose black or white against the background by luminance.
 */
#include "display/cursor_overlay.h"

#include <cmath>
#include <cstdlib>

#include "core/point2d.h"
#include "display/color_table.h"

namespace {

// Needs at least one point, since the first is read to close the outline.
FcDevicePolyline Closed(FcDevicePolyline points) {
  points.push_back(points.front());
  return points;
}

// a and c are opposite corners in either order; equal corners give five coincident points.
FcDevicePolyline Rectangle(FcDevicePoint a, FcDevicePoint c) { return Closed({a, {c.x, a.y}, c, {a.x, c.y}}); }

// The second end goes one unit further than s: at (10, 10) with s = 5 the arm runs from (5, 5) to
// (16, 16).
FcDevicePolyline Cross(int x, int y, int s) {
  return {{x - s, y - s}, {x + s + 1, y + s + 1}};
}

FcDevicePolyline OtherCrossArm(int x, int y, int s) { return {{x + s, y - s}, {x - s - 1, y + s + 1}}; }

}  // namespace

// s is the half size of the marker about (x, y). A kind that matches no case returns the shape
// with nothing added to it.
FcOverlayShape SnapMarkerShape(int kind, int x, int y, int s) {
  FcOverlayShape shape;
  const auto circle = [&] {
    shape.circleCentre = {x, y};
    shape.circleRadius = s;
  };
  switch (kind) {
    case kSnapEndpoint:
      shape.polylines.push_back(Closed({{x - s, y - s}, {x - s, y + s}, {x + s, y + s}, {x + s, y - s}}));
      break;
    case kSnapMidpoint:
      shape.polylines.push_back(Closed({{x - s, y - s}, {x + s, y - s}, {x, y + s}}));
      break;
    case kSnapCenter:
      circle();
      break;
    case kSnapNode:
      circle();
      shape.polylines.push_back(Cross(x, y, s));
      shape.polylines.push_back(OtherCrossArm(x, y, s));
      break;
    case kSnapQuadrant:
      shape.polylines.push_back(Closed({{x - s, y}, {x, y + s}, {x + s, y}, {x, y - s}}));
      break;
    case kSnapIntersection:
      shape.polylines.push_back(Cross(x, y, s));
      shape.polylines.push_back(OtherCrossArm(x, y, s));
      break;
    case kSnapInsert:
      // Two blocks in opposite quadrants traced as one outline; both reach one unit past the
      // centre, so they overlap there.
      shape.polylines.push_back(Closed({{x - s, y + s},
                                        {x + 1, y + s},
                                        {x + 1, y + 1},
                                        {x + s, y + 1},
                                        {x + s, y - s},
                                        {x - 1, y - s},
                                        {x - 1, y - 1},
                                        {x - s, y - 1}}));
      break;
    case kSnapPerpendicular:
      shape.polylines.push_back({{x - s, y + s}, {x - s, y - s}, {x + s + 1, y - s}});
      shape.polylines.push_back({{x - s, y}, {x, y}, {x, y - s}});
      break;
    case kSnapTangent:
      circle();
      shape.polylines.push_back({{x + s, y + s}, {x - s - 1, y + s}});
      break;
    case kSnapNearest:
      // The corner order makes the path cross itself: two level sides joined by both diagonals, an
      // hourglass and not a square.
      shape.polylines.push_back(Closed({{x - s, y - s}, {x + s, y - s}, {x - s, y + s}, {x + s, y + s}}));
      break;
    default:
      break;
  }
  return shape;
}

FcColorRef SnapMarkerColor(int colorIndex, FcColorRef background) {
  // Entry 7 of the table is white, which would vanish on a bright background, so it alone follows
  // the background.
  if (colorIndex != 7) return ColorIndexRgb(colorIndex);
  return IsBrightColor(background) ? kBlackRgb : kWhiteRgb;
}

FcColorRef RubberBandColor(FcColorRef background) { return IsBrightColor(background) ? kBlackRgb : kWhiteRgb; }

FcColorRef ContrastCursorColor(FcColorRef cursor, FcColorRef background) {
  const int c = ColorLuminance(cursor);
  const int b = ColorLuminance(background);
  // Both comparisons are strict, so a luminance of exactly 128 on either side keeps the cursor's
  // own colour, although IsBrightColor counts 128 as bright.
  if (c < 128 && b < 128) return kWhiteRgb;
  if (c > 128 && b > 128) return kBlackRgb;
  return cursor;
}

std::array<FcDevicePoint, 4> CrossHairEnds(FcDevicePoint cursor, int arm, double angle) {
  // Opposite arms are neighbours: ends 0 and 1 form one line, ends 2 and 3 the line at right
  // angles to it.
  const double turns[4] = {angle, angle + kPi, angle + kHalfPi, angle - kHalfPi};
  std::array<FcDevicePoint, 4> ends;
  for (int i = 0; i < 4; ++i) {
    // The cast truncates, so 0.5 is added to round non-negative coordinates to the nearest unit.
    ends[i] = {static_cast<std::int32_t>(cursor.x + arm * std::cos(turns[i]) + 0.5),
               static_cast<std::int32_t>(cursor.y + arm * std::sin(turns[i]) + 0.5)};
  }
  return ends;
}

FcDevicePolyline BoxOutline(FcDevicePoint cursor, int c) {
  return Closed({{cursor.x - c, cursor.y - c},
                 {cursor.x - c, cursor.y + c},
                 {cursor.x + c, cursor.y + c},
                 {cursor.x + c, cursor.y - c}});
}

// With ortho, the end keeps only the larger of the two offsets from the anchor, measured along
// axes turned by angle; a tie goes to the vertical. At angle 0, anchor (0, 0) and cursor (3, 10)
// give (0, 10).
FcDevicePoint BandLineEnd(FcDevicePoint anchor, FcDevicePoint cursor, double angle, bool ortho) {
  if (!ortho) return cursor;
  // Unturned axes stay in integers, so the result shares a coordinate with the anchor exactly.
  if (angle == 0.0) {
    const bool vertical = std::abs(cursor.y - anchor.y) >= std::abs(cursor.x - anchor.x);
    return vertical ? FcDevicePoint{anchor.x, cursor.y} : FcDevicePoint{cursor.x, anchor.y};
  }
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // Both points turned by -angle about the device origin.
  const double ax = anchor.x * c + anchor.y * s;
  const double ay = -anchor.x * s + anchor.y * c;
  const double cx = cursor.x * c + cursor.y * s;
  const double cy = -cursor.x * s + cursor.y * c;
  const bool vertical = std::fabs(cy - ay) >= std::fabs(cx - ax);
  const double ex = vertical ? ax : cx;
  const double ey = vertical ? cy : ay;
  // Turns the chosen point back by +angle; the casts drop the fraction.
  return {static_cast<std::int32_t>(ex * c - ey * s), static_cast<std::int32_t>(ex * s + ey * c)};
}

FcRubberBand RubberBand(int style, FcDevicePoint anchor, FcDevicePoint cursor, int cursorKind, double angle,
                        bool ortho) {
  switch (style) {
    case 1:
      return {{anchor, BandLineEnd(anchor, cursor, angle, ortho)}, false};
    case 2:
      return {{anchor, BandLineEnd(anchor, cursor, angle, ortho)}, true};
    case 3:
      return {Rectangle(anchor, cursor), false};
    case 4:
      // Style 4 depends on the drag direction: a cursor left of the anchor, or level with it in x,
      // sets the flag.
      if (anchor.x >= cursor.x) return {Rectangle(anchor, cursor), true};
      if (cursorKind == 1 || cursorKind == 3) {
        // Only the two sides that meet at the anchor: anchor (10, 10) and cursor (30, 25) give
        // (10, 25), (10, 10), (30, 10).
        return {{{anchor.x, cursor.y}, anchor, {cursor.x, anchor.y}}, false};
      }
      return {Rectangle(anchor, cursor), false};
    case 5:
      return {Rectangle(anchor, cursor), true};
    default:
      return {};
  }
}
