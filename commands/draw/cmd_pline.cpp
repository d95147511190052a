/*
 * Draws a polyline point by point, with widths, arcs, fixed lengths and undo, and adds it to the
 * drawing as one entity at the end. CmdPline sets up a PlineRun, which owns the unfinished
 * polyline and is shared by the line mode here and by PlineArcMode. Vertices are kept in world
 * coordinates, while prompts take their base point in the UCS, so the run holds its last point in
 * both. Whatever changes the last vertex must call FollowLastVertex, or the next prompt and the
 * preview start from the wrong place.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "commands/command_support.h"
#include "commands/draw/curve_prompts.h"
#include "commands/draw/draw_commands.h"
#include "commands/draw/pline_state.h"
#include "commands/undo_section.h"
#include "core/arcs.h"
#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "core/point_ops.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "entities/entity_listing.h"
#include "shell/input_request.h"

namespace {

FcPoint2d WorldToUcsPoint(const FcGraph& graph, const FcPoint2d& world) {
  FcPoint2d point = world;
  TransformPoint(graph.GetSysVars().WorldToUcs, point);
  return point;
}

// Asks one width; false when it is not answered.
bool AskWidth(PlineRun& run, const char* prompt, double& width, bool half) {
  // Widths are stored whole even when asked by halves: a width of 4 is offered as 2, and an answer
  // of 3 stores 6. An empty answer keeps the width as it is.
  double value = 0.0;
  std::string text;
  const int status =
      GetDistance(&run.lastUcs, WithDistanceDefault(run.graph, prompt, half ? width / 2.0 : width), value, text);
  if (status == FC_INPUT_NONE) return true;
  if (status != FC_INPUT_OK) return false;
  width = half ? 2.0 * value : value;
  return true;
}

// The direction of the last segment at its end, for an arc that goes on
// from it; the drawing's last direction when there is no segment.
double DirectionAtLastVertex(const PlineRun& run) {
  const int n = run.polyline->GetVertexCount();
  if (n < 2) return run.graph.GetSysVars().lastPlineDirection;
  // A segment's bulge is held by the vertex it starts from, so the last segment is described by
  // the vertex before the last.
  const PolylineVertex& before = *run.polyline->GetVertex(n - 2);
  const FcPoint2d from{before.x, before.y};
  double direction = !IsStraightSegment(before, run.last) ? PlineArcEndDirection(from, run.last, before.bulge)
                                                          : NormalAngleAbout(from, run.last);
  NormalizeAngle(direction);
  SetLastPlineDirection(run.graph, direction);
  return direction;
}

// The line mode: the loop of the command until an answer ends it.
void PlineLineMode(PlineRun& run) {
  bool lengthPending = false;
  double length = 0.0;
  for (;;) {
    // A width that shows on screen is worth the wide preview.
    run.HandOver(run.startWidth != 0.0 || run.endWidth != 0.0);
    SetKeywords("Arc Close Halfwidth Length Undo Width", 0);
    FcPoint2d ucsPoint;
    std::string text;
    const int status =
        GetPoint(&run.lastUcs, "Specify next point or [Arc/Close/Halfwidth/Length/Undo/Width]", ucsPoint, text);
    run.band.fixedLength = false;
    if (status == FC_INPUT_OK) {
      FcPoint2d point = UcsToWorldPoint(run.graph, ucsPoint);
      // After Length the pick gives only the direction: with length 5 from 0,0, a pick at 30,40
      // puts the vertex at 3,4.
      if (lengthPending) point = PointAtPolar(run.last, length, AngleFromTo(run.last, point));
      lengthPending = false;
      // The segment just finished took its widths from the vertex before; the next one starts at
      // the width where it ended, so a taper from 2 to 5 goes on at 5.
      run.startWidth = run.endWidth;
      run.polyline->AppendVertex(point, run.endWidth, run.endWidth, 0.0);
      run.FollowLastVertex();
    } else if (status != FC_INPUT_KEYWORD) {
      return;
    } else if (text == "Halfwidth" || text == "Width") {
      if (!PromptPlineWidths(run, text == "Halfwidth")) return;
      // The last vertex already exists, and it carries the widths of the segment about to be
      // drawn.
      run.polyline->SetVertexWidths(run.polyline->GetVertexCount() - 1, run.startWidth, run.endWidth);
    } else if (text == "Undo") {
      run.UndoLastVertex();
    } else if (text == "Close") {
      if (run.polyline->GetVertexCount() > 2) {
        run.polyline->SetClosed(true);
        return;
      }
      PrintMessage("Can't close the polyline!");
    } else if (text == "Length") {
      if (GetDistance(&run.lastUcs, "Input segment length", length, text) != FC_INPUT_OK) return;
      lengthPending = true;
      run.band.segmentLength = length;
      run.band.fixedLength = true;
    } else if (text == "Arc") {
      // Only kStatusDone leads back to the line mode; another result ends the command.
      if (PlineArcMode(run, DirectionAtLastVertex(run)) != kStatusDone) return;
      run.FollowLastVertex();
    }
    // LASTPOINT follows the last vertex rather than the last pick, which differ after Undo or a
    // fixed length.
    run.graph.GetSysVars().SetLastPoint(run.lastUcs);
  }
}

}  // namespace

// Needs at least one vertex, which CmdPline appends first and UndoLastVertex never removes.
void PlineRun::FollowLastVertex() {
  const PolylineVertex& v = *polyline->GetVertex(polyline->GetVertexCount() - 1);
  last = {v.x, v.y};
  lastUcs = WorldToUcsPoint(graph, last);
  band.start = last;
}

bool PlineRun::UndoLastVertex() {
  const int n = polyline->GetVertexCount();
  if (n < 2) {
    PrintMessage("All inputed points have been deleted!");
    return false;
  }
  polyline->RemoveVertex(n - 1);
  // The vertex that is now last may still hold the bulge of the removed segment, which would bend
  // the next straight one.
  polyline->SetVertexBulge(n - 2, 0.0);
  const PolylineVertex& vertex = *polyline->GetVertex(n - 2);
  startWidth = vertex.startWidth;
  endWidth = vertex.endWidth;
  FollowLastVertex();
  return true;
}

void PlineRun::HandOver(bool withBand) {
  band.startHalfWidth = startWidth / 2.0;
  band.endHalfWidth = endWidth / 2.0;
  if (withBand) SetDragObject(&band);
  // Only a plain pointer is handed over; the run remains the owner, so the pointer must be cleared
  // before the polyline is given away or destroyed.
  SetTempEntity(polyline.get());
}

void PlineRun::AppendArc(const FcPoint2d& end, double bulge) {
  polyline->SetVertexBulge(polyline->GetVertexCount() - 1, bulge);
  // Saved because FollowLastVertex moves last on to the new end, while the end direction needs
  // both ends of the arc.
  const FcPoint2d start = last;
  startWidth = endWidth;
  polyline->AppendVertex(end, endWidth, endWidth, 0.0);
  FollowLastVertex();
  band.tangentAngle = PlineArcEndDirection(start, end, bulge);
  SetLastPlineDirection(graph, band.tangentAngle);
  graph.GetSysVars().SetLastPoint(lastUcs);
}

bool PromptPlineWidths(PlineRun& run, bool half) {
  if (!AskWidth(run, half ? "Input start half width" : "Input start width", run.startWidth, half)) return false;
  // The end prompt offers the start width just given, so an empty answer there makes an even
  // width.
  run.endWidth = run.startWidth;
  return AskWidth(run, half ? "Input end half width" : "Input end width", run.endWidth, half);
}

// The tangent is the radius direction at the end, turned a quarter left for a positive bulge and
// right otherwise. From 0,0 to 2,0 with bulge 1 the centre is 1,0, the radius points at angle 0
// and the arc arrives heading straight up. Without an arc the answer is 0.
double PlineArcEndDirection(const FcPoint2d& start, const FcPoint2d& end, double bulge) {
  FcPoint2d centre;
  if (ArcFromChordBulge(start, bulge, end, centre, nullptr, nullptr) == 0) return 0.0;
  double direction = AngleFromTo(centre, end) + (bulge > 0.0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0);
  NormalizeAngle(direction);
  return direction;
}

void SetLastPlineDirection(FcGraph& graph, double angle) {
  NormalizeAngle(angle);
  graph.GetSysVars().lastPlineDirection = angle;
}

int CmdPline() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcUndoSection section(*graph, "PLine", FcUndoSection::Steps::kWholeRun);
  FcPoint2d ucsStart;
  std::string text;
  if (GetPoint(nullptr, "Specify start point", ucsStart, text) != FC_INPUT_OK) return kStatusDone;
  const double width = graph->GetSysVars().plinewid;
  PrintMessage("Current pline width " + FormatDrawingDistance(width, graph));
  PlineRun run{*graph, std::unique_ptr<FcPolyline>(NewEntityOrReport<FcPolyline>())};
  if (run.polyline == nullptr) return kStatusDone;
  run.startWidth = run.endWidth = width;
  run.polyline->AppendVertex(UcsToWorldPoint(*graph, ucsStart), width, width, 0.0);
  run.band = FcDragPLine::From(FcDragPLine::kLine, {}, width / 2.0, width / 2.0);
  run.FollowLastVertex();
  // However the line mode ends, the segments drawn so far are kept.
  PlineLineMode(run);
  SetTempEntity(nullptr);
  // Comes before the vertex check, so a width changed in a run that draws nothing is still the
  // next default.
  if (run.endWidth >= 0.0) graph->GetSysVars().SetPLineWid(run.endWidth);
  // A single point makes no polyline; the run deletes it on return.
  if (run.polyline->GetVertexCount() < 2) return kStatusDone;
  section.AddCreated(run.polyline.release());
  return kStatusDone;
}
