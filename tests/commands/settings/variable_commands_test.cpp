/*
 * Types the commands for system variables into a scripted view and checks the prompts, the printed
 * messages, the stored values and the undo names. Three kinds of setting behave differently: many
 * drawing variables add an undo step named "setvar"; the current colour, linetype and layer change
 * without one; and program settings live outside the drawing. SetVar comes on top, passing some
 * names on to their own commands, editing others itself and listing them all in pages.
 */
#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "core/resbuf.h"
#include "platform/program_settings.h"
#include "tests/support/command_script.h"
#include "tests/support/door_block.h"
#include "tests/support/drawn_count.h"
#include "tests/support/program_settings_guard.h"

namespace {

class VariableCommandTest : public CommandScriptTest {
 protected:
  // A copy made on the window thread, so each check needs a fresh call after the command it
  // examines.
  FcSystemVar Vars() {
    return script_.OnWindowThread([this] { return script_.Drawing().GetSysVars(); });
  }
  std::vector<std::string> Prompts() { return script_.Frame().Prompts(); }
  // The command itself, not the view, refused a number: its message last in
  // the history, and the same prompt twice at the end.
  bool AskedAgainAfter(const std::string& message, const std::string& prompt) {
    // One copy serves every test below, and the size is checked before the last two entries are
    // indexed, so a short list gives false.
    const std::vector<std::string> prompts = Prompts();
    return LastPrinted() == message && prompts.size() >= 2 && prompts[prompts.size() - 1] == prompt &&
           prompts[prompts.size() - 2] == prompt;
  }
  // The buffer is local to the lambda, so its text is copied into a string before it goes. A null
  // text reads as empty.
  std::string DictionaryText(const std::string& name) {
    return script_.OnWindowThread([&] {
      FcResBuf value;
      script_.Drawing().GetSysVar(name, value);
      return std::string(value.text != nullptr ? value.text : "");
    });
  }
};

// The commands for a variable of a few whole numbers: a number outside is
// refused and asked again, Enter keeps the value (still one undo step), Esc
// changes nothing.
struct SwitchCase {
  const char* command;
  // A refused number leaves the value alone, so the second prompt must equal the first, down to
  // the spacing before the bracket.
  const char* prompt;  // with the value of a new drawing
  const char* refused;
  const char* accepted;
  const char* refusal;
  // Returns int whatever type the field has, so one table can serve all the variables.
  int (*read)(const FcSystemVar&);
  int before;
  int after;
};

int QTextMode(const FcSystemVar& v) { return v.qtextmode; }
int MirrText(const FcSystemVar& v) { return v.mirrtext; }
int SplFrame(const FcSystemVar& v) { return v.splframe; }
int AngDir(const FcSystemVar& v) { return v.angdir; }
int SplineType(const FcSystemVar& v) { return v.splinetype; }

TEST_F(VariableCommandTest, SwitchesRefuseOtherNumbersAndUndoAsSetvar) {
  // 65537 is 65536 + 1: cut to 16 bits it would become the valid 1, so the range has to be checked
  // on the whole number.
  const SwitchCase cases[] = {
      {"qTextMode", "New qTextMode value <0>", "2", "1", "Only need 0 or 1!", QTextMode, 0, 1},
      {"mirrtext", "New mirrtext value <1>", "-1", "0", "Only need 0 or 1!", MirrText, 1, 0},
      {"splframe", "New spline frame<0>", "65537", "1", "Only need 0 or 1!", SplFrame, 0, 1},
      {"angdir", "New angle direction<0>", "7", "1", "Only need 0 or 1!", AngDir, 0, 1},
      {"splinetype", "New spline type<6>", "4", "5", "Only need 5 or 6!", SplineType, 6, 5},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_EQ(c.read(Vars()), c.before);
    ASSERT_TRUE(script_.Run({c.command, c.refused, c.accepted}));
    EXPECT_TRUE(AskedAgainAfter(c.refusal, c.prompt));
    EXPECT_EQ(c.read(Vars()), c.after);
    EXPECT_EQ(UndoNames().back(), "setvar");

    // Counted after the accepted change, so the Enter below must add exactly one step and the Esc
    // none.
    const std::size_t steps = UndoNames().size();
    ASSERT_TRUE(script_.Run({c.command, ""}));
    EXPECT_EQ(c.read(Vars()), c.after);
    EXPECT_EQ(UndoNames().size(), steps + 1);
    ASSERT_TRUE(script_.Run({c.command, kEsc}));
    EXPECT_EQ(UndoNames().size(), steps + 1);

    // The first undo takes back the step Enter made, which changed no value; the second one
    // restores the value of the new drawing.
    ASSERT_TRUE(script_.Run({"undo"}));
    ASSERT_TRUE(script_.Run({"undo"}));
    EXPECT_EQ(LastPrinted(), "Undo : setvar");
    EXPECT_EQ(c.read(Vars()), c.before);
    // Redoes the real change and not the Enter step, since that was the last one undone.
    ASSERT_TRUE(script_.Run({"redo"}));
    EXPECT_EQ(c.read(Vars()), c.after);
  }
}

// Settings of the whole program: refused numbers are asked again, Enter
// ends, nothing goes on the drawing's undo list.
struct ProgramSwitchCase {
  const char* command;
  const char* prompt;
  const char* refused;
  const char* accepted;
  const char* refusal;
  // Pointer to the member, so one loop can read whichever setting the case names.
  int ProgramSettings::*field;
  int after;
};

TEST_F(VariableCommandTest, ProgramSettingsAreCheckedAndLeaveNoUndo) {
  ProgramSettingsGuard keep;
  ProgramSettings& settings = GetProgramSettings();
  // Fixed starting values, because the prompts quote them and the program's settings may hold
  // others at this point.
  settings.attreq = 1;
  settings.attdia = 0;
  settings.del_obj = 1;
  settings.zoom_factor = 20;
  // For the zoom factor the cases try 2, just below the lowest allowed value, and 100, the
  // highest, which is still accepted.
  const ProgramSwitchCase cases[] = {
      {"attreq", "New value for ATTREQ <1>", "2", "0", "Requires 0 or 1 only!", &ProgramSettings::attreq, 0},
      {"attdia", "New value for ATTDIA<0>", "-1", "1", "Requires 0 or 1 only!", &ProgramSettings::attdia, 1},
      {"delobj", "New value for DELOBJ<1>", "3", "0", "Requires 0 or 1 only!", &ProgramSettings::del_obj, 0},
      {"ZoomFactor", "Enter new value for ZOOMFACTOR <20>", "2", "100", "Requires an integer between 3 and 100.",
       &ProgramSettings::zoom_factor, 100},
  };
  for (const ProgramSwitchCase& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(script_.Run({c.command, c.refused, c.accepted}));
    EXPECT_TRUE(AskedAgainAfter(c.refusal, c.prompt));
    EXPECT_EQ(settings.*c.field, c.after);
    ASSERT_TRUE(script_.Run({c.command, ""}));
    EXPECT_EQ(settings.*c.field, c.after);
  }
  // Checked once after the loop: neither the changes nor the Enter answers of the four commands
  // left a step.
  EXPECT_TRUE(UndoNames().empty());
}

TEST_F(VariableCommandTest, SplineSegmentsTakeTheSizeAndKeepTheCountForZero) {
  // The sign is dropped, so -8 gives 8, which is also what a new drawing has.
  ASSERT_TRUE(script_.Run({"splinesegs", "-8"}));
  EXPECT_EQ(Prompts().back(), "New spline segments number<8>");
  EXPECT_EQ(Vars().splinesegs, 8);
  ASSERT_TRUE(script_.Run({"splinesegs", "0"}));
  EXPECT_EQ(Vars().splinesegs, 8);
  ASSERT_TRUE(script_.Run({"splinesegs", ""}));
  EXPECT_EQ(Vars().splinesegs, 8);
  // Three steps although the count never changed: -8, 0 and Enter are each recorded.
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"setvar", "setvar", "setvar"}));
  // A size beyond what the variable holds is not cut to another number.
  ASSERT_TRUE(script_.Run({"splinesegs", "-70000"}));
  // 70000 is held at the largest signed 16-bit value; cut to 16 bits it would have been 4464.
  EXPECT_EQ(Vars().splinesegs, 32767);
  ASSERT_TRUE(script_.Run({"splinesegs", kEsc}));
  EXPECT_EQ(UndoNames().size(), 4u);
}

