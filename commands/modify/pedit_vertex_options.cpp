/*
 * Carries out the options of vertex editing on the current vertex: walking, moving, inserting,
 * widths, bending a segment, and the straighten or break between the mark and the current vertex.
 * Vertices are stored in world coordinates while the prompts work in the user's system, so base
 * points are converted on the way out and answers on the way back. Options that change the
 * polyline refit it afterwards, and those that move, add or drop vertices also keep current_ and
 * the marker in step.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "commands/command_support.h"
#include "commands/modify/pedit_run.h"
#include "commands/modify/polyline_edits.h"
#include "core/arcs.h"
#include "core/matrix2d.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/entity_listing.h"
#include "entities/polylines/polyline.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

namespace {

FcPoint2d ToUcs(const FcGraph& graph, const FcPoint2d& world) {
  FcPoint2d point = world;
  TransformPoint(graph.GetSysVars().WorldToUcs, point);
  return point;
}

}  // namespace

// The direction is kept even when the walk finds nothing, and current_ changes only when a visible
// vertex is found. With five vertices, going forward from 4 leads to 0 on a closed polyline and
// stays at 4 on an open one.
void PEditRun::Walk(bool forward) {
  forward_ = forward;
  const int n = polyline_.GetVertexCount();
  const bool closed = polyline_.IsClosed();
  int index = current_;
  // One turn at most: a closed polyline may have no vertex in view.
  for (int tried = 0; tried < n; ++tried) {
    if (forward) {
      index = index + 1 < n ? index + 1 : (closed ? 0 : -1);
    } else {
      index = index < 0 ? n - 1 : (index > 0 ? index - 1 : (closed ? n - 1 : -1));
    }
    if (index < 0) return;
    if (!IsVisible(index)) continue;
    current_ = index;
    markers_.currentVertex = VertexPoint(*polyline_.GetVertex(index));
    return;
  }
}

// Also refuses when no vertex is current or the polyline has fewer than two. On a closed polyline
// the last vertex is followed by vertex 0.
int PEditRun::NextOfCurrent(const char* refusal) const {
  const int n = polyline_.GetVertexCount();
  if (current_ < 0 || current_ >= n || (current_ == n - 1 && !polyline_.IsClosed()) || n < 2) {
    PrintMessage(refusal);
    return -1;
  }
  return current_ + 1 < n ? current_ + 1 : 0;
}

bool PEditRun::AskPointFromCurrent(const char* prompt, FcPoint2d& world) const {
  const PolylineVertex* vertex = polyline_.GetVertex(current_);
  if (vertex == nullptr) return false;
  const FcPoint2d base = ToUcs(graph_, VertexPoint(*vertex));
  FcPoint2d answer;
  std::string text;
  SetKeywords("", 0);
  if (GetPoint(&base, prompt, answer, text) != FC_INPUT_OK) return false;
  world = UcsToWorldPoint(graph_, answer);
  return true;
}

std::string PEditRun::MoveVertex() {
  FcPoint2d world;
  if (!AskPointFromCurrent("New location for the vertex", world)) return {};
  // The prompt succeeded, so the current vertex exists and needs no second null check.
  PolylineVertex& vertex = *polyline_.GetVertex(current_);
  vertex.x = world.x;
  vertex.y = world.y;
  markers_.currentVertex = world;
  polyline_.Refit();
  return "New location for the vertex";
}

std::string PEditRun::InsertVertex() {
  FcPoint2d world;
  if (!AskPointFromCurrent("Location for new vertex", world)) return {};
  polyline_.InsertVertex(world, 0.0, 0.0, 0.0, current_);
  // The new vertex sits right after the old current one, so stepping the index makes it current.
  ++current_;
  markers_.currentVertex = world;
  polyline_.Refit();
  return "Insert vertex";
}

std::string PEditRun::VertexWidths() {
  const PolylineVertex* vertex = polyline_.GetVertex(current_);
  if (vertex == nullptr) return {};
  const FcPoint2d base = ToUcs(graph_, VertexPoint(*vertex));
  // Enter keeps the width offered in the brackets, and a cancel answers false so that no width is
  // set.
  const auto ask = [&](const char* prompt, double& width) {
    SetKeywords("", kInputRefuseNegative);
    std::string text;
    double answer = 0.0;
    const int status = GetDistance(&base, std::string(prompt) + "<" + FormatDrawingDistance(width, &graph_) + ">",
                                   answer, text);
    if (status == FC_INPUT_OK) width = answer;
    return status == FC_INPUT_OK || status == FC_INPUT_NONE;
  };
  double start = vertex->startWidth;
  if (!ask("Enter new starting width", start)) return {};
  // The new starting width is offered as the ending one: for a vertex going from 1 to 3, typing 2
  // and then Enter gives 2 at both ends.
  double end = start;
  if (!ask("Enter new ending width", end)) return {};
  polyline_.SetVertexWidths(current_, start, end);
  polyline_.Refit();
  return "Taper";
}

std::string PEditRun::BendSegment(bool bySweep) {
  const int next =
      NextOfCurrent(bySweep ? "Can't set the angle of the vertex!" : "Can't set the direction of the vertex!");
  if (next < 0) return {};
  const FcPoint2d start = VertexPoint(*polyline_.GetVertex(current_));
  const FcPoint2d end = VertexPoint(*polyline_.GetVertex(next));
  const FcPoint2d base = ToUcs(graph_, start);
  double angle = 0.0;
  std::string text;
  SetKeywords("", 0);
  const int status = bySweep ? GetAngle(&base, "Sweep angle for the vertex", angle, text)
                             : GetAbsoluteAngle(&base, "New direction for the vertex", angle, text);
  if (status != FC_INPUT_OK) return {};
  // The prompt answers every angle as a counter-clockwise one; a typed
  // negative sweep is meant clockwise.
  const std::size_t typed = text.find_first_not_of(" \t");
  // A typed -90 arrives as 270 degrees and becomes -90 again by taking off a full turn. The arc is
  // then built for 90 degrees and its bulge of about 0.414 negated.
  if (bySweep && typed != std::string::npos && text[typed] == '-' && angle > 0.0) angle -= kTwoPi;
  double bulge = 0.0;
  if (bySweep) {
    // The construction gives counter-clockwise arcs; a negative sweep runs
    // the other way.
    if (ArcFromChordAngle(start, end, std::fabs(angle), nullptr, nullptr, &bulge) == 0) return {};
    if (angle < 0.0) bulge = -bulge;
  } else if (ArcFromStartDirectionEnd(start, angle + graph_.GetSysVars().UcsAngle, end, nullptr, nullptr, &bulge) ==
             0) {
    return {};
  }
  polyline_.SetVertexBulge(current_, bulge);
  polyline_.Refit();
  return bySweep ? "Angle of vertex" : "Direction of vertex";
}

std::string PEditRun::Go(FcEntSetsUndoItem& step) {
  mode_ = Mode::kVertex;
  markers_.markedShown = 0;
  // The mark may lie on either side of the current vertex, while the edits below take the lower
  // index first.
  const int low = std::min(mark_, current_);
  const int high = std::max(mark_, current_);
  if (marked_ == Marked::kStraighten) {
    if (low == high) return {};
    StraightenBetween(polyline_, low, high);
    // The vertices between are gone, so the upper one now follows low: with the mark at 2 and the
    // current vertex at 6, current_ becomes 3.
    if (current_ == high) current_ = low + 1;
    polyline_.Refit();
    return "Straighten";
  }
  std::unique_ptr<FcPolyline> piece;
  if (!BreakBetween(polyline_, low, high, piece)) {
    PrintMessage("Invalid!");
    return {};
  }
  // The upper vertex may have gone to the split-off piece, so the lower one becomes current.
  current_ = low;
  markers_.currentVertex = VertexPoint(*polyline_.GetVertex(low));
  polyline_.Refit();
  if (piece != nullptr) {
    piece->Refit();
    // Ownership passes to the drawing here; the pointer is then only used for recording and
    // drawing.
    FcPolyline* added = piece.release();
    graph_.AddEntityKeepLayer(added);
    step.Record(kUndoCreated, added);
    RecordCreatedInRun(added);
    graph_.DrawEntity(added);
  }
  return "Break";
}
