#pragma once

class FcGraph;

// What the walk over a drawing just opened deleted.
struct FcOpenedEntityDrops {
  // Block references to a block the drawing lacks (an external
  // reference's among them): they would draw nothing and could not be
  // written back.
  int references = 0;
  // Images whose definition the drawing lacks: the writers need every
  // image bound to its definition with a reactor.
  int images = 0;
};

// Settles every entity of every block of a drawing just read, its external
// blocks removed, in one walk: each walk over a large drawing misses the
// processor's cache at nearly every entity. Drops the references and
// images that cannot be kept, binds the images to their definitions,
// builds the block of each dimension read without one (those blocks added
// after the others, in the order of their dimensions) and marks the blocks
// drawn more than once shared.
FcOpenedEntityDrops SettleOpenedEntities(FcGraph& graph);
