/*
 * Lists the hatch commands for the command table; Hatch and bHatch both run the same function.
 */
#include "commands/hatch/hatch_commands.h"

namespace {

using enum CommandListKind;

const CommandRow kHatchRows[] = {
    {"Hatch", CmdHatch, kDrawing},
    {"bHatch", CmdHatch, kDrawing},
    {"HatchEdit", CmdHatchEdit, kDrawing},
};

}  // namespace

std::span<const CommandRow> HatchCommandRows() { return kHatchRows; }
