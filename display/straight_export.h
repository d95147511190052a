#pragma once

#include <functional>
#include <string>
#include <vector>

#include "display/regen_pass.h"

class FcDisplaySurface;
class FcEntitySets;

// Where a straight export draws the entities that are not sure to draw
// only themselves, block references, dimensions and the like.
enum class FcStraightReferences {
  // On the calling thread, in set order, a part of the set at a time,
  // their groups waiting for their slices.
  kInParts,
  // In their slices, those that may draw beside each other at once
  // (ThreadedDrawing), the others one at a time: for entities drawn once
  // already, so that drawing them again changes nothing another entity
  // reads, and nothing waits.
  kInSlices,
};

// Exports the entities of the set that the test accepts into the surface's
// export device with no display list between: the set is cut into slices
// that start at the given entities (the first at 0, in order), each thread
// takes the next slice not yet taken, draws its entities one at a time into
// a worker surface that holds a slice device of its own, draws the groups
// the entity made into that device at once and frees them. Memory stays
// hot and small, and the drawing and the output of one slice share a
// thread. Block references draw entities other references draw too: in
// parts, the calling thread draws them, in set order, a part of the set at
// a time, and their groups wait for their slices; a part's references draw
// while the threads draw the part before only when the blocks hold nothing
// whose drawing changes the drawing, else between the parts. The caller has made
// sure that the entities are in handle order and that each draws only into
// its own group, so the file is the one the whole list would write, and it
// does not depend on the threads. progress, when set, hears how many
// entities are done, on the calling thread. False, with nothing done, when
// the device cannot draw in slices or there are no slices; an entity that
// fails to draw ends the export with its error once the threads are done,
// with the file unwritten.
bool ExportEntitiesStraight(FcDisplaySurface& surface, const std::string& fileName, const FcEntitySets& entities,
                            const std::vector<int>& sliceStarts, FcStraightReferences references,
                            FcEntityTest drawn, const std::function<void(int done)>& progress);

// The starts of slices of sliceEntities entities of a set of count.
std::vector<int> EvenSliceStarts(int count, int sliceEntities);
