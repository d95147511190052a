#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fuzz/undo_script.h"
#include "tests/support/program_commands_scope.h"

namespace {

// Scripts of the undo fuzz target: each step is a command byte (0 Purge,
// 1 CopyClip, 2 PasteClip, 3 Insert, 4 Layer, 5 Style, 6 Move, 7 Stretch,
// 8 Rotate, 9 Erase, 10 Line, 11 DimLinear, 12 Undo, 14 Redo) followed by
// the bytes its answers take.
struct UndoScript {
  const char* what;
  std::vector<std::uint8_t> bytes;
};

const UndoScript kScripts[] = {
    // The dimension shares its block with another: the move makes it a
    // block of its own, which Undo keeps out of the drawing while the
    // purge's undo and redo replace every layer.
    {"a dimension moved off a shared block after a purge, undone and redone twice",
     {0, 0xff, 6, 1, 0, 1, 12, 12, 14, 14}},
    {"a dimension stretched off a shared block after a paste, undone and redone twice",
     {1, 0, 2, 3, 7, 0, 0, 2, 12, 12, 14, 14}},
    // The erased line carries extended data of an application the purge's
    // undo makes again.
    {"a line with extended data erased before a purge, both undone", {9, 4, 0, 0xff, 12, 12}},
    {"a line with extended data erased before a paste, both undone", {9, 4, 1, 0, 2, 1, 12, 12}},
    {"a tolerance and a leader with style overrides erased before an insert, both undone",
     {9, 5, 3, 1, 2, 3, 12, 12}},
    // The layer dialog's undo and redo replace every layer while the
    // block the move made is kept out of the drawing.
    {"a layer renamed before a dimension is moved off a shared block, undone and redone",
     {4, 0, 4, 0xec, 1, 6, 0, 2, 2}},
    {"layer and text style changes between purges, undone and redone",
     {0, 0x01, 4, 2, 7, 9, 1, 0, 0x11, 0, 0xff, 5, 4, 12, 12, 12, 14, 14}},
};

TEST(UndoScriptTest, ScriptsOfEveryWholeDrawingStepRunClean) {
  ProgramCommandsScope commands;
  for (const UndoScript& script : kScripts) {
    SCOPED_TRACE(script.what);
    undo_script::RunScript(script.bytes.data(), script.bytes.size());
  }
}

}  // namespace
