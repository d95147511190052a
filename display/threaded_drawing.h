#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class FcBlock;
class FcEntity;
class FcEntitySets;
class FcGraph;

// Which entities of a pass may draw on several threads at once, beside
// each other as well as beside the rest: those that draw only themselves,
// paragraphs that name no font to switch to, block references and
// dimensions whose blocks allow it.
//
// A dimension's block that no other entity draws is drawn on the
// dimension's thread alone: it may hold what draws only itself. A block
// that several entities draw (every block a reference draws, and one that
// more than one dimension draws) is drawn by several threads at once:
// everything in it must change nothing when drawn, not even what it keeps
// for its next drawing, as a text settles its layout and a spline or a
// hatch keep the points they drew; attribute definitions, which a
// reference does not draw, aside. Nested references and dimensions answer
// in turn.
class ThreadedDrawing {
 public:
  explicit ThreadedDrawing(const FcGraph* graph) : graph_(graph) {}

  // Every entity of the pass that does not draw only itself is counted
  // before any is asked about: which blocks several of them draw, and
  // which a reference reaches.
  void Count(const FcEntity& entity);
  bool Entity(const FcEntity& entity);

 private:
  enum class Answer : std::uint8_t { kUnknown, kNo, kYes };

  // depth: how many references deep the block is drawn.
  void MarkReachedBlocks(const FcBlock& block, int depth);
  // Marks what the references and dimensions in the block reach.
  void MarkBlocksWithin(const FcBlock& block, int depth);
  bool OwnBlock(const FcBlock& block);
  bool SharedBlock(const FcBlock& block, int depth);
  bool SharedEntity(const FcEntity& entity, const FcBlock& holder, int depth);

  // What is known of one block. A drawing may have a block for each of
  // its tens of thousands of dimensions: one entry holds all of it.
  struct BlockFacts {
    // How many of the pass's dimensions draw it; a block a reference
    // reaches counts as drawn by many.
    int drawers = 0;
    Answer own = Answer::kUnknown;
    Answer shared = Answer::kUnknown;
  };

  const FcGraph* graph_;
  std::unordered_map<const FcBlock*, BlockFacts> blocks_;
};

// Which entities from first to last of the set a pass may draw on its
// threads, flagged at index - first: those ThreadedDrawing allows, which
// the threads draw when the test accepts them too. Each other entity the
// test accepts is handed to drawFirst, in set order: a dimension without
// its block makes one when it draws, and the like, and what such an entity
// adds is there before the threads start. They only add to the drawing,
// so the blocks the others draw stay as they were looked at. readyFirst,
// when given, first hears how many that may be at most, for the room
// their groups take.
std::vector<bool> EntitiesForThreads(const FcGraph* graph, const FcEntitySets& entities, int first, int last,
                                     bool (*drawn)(const FcEntity& entity),
                                     const std::function<void(FcEntity& entity, int index)>& drawFirst,
                                     const std::function<void(int most)>& readyFirst = nullptr);
