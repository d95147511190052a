/*
 * Works out the UCS that fits a picked entity. UcsAlignedWith first filters by entity kind, then
 * AlignedByKind finds the class by casting and builds a frame of three world points from its
 * geometry, often using the pick to choose an end or a direction. There are three outcomes: the
 * entity defines no UCS, it does but the picked part gives no axes, or there is a usable frame.
 * Frames with an axis of no length are dropped at the end, so the helpers need not check for them.
 */
#include "commands/view/ucs_alignment.h"

#include <cmath>
#include <vector>

#include "core/arcs.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "database/entity.h"
#include "database/system_var.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/shapes/corner_entity.h"
#include "entities/curves/ellipse.h"
#include "entities/blocks/insert.h"
#include "entities/dimensions/leader.h"
#include "entities/shapes/line.h"
#include "entities/shapes/point_entity.h"
#include "entities/polylines/polyline.h"
#include "entities/blocks/raster_image.h"
#include "entities/curves/spline.h"
#include "entities/text/text.h"
#include "entities/curves/unbounded_line.h"

namespace {

// The defaults of UcsAlignment: not defined and no frame.
UcsAlignment Undefined() { return {}; }
// Defined but without axes. The caller tells the two apart: UcsAlignWithObject prints a message
// for an undefined result and stays silent for this one.
UcsAlignment NoFrame() { return {true, std::nullopt}; }

// A right-handed frame: the y point is the x point turned a quarter turn
// about the origin.
UcsAlignment RightHanded(const FcPoint2d& origin, const FcPoint2d& xPoint) {
  // With origin 1,1 and x point 4,1 the axis is 3,0 and the y point becomes 1,4. The y point is as
  // far from the origin as the x point, so if one axis has no length, neither has the other.
  const FcPoint2d axis = xPoint - origin;
  return {true, UcsFrame{origin, xPoint, origin + FcPoint2d{-axis.y, axis.x}}};
}

// The origin at whichever end lies nearer the pick, the x axis towards the
// other; a tie keeps the first end as origin.
UcsAlignment FromNearerEnd(const FcPoint2d& first, const FcPoint2d& second, const FcPoint2d& pick) {
  // A line from 0,0 to 10,0 picked at 8,0 gets its origin at 10,0 and its x point at 0,0; the y
  // point is then 10,-10, so y points down.
  if (DistanceBetween(second, pick) < DistanceBetween(first, pick)) return RightHanded(second, first);
  return RightHanded(first, second);
}

// The x axis towards whichever end lies nearer the pick.
const FcPoint2d& NearerOf(const FcPoint2d& first, const FcPoint2d& second, const FcPoint2d& pick) {
  // The result refers to one of the arguments. When those are temporaries it must be used up
  // within the same full expression, as the callers do.
  return DistanceBetween(second, pick) < DistanceBetween(first, pick) ? second : first;
}

UcsAlignment AlignedWithEllipse(const FcEllipse& ellipse, const FcPoint2d& pick) {
  double startParameter = 0.0;
  double endParameter = 0.0;
  ellipse.GetParams(startParameter, endParameter);
  // A full ellipse has no ends to choose from, so the pick gives the x direction. The tolerance
  // keeps a sweep that falls short of a full turn by rounding alone from counting as an arc.
  if (endParameter - startParameter >= kTwoPi - kTolerance) return RightHanded(ellipse.GetCenter(), pick);
  // The ends are fetched by angle; the parameters above serve only to measure the sweep.
  const FcPoint2d start = ellipse.GetPointAtAngle(ellipse.GetStartAngle());
  const FcPoint2d end = ellipse.GetPointAtAngle(ellipse.GetEndAngle());
  return RightHanded(ellipse.GetCenter(), NearerOf(start, end, pick));
}

// A spline read from a file may carry control points only; their ends are
// the curve's ends as well.
UcsAlignment AlignedWithSpline(const FcSPline& spline, const FcPoint2d& pick) {
  // Fit points are used only when there are at least two, enough to give two ends; otherwise the
  // control points stand in.
  const std::vector<FcPoint2d>& points =
      spline.GetFitPoints().size() >= 2 ? spline.GetFitPoints() : spline.GetControlPoints();
  if (points.size() < 2) return NoFrame();
  // A closed curve has no two separate ends, so the x axis runs from its first point towards the
  // pick.
  if (spline.IsClosed()) return RightHanded(points.front(), pick);
  return FromNearerEnd(points.front(), points.back(), pick);
}

UcsAlignment AlignedWithLeader(const FcLeader& leader, const FcPoint2d& pick, int segment) {
  const std::vector<FcPoint2d>& vertices = leader.GetVertices();
  if (vertices.size() < 2) return NoFrame();
  // With a non-zero path type the leader is treated as one curve from first to last vertex, and
  // the segment index plays no part.
  if (leader.GetPathType() != 0) return FromNearerEnd(vertices.front(), vertices.back(), pick);
  // Segment i joins vertices i and i + 1, so four vertices allow segments 0 to 2.
  if (segment < 0 || segment + 1 >= static_cast<int>(vertices.size())) return NoFrame();
  const auto index = static_cast<std::size_t>(segment);
  return RightHanded(vertices[index], vertices[index + 1]);
}

UcsAlignment AlignedWithPolyline(const FcPolyline& polyline, const FcPoint2d& pick, int segment) {
  // Tested before the segment, so such a polyline is undefined wherever it was picked.
  if (polyline.GetFlags() > kPolylineClosed) return Undefined();
  const int count = polyline.GetVertexCount();
  if (segment < 0 || segment >= count) return NoFrame();
  // The segment that starts at the last vertex exists only in a closed polyline, where it runs
  // back to vertex 0. With four vertices, segment 3 joins vertices 3 and 0 when closed and gives
  // no axes when open.
  const bool last = segment + 1 == count;
  if (last && !polyline.IsClosed()) return NoFrame();
  const PolylineVertex* from = polyline.GetVertex(segment);
  const FcPoint2d start = VertexPoint(*from);
  const FcPoint2d end = VertexPoint(*polyline.GetVertex(last ? 0 : segment + 1));
  if (IsStraightSegment(*from, end)) return RightHanded(start, end);
  FcPoint2d centre;
  // A bulged segment is handled like an arc entity: origin at the centre, x axis towards the end
  // nearer the pick. A zero result means no arc could be made from the chord and bulge.
  if (ArcFromChordBulge(start, from->bulge, end, centre, nullptr, nullptr) == 0) return NoFrame();
  return RightHanded(centre, NearerOf(start, end, pick));
}

UcsAlignment AlignedWithPoint(const FcPointEnt& point, const FcSystemVar& vars) {
  const FcPoint2d& origin = point.GetLocation();
  // Adding the current directions to the point moves the origin and keeps the axes, including a
  // left-handed pair, which RightHanded would turn round.
  return {true, UcsFrame{origin, origin + vars.GetUcsXDir(), origin + vars.GetUcsYDir()}};
}

UcsAlignment AlignedWithImage(const FcRasterImage& image) {
  const FcPoint2d& origin = image.GetInsertionPoint();
  // The image's own two vectors serve as axes, so their directions and handedness carry over
  // unchanged.
  return {true, UcsFrame{origin, origin + image.GetU(), origin + image.GetV()}};
}

// By the entity's kind; a kind whose class is not the expected one gives no
// axes rather than a wrong cast.
UcsAlignment AlignedByKind(const FcEntity& entity, const FcPoint2d& pick, int segment, const FcSystemVar& vars) {
  if (const auto* line = dynamic_cast<const FcLine*>(&entity))
    return FromNearerEnd(line->GetStartPoint(), line->GetEndPoint(), pick);
  if (const auto* point = dynamic_cast<const FcPointEnt*>(&entity)) return AlignedWithPoint(*point, vars);
  if (const auto* arc = dynamic_cast<const FcArc*>(&entity))
    return RightHanded(arc->GetCenter(), NearerOf(arc->GetStartPoint(), arc->GetEndPoint(), pick));
  // A circle has no ends, so the pick sets the x direction; a pick on the centre itself gives no
  // axis and is dropped by UcsAlignedWith.
  if (const auto* circle = dynamic_cast<const FcCircle*>(&entity)) return RightHanded(circle->GetCenter(), pick);
  if (const auto* ellipse = dynamic_cast<const FcEllipse*>(&entity)) return AlignedWithEllipse(*ellipse, pick);
  if (const auto* spline = dynamic_cast<const FcSPline*>(&entity)) return AlignedWithSpline(*spline, pick);
  if (const auto* text = dynamic_cast<const FcText*>(&entity)) return RightHanded(text->GetBox()[0], text->GetBox()[3]);
  if (const auto* corners = dynamic_cast<const FcCornerEntity*>(&entity)) {
    // A solid uses its edge from corner 0 to corner 1. Other corner entities use the line between
    // the middles of two opposite sides: corners 0,0 and 0,2, then 10,0 and 10,2, give origin 0,1
    // and x point 10,1.
    if (entity.GetKind() == kEntitySolid) return RightHanded(corners->GetCorner(0), corners->GetCorner(1));
    return RightHanded(MidPoint(corners->GetCorner(0), corners->GetCorner(1)),
                       MidPoint(corners->GetCorner(2), corners->GetCorner(3)));
  }
  if (const auto* insert = dynamic_cast<const FcInsert*>(&entity)) {
    const double rotation = insert->GetRotation();
    const FcPoint2d& origin = insert->GetInsertionPoint();
    // The rotation is in radians. A quarter turn puts the x point 100 units straight above the
    // insertion point; the distance just keeps the two points well apart.
    return RightHanded(origin, origin + 100.0 * FcPoint2d{std::cos(rotation), std::sin(rotation)});
  }
  if (const auto* ray = dynamic_cast<const FcUnboundedLine*>(&entity))
    return RightHanded(ray->GetBasePoint(), ray->GetBasePoint() + ray->GetDirection());
  if (const auto* leader = dynamic_cast<const FcLeader*>(&entity)) return AlignedWithLeader(*leader, pick, segment);
  if (const auto* polyline = dynamic_cast<const FcPolyline*>(&entity))
    return AlignedWithPolyline(*polyline, pick, segment);
  if (const auto* image = dynamic_cast<const FcRasterImage*>(&entity)) return AlignedWithImage(*image);
  return Undefined();
}

// Checked before any cast, because a cast also accepts derived classes whose kind is not meant to
// align. A newly supported kind needs an entry here as well as a branch in AlignedByKind.
bool IsAlignedKind(EntityKind kind) {
  switch (kind) {
    case kEntityLine:
    case kEntityPoint:
    case kEntityCircle:
    case kEntityEllipse:
    case kEntitySpline:
    case kEntityText:
    case kEntityAttributeDef:
    case kEntityAttribute:
    case kEntityArc:
    case kEntityTrace:
    case kEntitySolid:
    case kEntityInsert:
    case kEntityRay:
    case kEntityLeader:
    case kEntityPolyline:
    case kEntityImage:
      return true;
    default:
      return false;
  }
}

}  // namespace

UcsAlignment UcsAlignedWith(const FcEntity& entity, const FcPoint2d& pick, int segment, const FcSystemVar& vars) {
  if (!IsAlignedKind(entity.GetKind())) return Undefined();
  UcsAlignment alignment = AlignedByKind(entity, pick, segment, vars);
  // An undefined result and one without axes both pass through as they are.
  if (!alignment.frame) return alignment;
  const UcsFrame& frame = *alignment.frame;
  // Only the frame is cleared and defined stays set, so the entity still counts as one that can
  // give a UCS. The reference to the frame must not be used after the reset.
  if (IsSamePoint(frame.xPoint, frame.origin) || IsSamePoint(frame.yPoint, frame.origin)) alignment.frame.reset();
  return alignment;
}
