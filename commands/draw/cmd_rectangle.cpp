/*
 * Draws a rectangle as one closed polyline, with corners left square, chamfered or filleted.
 * Options at the first prompt change a local copy of the settings, which is written back after
 * each option, and the prompt then returns. The outline is worked out in the UCS, so its sides
 * follow the UCS axes, and is converted to world vertex by vertex as the polyline is filled.
 */
#include <cmath>
#include <string>
#include <vector>

#include "commands/command_support.h"
#include "commands/draw/curve_prompts.h"
#include "commands/draw/draw_commands.h"
#include "commands/draw/draw_settings.h"
#include "commands/undo_section.h"
#include "core/arcs.h"
#include "core/point_ops.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "display/drag_rectangle.h"
#include "entities/entity_listing.h"
#include "entities/polylines/polyline.h"
#include "shell/input_request.h"

namespace {

// kKept is apart from kValue because the chamfer option must know whether a new distance was
// really given; kNone ends the command.
enum class Answer { kValue, kKept, kNone };

// One distance with its default: a value replaces it, Enter keeps it.
Answer AskDistance(const FcPoint2d* base, const std::string& prompt, double& value, std::int32_t flags) {
  SetKeywords("", flags);
  double answer = 0.0;
  std::string text;
  const int status = GetDistance(base, prompt, answer, text);
  // On every other status the caller's value stays as it was, so Enter keeps the default.
  if (status == FC_INPUT_OK) value = answer;
  if (status == FC_INPUT_OK) return Answer::kValue;
  return status == FC_INPUT_NONE ? Answer::kKept : Answer::kNone;
}

// filletStart marks a vertex whose segment to the next vertex is an arc.
struct RectangleVertex {
  FcPoint2d point;  // UCS
  bool filletStart;
};

// The outline from the first corner along its y edge first; corners cut
// or rounded when the mode asks and they fit.
std::vector<RectangleVertex> Outline(const DrawCommandSettings& s, const FcPoint2d& a, const FcPoint2d& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  // The signs turn the corner offsets from a towards b, whichever way the second corner lies.
  const double sx = dx < 0.0 ? -1.0 : 1.0;
  const double sy = dy < 0.0 ? -1.0 : 1.0;
  double before = 0.0;
  double after = 0.0;
  // The test is strict, so some straight side must remain between two cuts. With a fillet radius
  // of 5, a side of 10 fails 10 > 10 and the corners stay square.
  if (s.rectangleMode == 1 && std::fabs(dx) > s.chamfer1 + s.chamfer2 && std::fabs(dy) > s.chamfer1 + s.chamfer2) {
    before = s.chamfer1;
    after = s.chamfer2;
  } else if (s.rectangleMode == 2 && std::fabs(dx) > 2 * s.filletRadius && std::fabs(dy) > 2 * s.filletRadius) {
    before = after = s.filletRadius;
  }
  if (before == 0.0 && after == 0.0) return {{a, false}, {{a.x, b.y}, false}, {b, false}, {{b.x, a.y}, false}};
  const bool fillet = s.rectangleMode == 2;
  // Each corner becomes two vertices, one the before distance short of it and one the after
  // distance past it. From (0,0) to (10,6) with a fillet of 1 the list starts (0,1), (0,5), (1,6),
  // (9,6), and the arcs start at (0,5), (9,6), (10,1) and (1,0).
  return {{{a.x, a.y + sy * after}, false},  {{a.x, b.y - sy * before}, fillet}, {{a.x + sx * after, b.y}, false},
          {{b.x - sx * before, b.y}, fillet}, {{b.x, b.y - sy * after}, false},  {{b.x, a.y + sy * before}, fillet},
          {{b.x - sx * after, a.y}, false},  {{a.x + sx * before, a.y}, fillet}};
}

}  // namespace

