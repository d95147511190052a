/*
 * Changes the drawing's ucsicon variable by keyword and redraws. The variable holds two
 * independent bits, one for showing the icon and one for placing it at the origin, and each
 * keyword changes just one of them.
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

constexpr const char* kUcsIconVariable = "ucsicon";
constexpr int kShown = 1;
constexpr int kAtOrigin = 2;

// With icon 3, OFF gives 2 and Noorigin gives 1; with icon 1, ORigin gives 3. ORigin is the
// fallback for a keyword not tested above.
int IconFor(const std::string& keyword, int icon) {
  if (EqualsNoCase(keyword, "ON")) return icon | kShown;
  if (EqualsNoCase(keyword, "OFF")) return icon & ~kShown;
  if (EqualsNoCase(keyword, "Noorigin")) return icon & ~kAtOrigin;
  return icon | kAtOrigin;
}

}  // namespace

int CmdUcsIcon() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  const int icon = ShortSysVar(*graph, kUcsIconVariable);
  SetKeywords("ON OFF Noorigin ORigin", 0);
  std::string keyword;
  std::string text;
  const std::string prompt = std::string("ON/OFF/Noorigin/ORigin") + ((icon & kShown) != 0 ? "<ON>" : "<OFF>");
  // The undo record is made before the value changes; if it fails, the variable stays as it was.
  if (GetKeyword(prompt, keyword, text) != FC_INPUT_OK || !RecordSysVarUndo(*graph, kUcsIconVariable)) return kStatusDone;
  SetShortSysVar(*graph, kUcsIconVariable, IconFor(keyword, icon));
  graph->Redraw();
  return kStatusDone;
}
