/*
 * Moves the leader's last vertex to the cursor before each draw, changing the leader itself; one
 * without vertices is left undrawn.
 */
#include "commands/dimension/annotation_drags.h"

#include "commands/command_support.h"
#include "display/display_surface.h"
#include "entities/dimensions/leader.h"
#include "entities/dimensions/tolerance.h"

void FcDragLeader::DrawFull(FcGraph* drawing, FcDisplaySurface* surface, const FcPoint2d& point) {
  if (leader_.GetVertexCount() == 0) return;
  leader_.SetVertex(leader_.GetVertexCount() - 1, CursorInWorld(drawing, point));
  leader_.Draw(surface);
}
