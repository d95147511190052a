#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/undo_script.h"
#include "tests/support/program_commands_scope.h"
#include "tests/support/source_paths.h"

namespace {

using undo_script::DaySequences;

// An edit that makes records of its own as it goes (a dimension moved or
// rotated builds blocks in place of the one it shared) or takes away what
// another entity names (the text a leader leads to, exploded), then a step
// that takes the whole drawing in a snapshot; Undo of everything must give
// back the drawing's save from before the steps, and Redo of everything
// the one from after them, the handle seed aside. The scripts are the undo
// fuzz target's: a step byte, then the bytes that choose its answers.
struct Case {
  const char* name;
  std::string drawing;
  std::vector<std::uint8_t> script;
};

TEST(UndoEditBeforeWholeDrawingTest, UndoOfEverythingGivesBackTheStart) {
  // Step bytes: 14 move and 16 rotate (then a selection, 0 for all, and
  // points of the script's table: 3 is 150,150, 5 is 100,100; angle 1 is
  // 45 degrees); 23 explode (then a selection, 7 for a window around the
  // leader and its text); 8 paste, 9 purge (then its pages), 10 insert of
  // a drawing (then where, its angle, whether exploded). The first drawing
  // holds two dimensions that draw one block.
  const std::string dimensions = undo_script::kDrawingPath;
  const std::string leader = KovraCorpusDir() + "/dxf/libredwg__2000_Leader.dxf";
  const Case cases[] = {
      {"dimensions sharing a block moved, then purged", dimensions, {14, 0, 3, 5, 9, 0xff}},
      {"dimensions sharing a block rotated, then a drawing inserted", dimensions, {16, 0, 3, 1, 10, 0, 0, 1}},
      {"dimensions sharing a block moved, then a copy pasted", dimensions, {14, 0, 3, 5, 8}},
      {"a leader's text exploded, then a drawing inserted", leader, {23, 7, 10, 0, 0, 1}},
      {"a leader's text exploded, then purged", leader, {23, 7, 9, 0xff}},
      {"a leader's text exploded, then a copy pasted", leader, {23, 7, 8}},
  };
  ProgramCommandsScope commands;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DaySequences sequences(c.drawing);
    sequences.RunBytes(c.script, true);
  }
}

}  // namespace
