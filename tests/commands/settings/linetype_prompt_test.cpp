/*
 * Runs the "-Linetype" command from scripted answers and compares the prompts it asked, the lines
 * it printed and the state it left in the drawing. Each Run passes the answers in the order the
 * command asks for them, so an added or dropped prompt shifts every later answer. The drawing is
 * read through OnWindowThread, in the fixture's helpers or directly. Printed lines pile up across
 * runs, which is why some tests clear them before the next step.
 */
#include <string>
#include <vector>

#include "database/linetype.h"
#include "platform/program_settings.h"
#include "tests/support/command_script.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/source_paths.h"

namespace {

// Seeing this as the last prompt shows that the command came back to its top level instead of
// asking for the failed value again.
constexpr const char* kOptions = "Input options[?/Create/Load/Set]";

class LinetypePromptTest : public CommandScriptTest {
 protected:
  // The drawing's linetype of that name, copied; none when it has none.
  std::unique_ptr<FcLineType> Linetype(const std::string& name) {
    // The copy is made inside the call, so the result outlives the record: the first test still
    // reads the handle after undo has removed the linetype. The return type is spelled out because
    // nullptr and unique_ptr would not deduce to one type.
    return script_.OnWindowThread([&]() -> std::unique_ptr<FcLineType> {
      const FcLineType* found = script_.Drawing().GetLinetypeList().FindByName(name);
      if (found == nullptr) return nullptr;
      auto copy = std::make_unique<FcLineType>();
      copy->CopyFrom(*found);
      return copy;
    });
  }
  std::string CurrentLinetype() {
    return script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().celtype.str(); });
  }
  std::vector<std::string> Prompts() { return script_.Frame().Prompts(); }

  // One test overwrites program_directory, which belongs to the whole program and not to the
  // fixture.
  ProgramSettingsGuard keep_;
};

TEST_F(LinetypePromptTest, CreateAsksAgainForATakenNameAndBuildsThePatternInMillimetres) {
  // "CONTINUOUS" clashes with the existing "Continuous" whatever the case, so the name is asked
  // twice and "Dash1" answers the second prompt.
  ASSERT_TRUE(script_.Run({"-Linetype", "c", "CONTINUOUS", "Dash1", "Short dashes", "0.5,-0.25", ""}));
  EXPECT_EQ(Prompts(), (std::vector<std::string>{kOptions, "Input linetype name", "Input linetype name",
                                                 "Input Descriptive text", " A,", kOptions}));
  EXPECT_EQ(Printed(), (std::vector<std::string>{"There is the same name linetype! Please input again.",
                                                 "Input linetype pattern text(at next line)",
                                                 "Linetype : Dash1 Create successfully!"}));
  const std::unique_ptr<FcLineType> created = Linetype("dash1");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetDescription(), "Short dashes");
  ASSERT_EQ(created->GetElementCount(), 2);
  // Pattern text is in inches: 0.5 * 25.4 = 12.7 and -0.25 * 25.4 = -6.35, the minus sign marking
  // a gap.
  EXPECT_DOUBLE_EQ(created->GetElement(0), 12.7);
  EXPECT_DOUBLE_EQ(created->GetElement(1), -6.35);
  EXPECT_NE(created->GetHandle(), 0u);
  // Creating a linetype does not make it current.
  EXPECT_EQ(CurrentLinetype(), "ByLayer");

  // The step has no name: Undo and Redo say nothing.
  script_.Printed().Clear();
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(Linetype("Dash1"), nullptr);
  ASSERT_TRUE(script_.Run({"redo"}));
  const std::unique_ptr<FcLineType> again = Linetype("Dash1");
  ASSERT_NE(again, nullptr);
  // Redo must restore the same handle, since other records refer to a linetype by it.
  EXPECT_EQ(again->GetHandle(), created->GetHandle());
  for (const std::string& line : Printed()) EXPECT_EQ(line.find("Undo"), std::string::npos) << line;
}