TEST_F(VariableCommandTest, CurrentColourTakesNumbersUpTo256AndTheTwoKeywords) {
  struct Case {
    const char* answer;
    const char* prompt;
    int color;
  };
  // The cases form a chain, as each prompt shows what the previous answer stored: 7 appears as a
  // number, 0 as "ByBlock" and 256 as "ByLayer". Three letters are enough for a keyword, and a
  // typed 0 means the same as ByBlock.
  const Case cases[] = {
      {"7", "New value for CECOLOR <\"ByLayer\">", 7},
      {"byb", "New value for CECOLOR <\"7\">", 0},
      {"byl", "New value for CECOLOR <\"ByBlock\">", 256},
      {"0", "New value for CECOLOR <\"ByLayer\">", 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(script_.Run({"cecolor", c.answer})) << c.answer;
    EXPECT_EQ(Prompts().back(), c.prompt) << c.answer;
    EXPECT_EQ(Vars().cecolor, c.color) << c.answer;
  }
  EXPECT_TRUE(Printed().empty());
  EXPECT_TRUE(UndoNames().empty());
}

// A colour number out of range is refused with a word and asked again, not
// dropped as if the command had taken it; a number beyond 16 bits is not cut
// to one of the range either.
TEST_F(VariableCommandTest, CurrentColourOutOfRangeIsRefusedAndAskedAgain) {
  const char* const refusal = "Requires an integer between 0 and 256, or BYLayer or BYBlock.";
  const std::string prompt = "New value for CECOLOR <\"ByLayer\">";
  // 257 is the first number past the range. 65543 is 65536 + 7 and would pass as colour 7 if it
  // were cut before the check.
  for (const char* refused : {"300", "257", "-1", "65543"}) {
    SCOPED_TRACE(refused);
    ASSERT_TRUE(script_.Run({"cecolor", refused, "5"}));
    EXPECT_TRUE(AskedAgainAfter(refusal, prompt));
    EXPECT_EQ(Vars().cecolor, 5);
    // Back to ByLayer, so that Esc is seen to keep 256 and the next round starts from the prompt
    // this test expects.
    ASSERT_TRUE(script_.Run({"cecolor", "bylayer"}));
    ASSERT_TRUE(script_.Run({"cecolor", refused, kEsc}));
    EXPECT_EQ(Vars().cecolor, 256);
  }
  EXPECT_TRUE(UndoNames().empty());
}

TEST_F(VariableCommandTest, CurrentLinetypeAndLayerMustExist) {
  script_.OnWindowThread([this] { return script_.Drawing().FindOrCreateLayer("Walls") != nullptr; });
  // The name is matched without regard to case, and the variable takes the spelling of the table,
  // not the typed one.
  ASSERT_TRUE(script_.Run({"celtype", "continuous"}));
  EXPECT_EQ(Prompts().back(), "New value for CELTYPE <\"ByLayer\">");
  EXPECT_EQ(Vars().celtype, "Continuous");
  // A linetype the drawing lacks is dropped without a message, whereas an unknown layer below is
  // refused with one.
  ASSERT_TRUE(script_.Run({"celtype", "Dashed"}));
  EXPECT_EQ(Vars().celtype, "Continuous");
  ASSERT_TRUE(script_.Run({"celtype", "BYBLOCK"}));
  EXPECT_EQ(Prompts().back(), "New value for CELTYPE <\"Continuous\">");
  EXPECT_EQ(Vars().celtype, "ByBlock");
  EXPECT_TRUE(Printed().empty());

  ASSERT_TRUE(script_.Run({"clayer", "walls"}));
  EXPECT_EQ(Prompts().back(), "New value for CLAYER <\"0\">");
  EXPECT_EQ(Vars().clayer, "Walls");
  ASSERT_TRUE(script_.Run({"clayer", ""}));
  ASSERT_TRUE(script_.Run({"clayer", "Doors"}));
  // One message in all: Enter at the layer prompt is not an error, the missing layer is.
  EXPECT_EQ(Printed(), std::vector<std::string>{"Can't set CLAYER to that value."});
  EXPECT_EQ(Vars().clayer, "Walls");
  // The variable and the drawing's current layer have to agree, as the name is held in one and the
  // layer is reached through the other.
  EXPECT_EQ(script_.OnWindowThread([this] { return script_.Drawing().GetCurrentLayer()->GetName(); }), "Walls");
  EXPECT_TRUE(UndoNames().empty());
}

TEST_F(VariableCommandTest, UcsIconSwitchesItsTwoBits) {
  struct Case {
    const char* answer;
    const char* prompt;
    int icon;
  };
  script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().ucsicon = 1; });
  // Bit 1 is the icon itself, bit 2 its place at the origin. From 1, ORigin gives 3, OFF leaves 2,
  // Noorigin leaves 0 and ON gives 1. The default in the prompt follows bit 1 alone.
  const Case cases[] = {
      {"ORigin", "ON/OFF/Noorigin/ORigin<ON>", 3},
      {"OFF", "ON/OFF/Noorigin/ORigin<ON>", 2},
      {"n", "ON/OFF/Noorigin/ORigin<OFF>", 0},
      {"on", "ON/OFF/Noorigin/ORigin<OFF>", 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(script_.Run({"UCSIcon", c.answer})) << c.answer;
    EXPECT_EQ(Prompts().back(), c.prompt) << c.answer;
    EXPECT_EQ(Vars().ucsicon, c.icon) << c.answer;
  }
  ASSERT_TRUE(script_.Run({"UCSIcon", ""}));
  // Four changes, four steps: Enter adds none here, so the undo below takes back the last ON and
  // returns to 0.
  EXPECT_EQ(UndoNames().size(), 4u);
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(Vars().ucsicon, 0);
}

