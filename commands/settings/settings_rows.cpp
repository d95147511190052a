/*
 * Ties the typed names of the settings commands to their functions and hands the table out as a
 * span. A command declared in the header is offered through this table only once it has a row
 * here.
 */
#include "commands/settings/settings_commands.h"

namespace {

using enum CommandListKind;

// The last column places a row in the application or the drawing command list. The variables that
// SetVar routes also have rows here, so the same function runs either way; CmdAttDisp is "attdisp"
// here but "ATTMODE" in SetVar.
const CommandRow kSettingsRows[] = {
    {"MenuLoad", CmdMenuLoad, kApplication},
    {"dsettings", CmdDSettings, kApplication},
    {"Options", CmdOptions, kApplication},
    {"Purge", CmdPurge, kDrawing},
    {"ddemodes", CmdDDEModes, kDrawing},
    {"-Linetype", CmdLinetypePrompt, kDrawing},
    {"linetype", CmdLinetype, kDrawing},
    {"Style", CmdStyle, kDrawing},
    {"Layer", CmdLayer, kDrawing},
    {"ai_molc", CmdAiMolc, kDrawing},
    {"Color", CmdColor, kDrawing},
    {"Units", CmdUnits, kDrawing},
    {"ddPType", CmdDDPType, kDrawing},
    {"SetVar", CmdSetVar, kDrawing},
    {"celtype", CmdCeLType, kDrawing},
    {"cecolor", CmdCeColor, kDrawing},
    {"clayer", CmdCLayer, kDrawing},
    {"mirrtext", CmdMirrText, kDrawing},
    {"splinetype", CmdSplineType, kDrawing},
    {"splinesegs", CmdSplineSegs, kDrawing},
    {"splframe", CmdSplFrame, kDrawing},
    {"qTextMode", CmdQTextMode, kDrawing},
    {"UCSIcon", CmdUcsIcon, kDrawing},
    {"angbase", CmdAngBase, kDrawing},
    {"angdir", CmdAngDir, kDrawing},
    {"attdisp", CmdAttDisp, kDrawing},
    {"attreq", CmdAttReq, kDrawing},
    {"attdia", CmdAttDia, kDrawing},
    {"delobj", CmdDelObj, kDrawing},
    {"DrawOrderCtl", CmdDrawOrderCtl, kDrawing},
    {"ZoomFactor", CmdZoomFactor, kDrawing},
};

}  // namespace

// The span copies nothing; it stays valid because the table has static storage.
std::span<const CommandRow> SettingsCommandRows() { return kSettingsRows; }
