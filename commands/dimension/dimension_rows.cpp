/*
 * Binds the names of the dimension commands to the functions that run them and hands the table out
 * as a span.
 */
#include "commands/dimension/dimension_commands.h"

namespace {

using enum CommandListKind;

// The array takes its length from the rows, so a new command needs only its declaration and a row
// here.
const CommandRow kDimensionRows[] = {
    {"DimStyle", CmdDimStyle, kDrawing},
    {"-DimStyle", CmdDimStyleOnCommandLine, kDrawing},
    {"dim", CmdDim, kDrawing},
    {"DimAligned", CmdDimAligned, kDrawing},
    {"DimLinear", CmdDimLinear, kDrawing},
    {"DimHorizon", CmdDimHorizon, kDrawing},
    {"DimVertical", CmdDimVertical, kDrawing},
    {"DimAngular", CmdDimAngular, kDrawing},
    {"DimDiameter", CmdDimDiameter, kDrawing},
    {"DimRadius", CmdDimRadius, kDrawing},
    {"DimOrdinate", CmdDimOrdinate, kDrawing},
    {"DimCenter", CmdDimCenter, kDrawing},
    {"DimBaseLine", CmdDimBaseLine, kDrawing},
    {"DimContinue", CmdDimContinue, kDrawing},
    {"Tolerance", CmdTolerance, kDrawing},
    {"DimUpdate", CmdDimUpdate, kDrawing},
    {"DimEdit", CmdDimEdit, kDrawing},
    {"DimTEdit", CmdDimTEdit, kDrawing},
    {"Leader", CmdLeader, kDrawing},
};

}  // namespace

// The span views the static array without copying it and stays valid while the program runs.
std::span<const CommandRow> DimensionCommandRows() { return kDimensionRows; }