TEST_F(VariableCommandTest, AngleBaseTurnsByTheTypedAngle) {
  ASSERT_TRUE(script_.Run({"angbase", "90"}));
  EXPECT_EQ(Prompts().back(), "New angbase<0.0000>");
  EXPECT_NEAR(Vars().angbase, std::numbers::pi / 2, 1e-12);
  // A typed angle counts from the present base, so 90 on top of 90 gives 180. The prompt shows the
  // base in radians.
  ASSERT_TRUE(script_.Run({"angbase", "90"}));
  EXPECT_EQ(Prompts().back(), "New angbase<1.5708>");
  EXPECT_NEAR(Vars().angbase, std::numbers::pi, 1e-12);
  ASSERT_TRUE(script_.Run({"angbase", ""}));
  EXPECT_NEAR(Vars().angbase, std::numbers::pi, 1e-12);
  // 180 + 270 = 450, brought back into one turn as 90.
  ASSERT_TRUE(script_.Run({"angbase", "270"}));
  EXPECT_NEAR(Vars().angbase, std::numbers::pi / 2, 1e-12);
  // Enter is counted as well: three angles and one empty answer.
  EXPECT_EQ(UndoNames().size(), 4u);
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_NEAR(Vars().angbase, std::numbers::pi, 1e-12);

  // Clockwise angles: the answer is mirrored back.
  script_.OnWindowThread([this] {
    FcSystemVar& vars = script_.Drawing().GetSysVars();
    vars.angbase = 0.0;
    return vars.angdir = 1;
  });
  ASSERT_TRUE(script_.Run({"angbase", "90"}));
  EXPECT_NEAR(Vars().angbase, std::numbers::pi / 2, 1e-12);
  // Two points show the direction itself, whichever way angles count.
  ASSERT_TRUE(script_.Run({"angbase", "1,1", "1,3"}));
  EXPECT_NEAR(Vars().angbase, std::numbers::pi / 2, 1e-12);
  ASSERT_TRUE(script_.Run({"angbase", "1,1", "0,1"}));
  EXPECT_NEAR(Vars().angbase, std::numbers::pi, 1e-12);
}

