#pragma once

#include "database/graph.h"
#include "display/display_group.h"
#include "display/display_surface.h"
#include "shell/testing/scripted_view.h"

// Every primitive of the view's display list, read between commands: what
// a regeneration shows, and what a mere redraw leaves as it was.
inline int DrawnPrimitives(ScriptedView& script) {
  return script.OnWindowThread([&script] {
    FcDisplaySurface* surface = script.Drawing().GetDisplaySurface();
    int count = 0;
    for (int i = 0; surface != nullptr && i < surface->GetGroupCount(); ++i) count += surface->GetGroup(i)->GetCount();
    return count;
  });
}
