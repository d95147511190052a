/*
 * Checks the hatch dialog and its sheet of pattern pages without showing either on screen. A test
 * writes a kovra.pat into its own folder, then LoadPatterns fills the names and memos from it and
 * OnInitDialog turns them into the list and picks the entry to select. Close then decides from the
 * button, the values and the selected name whether the dialog ends and which pattern it keeps. The
 * pattern file is found through the program settings, which the whole process shares, so the
 * fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/dialogs/hatch_dlg.h"
#include "entities/hatch/hatch_pattern.h"
#include "entities/shapes/line.h"
#include "filers/filer.h"
#include "platform/program_settings.h"
#include "tests/support/object_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// The pattern file is looked for in the program directory and then along
// the search path; the test points both at its own folder.
class HatchDlgTest : public testing::Test {
 protected:
  // The copy is taken in the initializer list, before the body changes both folders. The folder
  // "none" is not created here, so a lookup there finds nothing and must go on to the search path.
  HatchDlgTest() : saved_(GetProgramSettings()) {
    GetProgramSettings().program_directory = folder_.path() + "none";
    GetProgramSettings().search_path = folder_.path();
  }
  ~HatchDlgTest() override { GetProgramSettings() = saved_; }

  // A test that never calls this runs without a pattern file.
  void WritePatterns(const std::string& text) { folder_.Write("kovra.pat", text); }

  TempDir folder_;
  ProgramSettings saved_;
};

TEST_F(HatchDlgTest, TheListTakesEveryHeaderWithItsMemoInFileOrder) {
  // A header is a line whose first character after blanks is an asterisk, so the one inside the
  // comment line does not count, and a header without a name is left out. The memo is all that
  // follows the first comma, with its leading blank and later commas.
  WritePatterns(
      ";; comment *NOT, a header\n"
      "*ZED, Last letter, first here\r\n"
      "45, 0,0, 0,.125\n"
      "\n"
      "   \t*BARE\n"
      "*,nameless\n"
      "*EMPTY,\n"
      "*ANSI31, ANSI Iron\n");
  CHatchDlg dialog;
  EXPECT_EQ(dialog.LoadPatterns(), "");
  EXPECT_EQ(dialog.m_names, (std::vector<std::string>{"ZED", "BARE", "EMPTY", "ANSI31"}));
  // BARE has no comma and EMPTY has nothing after it; both get a memo of one blank.
  EXPECT_EQ(dialog.m_memos, (std::vector<std::string>{" Last letter, first here", " ", " ", " ANSI Iron"}));
  EXPECT_EQ(dialog.OnInitDialog(), 0);
  // Index 1 is BARE: the label "Memo: " and its one-blank memo give two blanks at the end.
  EXPECT_EQ(dialog.MemoText(1), "Memo:  ");
}

// Whatever blanks, byte order mark or length a header has, the name the
// list shows is the one its pattern loads by.
TEST_F(HatchDlgTest, EveryListedNameLoadsItsPattern) {
  // A name cut short in the list would no longer match its header when the pattern is loaded.
  const std::string longName(300, 'L');
  // The asterisk also ends the hex escape before it. A letter from A to F or a digit there would
  // be read as part of the escape.
  const std::string file =
      "\xEF\xBB\xBF*FIRST, after the mark\r\n0, 0,0, 0,1\r\n"
      "*  SPACED  , blanks around\r\n0, 0,0, 0,1\r\n"
      "*TRAILING \t\r\n0, 0,0, 0,1\r\n"
      "*" +
      longName + ", long\r\n0, 0,0, 0,1\r\n";
  WritePatterns(file);
  CHatchDlg dialog;
  ASSERT_EQ(dialog.LoadPatterns(), "");
  // This has to stop the test on a mismatch, because begin() + 3 below would run past the end of a
  // shorter list.
  ASSERT_EQ(dialog.m_names.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(dialog.m_names.begin(), dialog.m_names.begin() + 3),
            (std::vector<std::string>{"FIRST", "SPACED", "TRAILING"}));
  EXPECT_EQ(dialog.m_memos.front(), " after the mark");
  FcFiler filer;
  StartReading(filer, file, FcFileKind::kAsciiDxf, nullptr);
  // One filer serves all the names in turn, so loading one pattern must not keep the next from
  // being found.
  for (const std::string& name : dialog.m_names) {
    FcHPPattern pattern;
    EXPECT_TRUE(pattern.LoadFromFile(filer, name)) << name;
  }
}

// A pattern the file lacks is added at the end of the list, not of the
// names the sheet shows, and has no memo.
TEST_F(HatchDlgTest, ThePatternToSelectIsFoundExactlyOrAppended) {
  WritePatterns("*ANSI31, ANSI Iron\n*BRICK, Brick\n");
  // The match is exact in case too: "brick" is not BRICK, so it is appended at index 2 and the
  // list grows to 3. An empty pattern adds nothing and selects the first entry.
  const struct {
    const char* pattern;
    int selected;
    std::size_t listed;
    const char* memo;
  } cases[] = {
      {"", 0, 2, "Memo:  ANSI Iron"},
      {"BRICK", 1, 2, "Memo:  Brick"},
      {"brick", 2, 3, "No memo"},
      {"MYOWN", 2, 3, "No memo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    CHatchDlg dialog;
    dialog.m_strPattern = c.pattern;
    ASSERT_EQ(dialog.LoadPatterns(), "");
    EXPECT_EQ(dialog.OnInitDialog(), c.selected);
    EXPECT_EQ(dialog.m_list.size(), c.listed);
    EXPECT_EQ(dialog.m_names.size(), 2u);
    EXPECT_EQ(dialog.MemoText(c.selected), c.memo);
  }
}

TEST_F(HatchDlgTest, WithoutAPatternFileTheListIsEmptyAndThePatternsCannotBeBrowsed) {
  CHatchDlg dialog;
  // A failed load must also clear names left from before, or the sheet would offer patterns that
  // cannot be read.
  dialog.m_names = {"STALE"};
  EXPECT_EQ(dialog.LoadPatterns(), "Can't find kovra.pat file!");
  EXPECT_TRUE(dialog.m_names.empty());
  // An empty list has no entry to select, which is reported as -1.
  EXPECT_EQ(dialog.OnInitDialog(), -1);
  EXPECT_FALSE(dialog.CanBrowse());
}

TEST_F(HatchDlgTest, TheBoundaryRequestsAndApplyAreEnabledByModeAndBoundary) {
  // Declared before the dialog so that it is destroyed after it: the boundary is given the address
  // of this line.
  FcLine line;
  CHatchDlg dialog;
  EXPECT_TRUE(dialog.CanChangeBoundary());
  EXPECT_FALSE(dialog.CanShowBoundary());
  EXPECT_FALSE(dialog.CanApply());
  dialog.m_boundary.Add(&line);
  EXPECT_TRUE(dialog.CanShowBoundary());
  EXPECT_TRUE(dialog.CanApply());
  // The line is a local variable, so emptying the boundary must not delete it.
  dialog.m_boundary.RemoveAll(false);
  // In edit mode Apply needs no boundary, while the requests to change or show one are off.
  dialog.m_nEditMode = 1;
  EXPECT_FALSE(dialog.CanChangeBoundary());
  EXPECT_FALSE(dialog.CanShowBoundary());
  EXPECT_TRUE(dialog.CanApply());
}

// Apply and Preview stay open on a bad value or, for a predefined pattern,
// without a selection; the boundary requests show the message and close.
TEST_F(HatchDlgTest, ClosingButtonsCheckTheValuesAsTheirKindRequires) {
  // Scale counts only for a predefined pattern and spacing only for a user-defined one, so a zero
  // in the other value passes. Scale must be above zero, but spacing only has to differ from zero:
  // -2 is accepted.
  const struct {
    const char* name;
    int type;
    double scale;
    double spacing;
    // False stands for boxes whose text gave no number. Close then leaves the message empty, and
    // only a boundary request still ends the dialog.
    bool boxesRead;
    const char* selected;
    int code;
    bool ends;
    const char* message;
    // The selected name replaces "OLD" only when the dialog ends and a name is selected, even for
    // a user-defined pattern.
    const char* pattern;
  } cases[] = {
      {"apply", CHatchDlg::kPredefined, 2, 0, true, "BRICK", CHatchDlg::kApply, true, "", "BRICK"},
      {"zero scale", CHatchDlg::kPredefined, 0, 1, true, "BRICK", CHatchDlg::kApply, false,
       "Scale must be greater than zero!", "OLD"},
      {"negative scale", CHatchDlg::kPredefined, -1, 1, true, "BRICK", CHatchDlg::kPreview, false,
       "Scale must be greater than zero!", "OLD"},
      {"zero spacing", CHatchDlg::kUserDefined, 1, 0, true, "BRICK", CHatchDlg::kApply, false,
       "Space can't be zero!", "OLD"},
      {"negative spacing", CHatchDlg::kUserDefined, 1, -2, true, "", CHatchDlg::kApply, true, "", "OLD"},
      {"zero spacing, pick", CHatchDlg::kUserDefined, 1, 0, true, "BRICK", CHatchDlg::kPickPoint, true,
       "Space can't be zero!", "BRICK"},
      {"no number, select", CHatchDlg::kPredefined, 1, 1, false, "BRICK", CHatchDlg::kSelectBoundary, true, "",
       "BRICK"},
      {"no number, apply", CHatchDlg::kPredefined, 1, 1, false, "BRICK", CHatchDlg::kApply, false, "", "OLD"},
      {"nothing selected", CHatchDlg::kPredefined, 1, 1, true, "", CHatchDlg::kApply, false, "", "OLD"},
      {"zero scale, user-defined", CHatchDlg::kUserDefined, 0, 1, true, "", CHatchDlg::kApply, true, "", "OLD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CHatchDlg dialog;
    dialog.m_strPattern = "OLD";
    dialog.m_nPatternType = c.type;
    dialog.m_dScale = c.scale;
    dialog.m_dSpacing = c.spacing;
    std::string message;
    EXPECT_EQ(dialog.Close(c.code, c.boxesRead, c.selected, message), c.ends);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(dialog.m_strPattern, c.pattern);
  }
}

TEST(HatchPatternPagesTest, NamesGoToThePageOfTheirPrefix) {
  // The prefix is compared without regard to case; a name with neither prefix, even an empty one,
  // goes to the last page.
  const struct {
    const char* name;
    int page;
  } cases[] = {
      {"ansi31", CHatchPatDlg::kAnsiPage},          {"ANSI39", CHatchPatDlg::kAnsiPage},
      {"Kovra_Iso05w100", CHatchPatDlg::kIsoPage},  {"KOVRA_ISO16W100", CHatchPatDlg::kIsoPage},
      {"cork", CHatchPatDlg::kOtherPage},           {"AR-B816C", CHatchPatDlg::kOtherPage},
      {"", CHatchPatDlg::kOtherPage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CHatchPatDlg::PageOf(c.name), c.page);
  }
  const std::vector<std::string> names = {"BRICK", "KOVRA_ISO02W100", "ANSI31", "ansi32", "SOLID"};
  CHatchPatDlg sheet;
  // The sheet holds only a pointer, so the vector has to outlive it. NamesOn keeps the order and
  // the spelling of the names.
  sheet.m_pNames = &names;
  EXPECT_EQ(sheet.NamesOn(CHatchPatDlg::kAnsiPage), (std::vector<std::string>{"ANSI31", "ansi32"}));
  EXPECT_EQ(sheet.NamesOn(CHatchPatDlg::kIsoPage), (std::vector<std::string>{"KOVRA_ISO02W100"}));
  EXPECT_EQ(sheet.NamesOn(CHatchPatDlg::kOtherPage), (std::vector<std::string>{"BRICK", "SOLID"}));
}

}  // namespace
