/*
 * Tests the linetype dialog and the dialog that loads linetypes from a file. Both work on one copy
 * of the linetype table: the loader writes into the table its m_pTable points at, and the drawing
 * changes when the owning dialog applies it. The layer dialog has such a table too, so the loader
 * is also tested with that. The command tests at the end check that OK is a single undo step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/dialogs/layer_set_dlg.h"
#include "commands/dialogs/linetype_dlg.h"
#include "commands/dialogs/linetype_sel_dlg.h"
#include "commands/dialogs/load_ltype_dlg.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/shown_text.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/command_script.h"
#include "tests/support/temp_dir.h"

namespace {

using Reload = CLoadLTypeDlg::Reload;

// Three linetypes; "Dashed" and "Hidden" differ from the drawing's own.
constexpr const char* kFile =
    "*DASHED,Dashed __ __\nA,.5,-.25\n"
    "*CENTER,Center ____ _ ____\nA,1.25,-.25,.25,-.25\n"
    "*HIDDEN,Hidden - - -\nA,.25,-.125\n";

// A drawing with "Dashed" (current) and "Hidden" besides the three every
// drawing has.
class LinetypeDialogTest : public testing::Test {
 protected:
  LinetypeDialogTest() {
    // Pattern lengths are given in inches and kept in millimetres, so "2,-2" has a first element
    // of 2 * 25.4 = 50.8. The tests tell by that number whether the drawing's pattern or the
    // file's is in the table.
    graph.GetOrCreateLinetype("Dashed")->SetPattern("1,-1");
    graph.GetOrCreateLinetype("Hidden")->SetPattern("2,-2");
    graph.SetCurrentLinetype("Dashed");
    dialog.m_pGraph = &graph;
    dialog.Load();
    // The loader borrows the dialog's table, so what it loads is seen by the dialog at once and by
    // the drawing after Apply.
    load.m_pTable = &dialog.m_table;
    load.ReadFile(file.Write("test.lin", kFile));
  }

  // A name that is not in the table gives a negative row.
  int Row(const std::string& name) const { return dialog.m_table.FindByName(name); }
  std::vector<std::string> Names(const FcLinetypeList& table) const {
    std::vector<std::string> names;
    for (int i = 0; i < table.GetCount(); ++i) names.push_back(table.GetAt(i)->GetName());
    return names;
  }
  // ReadFile has given m_selected its size, one flag for each linetype offered, so it has to run
  // first.
  void SelectAll() { load.m_selected.assign(load.m_selected.size(), true); }

  TempDir file;
  // The dialog points at the drawing and the loader at the dialog's table; in this order of
  // declaration the pointers are destroyed before what they point at.
  FcGraph graph;
  CLineTypeDlg dialog;
  CLoadLTypeDlg load;
};

TEST_F(LinetypeDialogTest, RenamingChecksTheNameAndFollowsTheCurrentLinetype) {
  struct Case {
    const char* name;
    const char* refusal;
  };
  // A dash is accepted at the start of a name but not inside it. Duplicates are found in any case,
  // the fixed linetypes included. The last two cases rename the same row one after the other.
  const Case cases[] = {
      {"", "Invalid linetype name!"},
      {"Long-dash", "Invalid linetype name!"},
      {"HIDDEN", "Duplicate linetype name!"},
      {"continuous", "Duplicate linetype name!"},
      {"-", ""},
      {"-dash_2", ""},
  };
  // The row is looked up once, because the name changes in the loop while the row stays.
  const int dashed = Row("Dashed");
  for (const Case& c : cases) EXPECT_EQ(dialog.Rename(dashed, c.name), c.refusal) << c.name;
  EXPECT_EQ(dialog.m_strCurLinetype, "-dash_2");
  EXPECT_EQ(dialog.CurrentLabel(), "Current Linetype: -dash_2");
  EXPECT_EQ(dialog.Rename(Row("Hidden"), "Hid"), "");
  // Renaming a linetype that is not current leaves the current name alone.
  EXPECT_EQ(dialog.m_strCurLinetype, "-dash_2");
  for (const char* fixed : {"ByLayer", "ByBlock", "Continuous"})
    EXPECT_EQ(dialog.Rename(Row(fixed), "Other"),
              "Can't rename the linetype!\nYou can't rename the follow linetype:\nBylayer,ByBlock and Continuous.");
  // Nothing reaches the drawing before OK.
  EXPECT_EQ(Names(graph.GetLinetypeList()),
            (std::vector<std::string>{"ByLayer", "ByBlock", "Continuous", "Dashed", "Hidden"}));
}

// A linetype keeps the first 511 characters of a longer name: a long name
// is refused when another linetype has what it would keep, and the
// current linetype renamed so stays current under what it kept.
TEST_F(LinetypeDialogTest, ALongNameIsTestedAndFollowedAsTheLinetypeKeepsIt) {
  const std::string name(600, 'L');
  const std::string kept = name.substr(0, 511);
  // "Hidden" now holds the 511 characters that the 600 of the other name would be cut to, so that
  // rename must fail until the name is given back.
  ASSERT_EQ(dialog.Rename(Row("Hidden"), kept), "");
  EXPECT_EQ(dialog.Rename(Row("Dashed"), name), "Duplicate linetype name!");
  ASSERT_EQ(dialog.Rename(Row(kept), "Hidden"), "");
  ASSERT_EQ(dialog.Rename(Row("Dashed"), name), "");
  EXPECT_EQ(dialog.m_strCurLinetype, kept);
  dialog.Apply();
  EXPECT_EQ(graph.GetSysVars().celtype.str(), kept);
  // Had the variable kept all 600 characters, it would match no linetype in the table.
  EXPECT_EQ(graph.GetCurrentLinetype(), graph.GetLinetypeList().FindByName(kept));
}

TEST_F(LinetypeDialogTest, CurrentWantsExactlyOneRowAndScalesMustBeNumbers) {
  EXPECT_EQ(dialog.MakeCurrent({}), "Please select one linetype which you want to set current linetype.");
  EXPECT_EQ(dialog.MakeCurrent({2, 3}),
            "Can't set more than one linetypes to current linetype!\nPlease select one linetype.");
  EXPECT_EQ(dialog.MakeCurrent({Row("Hidden")}), "");
  EXPECT_EQ(dialog.m_strCurLinetype, "Hidden");

  EXPECT_NE(dialog.SetScales("2", "x"), "");
  // The first text is the scale for new objects and the second the global one. Just the global
  // scale counts for m_bScaleChanged: the 2 differs from the drawing's 1 here and the flag stays
  // false.
  EXPECT_EQ(dialog.SetScales("2", "1"), "");
  EXPECT_FALSE(dialog.m_bScaleChanged);
  // A scale of 0 is not stored, but it differs and so asks for a regeneration.
  EXPECT_EQ(dialog.SetScales("0.5", "0"), "");
  EXPECT_TRUE(dialog.m_bScaleChanged);
  dialog.Apply();
  EXPECT_EQ(graph.GetSysVars().ltscale, 1.0);
  EXPECT_EQ(graph.GetSysVars().celtscale, 0.5);
  EXPECT_EQ(graph.GetSysVars().celtype.str(), "Hidden");
}

// A header without a name offers no linetype: loaded, a nameless record
// went into the drawing and into files that no reader takes.
TEST_F(LinetypeDialogTest, AHeaderWithoutANameOffersNoLinetype) {
  // Both nameless headers are skipped together with their pattern lines. The three linetypes read
  // by the fixture are gone too, since a new file replaces the list.
  load.ReadFile(file.Write("nameless.lin", "*\nA,.5,-.25\n*,,\nA,.5,-.25\n*NAMED,Named\nA,.5,-.25\n"));
  ASSERT_EQ(load.m_loaded.GetCount(), 1);
  EXPECT_EQ(load.m_loaded.GetAt(0)->GetName(), "NAMED");
}

TEST_F(LinetypeDialogTest, NoToAllSkipsEveryLoadedNameButAddsNewOnes) {
  SelectAll();
  std::vector<std::string> asked;
  // The file's order is DASHED, CENTER, HIDDEN. The answer given for DASHED also covers HIDDEN,
  // which is why one name is asked about, and CENTER is added without a question because the table
  // lacks it.
  load.LoadSelected([&](const std::string& name) {
    asked.push_back(name);
    return Reload::kNoToAll;
  });
  EXPECT_EQ(asked, std::vector<std::string>{"DASHED"});
  ASSERT_GE(Row("Center"), 0);
  // Still the drawing's own 2 inches; the file's .25 would give 6.35.
  EXPECT_DOUBLE_EQ(dialog.m_table.GetAt(Row("Hidden")).GetElement(0), 50.8);
  EXPECT_EQ(load.ReloadQuestion("DASHED"), "Linetype DASHED is already loaded. Reload it?");
}

TEST_F(LinetypeDialogTest, CancelStopsTheLoadAndKeepsWhatCameBefore) {
  SelectAll();
  std::vector<std::string> asked;
  load.LoadSelected([&](const std::string& name) {
    asked.push_back(name);
    // Yes replaces DASHED, CENTER goes in unasked, and Cancel at HIDDEN ends the load without
    // taking the first two back.
    return asked.size() == 1 ? Reload::kYes : Reload::kCancel;
  });
  EXPECT_EQ(asked, (std::vector<std::string>{"DASHED", "HIDDEN"}));
  // The file's .5 inch is 12.7 millimetres.
  EXPECT_DOUBLE_EQ(dialog.m_table.GetAt(Row("Dashed")).GetElement(0), 12.7);
  EXPECT_DOUBLE_EQ(dialog.m_table.GetAt(Row("Hidden")).GetElement(0), 50.8);
  ASSERT_GE(Row("Center"), 0);
}

TEST_F(LinetypeDialogTest, OkWritesReloadedLinetypesUnderTheirOwnHandles) {
  const FcHandle dashed = graph.GetLinetypeList().FindByName("Dashed")->GetHandle();
  const FcHandle seed = graph.GetHandleSeed();
  SelectAll();
  // One answer covers both linetypes that are already there.
  load.LoadSelected([](const std::string&) { return Reload::kYesToAll; });
  ASSERT_EQ(dialog.Rename(Row("Center"), "Axis"), "");
  dialog.Apply();
  const FcLineType* reloaded = graph.GetLinetypeList().FindByHandle(dashed);
  ASSERT_NE(reloaded, nullptr);
  // A reloaded linetype takes the file's spelling of the name but keeps its handle, so whatever
  // refers to it by handle still finds it.
  EXPECT_EQ(reloaded->GetName(), "DASHED");
  EXPECT_DOUBLE_EQ(reloaded->GetElement(0), 12.7);
  const FcLineType* added = graph.GetLinetypeList().FindByName("Axis");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetHandle(), seed);
  // The five from the fixture plus "Axis"; the two reloaded ones add no record.
  EXPECT_EQ(graph.GetLinetypeList().GetCount(), 6);
}

TEST_F(LinetypeDialogTest, ALayerTakesALinetypeLoadedForIt) {
  graph.FindOrCreateLayer("Walls");
  CLayerSetDlg layers;
  layers.m_pGraph = &graph;
  layers.Load();
  CLinetypeSelDlg chooser;
  chooser.m_pTable = &layers.m_linetypes;
  std::vector<std::string> listed;
  // Rows gives row numbers of the table and leaves out ByLayer and ByBlock, which a layer cannot
  // use.
  for (int row : chooser.Rows()) listed.push_back(chooser.m_pTable->GetAt(row).GetName());
  EXPECT_EQ(listed, (std::vector<std::string>{"Continuous", "Dashed", "Hidden"}));

  // The loader keeps the file it has read and now writes into the layer dialog's table.
  load.m_pTable = &layers.m_linetypes;
  load.m_selected = {false, true, false};
  // CENTER is new to this table, so no question comes up and the Cancel is never used.
  load.LoadSelected([](const std::string&) { return Reload::kCancel; });
  // The working layers are sorted by name, which puts "0" first and "Walls" second.
  FcLayer* walls = layers.Layers()[1].get();
  ASSERT_EQ(walls->GetName(), "Walls");
  // A loaded linetype joins the end of the table, so the last choice is CENTER.
  layers.SetLinetype(*walls, layers.LinetypeChoices().back().handle);
  EXPECT_EQ(layers.LinetypeName(walls->GetLinetypeHandle()), "CENTER");
  // Apply has to write the new linetype along with the layer, or the layer's handle would lead to
  // no record.
  layers.Apply();
  const FcLayer* written = graph.GetLayerList().FindByName("Walls");
  ASSERT_NE(written->GetLinetype(), nullptr);
  EXPECT_EQ(written->GetLinetype()->GetName(), "CENTER");
}

// A linetype file written on this desktop is UTF-8: its linetypes go into
// a drawing of any code page in that page, a letter the page lacks as its
// escape, and show and are asked about in their letters. One written in
// the drawing's page is taken as it is.
TEST(LinetypeFileLettersTest, LinetypesOfAFileInUtfEightGoInAsTheDrawingsOwnLetters) {
  // A case with fileBytes puts those bytes into the file as the header; the others get a header
  // built from name and description in UTF-8.
  const struct {
    int page;
    std::string name;
    std::string description;
    std::string fileBytes;
  } cases[] = {
      {1252, "GRENZE_\xC3\x84", "Grenze \xC3\xA4 \xE2\x80\x94", ""},
      {1251, "\xD0\x93\xD0\xA0\xD0\x90\xD0\x9D\xD0\x98\xD0\xA6\xD0\x90", "\xC3\x84 \xD0\xB6", ""},
      {932, "\xE5\xA2\x83\xE7\x95\x8C", "\xE5\xA2\x83\xE7\x95\x8C \xC3\xA9", ""},
      {936, "\xE8\xBE\xB9\xE7\x95\x8C", "\xE8\xBE\xB9", ""},
      // The drawing's own page, as a file written on Windows holds it.
      {1251, "\xD0\x93\xD0\xA0\xD0\x90\xD0\x9D\xD0\x98\xD0\xA6\xD0\x90", "\xD0\xB6",
       "*\xC3\xD0\xC0\xCD\xC8\xD6\xC0,\xE6\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " in page " + std::to_string(c.page));
    TempDir folder;
    FcGraph graph;
    graph.GetSysVars().dwgcodepage = c.page;
    CLineTypeDlg dialog;
    dialog.m_pGraph = &graph;
    dialog.Load();
    CLoadLTypeDlg load;
    load.m_pTable = &dialog.m_table;
    const std::string header = c.fileBytes.empty() ? "*" + c.name + "," + c.description + "\n" : c.fileBytes;
    load.ReadFile(folder.Write("letters.lin", header + "A,.5,-.25\n"));
    ASSERT_EQ(load.m_loaded.GetCount(), 1);
    EXPECT_EQ(load.ShownName(0), c.name);
    EXPECT_EQ(load.ShownDescription(0), c.description);
    load.m_selected = {true};
    // The first load adds the linetype without asking. The second meets the name it has just
    // stored and has to ask, which shows whether the question uses readable letters or the stored
    // form.
    load.LoadSelected([](const std::string&) { return Reload::kCancel; });
    std::vector<std::string> asked;
    load.LoadSelected([&](const std::string& name) {
      asked.push_back(name);
      return Reload::kNo;
    });
    EXPECT_EQ(asked, std::vector<std::string>{c.name});
    dialog.Apply();
    // The table holds the name in the drawing's page, so the UTF-8 name must be turned into that
    // form for the search and back again for the comparison.
    const FcLineType* loaded = graph.GetLinetypeList().FindByName(StoredText(graph, c.name));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ShownText(graph, loaded->GetName()), c.name);
    EXPECT_EQ(ShownContents(graph, loaded->GetDescription()), c.description);
  }
}

class LinetypeCommandTest : public CommandScriptTest {
 protected:
  ScriptedDialogs dialogs_;

  double GlobalScale() { return script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().ltscale; }); }
  std::string Current() { return script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().celtype.str(); }); }
  int Count() { return script_.OnWindowThread([this] { return script_.Drawing().GetLinetypeList().GetCount(); }); }
};

TEST_F(LinetypeCommandTest, OkIsOneUndoStepAndCancelRecordsNothing) {
  TempDir file;
  const std::string path = file.Write("test.lin", kFile);
  const int before = Count();
  dialogs_.Answer<CLineTypeDlg>([](CLineTypeDlg&) { return CModalDialog::kCancel; });
  ASSERT_TRUE(script_.Run({"linetype"}));
  EXPECT_TRUE(UndoNames().empty());

  dialogs_.Answer<CLineTypeDlg>([&path](CLineTypeDlg& dialog) {
    // The script plays the part of the load dialog while the linetype dialog is open, working on
    // its table.
    CLoadLTypeDlg load;
    load.m_pTable = &dialog.m_table;
    load.ReadFile(path);
    load.m_selected = {true, false, false};
    load.LoadSelected([](const std::string&) { return Reload::kCancel; });
    // The search ignores case and finds "DASHED", and that spelling is what becomes current.
    dialog.MakeCurrent({dialog.m_table.FindByName("Dashed")});
    dialog.SetScales("1", "3");
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"linetype"}));
  EXPECT_EQ(dialogs_.Unexpected(), 0);
  // The command's drawing had no such linetype, so the load adds one instead of replacing one.
  EXPECT_EQ(Count(), before + 1);
  EXPECT_EQ(Current(), "DASHED");
  EXPECT_EQ(GlobalScale(), 3.0);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"linetype"});

  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(LastPrinted(), "Undo : linetype");
  // The single undo must take back the table, the current linetype and the global scale together.
  EXPECT_EQ(Count(), before);
  EXPECT_EQ(Current(), "ByLayer");
  EXPECT_EQ(GlobalScale(), 1.0);
}

TEST_F(LinetypeCommandTest, ALinetypeLoadedForALayerIsUndoneWithTheLayers) {
  TempDir file;
  const std::string path = file.Write("test.lin", kFile);
  const int before = Count();
  dialogs_.Answer<CLayerSetDlg>([&path](CLayerSetDlg& dialog) {
    CLoadLTypeDlg load;
    load.m_pTable = &dialog.m_linetypes;
    load.ReadFile(path);
    load.m_selected = {false, true, false};
    load.LoadSelected([](const std::string&) { return Reload::kCancel; });
    // Layer "0" sorts first, and the linetype just loaded is the last choice.
    dialog.SetLinetype(*dialog.Layers()[0], dialog.LinetypeChoices().back().handle);
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"Layer"}));
  EXPECT_EQ(Count(), before + 1);
  // The name is copied out as a string, so no pointer into the drawing leaves the window thread.
  const std::string linetype = script_.OnWindowThread([this] {
    const FcLineType* record = script_.Drawing().GetLayerList().FindByName("0")->GetLinetype();
    return record != nullptr ? record->GetName() : std::string();
  });
  EXPECT_EQ(linetype, "CENTER");
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(LastPrinted(), "Undo : Layer");
  // The linetype came in through the Layer command, so undoing that one step removes it as well.
  EXPECT_EQ(Count(), before);
}

}  // namespace
