#include <numbers>
#include <string>

#include "commands/settings/settings_commands.h"
#include "core/angle_parse.h"
#include "core/geometry_basics.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "entities/entity_listing.h"
#include "shell/input_request.h"
#include "shell/system_variable_edit.h"

namespace {

constexpr const char* kAngBaseVariable = "angbase";

// The typed angle counts from the present base; the view has already
// turned it the way ANGDIR counts. An angle shown by two points is their
// direction less the base, never mirrored: it points where it is meant to.
double NewBase(const FcSystemVar& vars, double angle, const std::string& text) {
  double base = vars.angbase + angle;
  double typed = 0.0;
  int unit = -1;
  if (vars.angdir == 1 && ParseAngle(text, typed, unit)) base = 2 * std::numbers::pi - base;
  NormalizeAngle(base);
  return base;
}

}  // namespace

int CmdAngBase() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  const FcSystemVar& vars = graph->GetSysVars();
  double angle = 0.0;
  std::string text;
  const int status = GetAngle(nullptr, "New angbase<" + FormatDrawingDistance(vars.angbase, graph) + ">", angle, text);
  if (status != FC_INPUT_OK && status != FC_INPUT_NONE) return kStatusDone;
  FcResBuf value;
  value.type = kResTypeReal;
  value.realValue = status == FC_INPUT_NONE ? vars.angbase : NewBase(vars, angle, text);
  if (!RecordSysVarUndo(*graph, kAngBaseVariable)) return kStatusDone;
  graph->SetSysVar(kAngBaseVariable, value);
  return kStatusDone;
}
