/*
 * Asks how attributes are to be displayed and stores the answer in attmode as a number. The
 * drawing is regenerated only after a real change has been recorded for undo.
 */
#include <string>

#include "commands/settings/settings_commands.h"
#include "commands/settings/variable_answers.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/object.h"
#include "shell/input_request.h"
#include "shell/system_variable_edit.h"

namespace {

constexpr const char* kAttModeVariable = "attmode";

int ModeFor(const std::string& keyword) {
  if (EqualsNoCase(keyword, "Normal")) return 1;
  if (EqualsNoCase(keyword, "ON")) return 2;
  // OFF ends up here, as the only other keyword offered.
  return 0;
}

}  // namespace

int CmdAttDisp() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  SetKeywords("Normal ON OFF", 0);
  std::string keyword;
  std::string text;
  if (GetKeyword("Normal/ON/OFF", keyword, text) != FC_INPUT_OK) return kStatusDone;
  const int mode = ModeFor(keyword);
  // The comparison comes first, so choosing the present mode records no undo step.
  if (mode == ShortSysVar(*graph, kAttModeVariable) || !RecordSysVarUndo(*graph, kAttModeVariable, "attdisp")) return kStatusDone;
  SetShortSysVar(*graph, kAttModeVariable, mode);
  // Attributes appear or vanish in every insert.
  graph->Regen();
  return kStatusDone;
}
