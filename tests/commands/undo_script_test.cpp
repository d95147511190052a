#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fuzz/undo_script.h"
#include "tests/support/program_commands_scope.h"

namespace {

// Scripts of the undo fuzz target: each step is a command byte (below 13
// the day step of that number, 0 Layer, 1 Style, 8 PasteClip, 9 Purge,
// 10 Insert; then 13 CopyClip, 14 Move, 15 Stretch, 17 Erase, 18 a linear
// dimension, 19 Undo, 21 Redo) followed by the bytes its answers take.
struct UndoScript {
  const char* what;
  std::vector<std::uint8_t> bytes;
};

const UndoScript kScripts[] = {
    // The dimension shares its block with another: the move makes it a
    // block of its own, which Undo keeps out of the drawing while the
    // purge's undo and redo replace every layer.
    {"a dimension moved off a shared block after a purge, undone and redone twice",
     {9, 0xff, 14, 1, 0, 1, 19, 19, 21, 21}},
    {"a dimension stretched off a shared block after a paste, undone and redone twice",
     {13, 0, 8, 15, 0, 0, 2, 19, 19, 21, 21}},
    // The erased line carries extended data of an application the purge's
    // undo makes again.
    {"a line with extended data erased before a purge, both undone", {17, 4, 9, 0xff, 19, 19}},
    {"a line with extended data erased before a paste, both undone", {17, 4, 13, 0, 8, 19, 19}},
    {"a tolerance and a leader with style overrides erased before an insert, both undone",
     {17, 5, 10, 1, 2, 3, 19, 19}},
    // The layer dialog's undo and redo replace every layer while the
    // block the move made is kept out of the drawing.
    {"a layer renamed before a dimension is moved off a shared block, undone and redone",
     {0, 0, 4, 0xec, 1, 14, 0, 2, 2}},
    // The script fails unless the dimension is made.
    {"a linear dimension made after a paste, undone and redone", {13, 0, 8, 18, 0, 2, 0, 19, 19, 21}},
    // Undo of everything must not leave the block the dimension drew
    // once the erase drops the dimension from the redo list.
    {"a linear dimension made, undone and dropped by an erase", {18, 0, 2, 0, 19, 17, 4}},
    // Every kind of the drawing goes and comes back whole, the records a
    // heavy polyline holds with their handles.
    {"everything erased and undone, then everything exploded and undone", {17, 0, 19, 23, 0, 19}},
    {"layer and text style changes between purges, undone and redone",
     {9, 0x01, 0, 2, 7, 9, 1, 0, 0x11, 9, 0xff, 1, 4, 19, 19, 19, 21, 21}},
};

TEST(UndoScriptTest, ScriptsOfEveryWholeDrawingStepRunClean) {
  ProgramCommandsScope commands;
  for (const UndoScript& script : kScripts) {
    SCOPED_TRACE(script.what);
    undo_script::RunScript(script.bytes.data(), script.bytes.size());
  }
}

}  // namespace
