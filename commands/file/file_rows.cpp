/*
 * Maps typed command names to their functions and command lists; Save and SaveAs share one
 * function, as do plot and print.
 */
#include "commands/file/file_commands.h"

namespace {

using enum CommandListKind;

const CommandRow kFileRows[] = {
    {"New", CmdNew, kApplication},
    {"Quit", CmdQuit, kApplication},
    {"Open", CmdOpen, kApplication},
    {"Save", CmdSave, kDrawing},
    {"SaveAs", CmdSave, kDrawing},
    {"QSave", CmdQSave, kDrawing},
    {"Close", CmdClose, kDrawing},
    {"Export", CmdExport, kDrawing},
    {"plot", CmdPlot, kDrawing},
    {"print", CmdPlot, kDrawing},
};

}  // namespace

// The span refers to the static table, so it stays valid after the call.
std::span<const CommandRow> FileCommandRows() { return kFileRows; }