TEST_F(VariableCommandTest, AttributeDisplayChangesOnlyWhenTheModeDoes) {
  DrawDoorBlockContents(script_);
  ASSERT_TRUE(script_.Run({"-block", "DOOR", "0,0", "all", ""}));
  ASSERT_TRUE(script_.Run({"-insert", "DOOR", "100,100", "", "", "", "B7"}));
  // Taken after the block is made and inserted, so the counts below concern attdisp alone.
  const std::size_t steps = UndoNames().size();
  const int shown = DrawnPrimitives(script_);

  ASSERT_EQ(Vars().attmode, 1);
  ASSERT_TRUE(script_.Run({"attdisp", "n"}));
  EXPECT_EQ(Prompts().back(), "Normal/ON/OFF");
  // Normal is already the mode, so no step is recorded.
  EXPECT_EQ(UndoNames().size(), steps);
  ASSERT_TRUE(script_.Run({"attdisp", "off"}));
  EXPECT_EQ(Vars().attmode, 0);
  EXPECT_LT(DrawnPrimitives(script_), shown);
  ASSERT_TRUE(script_.Run({"attdisp", "on"}));
  EXPECT_EQ(Vars().attmode, 2);
  // As many primitives as in the normal mode, so ON brings out nothing in this block that was
  // hidden before.
  EXPECT_EQ(DrawnPrimitives(script_), shown);
  EXPECT_EQ(UndoNames().size(), steps + 2);
  EXPECT_EQ(UndoNames().back(), "attdisp");
  // Undo and Redo show the attributes as the mode they bring back says.
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(LastPrinted(), "Undo : attdisp");
  EXPECT_EQ(Vars().attmode, 0);
  EXPECT_LT(DrawnPrimitives(script_), shown);
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(Vars().attmode, 1);
  EXPECT_EQ(DrawnPrimitives(script_), shown);
  ASSERT_TRUE(script_.Run({"redo"}));
  EXPECT_EQ(Vars().attmode, 0);
  EXPECT_LT(DrawnPrimitives(script_), shown);
}

