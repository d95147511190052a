#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "database/undo_list.h"
#include "display/display_group.h"
#include "display/display_surface.h"
#include "display/view_transform.h"
#include "tests/support/command_script.h"
#include "tests/support/pickable_window.h"
#include "tests/support/recording_device.h"

// The name of the newest undo item in effect; "(none)" when there is none.
inline std::string NewestUndoName(ScriptedView& script) {
  return script.OnWindowThread([&script] {
    const FcUndoItem* item = script.Drawing().GetUndoList().GetCurrent();
    return item == nullptr ? std::string("(none)") : item->GetName();
  });
}

// How many display groups of the view are drawn highlighted.
inline int HighlightedGroups(ScriptedView& script) {
  return script.OnWindowThread([&script] {
    FcDisplaySurface* surface = script.Drawing().GetDisplaySurface();
    int highlighted = 0;
    for (int i = 0; i < surface->GetGroupCount(); ++i) highlighted += surface->GetGroup(i)->highlighted ? 1 : 0;
    return highlighted;
  });
}

// How many times the view has been painted.
inline std::size_t ViewPaints(ScriptedView& script) {
  return script.OnWindowThread([&script] {
    const auto* device = static_cast<const RecordingDevice*>(script.Drawing().GetDisplaySurface()->GetDevice());
    return device->CallsOf("BeginPaint").size();
  });
}

class PickableScriptTest : public CommandScriptTest {
 protected:
  PickableScriptTest() { ShowPickableWindow(script_); }

  // A new entity of the drawing, drawn, with the current properties and
  // what fill gives it.
  template <typename Entity, typename Fill>
  Entity* Add(Fill fill) {
    return script_.OnWindowThread([&] {
      auto* entity = new Entity;
      fill(*entity);
      script_.Drawing().AddEntity(entity, true);
      return entity;
    });
  }
};
