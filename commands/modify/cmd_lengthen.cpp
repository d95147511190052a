/*
 * Runs an interactive loop that changes the length of picked lines, arcs and open polylines. Each
 * answer is either a keyword, which sets the mode and its values and writes those values back to
 * the drawing's variables, or a picked object, which is changed with the settings then in force.
 * The pick also decides which end moves: the one nearer to it, or for a polyline the end whose
 * segment was picked. All changes of one run are recorded in a single undo item, which is put on
 * the list when the command returns.
 */
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "commands/command_support.h"
#include "commands/modify/lengthen_objects.h"
#include "commands/modify/modify_commands.h"
#include "commands/modify/typed_angle.h"
#include "core/arcs.h"
#include "core/resbuf.h"
#include "core/value_format.h"
#include "database/graph.h"
#include "database/object.h"
#include "database/undo_items.h"
#include "database/undo_list.h"
#include "entities/curves/arc.h"
#include "entities/entity_listing.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

namespace {

constexpr const char* kNotByAngle = "Cannot LENGTHEN this object by angle.";

// The run's undo step: on the list when the run changed something,
// however the run ends.
class LengthenStep {
 public:
  // The nothrow allocation may leave item_ null; CmdLengthen checks Item() before it asks
  // anything, so the helpers can take the item by reference.
  explicit LengthenStep(FcGraph& graph) : graph_(graph), item_(new (std::nothrow) FcEntSetsUndoItem) {
    if (item_) item_->SetName("Lengthen");
  }
  // Runs on each return path of CmdLengthen, so picks made before a cancelled prompt can still be
  // undone. An item without records is freed here and adds no empty step to the list.
  ~LengthenStep() {
    if (item_ && item_->HasRecords()) AddUndoItem(graph_, item_.release());
  }
  LengthenStep(const LengthenStep&) = delete;
  LengthenStep& operator=(const LengthenStep&) = delete;

  FcEntSetsUndoItem* Item() const { return item_.get(); }

