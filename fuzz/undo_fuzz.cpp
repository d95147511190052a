// Random sequences of drawing, editing, whole-drawing and dialog commands
// with Undo and Redo among them, on a drawing of every entity kind or on
// the drawing file the input brings after its script.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_setup.h"
#include "fuzz/undo_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetupCommandRun();
  undo_script::RunScript(data, size);
  return 0;
}
