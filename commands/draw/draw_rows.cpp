/*
 * Ties the names of the drawing commands to the functions that run them, in one constant table
 * handed out as a view.
 */
#include "commands/draw/draw_commands.h"

namespace {

using enum CommandListKind;

// A command declared in draw_commands.h is listed by this table only once it has a row here.
const CommandRow kDrawRows[] = {
    {"Line", CmdLine, kDrawing},
    {"Circle", CmdCircle, kDrawing},
    {"Arc", CmdArc, kDrawing},
    {"Point", CmdPoint, kDrawing},
    {"Solid", CmdSolid, kDrawing},
    {"Trace", CmdTrace, kDrawing},
    {"Pline", CmdPline, kDrawing},
    {"XLine", CmdXLine, kDrawing},
    {"Ray", CmdRay, kDrawing},
    {"Ellipse", CmdEllipse, kDrawing},
    {"Rectangle", CmdRectangle, kDrawing},
    {"SPLine", CmdSPLine, kDrawing},
    {"Polygon", CmdPolygon, kDrawing},
    {"Donut", CmdDonut, kDrawing},
    {"Divide", CmdDivide, kDrawing},
    {"Measure", CmdMeasure, kDrawing},
    {"CommonTangent", CmdCommonTangent, kDrawing},
    {"CommonTangentCircle", CmdCommonTangentCircle, kDrawing},
    {"revcloud", CmdRevCloud, kDrawing},
    {"Tablet", CmdTablet, kDrawing},
    {"Sketch", CmdSketch, kDrawing},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const CommandRow> DrawCommandRows() { return kDrawRows; }