TEST_F(LinetypePromptTest, CreateRefusesBadPatternsAndKeepsNothing) {
  // In order: an embedded text element, a leading gap, a word where a number belongs, and two
  // dashes with no gap between them.
  for (const char* pattern : {"[\"A\",STANDARD],-.25", "-0.5,-0.25", "0.5,dash", "0.5,0.25"}) {
    script_.Printed().Clear();
    ASSERT_TRUE(script_.Run({"-Linetype", "Create", "Bad", "", pattern, kEsc})) << pattern;
    EXPECT_EQ(Prompts().back(), kOptions) << pattern;
    EXPECT_EQ(LastPrinted(), "Error pattern text!") << pattern;
    EXPECT_EQ(Linetype("Bad"), nullptr) << pattern;
  }
  // Enter gives no name, and a linetype without one would spoil the table.
  const std::size_t count = script_.OnWindowThread([this] { return script_.Drawing().GetLinetypeList().GetCount(); });
  ASSERT_TRUE(script_.Run({"-Linetype", "Create", "", kEsc}));
  EXPECT_EQ(Prompts().back(), kOptions);
  // A nameless record could escape a lookup by name, so the table's size is compared instead.
  EXPECT_EQ(script_.OnWindowThread([this] { return script_.Drawing().GetLinetypeList().GetCount(); }), count);
  EXPECT_TRUE(UndoNames().empty());
}

TEST_F(LinetypePromptTest, SetTakesShortMarkerNamesAndRefusesUnknownOnes) {
  ASSERT_TRUE(script_.Run({"-Linetype", "s", "continuous", "s", "byb", "s", "Nosuch", ""}));
  EXPECT_EQ(Prompts()[1], "Input current linetype name[?/BYLayer/BYBlock]<ByLayer>");
  // Prompts alternate between options and name, so index 3 is the second Set, offering the value
  // the first one stored.
  EXPECT_EQ(Prompts()[3], "Input current linetype name[?/BYLayer/BYBlock]<Continuous>");
  EXPECT_EQ(Printed(), std::vector<std::string>{"There isn't the linetype named : Nosuch"});
  EXPECT_EQ(CurrentLinetype(), "ByBlock");
  // Three Sets leave two steps: each accepted name is its own step, and the refused one records
  // nothing.
  ASSERT_EQ(UndoNames().size(), 2u);

  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(CurrentLinetype(), "Continuous");
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(CurrentLinetype(), "ByLayer");
  ASSERT_TRUE(script_.Run({"redo"}));
  EXPECT_EQ(CurrentLinetype(), "Continuous");

  script_.Printed().Clear();
  // Here "?" answers the name prompt and lists the drawing's own linetypes; at the options prompt
  // it lists the linetype file.
  ASSERT_TRUE(script_.Run({"-Linetype", "Set", "BYL", "Set", "?", kEsc}));
  EXPECT_EQ(CurrentLinetype(), "ByLayer");
  EXPECT_EQ(Printed(), (std::vector<std::string>{
                           " linetype\t\tDescriptive",
                           "--------------------------------------------------------------------",
                           " ByLayer\t\t",
                           " ByBlock\t\t",
                           " Continuous\t\tSolid Line",
                       }));
}

TEST_F(LinetypePromptTest, ListsTheProgramsLinetypeFileOrSaysItIsMissing) {
  GetProgramSettings().program_directory = KovraSourceDir() + "/";
  ASSERT_TRUE(script_.Run({"-Linetype", "?", "Load", ""}));
  const std::vector<std::string> lines = Printed();
  // Heading, rule, at least one linetype and the reply to Load make four lines, which keeps the
  // indexes below in range.
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[0], " linetype\t\tDescriptive");
  EXPECT_EQ(lines[2], " BORDER\t\tBorder __ __ . __ __ . __ __ . __ __ . __ __ .");
  EXPECT_EQ(lines.back(), "Please use command \"linetype\" to load.");

  script_.Printed().Clear();
  GetProgramSettings().program_directory = KovraSourceDir() + "/no such folder/";
  ASSERT_TRUE(script_.Run({"-Linetype", "?", kEsc}));
  EXPECT_EQ(Printed(), std::vector<std::string>{"Can't find linetype file: kovra.lin"});
  EXPECT_EQ(Prompts().back(), kOptions);
}

}  // namespace
