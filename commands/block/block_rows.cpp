/*
 * Ties each block command's name to the function that runs it, in one constant table.
 */
#include "commands/block/block_commands.h"

namespace {

using enum CommandListKind;

const CommandRow kBlockRows[] = {
    {"-Block", CmdBlockPrompt, kDrawing},
    {"Block", CmdBlock, kDrawing},
    {"-Insert", CmdInsertPrompt, kDrawing},
    {"Insert", CmdInsert, kDrawing},
    {"WBlock", CmdWBlock, kDrawing},
    {"AttDef", CmdAttDef, kDrawing},
    {"AttEdit", CmdAttEdit, kDrawing},
    {"AttExt", CmdAttExt, kDrawing},
    {"ImageAdjust", CmdImageAdjust, kDrawing},
    {"ImageAttach", CmdImageAttach, kDrawing},
    {"Image", CmdImage, kDrawing},
    {"ImageFrame", CmdImageFrame, kDrawing},
};

}  // namespace

// The span points into a static array, so it stays valid after the call.
std::span<const CommandRow> BlockCommandRows() { return kBlockRows; }
