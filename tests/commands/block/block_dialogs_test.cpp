/*
 * Drives the data side of the block and save dialogs by setting the dialog objects' fields and
 * calling their handlers directly, then comparing results, messages and fields. The block tests
 * take their names from one small drawing that the fixture builds, and hand it to a dialog through
 * m_pGraph before OK is called. Where a test runs through a table of cases, every case gets a
 * dialog of its own, so no field carries over. The save and select tests work on plain strings and
 * enum values and need no drawing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "commands/dialogs/block_def_dlg.h"
#include "commands/dialogs/table_lists.h"
#include "commands/dialogs/insert_blk_dlg.h"
#include "commands/dialogs/save_dwg_dlg.h"
#include "commands/dialogs/select_blk_dlg.h"
#include "database/block.h"
#include "database/graph.h"
#include "database/system_var.h"
#include "tests/support/temp_dir.h"

namespace {

// GoogleTest builds a new fixture object for each test, so blocks a test adds or changes never
// reach the next one.
class BlockDialogsTest : public testing::Test {
 protected:
  BlockDialogsTest() {
    // Code page 1251 leaves byte 0x98 undefined: a list shows "B\x98" as "B" and U+FFFD.
    graph_.GetSysVars().dwgcodepage = 1251;
    for (const char* name : {"door", "Window", "*U2", "ANON", "B\x98"}) graph_.GetBlockList().AddNew()->SetName(name);
    // The name looks ordinary, so the flag is what has to keep this block out of the offered
    // names.
    graph_.GetBlockList().FindByName("ANON")->SetFlags(kBlockAnonymous);
  }

  FcGraph graph_;
};

TEST_F(BlockDialogsTest, TheDialogsOfferNamedBlocksOnlySortedWithoutRegardToCase) {
  const std::vector<std::string> names = OfferedBlockNames(graph_);
  // In plain byte order "Window" would come before "door", since 'W' is 0x57 and 'd' is 0x64. The
  // bytes EF BF BD are U+FFFD in UTF-8.
  EXPECT_EQ(names, (std::vector<std::string>{"B\xEF\xBF\xBD", "door", "Window"}));
}

TEST_F(BlockDialogsTest, BlockDefineRefusesOkUntilTheNameIsNewAndObjectsAreSelected) {
  struct Case {
    const char* name;
    int selected;
    const char* message;
  };
  // "DOOR" clashes with the stored "door", so names are matched without regard to case. The third
  // name is the shown form of the stored "B\x98": typing what the list shows has to count as the
  // same name. Messages are compared whole, so a change of wording must be made here too.
  const Case cases[] = {
      {"", 3, "The block name can't be NULL!\nPlease input the block name!"},
      {"DOOR", 3, "There aleady is the same block name in the drawing!\nPlease enter the new block name!"},
      {"B\xEF\xBF\xBD", 3, "There aleady is the same block name in the drawing!\nPlease enter the new block name!"},
      {"GATE", 0, "Please select object first!"},
  };
  for (const Case& c : cases) {
    CBlkDefDlg dialog;
    dialog.m_pGraph = &graph_;
    dialog.m_strName = c.name;
    dialog.m_nSelected = c.selected;
    // Differs from the base point's starting 0, so a refused OK that copied the box would show up
    // below.
    dialog.m_dBaseX = 7.0;
    std::string message;
    EXPECT_FALSE(dialog.OnOK(message)) << c.name;
    EXPECT_EQ(message, c.message);
    EXPECT_DOUBLE_EQ(dialog.m_ptBase.x, 0.0) << "a refused OK takes no box";
  }
  CBlkDefDlg dialog;
  dialog.m_pGraph = &graph_;
  dialog.m_strName = "GATE";
  dialog.m_nSelected = 1;
  EXPECT_EQ(dialog.CountText(), "Selected objects: 1");
  EXPECT_FALSE(dialog.ShowsWarning());
  dialog.m_dBaseX = 7.0;
  dialog.m_dBaseY = 8.0;
  std::string message;
  // Stops the test on a refusal, because the base point checks below mean something only after an
  // accepted OK.
  ASSERT_TRUE(dialog.OnOK(message));
  EXPECT_DOUBLE_EQ(dialog.m_ptBase.x, 7.0);
  EXPECT_DOUBLE_EQ(dialog.m_ptBase.y, 8.0);
  // Reopened, the boxes show the base point again, whatever was typed.
  dialog.m_dBaseX = 99.0;
  dialog.OnInitDialog();
  EXPECT_DOUBLE_EQ(dialog.m_dBaseX, 7.0);
}

// A scale the reference cannot keep, zero or one nearer it than
// 0.0000001, is refused with what the box takes: "The scale can't be
// zero!" was said of 1e-7 too. One just past it is taken.
TEST_F(BlockDialogsTest, InsertBlockRefusesOkForAMissingBlockOrAZeroScaleUnlessPlacedOnTheScreen) {
  const char* const scales = "Please enter a number greater than 0.0000001 or less than -0.0000001.";
  struct Case {
    const char* name;
    double scaleX, scaleY;
    int sameScale, onScreen;
    bool accepted;
    const char* message;
  };
  // The limit itself is refused: 1e-7 and -1e-7 fail while 1.5e-7 and -1.5e-7 pass. With the same
  // scale for both axes, 2 and 0 pass because the Y box no longer counts. When placed on the
  // screen, even 0 and 0 pass.
  const Case cases[] = {
      {"", 1, 1, 0, 0, false, "The block name is empty!"},
      {"GATE", 1, 1, 0, 0, false, "There isn't the \"GATE\" block!"},
      {"DOOR", 0, 1, 0, 0, false, scales},
      {"DOOR", 1e-7, 1, 0, 0, false, scales},
      {"DOOR", 1, -1e-7, 0, 0, false, scales},
      {"DOOR", 1, 1e-8, 0, 0, false, scales},
      {"DOOR", 1.5e-7, -1.5e-7, 0, 0, true, ""},
      {"DOOR", 2, 0, 1, 0, true, ""},
      {"DOOR", 0, 0, 0, 1, true, ""},
  };
  for (const Case& c : cases) {
    CInsertBlkDlg dialog;
    dialog.m_pGraph = &graph_;
    dialog.ChooseListedName(c.name);
    dialog.m_dScaleX = c.scaleX;
    dialog.m_dScaleY = c.scaleY;
    dialog.m_bSameScale = c.sameScale;
    dialog.m_bOnScreen = c.onScreen;
    std::string message;
    // No question callback is given: a name from the list brings in no file, so there is nothing
    // to ask about.
    EXPECT_EQ(dialog.OnOK(nullptr, message), c.accepted) << c.name << " " << c.scaleX;
    EXPECT_EQ(message, c.message);
  }
  CInsertBlkDlg counts;
  counts.m_pGraph = &graph_;
  counts.ChooseListedName("DOOR");
  // Zero lies just below the accepted range of 1 to 65535; the scales stay at their defaults, so
  // the row count alone causes the refusal.
  counts.m_nRows = 0;
  std::string message;
  EXPECT_FALSE(counts.OnOK(nullptr, message));
  EXPECT_EQ(message, "Please enter an integer between 1 and 65535.");
}

TEST_F(BlockDialogsTest, InsertBlockAsksBeforeAFileRedefinesABlockOfItsTitle) {
  CInsertBlkDlg missing;
  missing.m_pGraph = &graph_;
  missing.ChooseFile("/nonexistent/door.dwg");
  std::string message;
  // The title "door" matches a block of the drawing, yet the callback is null: the missing file
  // has to be reported before the question is reached.
  EXPECT_FALSE(missing.OnOK(nullptr, message));
  EXPECT_EQ(message, "The graph file \"/nonexistent/door.dwg\" doesn't exists!");

  TempDir folder;
  const std::string path = folder.path() + "Door.dxf";
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before a dialog looks for it. Its content is a DXF with nothing but the end mark.
  std::ofstream(path) << "0\nEOF\n";
  using Redefine = CInsertBlkDlg::Redefine;
  struct Case {
    Redefine answer;
    bool accepted, fromFile;
  };
  // Yes keeps the file as the source. No is accepted too, but clears m_bFromFile so that the
  // existing block is inserted. Cancel refuses OK and leaves the file chosen.
  for (const Case& c : {Case{Redefine::kYes, true, true}, Case{Redefine::kNo, true, false},
                        Case{Redefine::kCancel, false, true}}) {
    CInsertBlkDlg dialog;
    dialog.m_pGraph = &graph_;
    dialog.ChooseFile(path);
    // The title is the file name without folder and extension; "Door" then meets the stored
    // "door", which is what raises the question.
    EXPECT_EQ(dialog.m_strName, "Door");
    int asked = 0;
    EXPECT_EQ(dialog.OnOK(
                  [&] {
                    ++asked;
                    return c.answer;
                  },
                  message),
              c.accepted);
    EXPECT_EQ(asked, 1);
    // On the first pass the string still holds the missing-file text from above, so OnOK has to
    // clear it as well.
    EXPECT_TRUE(message.empty()) << "Cancel goes back without a message";
    EXPECT_EQ(dialog.m_bFromFile, c.fromFile);
  }
  // A listed name after browsing inserts the block, not the file.
  CInsertBlkDlg dialog;
  dialog.ChooseFile(path);
  dialog.ChooseListedName("Window");
  EXPECT_FALSE(dialog.m_bFromFile);
}

// NameForType drops the folder as well as swapping the extension, and an empty name stays empty
// instead of turning into ".dwg".
TEST(SaveDrawingDialogDataTest, TheTypeSetsTheExtensionAndTheKindOfFile) {
  EXPECT_EQ(CSaveDWGDlg::NameForType("/home/me/plan.dwg", CSaveDWGDlg::kDxfType), "plan.dxf");
  EXPECT_EQ(CSaveDWGDlg::NameForType("plan", CSaveDWGDlg::kDwgType), "plan.dwg");
  EXPECT_EQ(CSaveDWGDlg::NameForType("", CSaveDWGDlg::kDwgType), "");
  CSaveDWGDlg dialog;
  EXPECT_EQ(dialog.ChosenKind(), FcFileKind::kDwg);
  EXPECT_FALSE(dialog.BinaryEnabled());
  // The same dialog goes on from here, so the DXF type set now still holds when the binary switch
  // is turned on below; both together give binary DXF.
  dialog.m_nFilterIndex = CSaveDWGDlg::kDxfType;
  EXPECT_TRUE(dialog.BinaryEnabled());
  EXPECT_EQ(dialog.ChosenKind(), FcFileKind::kAsciiDxf);
  dialog.m_bBinaryDxf = true;
  EXPECT_EQ(dialog.ChosenKind(), FcFileKind::kBinaryDxf);
}

// Text DXF unless the drawing itself came as binary DXF.
TEST(SaveDrawingDialogDataTest, TheBinarySwitchStartsOnOnlyForABinaryDxfDrawing) {
  const struct {
    FcFileKind kind;
    bool binary;
  } cases[] = {
      {FcFileKind::kDwg, false},
      {FcFileKind::kAsciiDxf, false},
      {FcFileKind::kBinaryDxf, true},
  };
  for (const auto& c : cases) EXPECT_EQ(CSaveDWGDlg::StartsBinary(c.kind), c.binary) << int(c.kind);
}

// OK gives the chosen path the extension of the type, so that the kind
// written and the name agree.
TEST(SaveDrawingDialogDataTest, TheChosenPathTakesTheExtensionOfTheType) {
  // Unlike NameForType, PathForType keeps the folder. A fitting extension keeps its spelling, as
  // in "plan.DXF". Only a known drawing extension is replaced: "plan.v2" becomes "plan.v2.dwg",
  // and the dot in the folder "me.v2" is left alone. A trailing dot is not doubled, and a path
  // without a file name gives an empty result.
  const struct {
    const char* path;
    int type;
    const char* chosen;
  } cases[] = {
      {"/home/me/plan.dwg", CSaveDWGDlg::kDwgType, "/home/me/plan.dwg"},
      {"/home/me/plan.DXF", CSaveDWGDlg::kDxfType, "/home/me/plan.DXF"},
      {"/home/me/plan.dwg", CSaveDWGDlg::kDxfType, "/home/me/plan.dxf"},
      {"/home/me/plan.Dxf", CSaveDWGDlg::kDwgType, "/home/me/plan.dwg"},
      {"/home/me/plan", CSaveDWGDlg::kDxfType, "/home/me/plan.dxf"},
      {"/home/me/plan.", CSaveDWGDlg::kDwgType, "/home/me/plan.dwg"},
      {"/home/me.v2/plan.v2", CSaveDWGDlg::kDwgType, "/home/me.v2/plan.v2.dwg"},
      {"plan.dwg", CSaveDWGDlg::kDxfType, "plan.dxf"},
      {"/home/me/", CSaveDWGDlg::kDwgType, ""},
      {"", CSaveDWGDlg::kDwgType, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CSaveDWGDlg::PathForType(c.path, c.type), c.chosen);
  }
}

TEST(SelectBlockDialogDataTest, OkWithoutASelectionCancels) {
  CSelectBlkDlg dialog;
  // Set beforehand to show that OK with nothing selected leaves the earlier name in place, while a
  // selected entry replaces it.
  dialog.m_strName = "DOOR";
  EXPECT_EQ(dialog.OnOK(""), CModalDialog::kCancel);
  EXPECT_EQ(dialog.m_strName, "DOOR");
  EXPECT_EQ(dialog.OnOK("Window"), CModalDialog::kOk);
  EXPECT_EQ(dialog.m_strName, "Window");
}

}  // namespace