TEST_F(VariableCommandTest, DrawOrderControlIsKeptAsText) {
  ASSERT_TRUE(script_.Run({"DrawOrderCtl", "4", "1"}));
  EXPECT_TRUE(AskedAgainAfter("Requires an integer between 0 and 3.", "Enter new value for DRAWORDERCTL<3>"));
  // The variable is read back as the string "1", and undo brings back the string "3".
  EXPECT_EQ(DictionaryText("DrawOrderCtl"), "1");
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(DictionaryText("DrawOrderCtl"), "3");

  // A value that is no number reads as 3.
  script_.OnWindowThread([this] {
    FcResBuf text;
    text.type = kResTypeString;
    text.SetString("x2");
    return script_.Drawing().SetSysVar("DrawOrderCtl", text) == FcSysVarResult::kDone;
  });
  // Enter stores the 3 offered in the prompt, so the unreadable text is replaced and not kept.
  ASSERT_TRUE(script_.Run({"DrawOrderCtl", ""}));
  EXPECT_EQ(Prompts().back(), "Enter new value for DRAWORDERCTL<3>");
  EXPECT_EQ(DictionaryText("DrawOrderCtl"), "3");
}

TEST_F(VariableCommandTest, SetVarHandsNamesToTheirCommandsOrEditsThem) {
  // The name is handed to attdisp, which asks its own question and records the step under its own
  // name.
  ASSERT_TRUE(script_.Run({"SetVar", "ATTMODE", "off"}));
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"Input variable name or ? for list of variables", "Normal/ON/OFF"}));
  EXPECT_EQ(Vars().attmode, 0);
  ASSERT_TRUE(script_.Run({"SetVar", "clayer", "nosuch"}));
  EXPECT_EQ(LastPrinted(), "Can't set CLAYER to that value.");
  ASSERT_TRUE(script_.Run({"SetVar", "ltscale", "2.5"}));
  EXPECT_EQ(Prompts().back(), "New value for LTSCALE<1.0000>");
  EXPECT_EQ(Vars().ltscale, 2.5);
  // A read-only variable is reported at once: no value is asked for, so the script needs no second
  // answer.
  ASSERT_TRUE(script_.Run({"SetVar", "dimscale"}));
  EXPECT_EQ(LastPrinted(), "Value of DIMSCALE is 1.0000.(Readonly)");
  ASSERT_TRUE(script_.Run({"SetVar", "nosuchvariable"}));
  EXPECT_EQ(LastPrinted(), "Unknown variable name.");
  ASSERT_TRUE(script_.Run({"SetVar", ""}));
  EXPECT_EQ(LastPrinted(), "Unknown variable name.");
  // The two accepted changes; the refused layer, the read-only variable and the unknown names add
  // nothing.
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"attdisp", "setvar"}));
}

