/*
 * Runs a two-corner selection box through the view's input request, which holds the first corner
 * and marks the box as open by its request kind. Open fills the request, CloseAt reads the corner
 * back, selects and passes the entities to the grip editor, and End resets it. The stored corner
 * is in UCS while selection works in world coordinates, hence the transforms both ways.
 */
#include "shell/idle_selection_box.h"

#include <memory>

#include "core/matrix2d.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "shell/grip_editing.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"
#include "shell/key_state.h"
#include "shell/typed_input_parsers.h"
#include "shell/view_core.h"

namespace {

constexpr const char* kCornerPrompt = "Input the other corner";

}  // namespace

bool IdleSelectionBox::IsPending() const {
  return !view_.CommandRuns() && view_.GetInputRequest().requestKind == kRequestBoxCorner;
}

void IdleSelectionBox::Open(const FcPoint2d& world) {
  FcGraph& drawing = view_.Drawing();
  FcPoint2d corner = world;
  TransformPoint(drawing.GetSysVars().WorldToUcs, corner);
  InputRequest& request = view_.GetInputRequest();
  // The reset must precede the assignments, or it would wipe them.
  ResetInputRequest(request);
  request.requestKind = kRequestBoxCorner;
  request.prompt = kCornerPrompt;
  request.basePoint = corner;
  request.hasBase = 1;
  request.cursorMode = kCursorBandOnly;
  request.rubberBand = kBandSelectionBox;
  view_.BeginInputRequest();
}

void IdleSelectionBox::CloseAt(const FcPoint2d& world, int keyState) {
  FcGraph& drawing = view_.Drawing();
  FcPoint2d first = view_.GetInputRequest().basePoint;
  TransformPoint(drawing.GetSysVars().UcsToWorld, first);
  // The world x decides: from 10 to 4 selects by crossing, from 4 to 10 by window, and equal x
  // counts as a window.
  std::unique_ptr<FcEntitySets> taken =
      first.x > world.x ? drawing.SelectCrossing(first, world) : drawing.SelectWindow(first, world);
  if (taken != nullptr && taken->GetCount() > 0) view_.Grips().TakeEntities(*taken, (keyState & kShiftKeyState) != 0);
  End();
}

void IdleSelectionBox::Typed(std::string_view text) {
  FcPoint2d corner;
  if (!TypedPoint(view_, text, corner)) {
    const std::string& prompt = view_.GetInputRequest().prompt;
    ShowPrompt(prompt);
    view_.ShowPromptText(prompt);
    return;
  }
  // A UCS corner, but the box is the one on the screen, as for a click.
  TransformPoint(view_.Drawing().GetSysVars().UcsToWorld, corner);
  // Key state 0 means no Shift, so a typed corner adds entities and never removes them.
  CloseAt(corner, 0);
}

void IdleSelectionBox::Abandon() { End(); }

void IdleSelectionBox::End() {
  ResetInputRequest(view_.GetInputRequest());
  view_.EndInputRequest();
  view_.Frame().SetCommandActive(false);
}
