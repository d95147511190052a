/*
 * Measures a polygon given corner by corner, or picked objects, and prints the area. CmdArea keeps
 * one AreaRun for the whole command; its mode picks the prompts and tells Record whether to keep a
 * running total. In single mode the command ends after one measurement. Once Add or Subtract is
 * chosen it goes round again until an input status ends it.
 */
#include <string>
#include <string_view>
#include <vector>

#include "commands/inquiry/inquiry_commands.h"
#include "core/resbuf.h"
#include "core/areas.h"
#include "database/entity.h"
#include "database/graph.h"
#include "entities/entity_listing.h"
#include "platform/frame_link.h"
#include "shell/command_registry.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

namespace {

enum class AreaMode { kSingle, kAdd, kSubtract };

struct AreaRun {
  FcGraph& graph;
  AreaMode mode = AreaMode::kSingle;
  double total = 0.0;
};

constexpr std::string_view kNoAreaMessage = "Selected object does not have an area";

// AREA always holds what the user read last: the area alone, or the
// running total once one is kept.
void Record(AreaRun& run, double area) {
  FcSystemVar& vars = run.graph.GetSysVars();
  PrintMessage("  Area = " + FormatDrawingArea(area, &run.graph));
  if (run.mode == AreaMode::kSingle) {
    vars.area = area;
    return;
  }
  // Adding 10 and then subtracting 4 leaves 6. The total may fall below zero, as nothing here
  // holds it back.
  run.total += run.mode == AreaMode::kAdd ? area : -area;
  vars.area = run.total;
  PrintMessage(" Total area = " + FormatDrawingArea(run.total, &run.graph));
}

// What the prompts say in each mode, indexed by AreaMode.
struct AreaModeTexts {
  std::string_view keywords;
  std::string_view firstCorner;
  std::string_view nextCorner;
  std::string_view selectObject;
};

// The rows must stand in the order of the AreaMode values, since TextsOf uses the enum's number as
// the index. The Add and Subtract rows leave out the keyword of the mode already in force.
constexpr AreaModeTexts kModeTexts[] = {
    {"Object Add Subtract", "Specify first corner point or [Object/Add/Subtract]",
     "Specify next corner point or press ENTER for total", "Select Object"},
    {"Object Subtract", "Specify first corner point or [Object/Subtract]",
     "Specify next corner point or press ENTER for total (ADD mode)", "(ADD mode) Select Object"},
    {"Object Add", "Specify first corner point or [Object/Add]",
     "Specify next corner point or press ENTER for total (SUBTRACT mode)", "(SUBTRACT mode) Select Object"},
};

const AreaModeTexts& TextsOf(AreaMode mode) { return kModeTexts[static_cast<int>(mode)]; }

// FC_INPUT_OK after the area was recorded, else the status that ended the
// corner input.
int MeasurePolygon(AreaRun& run, const FcPoint2d& first) {
  std::vector<FcPoint2d> corners{first};
  for (;;) {
    FcPoint2d next;
    std::string text;
    const int status = GetPoint(&corners.back(), TextsOf(run.mode).nextCorner, next, text);
    // Ending the input without a point completes the polygon and goes on to Record. Other statuses
    // return before anything is recorded.
    if (status == FC_INPUT_NONE) break;
    if (status != FC_INPUT_OK) return status;
    corners.push_back(next);
  }
  Record(run, SelfCrossingPolygonArea(corners));
  return FC_INPUT_OK;
}

bool HasArea(const FcEntity& entity) {
  switch (entity.GetKind()) {
    case kEntityCircle:
    case kEntityEllipse:
    case kEntityArc:
    case kEntityPolyline:
      // A negative result from GetArea counts as having no area, while zero is still accepted.
      return entity.GetArea() >= 0.0;
    default:
      return false;
  }
}

// FC_INPUT_OK after one object in single mode; otherwise objects are
// summed until the pick ends, whose status is returned.
int MeasureObjects(AreaRun& run) {
  for (;;) {
    FcPoint2d point;
    std::string text;
    FcEntity* entity = nullptr;
    const int status = PickOneObject(TextsOf(run.mode).selectObject, text, point, entity);
    if (status != FC_INPUT_OK) return status;
    // An accepted input without an object just asks again.
    if (entity == nullptr) continue;
    if (!HasArea(*entity)) {
      PrintMessage(std::string(kNoAreaMessage));
      continue;
    }
    Record(run, entity->GetArea());
    if (run.mode == AreaMode::kSingle) return FC_INPUT_OK;
  }
}

}  // namespace

int CmdArea() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  AreaRun run{*graph};
  for (;;) {
    const AreaModeTexts& texts = TextsOf(run.mode);
    // Set again on each pass, because the mode, and with it the keywords on offer, may have
    // changed.
    SetKeywords(texts.keywords, 0);
    FcPoint2d first;
    std::string text;
    const int status = GetPoint(nullptr, texts.firstCorner, first, text);
    if (status == FC_INPUT_OK) {
      if (MeasurePolygon(run, first) != FC_INPUT_OK) return kStatusDone;
    } else if (status == FC_INPUT_KEYWORD && text == "Add") {
      run.mode = AreaMode::kAdd;
    } else if (status == FC_INPUT_KEYWORD && text == "Subtract") {
      run.mode = AreaMode::kSubtract;
    } else if (status == FC_INPUT_KEYWORD && text == "Object") {
      // In the running modes, ending the pick with FC_INPUT_NONE leads back to the corner prompt
      // with mode and total kept. In single mode a measured object gives FC_INPUT_OK, so the
      // command ends here.
      if (MeasureObjects(run) != FC_INPUT_NONE) return kStatusDone;
    } else {
      return kStatusDone;
    }
    if (run.mode == AreaMode::kSingle) return kStatusDone;
  }
}