TEST_F(VariableCommandTest, ListingPausesEveryTwentyFiveNames) {
  // Typed piece by piece instead of with Run, so that the test can look at the history during each
  // pause.
  script_.Type("SetVar");
  ASSERT_TRUE(script_.WaitForPromptOrIdle());
  script_.Type("?");
  for (const char* name : {"dimalttd", "dimldrblk", "dimtolj", "mirrtext", "useri2"}) {
    // The wait also ends when the command is over, so the second condition makes sure that the
    // listing is really pausing.
    ASSERT_TRUE(script_.WaitForPromptOrIdle() && script_.IsWaitingForInput()) << name;
    EXPECT_EQ(Prompts().back(), "Press ENTER key to continue");
    // A listed line is the name, a tab and the value; the part before the tab is compared.
    EXPECT_EQ(LastPrinted().substr(0, LastPrinted().find('\t')), name);
    script_.Type("");
  }
  ASSERT_TRUE(script_.WaitUntilIdle());
  const std::vector<std::string> lines = Printed();
  // Every listed variable but DIMUNIT, which has no value.
  ASSERT_EQ(lines.size(), 134u);
  EXPECT_EQ(lines.front(), "angbase\t0.0000");
  // This value belongs to the program and is not set here, so the expected line is built from the
  // live setting.
  EXPECT_EQ(lines.back(), "zoomfactor\t" + std::to_string(GetProgramSettings().zoom_factor));
  // Samples of different kinds: a whole number, a point, a variable kept as text and a name.
  for (const char* line : {"attmode\t1", "limmax\t420.0000,297.0000", "draworderctl\t3", "celtype\tByLayer"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;

  // Empties the history so that the count below covers the second listing alone.
  script_.Printed().Clear();
  ASSERT_TRUE(script_.Run({"SetVar", "?", kEsc}));
  // Esc at the first pause ends the listing, leaving the 26 lines printed up to there, the last
  // one for dimalttd.
  EXPECT_EQ(Printed().size(), 26u);
  EXPECT_EQ(LastPrinted().substr(0, 9), "dimalttd\t");
}

}  // namespace
