/*
 * Ties the names of the modify commands to the functions that run them, in one constant table
 * handed out as a span.
 */
#include "commands/hatch/hatch_commands.h"
#include "commands/modify/modify_commands.h"

namespace {

using enum CommandListKind;

// Each row holds a command's name, its function and its list kind, which is kDrawing throughout.
const CommandRow kModifyRows[] = {
    {"Change", CmdChange, kDrawing},
    {"Erase", CmdErase, kDrawing},
    {"Move", CmdMove, kDrawing},
    {"Copy", CmdCopy, kDrawing},
    {"Rotate", CmdRotate, kDrawing},
    {"Scale", CmdScale, kDrawing},
    {"Stretch", CmdStretch, kDrawing},
    {"Break", CmdBreak, kDrawing},
    {"Extend", CmdExtend, kDrawing},
    {"Trim", CmdTrim, kDrawing},
    {"Mirror", CmdMirror, kDrawing},
    {"Explode", CmdExplode, kDrawing},
    {"Offset", CmdOffset, kDrawing},
    {"Array", CmdArray, kDrawing},
    {"PEdit", CmdPEdit, kDrawing},
    {"Chamfer", CmdChamfer, kDrawing},
    {"Fillet", CmdFillet, kDrawing},
    {"ChangeWidth", CmdChangeWidth, kDrawing},
    {"Arc2Circle", CmdArc2Circle, kDrawing},
    {"SPLinEdit", CmdSPLinEdit, kDrawing},
    {"MatchProp", CmdMatchProp, kDrawing},
    {"Lengthen", CmdLengthen, kDrawing},
    {"Undo", CmdUndo, kDrawing},
    {"Redo", CmdRedo, kDrawing},
    {"copyclip", CmdCopyClip, kDrawing},
    {"cutclip", CmdCutClip, kDrawing},
    {"pasteclip", CmdPasteClip, kDrawing},
};

}  // namespace

// The array lives as long as the program, so the span stays valid; its length comes from the
// array, and a new row needs no count changed.
std::span<const CommandRow> ModifyCommandRows() { return kModifyRows; }
