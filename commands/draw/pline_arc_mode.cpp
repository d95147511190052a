/*
 * Runs the arc mode of the polyline command, adding arc segments to the polyline held in PlineRun
 * until the user goes back to lines or ends. Each option works out an end point and a bulge from
 * the last vertex and hands them to AppendArc; when no arc fits, nothing is added. The band in
 * PlineRun is shared state: its kind, tangent angle and second point steer both the dragged
 * preview and how the main loop reads the next point. Changes to it are therefore made before
 * HandOver and the prompt. Prompts work in UCS coordinates, the arc constructions in world
 * coordinates.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "commands/command_support.h"
#include "commands/draw/pline_state.h"
#include "core/arcs.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "shell/input_request.h"

namespace {

// For the Angle and Radius values of the main loop. The sweep and chord length prompts inside the
// helpers refuse only empty and zero, so a negative value passes there.
constexpr std::int32_t kPositiveOnly = kInputRefuseEmpty | kInputRefuseZero | kInputRefuseNegative;

// A direction as the user gives it, in the current UCS and from ANGBASE,
// turned into the world direction the arc constructions work with.
int GetWorldDirection(PlineRun& run, const char* prompt, double& angle) {
  std::string text;
  const int status = GetAbsoluteAngle(&run.lastUcs, prompt, angle, text);
  if (status == FC_INPUT_OK) run.graph.AngleToUcs(angle);
  return status;
}

// The bulge of the arc about centre that sweeps the angle counter-clockwise
// from the last vertex, and its end.
void ArcBySweepAbout(PlineRun& run, const FcPoint2d& centre, double sweep) {
  // The end is the last vertex turned about the centre: with centre (0,0), last vertex (5,0) and a
  // sweep of pi/2 it is (0,5).
  const double radius = DistanceBetween(run.last, centre);
  FcPoint2d end = PointAtPolar(centre, radius, AngleFromTo(centre, run.last) + sweep);
  double bulge = 0.0;
  if (ArcFromStartCenterEnd(run.last, centre, end, &bulge, nullptr) != 0) run.AppendArc(end, bulge);
}

// Radius given: an end point, or an included angle and a chord direction.
void PlineArcByRadius(PlineRun& run, double radius) {
  run.band.kind = FcDragPLine::kRadiusArc;
  run.band.radius = radius;
  run.HandOver(true);
  SetKeywords("Angle", 0);
  FcPoint2d ucsPoint;
  std::string text;
  const int status = GetPoint(&run.lastUcs, "Input endpoint or [Angle]", ucsPoint, text);
  if (status == FC_INPUT_OK) {
    const FcPoint2d end = UcsToWorldPoint(run.graph, ucsPoint);
    double bulge = 0.0;
    if (ArcFromChordRadius(run.last, end, radius, nullptr, &bulge) != 0) run.AppendArc(end, bulge);
    return;
  }
  if (status != FC_INPUT_KEYWORD) return;
  double sweep = 0.0;
  double chord = 0.0;
  // Angle is the only keyword set above, so the text needs no test.
  SetKeywords("", kInputRefuseEmpty | kInputRefuseZero);
  if (GetAngle(&run.lastUcs, "Input sweep angle", sweep, text) != FC_INPUT_OK) return;
  run.band.kind = FcDragPLine::kRadiusAngleArc;
  // The sweep goes into the band before the chord direction is asked, so the preview can use it.
  run.band.includedAngle = sweep;
  run.HandOver(true);
  if (GetWorldDirection(run, "Input chord direction", chord) != FC_INPUT_OK) return;
  FcPoint2d end;
  double bulge = 0.0;
  if (ArcFromStartRadiusAngle(run.last, radius, sweep, chord, &end, nullptr, &bulge) != 0) run.AppendArc(end, bulge);
}

// Included angle given: an end point, or the centre.
void PlineArcBySweep(PlineRun& run, double sweep) {
  run.band.kind = FcDragPLine::kAngleArc;
  run.band.includedAngle = sweep;
  run.HandOver(true);
  SetKeywords("Center", 0);
  FcPoint2d ucsPoint;
  std::string text;
  const int status = GetPoint(&run.lastUcs, "Input endpoint or [Center]", ucsPoint, text);
  if (status == FC_INPUT_OK) {
    const FcPoint2d end = UcsToWorldPoint(run.graph, ucsPoint);
    double bulge = 0.0;
    if (ArcFromChordAngle(run.last, end, sweep, nullptr, nullptr, &bulge) != 0) run.AppendArc(end, bulge);
    return;
  }
  if (status != FC_INPUT_KEYWORD) return;
  // From here the cursor stands for the centre instead of the end point, so the band changes kind
  // and is handed over again.
  run.band.kind = FcDragPLine::kAngleAboutCursor;
  run.HandOver(true);
  if (GetPoint(&run.lastUcs, "Input Center point", ucsPoint, text) != FC_INPUT_OK) return;
  ArcBySweepAbout(run, UcsToWorldPoint(run.graph, ucsPoint), sweep);
}

// Centre given: an end on the ray to a point, a sweep, or a chord length.
void PlineArcByCenter(PlineRun& run, const FcPoint2d& centre, const FcPoint2d& centreUcs) {
  run.band.kind = FcDragPLine::kCentreArc;
  run.band.second = centre;
  run.HandOver(true);
  SetKeywords("Angle Length", 0);
  FcPoint2d ucsPoint;
  std::string text;
  const int status = GetPoint(&centreUcs, "Input endpoint or [Angle/Length]", ucsPoint, text);
  if (status == FC_INPUT_OK) {
    FcPoint2d end = UcsToWorldPoint(run.graph, ucsPoint);
    double bulge = 0.0;
    if (ArcFromStartCenterEnd(run.last, centre, end, &bulge, nullptr) != 0) run.AppendArc(end, bulge);
    return;
  }
  if (status != FC_INPUT_KEYWORD) return;
  if (text == "Angle") {
    run.band.kind = FcDragPLine::kCentreAngleArc;
    run.HandOver(true);
    SetKeywords("", kInputRefuseEmpty | kInputRefuseZero);
    double sweep = 0.0;
    if (GetAngle(&centreUcs, "Input sweep Angle", sweep, text) == FC_INPUT_OK) ArcBySweepAbout(run, centre, sweep);
    return;
  }
  run.band.kind = FcDragPLine::kCentreChordArc;
  run.HandOver(true);
  SetKeywords("", kInputRefuseEmpty | kInputRefuseZero);
  double chord = 0.0;
  if (GetDistance(&run.lastUcs, "Input chord length", chord, text) != FC_INPUT_OK) return;
  const double half = chord / 2.0;
  const double radius = DistanceBetween(run.last, centre);
  // A chord longer than the diameter fits no arc and would take the square root and acos below out
  // of range; a zero chord would divide by zero.
  if (std::fabs(half) > radius || half == 0.0) return;
  // Bulge is the arc's height over half its chord. For radius 5 and chord 6, half is 3 and the
  // root is 4, so the bulge is (5 - 4) / 3 = 1/3. A negative chord makes it negative, which is a
  // clockwise arc.
  const double bulge = (radius - std::sqrt(radius * radius - half * half)) / half;
  // Adding pi points from the last vertex to the centre, and acos turns that onto the chord. With
  // centre (0,0), last vertex (5,0) and chord 6, the direction is pi - 0.927 = 2.214 and the end
  // is (1.4, 4.8), again 5 from the centre.
  const double direction = NormalAngleAbout(centre, run.last) + std::numbers::pi - std::acos(half / radius);
  run.AppendArc(PointAtPolar(run.last, chord, direction), bulge);
}

// Undo in arc mode: false when the segment now ending at the last vertex
// is straight, or there is none, which goes back to line mode.
bool UndoArcVertex(PlineRun& run) {
  // When no vertex could be taken back, arc mode goes on unchanged.
  if (!run.UndoLastVertex()) return true;
  const int n = run.polyline->GetVertexCount();
  if (n < 2) return false;
  // A segment's bulge is kept at its start vertex, so the one now ending at the last vertex is
  // read from n - 2.
  const PolylineVertex& before = *run.polyline->GetVertex(n - 2);
  if (IsStraightSegment(before, run.last)) return false;
  // The next tangent arc must leave along the end of the arc that is now last, not of the one
  // removed.
  run.band.tangentAngle = PlineArcEndDirection({before.x, before.y}, run.last, before.bulge);
  return true;
}

}  // namespace

// The direction is the world angle at which the first tangent arc leaves the last vertex. Answers
// kStatusDone to go back to line mode and kPlineEnds when the whole polyline is finished.
int PlineArcMode(PlineRun& run, double direction) {
  run.band.kind = FcDragPLine::kTangentArc;
  run.band.tangentAngle = direction;
  for (;;) {
    run.HandOver(true);
    SetKeywords("Angle CEnter CLose Direction Halfwidth Line Radius SecondPt Undo Width", 0);
    FcPoint2d ucsPoint;
    std::string text;
    const int status = GetPoint(
        &run.lastUcs, "Input endpoint or [Angle/CEnter/CLose/Direction/Halfwidth/Line/Radius/SecondPt/Undo/Width]",
        ucsPoint, text);
    if (status == FC_INPUT_OK) {
      const FcPoint2d end = UcsToWorldPoint(run.graph, ucsPoint);
      double bulge = 0.0;
      int made = 0;
      if (run.band.kind == FcDragPLine::kRadiusArc) {
        made = ArcFromChordRadius(run.last, end, run.band.radius, nullptr, &bulge);
      } else if (run.band.kind == FcDragPLine::kThreePointArc) {
        FcPoint2d centre;
        made = CircleThrough3Points(run.last, run.band.second, end, centre, nullptr, &bulge) ? 1 : 0;
      } else {
        made = ArcFromStartDirectionEnd(run.last, run.band.tangentAngle, end, nullptr, nullptr, &bulge);
      }
      // Whether or not an arc was made, a one-time choice such as the second point is used up and
      // the next arc is tangent again.
      if (made != 0) run.AppendArc(end, bulge);
      run.band.kind = FcDragPLine::kTangentArc;
      continue;
    }
    // Enter or a cancel ends the polyline, not just arc mode.
    if (status != FC_INPUT_KEYWORD) return kPlineEnds;
    if (text == "Line") return kStatusDone;
    if (text == "Angle" || text == "Radius") {
      // The value prompt below writes into text as well, so the choice is kept first.
      const bool sweep = text == "Angle";
      SetKeywords("", kPositiveOnly);
      double value = 0.0;
      const int answer = sweep ? GetAngle(&run.lastUcs, "Input sweep angle", value, text)
                               : GetDistance(&run.lastUcs, "Input radius", value, text);
      if (answer == FC_INPUT_OK && sweep) PlineArcBySweep(run, value);
      if (answer == FC_INPUT_OK && !sweep) PlineArcByRadius(run, value);
      run.band.kind = FcDragPLine::kTangentArc;
    } else if (text == "CEnter") {
      SetKeywords("", kInputRefuseEmpty);
      FcPoint2d centreUcs;
      if (GetPoint(&run.lastUcs, "Input center point", centreUcs, text) != FC_INPUT_OK) continue;
      // A centre on the last vertex would leave a circle of no radius.
      if (DistanceBetween(centreUcs, run.lastUcs) <= 1e-11) {
        PrintMessage("Invalid center point!");
        continue;
      }
      PlineArcByCenter(run, UcsToWorldPoint(run.graph, centreUcs), centreUcs);
      run.band.kind = FcDragPLine::kTangentArc;
    } else if (text == "CLose") {
      const PolylineVertex& first = *run.polyline->GetVertex(0);
      double bulge = 0.0;
      if (ArcFromStartDirectionEnd(run.last, run.band.tangentAngle, {first.x, first.y}, nullptr, nullptr, &bulge) != 0) {
        // The closing segment starts at the last vertex, so its bulge belongs there. If no arc
        // fits, the polyline is closed all the same and that vertex keeps its bulge.
        run.polyline->SetVertexBulge(run.polyline->GetVertexCount() - 1, bulge);
      }
      run.polyline->SetClosed(true);
      return kPlineEnds;
    } else if (text == "Direction") {
      double angle = 0.0;
      if (GetWorldDirection(run, "Input direction", angle) == FC_INPUT_OK) run.band.tangentAngle = angle;
    } else if (text == "Halfwidth" || text == "Width") {
      if (!PromptPlineWidths(run, text == "Halfwidth")) return kPlineEnds;
      // The widths go to the last vertex because the next segment starts there.
      run.polyline->SetVertexWidths(run.polyline->GetVertexCount() - 1, run.startWidth, run.endWidth);
    } else if (text == "SecondPt") {
      SetKeywords("", kInputRefuseEmpty);
      if (GetPoint(&run.lastUcs, "Input second point", ucsPoint, text) == FC_INPUT_OK) {
        // Only stored here: the end point answered on the next pass of the loop completes the arc
        // through it.
        run.band.second = UcsToWorldPoint(run.graph, ucsPoint);
        run.band.kind = FcDragPLine::kThreePointArc;
      }
    } else if (text == "Undo") {
      // The last segment is now straight or gone, so there is no arc to continue and line mode
      // takes over.
      if (!UndoArcVertex(run)) return kStatusDone;
      run.band.kind = FcDragPLine::kTangentArc;
    }
  }
}
