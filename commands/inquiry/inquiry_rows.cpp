/*
 * Ties the name of each inquiry command to its function and marks which can run without a drawing.
 * The span refers to a static table, so it stays valid after the call.
 */
#include "commands/inquiry/inquiry_commands.h"

namespace {

using enum CommandListKind;

const CommandRow kInquiryRows[] = {
    {"Help", CmdHelp, kApplication},
    {"About", CmdAbout, kApplication},
    {"Homepage", CmdHomepage, kApplication},
    {"Distance", CmdDistance, kDrawing},
    {"List", CmdList, kDrawing},
    {"id", CmdId, kDrawing},
    {"Area", CmdArea, kDrawing},
};

}  // namespace

std::span<const CommandRow> InquiryCommandRows() { return kInquiryRows; }
