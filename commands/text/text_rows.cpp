/*
 * Ties the name of each text command to its function and hands the table out as a span.
 */
#include "commands/text/text_commands.h"

namespace {

using enum CommandListKind;

const CommandRow kTextRows[] = {
    {"DText", CmdDText, kDrawing},
    {"MText", CmdMText, kDrawing},
    {"FrameText", CmdFrameText, kDrawing},
    {"DDEdit", CmdDDEdit, kDrawing},
    {"ScaleText", CmdScaleText, kDrawing},
};

}  // namespace

std::span<const CommandRow> TextCommandRows() { return kTextRows; }
