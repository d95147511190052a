/*
 * Checks the table of command names and the alias file that leads into it. The first test looks
 * names up in the two registered lists, the second reads the raw rows, and the third loads the
 * alias file and resolves each expansion against the registered lists. The tests that look names
 * up keep a ProgramCommandsScope alive while they do so. Both name lists are compared by count as
 * well as by name, so a command added to the program has to be added here too.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "commands/command_families.h"
#include "core/resbuf.h"
#include "database/object.h"
#include "platform/recording_frame_link.h"
#include "tests/support/command_queue_pieces.h"
#include "tests/support/frame_link_scope.h"
#include "tests/support/program_commands_scope.h"
#include "shell/command_aliases.h"
#include "shell/command_registry.h"
#include "tests/support/source_paths.h"

namespace {

// The command table, as the user knows it: each name in its list and only
// there, found in any case.
TEST(CommandTableTest, EveryNameResolvesInItsOwnList) {
  // Declared ahead of the lookups and kept until the test ends, because both the searches and the
  // counts below read the registered lists.
  ProgramCommandsScope commands;
  // Names expected in the application list and absent from the drawing list. They are looked up as
  // spelt here.
  const char* applicationNames[] = {"New",   "Quit",     "Open",      "Help",    "MenuLoad",
                                    "About", "Homepage", "dsettings", "Options"};
  // Being in this array says that a name is registered, not that its command does any work:
  // "Tablet" and "Sketch" are here, yet running them prints that they are not supported. A leading
  // hyphen makes a separate name, so "-Block" and "Block" are two entries and count as two.
  const char* drawingNames[] = {"Redraw",
                                "Regen",
                                "Zoom",
                                "Pan",
                                "DrawOrder",
                                "TextToFront",
                                "Line",
                                "Circle",
                                "Arc",
                                "DText",
                                "Point",
                                "Solid",
                                "Trace",
                                "Pline",
                                "XLine",
                                "Ray",
                                "Ellipse",
                                "MText",
                                "Rectangle",
                                "Hatch",
                                "bHatch",
                                "SPLine",
                                "Leader",
                                "Polygon",
                                "Donut",
                                "Divide",
                                "Measure",
                                "CommonTangent",
                                "CommonTangentCircle",
                                "revcloud",
                                "FrameText",
                                "Tablet",
                                "Sketch",
                                "Change",
                                "Erase",
                                "Move",
                                "Copy",
                                "Rotate",
                                "Scale",
                                "Stretch",
                                "Break",
                                "Extend",
                                "Trim",
                                "Mirror",
                                "Explode",
                                "Offset",
                                "Array",
                                "PEdit",
                                "Chamfer",
                                "Fillet",
                                "ChangeWidth",
                                "DDEdit",
                                "ScaleText",
                                "Arc2Circle",
                                "SPLinEdit",
                                "HatchEdit",
                                "MatchProp",
                                "Lengthen",
                                "Save",
                                "SaveAs",
                                "QSave",
                                "Close",
                                "Export",
                                "plot",
                                "print",
                                "ddemodes",
                                "Distance",
                                "List",
                                "id",
                                "Area",
                                "-Linetype",
                                "linetype",
                                "Style",
                                "Layer",
                                "Purge",
                                "ai_molc",
                                "Color",
                                "UCS",
                                "Units",
                                "ddPType",
                                "Undo",
                                "Redo",
                                "-Block",
                                "Block",
                                "-Insert",
                                "Insert",
                                "WBlock",
                                "AttDef",
                                "AttEdit",
                                "AttExt",
                                "copyclip",
                                "cutclip",
                                "pasteclip",
                                "DimStyle",
                                "-DimStyle",
                                "dim",
                                "DimAligned",
                                "DimLinear",
                                "DimHorizon",
                                "DimVertical",
                                "DimAngular",
                                "DimDiameter",
                                "DimRadius",
                                "DimOrdinate",
                                "DimCenter",
                                "DimBaseLine",
                                "DimContinue",
                                "Tolerance",
                                "DimUpdate",
                                "DimEdit",
                                "DimTEdit",
                                "ImageAdjust",
                                "ImageAttach",
                                "Image",
                                "ImageFrame",
                                "SetVar",
                                "celtype",
                                "cecolor",
                                "clayer",
                                "mirrtext",
                                "splinetype",
                                "splinesegs",
                                "splframe",
                                "qTextMode",
                                "UCSIcon",
                                "angbase",
                                "angdir",
                                "attdisp",
                                "attreq",
                                "attdia",
                                "delobj",
                                "DrawOrderCtl",
                                "ZoomFactor"};
  // Each name is searched for in both lists, since finding it in the right one would not show that
  // it is missing from the other.
  for (const char* name : applicationNames) {
    EXPECT_NE(FindCommand(ApplicationCommands(), name), nullptr) << name;
    EXPECT_EQ(FindCommand(DrawingCommands(), name), nullptr) << name;
  }
  for (const char* name : drawingNames) {
    // The name is copied because the literal cannot be changed. Searching for the upper-case copy
    // proves that case is ignored: "bHatch" is looked up as "BHATCH" and must still be found. The
    // original spelling is kept for the failure message.
    std::string upper(name);
    // The cast to unsigned char comes first because toupper is undefined for a negative value
    // other than EOF, which a plain char may hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(FindCommand(DrawingCommands(), upper), nullptr) << name;
    EXPECT_EQ(FindCommand(ApplicationCommands(), name), nullptr) << name;
  }
  // The loops prove that the expected names are registered; the counts prove that nothing else is.
  // A command registered but not listed above passes both loops and fails here. This relies on the
  // arrays holding no name twice, since a repeat would raise the expected count without a command
  // behind it.
  EXPECT_EQ(std::distance(DrawingCommands().begin(), DrawingCommands().end()), std::size(drawingNames));
  EXPECT_EQ(std::distance(ApplicationCommands().begin(), ApplicationCommands().end()), std::size(applicationNames));
}

// Registration refuses a name it already holds without a word, so a name
// put into two families would silently lose one of its rows.
TEST(CommandTableTest, NoNameIsInTwoRows) {
  // The rows are taken from CommandTable() and not from the registered lists, where a repeated
  // name would already have been dropped and could not be seen. The vector is held in a local so
  // that the iterators below stay valid.
  const std::vector<CommandRow> table = CommandTable();
  // The inner loop starts one past the outer row, so each pair is compared once and no row meets
  // itself: three rows give the pairs 1-2, 1-3 and 2-3. Case is ignored, so "Block" and "BLOCK"
  // would clash, while "-Block" and "Block" do not.
  for (auto row = table.begin(); row != table.end(); ++row)
    for (auto later = std::next(row); later != table.end(); ++later)
      EXPECT_FALSE(EqualsNoCase(row->name, later->name)) << row->name;
}

// The program's own alias file: every alias leads to a command of the
// table, and no alias hides a command name or an earlier alias.
TEST(ProgramAliasFileTest, EveryAliasNamesACommand) {
  AliasTable table;
  // The alias file is read from the source tree, so the test checks the file as it stands there
  // and does not depend on the working directory.
  LoadAliasFile(table, KovraSourceDir() + "/" + kAliasFileName);
  // Without this the loop below would pass on an empty table, for example when the file was not
  // found.
  ASSERT_FALSE(table.entries.empty());
  ProgramCommandsScope commands;
  std::vector<std::string> seen;
  for (const AliasEntry& entry : table.entries) {
    // An expansion may hold more than one piece. The first has to be a command name, and the later
    // ones are not checked.
    Pieces pieces = SplitPieces(entry.expansion);
    // This has to stop the test and not just record a failure, because the next check reads
    // pieces[0].
    ASSERT_FALSE(pieces.empty()) << entry.alias;
    // Either list will do, as an alias may lead to an application command or a drawing command.
    EXPECT_TRUE(FindCommand(ApplicationCommands(), pieces[0]) || FindCommand(DrawingCommands(), pieces[0]))
        << entry.alias;
    // An alias equal to a command name would give one typed word two meanings, so the alias must
    // be in neither list.
    EXPECT_FALSE(FindCommand(ApplicationCommands(), entry.alias) || FindCommand(DrawingCommands(), entry.alias))
        << entry.alias;
    // The alias is compared with those before it and added afterwards, so it never meets itself.
    // Two aliases that differ only in case, such as "l" and "L", count as the same.
    for (const std::string& earlier : seen) EXPECT_FALSE(EqualsNoCase(earlier, entry.alias)) << entry.alias;
    seen.push_back(entry.alias);
  }
  CommandQueue queue;
  // The alias is expanded and its text reaches the queue as the single piece "Line", yet the
  // expected result is false. The return value therefore cannot be read as "alias found"; look at
  // the queue for that.
  EXPECT_FALSE(ExpandAlias("l", table, queue));
  EXPECT_EQ(QueueContents(queue), Pieces{"Line"});
}

}  // namespace
