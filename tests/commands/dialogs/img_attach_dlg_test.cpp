/*
 * Checks the image attach dialog: how it writes the saved path, which names it lists and what it
 * keeps for the next opening. The found path says where the file is, and the saved path is the
 * form of it that the chosen path type gives. InitDialog and TakeBrowsedFile compare a file with
 * the definitions in the drawing's image dictionary, and either select the definition or list the
 * file as new. The on-screen choices outlive a dialog, so a test that changes them has to put them
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/dialogs/img_attach_dlg.h"
#include "database/dictionary.h"
#include "entities/blocks/raster_image.h"
#include "tests/support/bmp_file.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ImgAttachDlgTest, APathTypeChangeRewritesTheSavedPathOrSaysWhyNot) {
  CImgAttachDlg dialog;
  dialog.m_strFoundPath = "/work/img/site.bmp";
  dialog.m_strSavedPath = dialog.m_strFoundPath;

  EXPECT_EQ(dialog.ChangePathType(CImgAttachDlg::kNoPath), "");
  EXPECT_EQ(dialog.m_strSavedPath, "site.bmp");
  // An untitled drawing has no folder to start from: nothing changes.
  EXPECT_EQ(dialog.ChangePathType(CImgAttachDlg::kRelativePath), CImgAttachDlg::kNoRelativePath);
  EXPECT_EQ(dialog.m_strSavedPath, "site.bmp");
  EXPECT_EQ(dialog.m_nPathType, CImgAttachDlg::kNoPath);

  dialog.m_strDrawingFolder = "/work/maps/";
  EXPECT_EQ(dialog.ChangePathType(CImgAttachDlg::kRelativePath), "");
  // From /work/maps/ the way to /work/img/site.bmp goes up one folder and down into img.
  EXPECT_EQ(dialog.m_strSavedPath, "../img/site.bmp");
  // The full path comes from the found path, since the saved one no longer holds it.
  EXPECT_EQ(dialog.ChangePathType(CImgAttachDlg::kFullPath), "");
  EXPECT_EQ(dialog.m_strSavedPath, "/work/img/site.bmp");

  // Nothing in common: back to the full path.
  dialog.m_strDrawingFolder = "/mnt/maps/";
  EXPECT_EQ(dialog.ChangePathType(CImgAttachDlg::kRelativePath), CImgAttachDlg::kNoRelativePath);
  EXPECT_EQ(dialog.m_nPathType, CImgAttachDlg::kFullPath);
  EXPECT_EQ(dialog.m_strSavedPath, "/work/img/site.bmp");
}

TEST(ImgAttachDlgTest, ASavedPathShowsItsPathType) {
  // Leading dots make a path relative and a bare name has no path; both kinds of slash are
  // understood, and a drive letter counts as a full path.
  EXPECT_EQ(PathTypeOf("./site.bmp"), CImgAttachDlg::kRelativePath);
  EXPECT_EQ(PathTypeOf("..\\img\\site.bmp"), CImgAttachDlg::kRelativePath);
  EXPECT_EQ(PathTypeOf("site.bmp"), CImgAttachDlg::kNoPath);
  EXPECT_EQ(PathTypeOf("/work/site.bmp"), CImgAttachDlg::kFullPath);
  EXPECT_EQ(PathTypeOf("C:\\site.bmp"), CImgAttachDlg::kFullPath);
}

TEST(ImgAttachDlgTest, OkRefusesAScaleNotAboveZeroAndTheNextBoxKeepsTheOnScreenChoices) {
  CImgAttachDlg dialog;
  dialog.m_bPointOnScreen = 0;
  dialog.m_bScaleOnScreen = 0;
  dialog.m_bRotationOnScreen = 1;
  for (const double scale : {0.0, -2.0}) {
    dialog.m_dScale = scale;
    EXPECT_EQ(dialog.Accept(), CImgAttachDlg::kScaleNotPositive) << scale;
  }
  dialog.m_dScale = 2.0;
  EXPECT_EQ(dialog.Accept(), "");
  // A new dialog takes over the choices of the last accepted one, but its scale starts again at 1.
  const CImgAttachDlg next;
  EXPECT_EQ(next.m_bPointOnScreen, 0);
  EXPECT_EQ(next.m_bScaleOnScreen, 0);
  EXPECT_EQ(next.m_bRotationOnScreen, 1);
  EXPECT_EQ(next.m_dScale, 1.0);

  // The program starts with these.
  dialog.m_bPointOnScreen = 1;
  dialog.m_bScaleOnScreen = 1;
  dialog.m_bRotationOnScreen = 0;
  // Accept is what stores the choices; without this call, dialogs opened later in the same process
  // would start with the changed ones.
  EXPECT_EQ(dialog.Accept(), "");
}

// A drawing's image dictionary with the definition "site" of a file in a
// folder "a".
class ImgAttachDlgNamesTest : public testing::Test {
 protected:
  void SetUp() override {
    sitePath_ = WriteBlankBmp(temp_.path() + "a/site.bmp", 4, 2);
    auto* definition = new FcRasterImageDef;
    definition->SetLoaded(true);
    definition->SetFilePath(sitePath_);
    ASSERT_TRUE(definition->Load(nullptr));
    // The load needs the real path. Replacing it afterwards gives the definition a saved path that
    // differs from the place where its file was found, so the tests can tell the two apart.
    definition->SetFilePath("./site.bmp");
    dictionary_.SetAt("site", definition);
    dialog_.m_pImageDict = &dictionary_;
  }

  TempDir temp_;
  std::string sitePath_;
  // Declared before the dialog, which points to it, and so destroyed after it.
  FcDictionary dictionary_;
  CImgAttachDlg dialog_;
};

TEST_F(ImgAttachDlgNamesTest, OpeningListsTheNewFileFirstOrSelectsTheDefinitionFoundThere) {
  dialog_.m_strNewFile = temp_.path() + "new.bmp";
  dialog_.InitDialog();
  EXPECT_EQ(dialog_.Names(), (std::vector<std::string>{"new", "site"}));
  EXPECT_TRUE(dialog_.ChoosesNewFile());
  EXPECT_EQ(dialog_.m_nPathType, CImgAttachDlg::kFullPath);
  // The new file takes index 0, which moves the definition "site" to index 1.
  dialog_.ChangeName(1);
  EXPECT_EQ(dialog_.ChosenDefinition(), dictionary_.GetAt("site"));
  EXPECT_EQ(dialog_.m_strFoundPath, sitePath_);
  EXPECT_EQ(dialog_.m_strSavedPath, "./site.bmp");
  EXPECT_EQ(dialog_.m_nPathType, CImgAttachDlg::kRelativePath);

  CImgAttachDlg existing;
  existing.m_pImageDict = &dictionary_;
  // Only the found path is set, with no new file. It matches the file of "site", so that
  // definition is selected and its own saved path is shown.
  existing.m_strFoundPath = sitePath_;
  existing.InitDialog();
  EXPECT_EQ(existing.Names(), std::vector<std::string>{"site"});
  EXPECT_FALSE(existing.ChoosesNewFile());
  EXPECT_EQ(existing.ChosenDefinition(), dictionary_.GetAt("site"));
  EXPECT_EQ(existing.m_strSavedPath, "./site.bmp");
}

TEST_F(ImgAttachDlgNamesTest, BrowseTakesANewFileOrTheDefinitionOfTheSameFileAndRefusesAnotherOfTheSameName) {
  dialog_.m_strNewFile = temp_.path() + "new.bmp";
  dialog_.m_strFoundPath = dialog_.m_strNewFile;
  dialog_.InitDialog();

  // Names are compared without regard to case, so SITE from another folder clashes with "site".
  // The refusal must leave the new file, the found path and the list as they were.
  EXPECT_EQ(dialog_.TakeBrowsedFile(temp_.path() + "b/SITE.bmp"), CImgAttachDlg::kSameName);
  EXPECT_EQ(dialog_.m_strNewFile, temp_.path() + "new.bmp");
  EXPECT_EQ(dialog_.m_strFoundPath, temp_.path() + "new.bmp");
  EXPECT_EQ(dialog_.Names(), (std::vector<std::string>{"new", "site"}));

  // This is the very file of "site", so the definition is chosen and the pending new file is
  // dropped.
  EXPECT_EQ(dialog_.TakeBrowsedFile(sitePath_), "");
  EXPECT_EQ(dialog_.m_strNewFile, "");
  EXPECT_EQ(dialog_.Names(), std::vector<std::string>{"site"});
  EXPECT_EQ(dialog_.ChosenDefinition(), dictionary_.GetAt("site"));
  EXPECT_EQ(dialog_.m_strSavedPath, "./site.bmp");
  EXPECT_EQ(dialog_.m_nPathType, CImgAttachDlg::kRelativePath);

  const std::string other = temp_.path() + "c/other.bmp";
  EXPECT_EQ(dialog_.TakeBrowsedFile(other), "");
  EXPECT_EQ(dialog_.m_strNewFile, other);
  // The browsed file takes the first place, and the path type goes from relative back to full.
  EXPECT_EQ(dialog_.Names(), (std::vector<std::string>{"other", "site"}));
  EXPECT_TRUE(dialog_.ChoosesNewFile());
  EXPECT_EQ(dialog_.m_strSavedPath, other);
  EXPECT_EQ(dialog_.m_nPathType, CImgAttachDlg::kFullPath);

  // Without an image dictionary set there is no definition to compare with, and the file is taken
  // as new.
  CImgAttachDlg empty;
  EXPECT_EQ(empty.TakeBrowsedFile(other), "");
  EXPECT_EQ(empty.Names(), std::vector<std::string>{"other"});
  EXPECT_EQ(empty.m_strFoundPath, other);
  EXPECT_EQ(empty.m_strSavedPath, other);
}

}  // namespace