int CmdRectangle() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcUndoSection section(*graph, "Rectangle", FcUndoSection::Steps::kWholeRun);
  DrawCommandSettings settings = GetDrawCommandSettings();
  double width = graph->GetSysVars().plinewid;
  if (settings.rectangleMode == 1) {
    PrintMessage("Current rectangle mode: chamfer = " + FormatDrawingDistance(settings.chamfer1, graph) + " x " +
                 FormatDrawingDistance(settings.chamfer2, graph));
  } else if (settings.rectangleMode == 2) {
    PrintMessage("Current rectangle mode: fillet = " + FormatDrawingDistance(settings.filletRadius, graph));
  }
  FcPoint2d first;
  std::string text;
  for (;;) {
    SetKeywords("Chamfer Fillet Width", 0);
    const int status = GetPoint(nullptr, "Specify first corner point or [Chamfer/Fillet/Width]", first, text);
    if (status == FC_INPUT_OK) break;
    if (status != FC_INPUT_KEYWORD) return kStatusDone;
    bool answered = true;
    if (text == "Chamfer") {
      settings.rectangleMode = 1;
      const Answer first =
          AskDistance(nullptr, WithDistanceDefault(*graph, "Specify the first chamfer distance", settings.chamfer1),
                      settings.chamfer1, kInputRefuseZero);
      // A new first distance becomes the default of the second, so Enter there gives equal cuts.
      // Enter at the first prompt leaves the second its own default.
      if (first == Answer::kValue) settings.chamfer2 = settings.chamfer1;
      answered =
          first != Answer::kNone &&
          AskDistance(nullptr, WithDistanceDefault(*graph, "Specify the second chamfer distance", settings.chamfer2),
                      settings.chamfer2, kInputRefuseZero) != Answer::kNone;
    } else if (text == "Fillet") {
      settings.rectangleMode = 2;
      answered = AskDistance(nullptr, WithDistanceDefault(*graph, "Specify the fillet radius", settings.filletRadius),
                             settings.filletRadius, kInputRefuseZero) != Answer::kNone;
    } else {
      answered = AskDistance(nullptr, WithDistanceDefault(*graph, "Specify line width of rectangle ", width), width,
                             0) != Answer::kNone;
      if (answered && width >= 0.0) graph->GetSysVars().SetPLineWid(width);
    }
    // Stored before the answer is checked, so a mode once chosen stays even when its distance
    // prompt ends the command.
    SetDrawCommandSettings(settings);
    if (!answered) return kStatusDone;
  }
  FcDragRectangle band = FcDragRectangle::FromCorner(first);
  band.corner = settings.rectangleMode;
  if (settings.rectangleMode == 1) {
    band.chamfer1 = settings.chamfer1;
    band.chamfer2 = settings.chamfer2;
  } else if (settings.rectangleMode == 2) {
    band.filletRadius = settings.filletRadius;
  }
  SetDragObject(&band);
  SetKeywords("Dimensions", 0);
  FcPoint2d other;
  const int status = GetPoint(&first, "Specify other corner point or [Dimensions]", other, text);
  if (status == FC_INPUT_KEYWORD) {
    // The second prompt is skipped when the first ends the command. A length already given is
    // still stored below.
    if (AskDistance(&first, WithDistanceDefault(*graph, "Specify length for rectangles ", settings.rectangleLength),
                    settings.rectangleLength, 0) == Answer::kNone ||
        AskDistance(&first, WithDistanceDefault(*graph, "Specify width for rectangles ", settings.rectangleWidth),
                    settings.rectangleWidth, 0) == Answer::kNone) {
      SetDrawCommandSettings(settings);
      return kStatusDone;
    }
    SetDrawCommandSettings(settings);
    // Length runs along the UCS x axis and width along y: from (2,3), 10 and 4 give (12,7).
    other = {first.x + settings.rectangleLength, first.y + settings.rectangleWidth};
  } else if (status != FC_INPUT_OK) {
    return kStatusDone;
  }
  const std::vector<RectangleVertex> outline = Outline(settings, first, other);
  section.AddNew<FcPolyline>([&](FcPolyline& polyline) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const FcPoint2d start = UcsToWorldPoint(*graph, outline[i].point);
      double bulge = 0.0;
      if (outline[i].filletStart) {
        const FcPoint2d end = UcsToWorldPoint(*graph, outline[(i + 1) % outline.size()].point);
        const FcPoint2d before = UcsToWorldPoint(*graph, outline[i > 0 ? i - 1 : outline.size() - 1].point);
        // The arc leaves in the direction of the side before it and ends at the next vertex; only
        // its bulge is wanted. A square corner gives a quarter circle, a bulge of about 0.414 in
        // size. The last vertex can start an arc too, so the index of its end wraps to 0.
        ArcFromStartDirectionEnd(start, AngleFromTo(before, start), end, nullptr, nullptr, &bulge);
      }
      polyline.AppendVertex(start, width, width, bulge);
    }
    polyline.SetClosed(true);
  });
  return kStatusDone;
}