 private:
  FcGraph& graph_;
  std::unique_ptr<FcEntSetsUndoItem> item_;
};

// An angle for the Angle option of Delta or Total: the value as typed,
// sign and size kept, stored in the drawing on an answer. False when the
// command is to end.
bool AskAngleValue(FcGraph& graph, const std::string& prompt, double& value, LengthenSettings& settings) {
  // Enter (FC_INPUT_NONE) leaves value as it was but still switches to angles. Any other status
  // returns before byAngle is touched.
  double answer = 0.0;
  std::string text;
  const int status = GetAngle(nullptr, prompt, answer, text);
  if (status == FC_INPUT_OK) value = TypedAngle(graph, answer, text);
  if (status != FC_INPUT_OK && status != FC_INPUT_NONE) return false;
  settings.byAngle = true;
  return true;
}

// A length for Delta or Total, or its Angle option; false when the command
// is to end.
bool AskLengthOrAngle(FcGraph& graph, const std::string& lengthPrompt, double& length, const std::string& anglePrompt,
                      double& angle, std::int32_t flags, LengthenSettings& settings) {
  // The flags are the caller's: Total refuses zero and negative input, while Delta passes 0 and so
  // refuses neither.
  SetKeywords("Angle", flags);
  double answer = 0.0;
  std::string text;
  const int status = GetDistance(nullptr, lengthPrompt, answer, text);
  if (status == FC_INPUT_KEYWORD) {
    // The empty list withdraws the Angle keyword for the follow-up prompt, and the same flags are
    // given again so that the angle obeys the same limits as the length.
    SetKeywords({}, flags);
    return AskAngleValue(graph, anglePrompt, angle, settings);
  }
  if (status != FC_INPUT_OK && status != FC_INPUT_NONE) return false;
  if (status == FC_INPUT_OK) length = answer;
  settings.byAngle = false;
  return true;
}

// The mode of a keyword, with its values; false when the command is to end.
bool TakeMode(FcGraph& graph, const std::string& keyword, LengthenSettings& settings) {
  // The prompts are built before the helpers overwrite the settings, so each shows the previous
  // value as its default. An ended prompt leaves the values alone, and storing them below then
  // writes back what was already there.
  FcSystemVar& vars = graph.GetSysVars();
  bool asked = true;
  if (EqualsNoCase(keyword, "DElta")) {
    settings.mode = LengthenMode::kDelta;
    asked = AskLengthOrAngle(graph, "Angle/<Enter delta length (" + FormatDrawingDistance(settings.delta, &graph) + ")>",
                             settings.delta, "Enter delta angle <" + FormatDrawingAngle(settings.deltaAngle, &graph) + "> ",
                             settings.deltaAngle, 0, settings);
  } else if (EqualsNoCase(keyword, "Percent")) {
    settings.mode = LengthenMode::kPercent;
    SetKeywords({}, kInputRefuseZero | kInputRefuseNegative);
    double answer = 0.0;
    std::string text;
    const int status =
        GetReal("Enter percent length <" + FormatDecimal(vars.luprec, settings.percent) + ">", answer, text);
    if (status == FC_INPUT_OK) settings.percent = answer;
    asked = status == FC_INPUT_OK || status == FC_INPUT_NONE;
    // Percent has no angle form. Without this reset an earlier Delta or Total angle would still
    // make Lengthen refuse lines and polylines.
    settings.byAngle = false;
  } else if (EqualsNoCase(keyword, "Total")) {
    settings.mode = LengthenMode::kTotal;
    asked = AskLengthOrAngle(graph, "Angle/<Enter total length (" + FormatDrawingDistance(settings.total, &graph) + ")>",
                             settings.total, "Enter total angle <" + FormatDrawingAngle(settings.totalAngle, &graph) + "> ",
                             settings.totalAngle, kInputRefuseZero | kInputRefuseNegative, settings);
  } else if (EqualsNoCase(keyword, "DYnamic")) {
    settings.mode = LengthenMode::kDynamic;
  }
  // Every value entered is the drawing's from now on.
  vars.LengthenDelta = settings.delta;
  vars.LengthenDeltaAngle = settings.deltaAngle;
  vars.LengthenPercent = settings.percent;
  vars.LengthenTotal = settings.total;
  vars.LengthenTotalAngle = settings.totalAngle;
  return asked;
}

double Distance(const FcPoint2d& a, const FcPoint2d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The end of an open polyline that the pick on the segment moves; false,
// after the history line, when the pick cannot lengthen it. The segment
// counts what is drawn: the fitted curve's pieces when there is one.
bool PolylineEnd(const FcPolyline& polyline, int segment, const FcPoint2d& pick, bool& startMoves) {
  // The vertex count must be at least 2 before any segment is looked at, because the code below
  // reads vertices 0 and 1, or the last two, without a null check.
  const int count = polyline.GetVertexCount();
  if (polyline.IsClosed() || count < 2) {
    PrintMessage("Cannot LENGTHEN this object.");
    return false;
  }
  const bool fitted = polyline.IsFitted() && !polyline.GetFitVertices().empty();
  // The number of points in what is drawn, so the drawn segments run from 0 to drawn - 2. With 4
  // vertices and no fitted curve, segment 0 moves the start, segment 2 moves the end and segment 1
  // is refused as a middle one.
  const int drawn = fitted ? static_cast<int>(polyline.GetFitVertices().size()) : count;
  const auto point = [&](int i) { return FcPoint2d{polyline.GetVertex(i)->x, polyline.GetVertex(i)->y}; };
  // A single segment is both the first and the last, so its number cannot tell the ends apart and
  // the distance to the pick decides. At equal distances the end vertex moves.
  if (segment == 0 && drawn == 2) {
    startMoves = Distance(point(1), pick) > Distance(point(0), pick);
  } else if (segment == 0) {
    startMoves = true;
  } else if (segment == drawn - 2) {
    startMoves = false;
  } else {
    PrintMessage("Cannot LENGTHEN middle segment of polyline.");
    return false;
  }
  // From here on the polyline's own vertices count, not the fitted ones. The segment to test
  // starts at vertex 0 or at count - 2: with 5 vertices the last one runs from vertex 3 to vertex
  // 4.
  const int end = startMoves ? 0 : count - 2;
  if (!IsStraightSegment(*polyline.GetVertex(end), VertexPoint(*polyline.GetVertex(end + 1)))) {
    PrintMessage("Cannot LENGTHEN arc segment of polyline.");
    return false;
  }
  return true;
}

// False when the command is to end.
bool Lengthen(FcGraph& graph, FcEntity& entity, int segment, const FcPoint2d& pick, const LengthenSettings& settings,
              FcEntSetsUndoItem& item) {
  switch (entity.GetKind()) {
    case kEntityLine: {
      if (settings.byAngle) {
        PrintMessage(kNotByAngle);
        return true;
      }
      auto& line = static_cast<FcLine&>(entity);
      // The end farther from the pick stays put. On a line from (0,0) to (10,0) picked at (3,1),
      // the end is about 7.07 away and the start about 3.16, so the start moves. A pick at equal
      // distances moves the end.
      const bool startMoves = Distance(line.GetEndPoint(), pick) > Distance(line.GetStartPoint(), pick);
      return LengthenLine(graph, line, startMoves, settings, item);
    }
    case kEntityArc: {
      auto& arc = static_cast<FcArc&>(entity);
      // The same rule as for lines with the comparison turned round: the nearer end moves, and a
      // tie moves the end point.
      const bool startMoves = Distance(arc.GetStartPoint(), pick) < Distance(arc.GetEndPoint(), pick);
      return LengthenArc(graph, arc, startMoves, settings, item);
    }
    case kEntityPolyline: {
      if (settings.byAngle) {
        PrintMessage(kNotByAngle);
        return true;
      }
      auto& polyline = static_cast<FcPolyline&>(entity);
      bool startMoves = false;
      if (PolylineEnd(polyline, segment, pick, startMoves)) LengthenPolyline(graph, polyline, startMoves, settings, item);
      return true;
    }
    default:
      PrintMessage("Cannot LENGTHEN this object.");
      return true;
  }
}

}  // namespace

int CmdLengthen() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  const FcSystemVar& vars = graph->GetSysVars();
  // The values start from what the drawing remembers, so they carry over from one run to the next.
  // They are copied once here; later changes go through TakeMode, which updates both the settings
  // and the drawing.
  LengthenSettings settings;
  settings.delta = vars.LengthenDelta;
  settings.deltaAngle = vars.LengthenDeltaAngle;
  settings.percent = vars.LengthenPercent;
  settings.total = vars.LengthenTotal;
  settings.totalAngle = vars.LengthenTotalAngle;
  // Lives outside the loop, so that all picks of the run share one undo step.
  LengthenStep step(*graph);
  if (step.Item() == nullptr) {
    PrintMessage(kNoMemoryMessage);
    return kStatusDone;
  }
  for (;;) {
    // Set again on each pass, because the prompts inside TakeMode replace the keyword list.
    SetKeywords("DElta Percent Total DYnamic", 0);
    std::string text;
    FcPoint2d point;
    FcEntity* entity = nullptr;
    FcHandle primitive = 0;
    int segment = 0;
    const int status =
        PickObjectWithPoint("DElta/Percent/Total/DYnamic/<Select object>", text, point, entity, primitive, segment);
    if (status == FC_INPUT_KEYWORD) {
      if (!TakeMode(*graph, text, settings)) return kStatusDone;
      continue;
    }
    if (status != FC_INPUT_OK) return kStatusDone;
    // An answer without an entity just asks again. The picked point comes in user coordinates and
    // is converted before it is compared with the entity.
    if (entity != nullptr && !Lengthen(*graph, *entity, segment, UcsToWorldPoint(*graph, point), settings, *step.Item())) {
      return kStatusDone;
    }
  }
}
