#pragma once

#include <unordered_map>

class FcBlock;
class FcEntity;

// Whether drawing an entity changes nothing that another entity's drawing
// reads, so that it may draw beside the others on any thread: it draws
// only itself, it is a paragraph that names no font to switch to, or it is
// a block reference or a dimension whose block holds only such entities. A
// dimension without its block makes one when it draws, and may add a
// layer; what a reference hands its block's ByBlock entities each thread
// keeps to itself (FcByBlockScope). The answers hold while the blocks stay
// as they are; each block is looked at once, which also settles the block
// each reference and dimension looked at finds.
class SelfContainedDrawing {
 public:
  bool Entity(const FcEntity& entity);
  // Null, a block that draws nothing, is self-contained.
  bool Block(const FcBlock* block);

 private:
  std::unordered_map<const FcBlock*, bool> answers_;
  // Blocks walked into now.
  int nesting_ = 0;
};
