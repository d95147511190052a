/*
 * Flags a drawing as modified and wakes its idle autosave state while autosaving is on.
 */
#include "database/drawing_changed.h"

#include "database/graph.h"
#include "platform/program_settings.h"

void MarkDrawingChanged(FcGraph& graph) {
  FcSystemVar& vars = graph.GetSysVars();
  vars.Modified = 1;
  if (GetProgramSettings().save_time > 0 && vars.AutosaveState == 0) vars.AutosaveState = 1;
}
