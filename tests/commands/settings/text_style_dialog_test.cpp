/*
 * Drives the text style dialog in two ways: as an object on a bare graph, and through the Style
 * command in a scripted window. The direct tests call Load, choose a style with ShowStyle, set the
 * dialog's public fields and call Apply; edits land in the dialog's own styles while the graph
 * keeps its old ones. The command tests queue one callback for each dialog they expect; it plays
 * the user, and its return code ends the dialog. They then read the drawing, the undo names and
 * the display list to see what the command recorded.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "commands/dialogs/mtext_dlg.h"
#include "commands/dialogs/text_style_dlg.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "platform/program_settings.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/command_script.h"
#include "tests/support/display_list_state.h"
#include "tests/support/pickable_script.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/source_paths.h"

namespace {

constexpr const char* kSameStyle = "There is the same style!\nPlease input other style name!";

// A drawing whose search path holds the program's SHX fonts.
class TextStyleDialogTest : public testing::Test {
 protected:
  // Members are built before this body runs, so `keep` exists before the search path changes. The
  // graph pointer has to be in place before a test calls Load.
  TextStyleDialogTest() {
    GetProgramSettings().search_path = KovraSourceDir() + "/Fonts";
    dialog.m_pGraph = &graph;
  }

  ProgramSettingsGuard keep;
  FcGraph graph;
  // Declared after the graph it points to, so it is destroyed first and its pointer never outlives
  // the graph.
  CTextStyleDlg dialog;
};

// Names are compared without regard to case. With Style2 in the graph the first free number is 1;
// once "style1" is added, 1 and 2 are both taken and the proposal moves on to Style3.
TEST_F(TextStyleDialogTest, NewProposesTheFirstFreeNumberAndRefusesTakenNames) {
  graph.FindOrCreateTextStyle("Style2");
  dialog.Load();
  EXPECT_EQ(dialog.ProposedName(), "Style1");
  ASSERT_EQ(dialog.NewStyle("style1"), "");
  EXPECT_EQ(dialog.ProposedName(), "Style3");
  EXPECT_EQ(dialog.ShownStyle()->GetName(), "style1");
  EXPECT_EQ(dialog.NewStyle("STYLE2"), kSameStyle);
  EXPECT_EQ(dialog.NewStyle(""), "It is faiult to create new style!");
  // The new style exists in the dialog's list alone; the graph does not get it from NewStyle.
  EXPECT_EQ(graph.GetTextStyleList().Find("style1"), nullptr);
}

TEST_F(TextStyleDialogTest, RenameRefusesStandardDuplicatesAndEmptyNames) {
  graph.FindOrCreateTextStyle("Notes");
  // The refusal quotes "standard" in lower case even though the style is now spelled "STANDARD",
  // so the message does not echo the stored name.
  graph.GetTextStyleList().Find("standard")->SetName("STANDARD");
  dialog.Load();
  dialog.ShowStyle("standard");
  EXPECT_EQ(dialog.Rename("Plain"), "Can't rename \"standard\" style!");
  dialog.ShowStyle("notes");
  // The shown style is itself "Notes": giving it its own name in other capitals counts as a
  // duplicate too.
  EXPECT_EQ(dialog.Rename("NOTES"), kSameStyle);
  EXPECT_EQ(dialog.Rename(""), "The style name can't be empty!");
  EXPECT_EQ(dialog.Rename("Remarks"), "");
  // A rename raises the flag for the table and not the one that Apply raises for changed values.
  EXPECT_TRUE(dialog.m_bTableChanged);
  EXPECT_FALSE(dialog.m_bModified);
  EXPECT_NE(graph.GetTextStyleList().Find("Notes"), nullptr);
}

// A style keeps the first 511 characters of a longer name: the same long
// name given again names that style, and a second style of that name
// would make the table one that no reader takes.
TEST_F(TextStyleDialogTest, ALongNameGivenAgainIsTheSameStyle) {
  const std::string name(600, 'L');
  graph.FindOrCreateTextStyle("Notes");
  dialog.Load();
  ASSERT_EQ(dialog.NewStyle(name), "");
  EXPECT_EQ(dialog.ShownStyle()->GetName(), name.substr(0, FcTextStyle::kMaxName));
  // 601 characters that differ from the first name at the last one alone: cut to 511 they are
  // equal, so the cut has to come before the comparison.
  EXPECT_EQ(dialog.NewStyle(name + "M"), kSameStyle);
  dialog.ShowStyle("Notes");
  EXPECT_EQ(dialog.Rename(name), kSameStyle);
  EXPECT_EQ(dialog.ShownStyle()->GetName(), "Notes");
  // The standard style, Notes and the one long name; neither refused call left an entry behind.
  EXPECT_EQ(dialog.Styles().size(), 3u);
}

TEST_F(TextStyleDialogTest, ApplyStoresOnlyValuesThatChangeAndAreInRange) {
  FcTextStyle* notes = graph.FindOrCreateTextStyle("Notes");
  // 0.3 radians is about 17.19 degrees, no round number. The first Apply below must not take the
  // trip through degrees for an edit.
  notes->SetObliqueAngle(0.3);
  notes->SetFixedHeight(2.5);
  dialog.Load();
  dialog.CollectFonts();
  dialog.ShowStyle("Notes");
  EXPECT_TRUE(dialog.m_bBigFontEnabled);
  EXPECT_EQ(dialog.m_strFont, "txt.shx");
  dialog.Apply();
  EXPECT_FALSE(dialog.m_bModified);

  // Both values are out of range. Apply skips them without raising the flag, and the height stays
  // 2.5.
  dialog.m_dHeight = -1.0;
  dialog.m_dWidthFactor = 0.0;
  dialog.Apply();
  EXPECT_FALSE(dialog.m_bModified);
  EXPECT_EQ(dialog.ShownStyle()->GetFixedHeight(), 2.5);

  // No font chosen is the default font; a height of 0 asks each text.
  dialog.m_strFont.clear();
  dialog.m_dHeight = 0.0;
  dialog.m_bBackward = true;
  dialog.Apply();
  EXPECT_TRUE(dialog.m_bModified);
  EXPECT_EQ(dialog.ShownStyle()->GetFontFile(), "txt.shx");
  EXPECT_EQ(dialog.ShownStyle()->GetFixedHeight(), 0.0);
  EXPECT_EQ(dialog.ShownStyle()->GetGenerationFlags(), FcTextStyle::kBackward);
  // `notes` points into the graph, so this shows that Apply wrote to the dialog's copy and left
  // the drawing's style alone.
  EXPECT_EQ(notes->GetFixedHeight(), 2.5);

  const std::vector<std::string>& fonts = dialog.m_shxFonts;
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), "simplex.shx"), fonts.end());
}

// A slant steeper than 85 degrees either way is no slant a text can be
// drawn with: the style keeps its own and the dialog says why.
TEST_F(TextStyleDialogTest, ApplyRefusesAnObliqueAngleBeyondEightyFiveDegrees) {
  graph.FindOrCreateTextStyle("Notes")->SetObliqueAngle(10.0 * std::numbers::pi / 180.0);
  dialog.Load();
  dialog.CollectFonts();
  struct Case {
    double degrees;
    bool taken;
  };
  // The limit itself is allowed on both sides. The two accepted cases come first, so the refused
  // ones start from a style that holds -85 degrees, about -1.4835 radians, and have to leave it
  // there.
  const Case cases[] = {{85.0, true}, {-85.0, true}, {85.5, false}, {-90.0, false}, {100.0, false}, {180.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    dialog.ShowStyle("Notes");
    const double before = dialog.ShownStyle()->GetObliqueAngle();
    // Cleared by hand so that the check below speaks of this round's Apply and not of an earlier
    // accepted one.
    dialog.m_bModified = false;
    dialog.m_dOblique = c.degrees;
    // An empty string means the angle is acceptable; otherwise the string is the reason.
    EXPECT_EQ(dialog.CheckOblique().empty(), c.taken);
    dialog.Apply();
    EXPECT_EQ(dialog.m_bModified, c.taken);
    EXPECT_NEAR(dialog.ShownStyle()->GetObliqueAngle(), c.taken ? c.degrees * std::numbers::pi / 180.0 : before, 1e-12);
  }
}

TEST_F(TextStyleDialogTest, AStyleWhoseFontIsMissingShowsAsATrueTypeStyle) {
  graph.FindOrCreateTextStyle("Lost")->SetFontFile("nosuchfont.shx");
  dialog.Load();
  dialog.ShowStyle("Lost");
  // The font name ends in .shx like txt.shx, which does enable the big font, so the choice rests
  // on whether the file is found and not on its extension.
  EXPECT_FALSE(dialog.m_bBigFontEnabled);
  EXPECT_FALSE(dialog.m_bUseBigFont);
  // An unknown name shows the current style.
  dialog.ShowStyle("Nowhere");
  EXPECT_EQ(dialog.ShownStyle()->GetName(), "standard");
}

class StyleCommandTest : public CommandScriptTest {
 protected:
  StyleCommandTest() { GetProgramSettings().search_path = KovraSourceDir() + "/Fonts"; }

  // Reads on the window thread and returns a string by value, so the test thread holds nothing
  // that points into the drawing.
  std::string Current() { return script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().textstyle.str(); }); }
  bool Has(const std::string& name) {
    return script_.OnWindowThread([&] { return script_.Drawing().GetTextStyleList().Find(name) != nullptr; });
  }

  ProgramSettingsGuard keep_;
  ScriptedDialogs dialogs_;
};

// The first answer types a width without applying it and cancels; the second accepts without a
// change. Neither may leave an undo step.
TEST_F(StyleCommandTest, CloseRecordsOneStepAndNoChangeRecordsNothing) {
  dialogs_.Answer<CTextStyleDlg>([](CTextStyleDlg& dialog) {
    dialog.m_dWidthFactor = 0.8;
    return CModalDialog::kCancel;
  });
  dialogs_.Answer<CTextStyleDlg>([](CTextStyleDlg&) { return CModalDialog::kOk; });
  ASSERT_TRUE(script_.Run({"Style"}));
  ASSERT_TRUE(script_.Run({"Style"}));
  EXPECT_FALSE(Has("Titles"));
  EXPECT_TRUE(UndoNames().empty());

  dialogs_.Answer<CTextStyleDlg>([](CTextStyleDlg& dialog) {
    dialog.NewStyle("Titles");
    dialog.m_dWidthFactor = 0.8;
    dialog.Apply();
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"Style"}));
  EXPECT_EQ(dialogs_.Unexpected(), 0);
  EXPECT_TRUE(Has("Titles"));
  // OK also makes the shown style current, and the single undo below takes back the new style and
  // that switch together.
  EXPECT_EQ(Current(), "Titles");
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"Style"});
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(LastPrinted(), "Undo : Style");
  EXPECT_FALSE(Has("Titles"));
  EXPECT_EQ(Current(), "standard");
}

// What Apply and New did stays when Esc ends the dialog, as one undo step,
// while what was typed and not applied is dropped and the current style
// stays current: Esc once took it all back without a word, so that a width
// factor of 0.6 applied was saved as the 0.5 it had been.
TEST_F(StyleCommandTest, EscKeepsWhatApplyAndNewDidAsOneStep) {
  // Set directly and not by a command, so it adds no undo step and the list can later be compared
  // with exactly one "Style".
  script_.OnWindowThread([this] {
    script_.Drawing().FindOrCreateTextStyle("Notes")->SetWidthFactor(0.5);
    return true;
  });
  // Dereferences what Find returns, so the style must exist; that is why "Titles" is asserted
  // before its width is read.
  const auto width = [this](const char* name) {
    return script_.OnWindowThread([&] { return script_.Drawing().GetTextStyleList().Find(name)->GetWidthFactor(); });
  };
  dialogs_.Answer<CTextStyleDlg>([](CTextStyleDlg& dialog) {
    dialog.ShowStyle("Notes");
    dialog.m_dWidthFactor = 0.6;
    dialog.Apply();
    dialog.NewStyle("Titles");
    dialog.m_dWidthFactor = 0.7;
    return CModalDialog::kCancel;
  });
  ASSERT_TRUE(script_.Run({"Style"}));
  EXPECT_EQ(dialogs_.Unexpected(), 0);
  EXPECT_EQ(width("Notes"), 0.6);
  ASSERT_TRUE(Has("Titles"));
  // 1.0 shows that the typed 0.7 was dropped, and that the new style did not take over the 0.6
  // just applied to Notes.
  EXPECT_EQ(width("Titles"), 1.0);
  EXPECT_EQ(Current(), "standard");
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"Style"});
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(width("Notes"), 0.5);
  EXPECT_FALSE(Has("Titles"));
}

// A multiline text takes its slant and width from its style: undoing and
// redoing a change of them shows the text as a regen does.
TEST_F(StyleCommandTest, UndoAndRedoShowTheMTextOfAChangedStyleAsARegenDoes) {
  ShowPickableWindow(script_);
  dialogs_.Answer<CMTextDlg>([](CMTextDlg& dialog) {
    dialog.m_strText = "slanted text";
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(RunScript(script_, "mtext", {"20,200", "300,100"}));
  // Runs a regen before it reads the list, so the list to compare with it must be taken
  // beforehand.
  const auto regenerated = [this] {
    EXPECT_TRUE(script_.Run({"regen"}));
    return ShownList(script_);
  };
  struct Case {
    const char* what;
    void (*change)(CTextStyleDlg&);
  };
  const Case cases[] = {
      {"oblique angle", [](CTextStyleDlg& dialog) { dialog.m_dOblique = 30.0; }},
      {"width factor", [](CTextStyleDlg& dialog) { dialog.m_dWidthFactor = 2.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ShownGroup> before = ShownList(script_);
    dialogs_.Answer<CTextStyleDlg>([&c](CTextStyleDlg& dialog) {
      c.change(dialog);
      dialog.Apply();
      return CModalDialog::kOk;
    });
    ASSERT_TRUE(script_.Run({"Style"}));
    // Without this check, a change that never reached the display would let both comparisons below
    // pass while proving nothing.
    ASSERT_FALSE(ShownList(script_) == before) << "the change showed nothing";
    ASSERT_TRUE(script_.Run({"undo"}));
    const std::vector<ShownGroup> undone = ShownList(script_);
    EXPECT_EQ(ShownDifference(undone, regenerated()), "") << "undone";
    ASSERT_TRUE(script_.Run({"redo"}));
    const std::vector<ShownGroup> redone = ShownList(script_);
    EXPECT_EQ(ShownDifference(redone, regenerated()), "") << "redone";
    // Takes the redone change back, so the next case starts from the unaltered style.
    ASSERT_TRUE(script_.Run({"undo"}));
  }
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

}  // namespace
