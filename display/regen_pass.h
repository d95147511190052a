#pragma once

#include <functional>
#include <vector>

class FcDisplaySurface;
class FcEntity;
class FcEntitySets;

// Which entities of the current space a full pass draws.
using FcEntityTest = bool (*)(const FcEntity& entity);
// The screen's: all but invisible entities and those on frozen layers.
bool ForScreen(const FcEntity& entity);

// Draws one entity into the open pass. A layer that is off keeps the
// group, hidden, so that switching the layer on needs no regen; the test
// has already left out what a frozen layer hides.
void DrawIntoPass(FcDisplaySurface& surface, FcEntity& entity);

// The groups an entity opened in a surface that draws a stretch of the
// set: the surface's groups before groupEnd that its earlier entities did
// not open.
struct GroupMark {
  int entity = 0;
  int groupEnd = 0;
};
// DrawIntoPass that notes the groups the entity, the set's index-th,
// opened, if any.
void DrawIntoPassMarked(FcDisplaySurface& surface, FcEntity& entity, int index, std::vector<GroupMark>& marks);

// Draws the entities of the set that the test accepts into the surface's
// open pass. Large sets are drawn on several threads (the surface's
// regenThreads, or as many as pay off), each into a surface of its own,
// and the groups then join the list in the order of the set: the list is
// the one a single thread makes. The list makes room for a group per
// entity first. progress, when set, is told how many entities are done,
// always on the calling thread.
void DrawEntitiesIntoPass(FcDisplaySurface& surface, const FcEntitySets& entities, FcEntityTest drawn,
                          const std::function<void(int done)>& progress);
// The same for the entities of the set from first up to (not including)
// last; progress counts from the first.
void DrawEntitiesIntoPass(FcDisplaySurface& surface, const FcEntitySets& entities, int first, int last,
                          FcEntityTest drawn, const std::function<void(int done)>& progress);
